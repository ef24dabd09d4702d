// The shared cursor on the main window: the markers and coordinates follow every move of it, a
// Ctrl+click on a plot picks a sample, and the playback controls sit right of the plots.
#include <QGuiApplication>
#include <QLineEdit>
#include <cfloat>
#include <cmath>

#include "app/Main_Form.h"
#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
#include "frame/Playback_Bar.h"
#include "frame/Playback_Driver.h"
#include "desktop/Client_Area.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "desktop/Twips.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "session/Trajectory_Session.h"

namespace {

float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

double At(const Series& series, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}

}  // namespace

void Main_Form::Build_Cursor_Controls() {
  Playback = new Playback_Driver(
      Session(), [this] { return Trajectory_Session::Playback_Period_Ms(Text_Period->text()); },
      this);
  Playback_Controls = new Playback_Bar(Session(), *Playback, client_->Holder());
  Playback_Controls->setObjectName(QStringLiteral("Playback_Controls"));
  // Right of the plots, in the space a large screen leaves beyond the designed window; on a
  // screen too small for it the window scrolls to it, as to the designed controls.
  Place(Playback_Controls, 19230, 120, 3600, 2400);
  // A new period gives the cursor another time.
  connect(Text_Period, &QLineEdit::textChanged, Playback_Controls, &Playback_Bar::Refresh_Time);
  new Cursor_Keys(*Playback, this);
  changes_listener_ = Session().Subscribe_Changes([this](Changes what) {
    Show_Changes(what);
    if (Has(what, Change::Cursor)) Show_Cursor(Session().Main_View().shown_sample);
  });
  Show_Overview_On_Canvases();
}

Plot_Pixel_Map Main_Form::Overview_Pixel_Map(int k) const {
  const Trajectory_Session& s = Session();
  Plot_Pixel_Map map;
  map.Scale_Across = s.Scale_Factor[static_cast<size_t>(2 * k + 1)];
  map.Scale_Up = s.Scale_Factor[static_cast<size_t>(2 * k + 2)];
  map.Origin_Left = s.Origin_Left[static_cast<size_t>(k)];
  map.Origin_Top = s.Origin_Top[static_cast<size_t>(k)];
  map.Picture_Height = Picture_2d[static_cast<size_t>(k)]->Scale_Height();
  map.Drawn = !s.Data_X.empty();
  return map;
}

// With the averaging filter the markers sit on block means only a drawing computes.
bool Main_Form::Cursor_Needs_Redraw() const { return Value(Check_Aproximation_Average) == 1; }

void Main_Form::Show_Cursor(int32_t sample) {
  Guarded(QStringLiteral("Move_Cursor"), [&] {
    Text_View_Value->setText(QString::number(sample));
    if (Cursor_Needs_Redraw()) {
      Refresh_2D(7);
      return;
    }
    const Trajectory_Session& s = Session();
    const int64_t view = sample - 1;
    const double values[4] = {At(s.Data_X, view), At(s.Data_Y, view), At(s.Data_Z, view),
                              static_cast<double>(view - s.Deviation_Points)};
    for (int k = 0; k < 6; ++k) {
      const Pick_Point p = Overview_Pixel_Map(k).At(values[Overview_Horizontal_Of[k]],
                                                    values[Overview_Vertical_Of[k]]);
      Shape[static_cast<size_t>(k)]->Move_To(To_Single(p.x - 4), To_Single(p.y - 4));
    }
    Text_X->setText(QStringLiteral("X: ") + Real_To_Text(values[0]));
    Text_Y->setText(QStringLiteral("Y: ") + Real_To_Text(values[1]));
    Text_Z->setText(QStringLiteral("Z: ") + Real_To_Text(values[2]));
  });
}

int64_t Main_Form::Overview_Sample_At(int Index, double X, double Y) const {
  const Trajectory_Session& s = Session();
  if (Index < 0 || Index > 5 || s.Data_X.empty()) return -1;
  const Plot_Pixel_Map map = Overview_Pixel_Map(Index);
  const int64_t first = s.Deviation_Points, last = s.Last_Index;
  const int across = Overview_Horizontal_Of[Index], up = Overview_Vertical_Of[Index];
  if (across == 3) return map.Scale_Across > 0 ? Pick_By_Time(map.Across_At(X), first, last) : -1;
  const Series* series[3] = {&s.Data_X, &s.Data_Y, &s.Data_Z};
  const Series& h = *series[across];
  const Series& v = *series[up];
  const int64_t end =
      std::min<int64_t>(last, static_cast<int64_t>(std::min(h.size(), v.size())) - 1);
  return Pick_Nearest(
      first, end, std::max<int64_t>(1, s.Aproximation_Coefficient), X, Y,
      [&](int64_t i) { return map.At(h[static_cast<size_t>(i)], v[static_cast<size_t>(i)]); });
}

void Main_Form::Pick_Overview(int Index, double X, double Y) {
  Guarded(QStringLiteral("Picture_2d_MouseDown"), [&] {
    if (!Combo_Scale[1]->isEnabled()) return;
    const int64_t sample = Overview_Sample_At(Index, X, Y);
    if (sample >= 0) Session().Move_Cursor(static_cast<int32_t>(sample + 1));
  });
}
