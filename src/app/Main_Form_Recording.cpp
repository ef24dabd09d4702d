// Reading recordings: "Пропускать поврежденные строки", in the free row right of "Анализ", so that
// no designed control moves; and the chooser of columns for a header in doubt.
#include <QCheckBox>

#include "app/Column_Chooser.h"
#include "app/Main_Form.h"
#include "desktop/Twips.h"
#include "platform/Error_Guard.h"
#include "session/Column_Choices.h"
#include "session/Trajectory_Session.h"

namespace {
const QString Skip_Bad_Lines_Caption = QStringLiteral("Пропускать поврежденные строки");
}  // namespace

void Main_Form::Build_Recording_Controls(QWidget* area) {
  Check_Skip_Bad_Lines = new QCheckBox(Skip_Bad_Lines_Caption, area);
  Check_Skip_Bad_Lines->setObjectName(QStringLiteral("Check_Skip_Bad_Lines"));
  Place(Check_Skip_Bad_Lines, 13440, 12405, 3600, 285);
  connect(Check_Skip_Bad_Lines, &QCheckBox::stateChanged, this,
          [this] { Check_Skip_Bad_Lines_Click(); });
  // A header whose columns are in doubt is asked about in a window of its own.
  Session().Ask_Columns_With(
      [this](const Column_Question& question) { return Choose_Columns(this, question); },
      Column_Choices::Default_Path());
}

void Main_Form::Skip_Bad_Lines(bool on) { Check_Skip_Bad_Lines->setChecked(on); }

void Main_Form::Check_Skip_Bad_Lines_Click() {
  Guarded(QStringLiteral("Check_Skip_Bad_Lines_Click"),
          [&] { Session().Skip_Bad_Lines(Check_Skip_Bad_Lines->isChecked()); });
}
