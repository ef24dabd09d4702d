// The twelve scale lists and the automatic choice of scales and axis origins.
#include <QComboBox>

#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Error_Guard.h"

void Main_Form::Combo_Scale_Click(int Index, bool redraw) {
  Take_Frame();
  Session().Scale_Picked(Index, Combo_Scale[Index]->currentIndex(), redraw);
}

void Main_Form::Command_Auto_Scale_Click() {
  Guarded(QStringLiteral("Command_Auto_Scale_Click"), [&] {
    bool was_started = true;
    Auto_Scale(was_started);
  });
}

void Main_Form::Auto_Scale(bool& Was_Started) {
  Take_Frame();
  Session().Auto_Scale(Was_Started);
}
