// Markers A and B and the events on the main window: their panel right of the plots below the
// playback controls, their keys, a Shift+Ctrl drag that moves a marker, and their marks drawn
// over the six plots on the screen only (the events are drawn into the pictures by the session).
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>

#include "app/Main_Form.h"
#include "app/Marks_Panel.h"
#include "desktop/Client_Area.h"
#include "desktop/Twips.h"
#include "frame/Mark_Keys.h"
#include "platform/Error_Guard.h"
#include "compute/Sample_Picking.h"
#include "desktop/Mark_Drawing.h"
#include "frame/Cursor_Keys.h"
#include "session/Trajectory_Session.h"

void Main_Form::Build_Marks_Controls() {
  const auto period = [this] {
    return Trajectory_Session::Playback_Period_Ms(Text_Period->text());
  };
  Marks_Controls = new Marks_Panel(
      Session(), period,
      [this] { return Value(Check_Standard_Graph) == 1 && Session().State().Reference_Loaded; },
      client_->Holder());
  Marks_Controls->setObjectName(QStringLiteral("Marks_Controls"));
  // Below the playback controls, right of the plots: free space of a large screen, scrolled to
  // on a small one.
  Place(Marks_Controls, 19230, 2640, 3600, 8400);
  new Mark_Keys(Session(), period, this);
  // A field's own Ctrl+C copies its text first (the field overrides the shortcut).
  auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
  connect(copy, &QShortcut::activated, Marks_Controls->Command_Copy_Interval, &QPushButton::click);

  for (size_t k = 0; k < Picture_2d.size(); ++k) {
    Canvas* picture = Picture_2d[k];
    picture->Add_Overlay(
        [this] {
          const Trajectory_Session& s = Session();
          return !s.State().Data_X.empty() && (s.Mark_Sample(Mark::A) != 0 ||
                                               s.Mark_Sample(Mark::B) != 0 || !s.Events().empty());
        },
        [this, k](QImage& frame) { Draw_Overview_Marks(int(k), frame); });
    const int plot = int(k);
    connect(picture, &Canvas::Mouse_Down, this, [this, plot](int button, double x, double y) {
      dragged_mark_ = -1;
      if (button != 1 || !Shift_Ctrl_Held() || !Combo_Scale[1]->isEnabled() ||
          !Session().Trajectory_Shown())
        return;  // hidden, flight 1 takes no clicks
      // The press itself set or moved a marker (Pick_Overview): that one follows the pointer.
      const int64_t sample = Overview_Sample_At(plot, x, y);
      if (sample < 0) return;
      if (Session().Mark_Sample(Mark::A) == sample + 1)
        dragged_mark_ = 0;
      else if (Session().Mark_Sample(Mark::B) == sample + 1)
        dragged_mark_ = 1;
    });
    connect(picture, &Canvas::Mouse_Move, this, [this, plot](int buttons, double x, double y) {
      if (dragged_mark_ < 0 || !(buttons & 1)) return;
      Guarded(QStringLiteral("Picture_2d_MouseMove"), [&] {
        const int64_t sample = Overview_Sample_At(plot, x, y);
        if (sample >= 0)
          Session().Set_Mark(dragged_mark_ == 0 ? Mark::A : Mark::B, int32_t(sample + 1));
      });
    });
    connect(picture, &Canvas::Mouse_Up, this, [this](int button, double, double) {
      if (button == 1) dragged_mark_ = -1;
    });
  }
  Session().Subscribe_Changes([this](Changes what) {
    if (!Has(what, Change::Marks)) return;
    // The events are in the pictures (and so in their files and on paper): drawn again.
    if (Session().Events_Version() != events_drawn_ && !Session().State().Data_X.empty() &&
        Combo_Scale[1]->isEnabled()) {
      events_drawn_ = Session().Events_Version();
      Refresh_2D(7);
      Redraw_Other_Windows();
    }
    for (Canvas* picture : Picture_2d) picture->Refresh();
  });
}

void Main_Form::Draw_Overview_Marks(int k, QImage& frame) const {
  const Trajectory_Session& s = Session();
  if (s.State().Data_X.empty() || !s.Trajectory_Shown()) return;  // A and B are flight 1's samples
  const bool time_plot = Trajectory_Session::Overview_Time_Plot(k);
  const int height = Picture_2d[static_cast<size_t>(k)]->Scale_Height();
  const auto draw = [&](int32_t sample, const QColor& colour, const QString& label) {
    const size_t i = size_t(sample - 1);
    if (sample <= 0 || i >= s.State().Data_X.size() || i >= s.State().Data_Y.size() ||
        i >= s.State().Data_Z.size())
      return;
    const Pick_Point p = s.Overview_Position(
        k, {s.State().Data_X[i], s.State().Data_Y[i], s.State().Data_Z[i]}, int64_t(i), height);
    if (time_plot)
      Draw_Time_Mark(frame, p.x, colour, label, 0, false);
    else
      Draw_Sample_Mark(frame, p.x, p.y, colour, label);
  };
  draw(s.Mark_Sample(Mark::A), Mark_A_Colour(), QStringLiteral("A"));
  draw(s.Mark_Sample(Mark::B), Mark_B_Colour(), QStringLiteral("B"));
}

void Main_Form::Open_Events_From_Command_Line(const QString& path) {
  Session().Load_Events(QFileInfo(path).absoluteFilePath());
}
