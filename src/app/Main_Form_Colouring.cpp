// Colour by a quantity and the trail of the last seconds: controls in the free strip right of the
// picture format, so that no designed control moves, and the trail over the six plots.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <cmath>

#include "app/Main_Form.h"
#include "compute/Colour_Quantity.h"
#include "desktop/Canvas.h"
#include "desktop/Twips.h"
#include "frame/Numeric_Field.h"
#include "frame/Trail_Follower.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

namespace {
const QString Colour_By_Caption = QStringLiteral("Цвет по:");
const QString Trail_Caption = QStringLiteral("След, с:");
const QString Bad_Trail_Message =
    QStringLiteral("Длина следа - число секунд, не меньше 0 (0 - без следа).");
}  // namespace

// Needs the plots in Picture_2d to exist already, since each gets an overlay here. The period and
// line thickness are read when an overlay draws, so later edits of those fields count.
void Main_Form::Build_Colouring_Controls(QWidget* area) {
  Label_Colour_By = new QLabel(Colour_By_Caption, area);
  Place(Label_Colour_By, 11800, 11925, 780, 255);
  Combo_Colour_By = new QComboBox(area);
  Combo_Colour_By->setObjectName(QStringLiteral("Combo_Colour_By"));
  // Rows follow All_Colour_Quantities: Combo_Colour_By_Click uses the row as an index into it, and
  // Show_Colouring_Settings uses the enum's number as the row, so all three orders must agree.
  for (const Colour_Quantity quantity : All_Colour_Quantities)
    Combo_Colour_By->addItem(Colour_Quantity_Caption(quantity));
  Place(Combo_Colour_By, 12600, 11865, 3150, 315);
  // Connected after the rows are in: adding the first row moves the index from -1 to 0, which
  // would otherwise count as a choice.
  connect(Combo_Colour_By, &QComboBox::currentIndexChanged, this,
          [this] { Combo_Colour_By_Click(); });

  Label_Trail_Seconds = new QLabel(Trail_Caption, area);
  Place(Label_Trail_Seconds, 15900, 11925, 780, 255);
  Text_Trail_Seconds = new Numeric_Field(QStringLiteral("0"), area);
  Text_Trail_Seconds->setObjectName(QStringLiteral("Text_Trail_Seconds"));
  // The tag holds the last accepted text; equal to the starting text, it makes leaving the
  // untouched field do nothing.
  Text_Trail_Seconds->Set_Tag(QStringLiteral("0"));
  Place(Text_Trail_Seconds, 16700, 11865, 700, 315);
  connect(Text_Trail_Seconds, &Numeric_Field::Enter_Pressed, this,
          [this] { Text_Trail_Seconds_Accept(); });
  connect(Text_Trail_Seconds, &Numeric_Field::Lost_Focus, this,
          [this] { Text_Trail_Seconds_Accept(); });

  for (size_t k = 0; k < Picture_2d.size(); ++k) {
    Canvas* picture = Picture_2d[k];
    picture->Set_Overlay([this] { return State().Trail_Seconds > 0 && !State().Data_X.empty(); },
                         [this, picture, k](QImage& frame) {
                           Session().Draw_Overview_Trail(
                               frame, static_cast<int>(k), picture->Scale_Width(),
                               picture->Scale_Height(),
                               Trajectory_Session::Playback_Period_Ms(Text_Period->text()),
                               Text_Thickness_Graphics->text());
                         });
  }
  trail_ = std::make_unique<Trail_Follower>(
      Session(), std::vector<Canvas*>(Picture_2d.begin(), Picture_2d.end()));
}

// Puts the session's settings into the controls. Text and tag are set alike, so a later loss of
// focus finds nothing to accept.
void Main_Form::Show_Colouring_Settings() {
  const QSignalBlocker quiet(Combo_Colour_By);  // what the file holds is no choice
  Combo_Colour_By->setCurrentIndex(static_cast<int>(State().Colour_By));
  const QString trail = Real_To_Text(State().Trail_Seconds);
  Text_Trail_Seconds->setText(trail);
  Text_Trail_Seconds->Set_Tag(trail);
}

void Main_Form::Combo_Colour_By_Click() {
  Guarded(QStringLiteral("Combo_Colour_By_Click"), [&] {
    const int index = Combo_Colour_By->currentIndex();
    // The index is -1 when no row is selected.
    if (index < 0 || index >= static_cast<int>(std::size(All_Colour_Quantities))) return;
    const Colour_Quantity quantity = All_Colour_Quantities[index];
    if (quantity == State().Colour_By) return;
    Session().Choose_Colour_By(quantity);
    // With no samples loaded the choice is only stored.
    if (!State().Data_X.empty()) {
      Refresh_2D(7);
      Redraw_Other_Windows();
    }
  });
}

// Runs on Enter and again on loss of focus; the comparison with the tag makes the second run
// return at once. With tag "0", typing "5" stores 5 and makes "5" the tag, while "-1" brings "0"
// back.
void Main_Form::Text_Trail_Seconds_Accept() {
  Guarded(QStringLiteral("Text_Trail_Seconds_LostFocus"), [&] {
    const QString text = Text_Trail_Seconds->text();
    if (text == Text_Trail_Seconds->Tag()) return;
    const std::optional<double> seconds = Text_To_Real_Opt(text.trimmed());
    // NaN passes the test for less than 0, so the finite test has to catch it.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
      // Restored before the message: if the box takes the focus, this method runs again, finds the
      // text equal to the tag and shows no second message.
      Text_Trail_Seconds->setText(Text_Trail_Seconds->Tag());
      Msg_Box(Bad_Trail_Message);
      return;
    }
    Text_Trail_Seconds->Set_Tag(text);
    Session().Choose_Trail_Seconds(*seconds);
    trail_->Show_Again();
    Redraw_Other_Windows();
  });
}
