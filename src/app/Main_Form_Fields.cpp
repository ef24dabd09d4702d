// What Enter applies in the main window's fields, and the end of a field's red flash.
#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"

void Main_Form::Enter_Action(Numeric_Field* field) {
  // A new shift or period places and scales everything anew; the others only redraw.
  if (field == Text_Deviation_Time || field == Text_Period) {
    bool was_started = false;
    Auto_Scale(was_started);
  } else {
    Command_Refresh_Click();
  }
}

void Main_Form::Timer_Color_Timer() {
  Guarded(QStringLiteral("Timer_Color_Timer"), [&] {
    // The full-screen window whitens its own fields while it is open.
    if (!(State().Full_Form_Open && Whiten_Full_Form_Fields())) {
      for (Numeric_Field* field : findChildren<Numeric_Field*>())
        field->Set_Back_Color(Rgb(255, 255, 255));
    }
    Timer_Color->stop();
  });
}
