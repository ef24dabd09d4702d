// What a session file keeps of the full-screen and 3D windows and of the windows' places: written
// as the controls' values of each window's section, held from the file's open until the window
// opens, and then taken through the operations its own controls call, kept within what those
// controls can hold.
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "plot2d/Full_View_Math.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "session/Full_Window_State.h"
#include "session/View_3D_Values.h"
#include "settings/Session_File.h"

namespace {

const QString Shown_Key = QStringLiteral("Shown");
const QString Place_Key = QStringLiteral("Window_Place");
const QString Axis_Keys[3] = {QStringLiteral("Option_X"), QStringLiteral("Option_Y"),
                              QStringLiteral("Option_Z")};
const QString Axis_Angle_Keys[3] = {QStringLiteral("Angle_X"), QStringLiteral("Angle_Y"),
                                    QStringLiteral("Angle_Z")};
const QString Scale_Keys[3] = {QString(), QStringLiteral("Combo_Scale1"),
                               QStringLiteral("Combo_Scale2")};

// A place no screen is that far off or that large: anything beyond is no place.
constexpr int Largest_Place = 1'000'000;
// The 3D shifts and scale as a pixel shift and a drawing can take them.
constexpr double Largest_Shift = 1e9;
constexpr double Largest_3D_Scale = 1e9;

std::optional<QString> Value_Of(const std::vector<Session_Control>& controls, const QString& name) {
  for (const Session_Control& c : controls)
    if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return c.Value;
  return std::nullopt;
}

std::optional<double> Real_Of(const std::vector<Session_Control>& controls, const QString& name) {
  const auto text = Value_Of(controls, name);
  if (!text) return std::nullopt;
  const auto value = Text_To_Real_Opt(*text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int> Whole_Of(const std::vector<Session_Control>& controls, const QString& name) {
  const auto text = Value_Of(controls, name);
  if (!text) return std::nullopt;
  bool ok = false;
  const int value = text->toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

bool Flag_Of(const std::vector<Session_Control>& controls, const QString& name) {
  return Value_Of(controls, name) == QStringLiteral("1");
}

// Every digit of a real, in the regional format the controls' texts are in.
QString Exact_Text(double value) {
  return QString::number(value, 'g', 17)
      .replace(QLatin1Char('.'), QLatin1Char(Regional_Decimal_Separator()));
}

QString Place_Text(const Window_Place& p) {
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(p.X)
      .arg(p.Y)
      .arg(p.Width)
      .arg(p.Height)
      .arg(p.Maximised ? 1 : 0);
}

// "x y width height maximised"; none for anything else or a place beyond any screen's reach.
std::optional<Window_Place> Place_Of(const std::vector<Session_Control>& controls) {
  const auto text = Value_Of(controls, Place_Key);
  if (!text) return std::nullopt;
  const QStringList parts = text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 5) return std::nullopt;
  int n[5] = {};
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    n[i] = parts[i].toInt(&ok);
    if (!ok || std::abs(n[i]) > Largest_Place) return std::nullopt;
  }
  if (n[2] <= 0 || n[3] <= 0 || (n[4] != 0 && n[4] != 1)) return std::nullopt;
  return Window_Place{n[0], n[1], n[2], n[3], n[4] == 1};
}

void Put_Place(std::vector<Session_Control>& controls, const std::optional<Window_Place>& place) {
  if (place) controls.push_back({Place_Key, Place_Text(*place)});
}

}  // namespace

void Trajectory_Session::Keep_Window_Place(Placed_Window window,
                                           const std::optional<Window_Place>& place) {
  kept_views_.Places[static_cast<size_t>(window)] = place;
  if (window == Placed_Window::Full) kept_views_.Full_Open = place.has_value();
  if (window == Placed_Window::View_3D) kept_views_.View_3D_Open = place.has_value();
  if (window == Placed_Window::Analysis) kept_views_.Analysis_Open = place.has_value();
  if (window == Placed_Window::Flight_List) kept_views_.Flight_List_Open = place.has_value();
}

std::optional<Window_Place> Trajectory_Session::Kept_Window_Place(Placed_Window window) const {
  return kept_views_.Places[static_cast<size_t>(window)];
}

bool Trajectory_Session::Window_Open_In_Session(Placed_Window window) const {
  switch (window) {
    case Placed_Window::Full: return kept_views_.Full_Open;
    case Placed_Window::View_3D: return kept_views_.View_3D_Open;
    case Placed_Window::Analysis: return kept_views_.Analysis_Open;
    case Placed_Window::Flight_List: return kept_views_.Flight_List_Open;
    case Placed_Window::Main: return true;
  }
  return false;
}

void Trajectory_Session::Write_Window_Views(Session_Values& v) const {
  Put_Place(v.Main_Window, kept_views_.Places[0]);

  const bool full_open = Full_Form_Open && full_window_;
  const bool full_kept =
      !full_open && kept_views_.Full && kept_views_.Full->Picture == Full_Picture_Index;
  v.Full_Window.push_back(
      {Shown_Key, QString::number(full_open || (full_kept && kept_views_.Full_Open) ? 1 : 0)});
  if (full_open) {
    const Full_View_Values& view = Full_Window_View();
    for (size_t e = 1; e <= 2; ++e) {
      const int at = view.position[e];
      if (at >= 0 && at < view.entries[e].size())
        v.Full_Window.push_back({Scale_Keys[e], view.entries[e][at]});
    }
    v.Full_Window.push_back({QStringLiteral("Scroll_X"), QString::number(view.scroll_x.value)});
    v.Full_Window.push_back({QStringLiteral("Scroll_Y"), QString::number(view.scroll_y.value)});
    Put_Place(v.Full_Window, kept_views_.Places[1]);
  } else if (full_kept) {
    // Not opened since the file was: what it kept is kept again.
    const Kept_Full_View& kept = *kept_views_.Full;
    for (size_t e = 1; e <= 2; ++e)
      if (!kept.Scales[e].isEmpty()) v.Full_Window.push_back({Scale_Keys[e], kept.Scales[e]});
    if (kept.Bar_X)
      v.Full_Window.push_back({QStringLiteral("Scroll_X"), QString::number(*kept.Bar_X)});
    if (kept.Bar_Y)
      v.Full_Window.push_back({QStringLiteral("Scroll_Y"), QString::number(*kept.Bar_Y)});
    v.Offset_X = kept.Offset_X.value_or(0);
    v.Offset_Y = kept.Offset_Y.value_or(0);
    Put_Place(v.Full_Window, kept_views_.Places[1]);
  }

  // A view not yet taken by a window is kept again as the file had it.
  std::optional<Kept_3D_View> kept_3d = kept_views_.View_3D;
  const bool open_3d = kept_views_.View_3D_Open && (view_3d_ || kept_3d);
  v.Window_3D.push_back({Shown_Key, QString::number(open_3d ? 1 : 0)});
  if (open_3d && !kept_3d) {
    const View_3D_Values& view = View_3D();
    Kept_3D_View now;
    now.Isometry = view.Isometry;
    now.Axis = view.Axis_Option;
    now.G = view.G;
    now.V = view.V;
    now.XYZ = view.XYZ;
    now.Scale = view.Scale_Percent;
    now.Shift_Across = view.Shift_Across;
    now.Shift_Up = view.Shift_Up;
    for (size_t a = 0; a < 3; ++a) now.Axis_Angles[a] = view.Axis_Angles[a];
    kept_3d = now;
  }
  if (kept_3d) {
    std::vector<Session_Control>& c = v.Window_3D;
    const auto real = [&c](const char* name, const std::optional<double>& value) {
      if (value) c.push_back({QString::fromLatin1(name), Real_To_Text(*value)});
    };
    if (kept_3d->Isometry)
      c.push_back({QStringLiteral("Option_IZO"), QString::number(*kept_3d->Isometry ? 1 : 0)});
    if (kept_3d->Axis && *kept_3d->Axis >= 1 && *kept_3d->Axis <= 3)
      c.push_back({Axis_Keys[*kept_3d->Axis - 1], QStringLiteral("1")});
    real("Text_G_GV", kept_3d->G);
    real("Text_V_GV", kept_3d->V);
    real("Text_XYZ", kept_3d->XYZ);
    real("Text_Scale", kept_3d->Scale);
    real("Text_Deviation_Left", kept_3d->Shift_Across);
    real("Text_Deviation_Top", kept_3d->Shift_Up);
    for (size_t a = 0; a < 3; ++a)
      if (kept_3d->Axis_Angles[a])
        c.push_back({Axis_Angle_Keys[a], Exact_Text(*kept_3d->Axis_Angles[a])});
  }
  if (open_3d) Put_Place(v.Window_3D, kept_views_.Places[2]);

  // The analysis and flight list windows only while open: their place and that they were.
  const auto put_open = [this](std::vector<Session_Control>& controls, bool open, size_t at) {
    if (!open) return;
    controls.push_back({Shown_Key, QStringLiteral("1")});
    Put_Place(controls, kept_views_.Places[at]);
  };
  put_open(v.Analysis_Window, kept_views_.Analysis_Open, 3);
  put_open(v.Flight_List_Window, kept_views_.Flight_List_Open, 4);
}

void Trajectory_Session::Keep_Window_Views(const Session_Values& v) {
  Kept_Window_Views kept;
  kept.Places[0] = Place_Of(v.Main_Window);
  // An older file has neither section: both windows stay shut, as they opened then.
  kept.Analysis_Open = Flag_Of(v.Analysis_Window, Shown_Key);
  if (kept.Analysis_Open) kept.Places[3] = Place_Of(v.Analysis_Window);
  kept.Flight_List_Open = Flag_Of(v.Flight_List_Window, Shown_Key);
  if (kept.Flight_List_Open) kept.Places[4] = Place_Of(v.Flight_List_Window);

  // A file written before these sections held anything keeps the windows as they open.
  if (Value_Of(v.Full_Window, Shown_Key)) {
    kept.Full_Open = Flag_Of(v.Full_Window, Shown_Key);
    kept.Places[1] = Place_Of(v.Full_Window);
    Kept_Full_View full;
    full.Picture = std::clamp(v.Full_Picture, 0, 5);
    for (size_t e = 1; e <= 2; ++e)
      full.Scales[e] = Value_Of(v.Full_Window, Scale_Keys[e]).value_or(QString());
    full.Bar_X = Whole_Of(v.Full_Window, QStringLiteral("Scroll_X"));
    full.Bar_Y = Whole_Of(v.Full_Window, QStringLiteral("Scroll_Y"));
    if (full.Bar_X && full.Bar_Y) {
      full.Offset_X = v.Offset_X;
      full.Offset_Y = v.Offset_Y;
    }
    kept.Full = full;
  }

  Kept_3D_View view;
  if (Value_Of(v.Window_3D, Shown_Key)) {
    const std::vector<Session_Control>& c = v.Window_3D;
    kept.View_3D_Open = Flag_Of(c, Shown_Key);
    kept.Places[2] = Place_Of(c);
    if (Value_Of(c, QStringLiteral("Option_IZO")))
      view.Isometry = Flag_Of(c, QStringLiteral("Option_IZO"));
    for (int16_t a = 0; a < 3; ++a)
      if (Flag_Of(c, Axis_Keys[a])) view.Axis = static_cast<int16_t>(a + 1);
    view.G = Real_Of(c, QStringLiteral("Text_G_GV"));
    view.V = Real_Of(c, QStringLiteral("Text_V_GV"));
    view.XYZ = Real_Of(c, QStringLiteral("Text_XYZ"));
    view.Scale = Real_Of(c, QStringLiteral("Text_Scale"));
    view.Shift_Across = Real_Of(c, QStringLiteral("Text_Deviation_Left"));
    view.Shift_Up = Real_Of(c, QStringLiteral("Text_Deviation_Top"));
    for (size_t a = 0; a < 3; ++a) view.Axis_Angles[a] = Real_Of(c, Axis_Angle_Keys[a]);
  } else {
    // An older file: its head's angles, scale and mode, for a 3D window opened later.
    if (!v.Mode_3D.isEmpty()) {
      view.Isometry = v.Mode_3D != QStringLiteral("GV");
      if (*view.Isometry) view.Axis = static_cast<int16_t>(v.Mode_3D.back().unicode() - 'X' + 1);
    }
    view.G = v.Angle_G;
    view.V = v.Angle_V;
    view.Scale = v.Scale_3D;
  }
  kept.View_3D = view;
  kept_views_ = kept;
}

bool Trajectory_Session::Take_Kept_Full_View(const QString& period_text) {
  if (!kept_views_.Full || kept_views_.Full->Picture != Full_Picture_Index) return false;
  const Kept_Full_View kept = *kept_views_.Full;
  kept_views_.Full.reset();
  for (int e = 1; e <= 2; ++e) {
    // An entry the list does not hold leaves the list's own choice, as a list would.
    const int at = Full_Window_View().entries[size_t(e)].indexOf(kept.Scales[size_t(e)]);
    if (at >= 0) Full_Window_Scale_Picked(e, at, period_text);
  }
  const Full_View_Values& view = Full_Window_View();
  const auto within = [](const Scroll_State& bar, int value) {
    return std::clamp(value, bar.minimum, std::max(bar.minimum, bar.maximum));
  };
  if (kept.Bar_X) Full_Window_Bar(1, within(view.scroll_x, *kept.Bar_X));
  if (kept.Bar_Y) Full_Window_Bar(2, within(view.scroll_y, *kept.Bar_Y));
  // The pan is the bars'; a pan a fitting left between their steps (within a step of the bar,
  // or beyond a bar at its end by less than the picture) comes back as it was.
  const auto agrees = [this](const Scroll_State& bar, int64_t offset, int64_t margin) {
    const int d = Division_Pixels;
    const int64_t at = Full_View::Offset_For_Value(bar.value, bar.maximum, d);
    if (std::abs(offset - at) <= std::abs(int64_t(d))) return true;
    const int64_t low = Full_View::Offset_For_Value(bar.minimum, bar.maximum, d);
    const int64_t high = Full_View::Offset_For_Value(bar.maximum, bar.maximum, d);
    if (bar.value >= bar.maximum && offset > high) return offset <= high + margin;
    if (bar.value <= bar.minimum && offset < low) return offset >= low - margin;
    return false;
  };
  if (kept.Offset_X && agrees(view.scroll_x, *kept.Offset_X, Full_Width))
    Pan_Full_X(static_cast<int32_t>(*kept.Offset_X));
  if (kept.Offset_Y && agrees(view.scroll_y, *kept.Offset_Y, Full_Height))
    Pan_Full_Y(static_cast<int32_t>(*kept.Offset_Y));
  Tell_Changes(Change::Lists);
  return true;
}

bool Trajectory_Session::Take_Kept_3D_View() {
  if (!kept_views_.View_3D) return false;
  const Kept_3D_View kept = *kept_views_.View_3D;
  kept_views_.View_3D.reset();
  if (kept.Isometry) Choose_3D_Projection(*kept.Isometry);
  if (kept.Axis && *kept.Axis >= 1 && *kept.Axis <= 3) Choose_3D_Axis(*kept.Axis);
  for (int16_t a = 1; a <= 3; ++a)
    if (const auto& angle = kept.Axis_Angles[size_t(a - 1)])
      Set_3D_Axis_Angle(a, std::fmod(*angle, 8 * std::atan(1.0)));
  // The fields check what they are shown (an angle within 0 .. 360, a scale of 1 % at least).
  if (kept.G) Set_3D_Angle(View_3D_Angle::G, *kept.G);
  if (kept.V) Set_3D_Angle(View_3D_Angle::V, *kept.V);
  if (kept.XYZ) Set_3D_Angle(View_3D_Angle::XYZ, *kept.XYZ);
  if (kept.Scale) Set_3D_Scale(std::clamp(*kept.Scale, 1.0, Largest_3D_Scale));
  if (kept.Shift_Across) {
    const double across = std::clamp(*kept.Shift_Across, -Largest_Shift, Largest_Shift);
    Set_3D_Shift_Across(across, To_Int32(across));
  }
  if (kept.Shift_Up) {
    const double up = std::clamp(*kept.Shift_Up, -Largest_Shift, Largest_Shift);
    Set_3D_Shift_Up(up, To_Int32(-up));
  }
  Tell_Changes(Change::Fields);
  return true;
}
