// The 3D window's view: its values, the operations its handlers call, and its drawing with what
// the drawing leaves for the marker, the pick and the trail.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/Sample_Picking.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Trail_Drawing.h"
#include "session/Session_Drawing.h"
#include "session/View_3D_Values.h"

// The values, and what the last drawing projected: the tables a drag and the trail read, the
// layers a rotation draws on at every frame, and where the picture stood.
struct Trajectory_Session::View_3D_State {
  View_3D_Values values;
  std::vector<Offset> projected;
  std::vector<Offset> projected_standard;
  std::array<Offset, 6> axis_ends{};
  std::vector<std::unique_ptr<Raster_Layer>> layers;
  // Empty until a drawing succeeds. The position, pick and trail functions take an empty frame to
  // mean that nothing is drawn, whatever the tables still hold.
  std::optional<Screen_Frame> drawn_frame;
  // Indexed by flight, then by sample; filled only by drawings made while flight 1 is hidden.
  std::vector<std::vector<Offset>> flights_projected;
};

namespace {

// A number as its field shows it: the field holds the text, and a drawing reads the text back.
double As_Shown(double value) { return Text_To_Real(Real_To_Text(value)); }

// An angle in whole degrees turned by degrees, kept within 0 .. 359.
double Turned(double angle, int degrees) {
  // The angle is rounded to a whole degree before it is turned. A C++ remainder keeps the sign of
  // a negative number, hence the added 360 and the second remainder: 10 turned by -30 gives -20,
  // then 340; 350 turned by 20 gives 10.
  const int value = static_cast<int>(std::lround(angle));
  return ((value + degrees) % 360 + 360) % 360;
}

}  // namespace

double View_3D_Radians(double degrees) { return degrees / Degrees_Per_Radian; }

// Makes the state on first use, so the operations below work even when Open_3D has not been
// called.
Trajectory_Session::View_3D_State& Trajectory_Session::State_3D() {
  if (!view_3d_) view_3d_ = std::make_shared<View_3D_State>();
  return *view_3d_;
}

// Reading does not create the state: without one, a shared set of default values is returned, so a
// const caller leaves the session as it was.
const View_3D_Values& Trajectory_Session::View_3D() const {
  static const View_3D_Values designed;
  return view_3d_ ? view_3d_->values : designed;
}

// Replaces the state whole: values, tables, layers and drawn frame start afresh. A reference taken
// from State_3D() before this call must not be used after it.
void Trajectory_Session::Open_3D() { view_3d_ = std::make_shared<View_3D_State>(); }

// True when the scale was fitted to the trajectory; with a zero Max_Radius it stays at 100 and the
// result is false.
bool Trajectory_Session::Load_3D(double picture_height_twips) {
  View_3D_Values& v = State_3D().values;
  v.Rotation_Axis = 1;
  v.Scale_Percent = 100;
  // As the main window's choice of scales does: a list's choice draws from now on, whatever
  // happens below.
  Scales_Chosen = true;
  const bool radius = Limits.Max_Radius != 0;
  // Fits the largest radius into half the picture's height: a height of 6000 and a radius of 1500
  // give 6000 / 2 / 1500 * 100 = 200. The test of radius keeps the division from a zero divisor.
  if (radius) v.Scale_Percent = As_Shown(picture_height_twips / 2 / Limits.Max_Radius * 100);
  Tell_Changes(Change::Fields);
  return radius;
}

void Trajectory_Session::Activate_3D(int16_t reference_shown, int32_t shift_left,
                                     int32_t shift_top) {
  View_3D_Values& v = State_3D().values;
  Standard_Checked = reference_shown;
  v.Axis_Colors = {255, 65280, 0xFF0000};
  v.Shift_Left = shift_left;
  v.Shift_Top = shift_top;
  // Each activation outside isometry puts both angles back to 45, so other values for G and V have
  // to be set after this call.
  if (!v.Isometry) v.G = v.V = 45;
  Tell_Changes(Change::Fields);
}

// Stores the value as given. The Set_3D_ functions neither pass it through As_Shown nor tell of a
// change, unlike the operations that work out a new value themselves, such as Turn_3D_By and
// Move_3D_Shift.
void Trajectory_Session::Set_3D_Angle(View_3D_Angle which, double degrees) {
  View_3D_Values& v = State_3D().values;
  (which == View_3D_Angle::G ? v.G : which == View_3D_Angle::V ? v.V : v.XYZ) = degrees;
}

void Trajectory_Session::Set_3D_Scale(double percent) { State_3D().values.Scale_Percent = percent; }

// The caller gives one shift in two forms: the real value for the field and the whole number the
// drawing uses.
void Trajectory_Session::Set_3D_Shift_Across(double value, int32_t pixels) {
  View_3D_Values& v = State_3D().values;
  v.Shift_Across = value;
  v.Shift_Left = pixels;
}

// The caller also settles the sign here: where this code derives Shift_Top itself, it is the
// negated Shift_Up.
void Trajectory_Session::Set_3D_Shift_Up(double value, int32_t pixels) {
  View_3D_Values& v = State_3D().values;
  v.Shift_Up = value;
  v.Shift_Top = pixels;
}

void Trajectory_Session::Choose_3D_Projection(bool isometry) {
  State_3D().values.Isometry = isometry;
}

void Trajectory_Session::Choose_3D_Axis(int16_t axis) { State_3D().values.Axis_Option = axis; }

void Trajectory_Session::Set_3D_Axis_Angle(int16_t axis, double radians) {
  // Axes are numbered from 1 and the array from 0. Another axis is ignored here and reads as 0 in
  // View_3D_Axis_Degrees.
  if (axis >= 1 && axis <= 3)
    State_3D().values.Axis_Angles[static_cast<size_t>(axis - 1)] = radians;
}

double Trajectory_Session::View_3D_Axis_Degrees(int16_t axis) const {
  const View_3D_Values& v = View_3D();
  return axis >= 1 && axis <= 3 ? v.Axis_Angles[static_cast<size_t>(axis - 1)] * Degrees_Per_Radian
                                : 0;
}

void Trajectory_Session::Turn_3D_To_Fields() {
  View_3D_Values& v = State_3D().values;
  // Outside isometry, or with no axis from 1 to 3 chosen, the rotation axis and the angles stay as
  // they are.
  if (!v.Isometry || v.Axis_Option < 1 || v.Axis_Option > 3) return;
  // Choose_3D_Axis only records the option; it becomes the rotation axis here.
  v.Rotation_Axis = v.Axis_Option;
  // The field holds degrees and the table radians, so 90 is stored as about 1.571. The other two
  // axes keep their angles.
  v.Axis_Angles[static_cast<size_t>(v.Axis_Option - 1)] = v.XYZ / Degrees_Per_Radian;
}

void Trajectory_Session::Turn_3D_Tick() {
  View_3D_Values& v = State_3D().values;
  double& angle = v.Isometry ? v.XYZ : v.G;
  // 359 is followed by 0. In isometry only the field's angle moves here; the axis's entry in
  // Axis_Angles follows when Turn_3D_To_Fields is called.
  angle = As_Shown(angle == 359 ? 0 : angle + 1);
  Tell_Changes(Change::Fields);
}

void Trajectory_Session::Turn_3D_By(int across, int up) {
  View_3D_Values& v = State_3D().values;
  if (v.Isometry) {
    // Isometry has a single angle to turn, so the movement across wins and the one up counts only
    // when across is 0: (5, 3) turns by 5.
    v.XYZ = Turned(v.XYZ, across != 0 ? across : up);
  } else {
    v.G = Turned(v.G, across);
    v.V = Turned(v.V, up);
  }
  Tell_Changes(Change::Fields);
}

void Trajectory_Session::Step_3D_Scale(bool up) {
  View_3D_Values& v = State_3D().values;
  const double s = v.Scale_Percent;
  if (up) {
    // Grows by the whole part of half the scale: 100 becomes 150, and 75 becomes 75 + 37 = 112.
    const double grown = s + std::trunc(s / 2);
    // A scale of 1 has no whole half to add and would stay at 1 for good; a result below 2 is
    // therefore raised to 2.
    v.Scale_Percent = std::trunc(grown / 2) == 0 ? 2 : As_Shown(grown);
  } else {
    // Shrinks by the same rule: 100, 50, 25, 13, 7, 4, 2, 1. At 1 the whole half is 0, so the
    // scale stops there and does not reach zero.
    v.Scale_Percent = As_Shown(s - std::trunc(s / 2));
  }
  Tell_Changes(Change::Fields);
}

void Trajectory_Session::Move_3D_Shift(bool across, double amount) {
  View_3D_Values& v = State_3D().values;
  if (across) {
    v.Shift_Across = As_Shown(v.Shift_Across + amount);
    // Taken from the value already rounded as its text, so the picture's shift agrees with what
    // the field shows.
    v.Shift_Left = To_Int32(v.Shift_Across);
  } else {
    v.Shift_Up = As_Shown(v.Shift_Up + amount);
    // The two run in opposite directions: 30 in Shift_Up gives -30 in Shift_Top.
    v.Shift_Top = To_Int32(-v.Shift_Up);
  }
  Tell_Changes(Change::Fields);
}

void Trajectory_Session::Start_3D_Drag(int16_t x, int16_t y) {
  View_3D_Values& v = State_3D().values;
  v.Drag_X = x;
  v.Drag_Y = y;
}

// Needs a Start_3D_Drag before each call, since it turns the stored starting point into the
// distance moved.
void Trajectory_Session::End_3D_Drag(double x, double y) {
  View_3D_Values& v = State_3D().values;
  // From here Drag_X and Drag_Y hold distances, no longer a position: pressed at 100 and released
  // at 130 leaves 30.
  v.Drag_X = To_Int16(x - v.Drag_X);
  v.Drag_Y = To_Int16(y - v.Drag_Y);
  v.Shift_Across = As_Shown(v.Shift_Across + v.Drag_X);
  v.Shift_Left = To_Int32(v.Shift_Across);
  // The picture's y grows downwards: a release 20 lower gives Drag_Y = 20, which takes 20 from
  // Shift_Up and so adds 20 to Shift_Top.
  v.Shift_Up = As_Shown(v.Shift_Up - v.Drag_Y);
  v.Shift_Top = To_Int32(-v.Shift_Up);
  Tell_Changes(Change::Fields);
}

bool Trajectory_Session::Draw_3D(Raster& picture, const View_3D_Drawing& how) {
  View_3D_State& state = State_3D();
  const View_3D_Values& v = state.values;
  picture.Cls();
  Frame_Values& boxes = *how.boxes;
  const Aproximation_Step step = Aproximation_Step_For_Frame(boxes);
  if (step.Caption) {
    const QString k = QString::number(Aproximation_Coefficient);
    if (boxes.Aproximation_Average == 1) picture.Print(Average_3D_Caption + k);
    if (boxes.Aproximation_Delete == 1) picture.Print(Delete_3D_Caption + k);
  }
  Picture_Height = picture.Scale_Height();
  Picture_Width = picture.Scale_Width();
  // Emptied before the projection starts, so that a drawing that fails or throws leaves no frame
  // to read its half-made tables by.
  state.drawn_frame.reset();

  Projection_Description d =
      Projection_Description_For(v.Scale(), v.Shift_Left, v.Shift_Top, v.Axis_Colors,
                                 Liner_Frame{Picture_Width, Picture_Height, how.overflow});
  // A drag's thinned preview: every preview_step-th sample of those the filter draws.
  if (how.preview_step > 1)
    d.Aproximation_Coefficient = static_cast<int16_t>(std::clamp<int64_t>(
        d.Aproximation_Coefficient * how.preview_step, d.Aproximation_Coefficient, 32767));
  // The further flights' tables only while flight 1 is hidden, when a click reads them: shown, it
  // takes the clicks and they cost no memory.
  if (Trajectory_Shown()) state.flights_projected.clear();
  const Projection_Tables tables{state.projected, state.projected_standard, state.axis_ends,
                                 &state.layers,
                                 Trajectory_Shown() ? nullptr : &state.flights_projected};
  // The projection and its angles come from the caller's description, while scale, shifts and axis
  // colours come from the stored values; changing the stored angles alone does not turn this
  // drawing.
  const bool drawn = how.isometry
                         ? Draw_IZO(picture, d, tables, how.Nos, how.Ang_X, how.Ang_Y, how.Ang_Z)
                         : Draw_GV(picture, d, tables, how.G, how.V);
  // Keeps the size and shift this picture was drawn with. A later change of the stored shift does
  // not move picks or the trail until the next drawing.
  if (drawn)
    state.drawn_frame =
        Screen_Frame{static_cast<double>(Picture_Width), static_cast<double>(Picture_Height),
                     v.Shift_Left, v.Shift_Top};
  return drawn;
}

// Tests the shifts as they are now, for a picture of the given size, not those of the last
// drawing.
bool Trajectory_Session::View_3D_Centre_Beyond_Range(double width, double height) const {
  const View_3D_Values& v = View_3D();
  const Screen_Frame frame{width, height, v.Shift_Left, v.Shift_Top};
  const auto outside = [](double c) {
    const double r = std::nearbyint(c);
    // Written as a negated range test so that NaN, which fails both comparisons, also counts as
    // outside.
    return !(r >= -2147483648.0 && r <= 2147483647.0);
  };
  return outside(frame.Centre_X()) || outside(frame.Centre_Y());
}

bool Trajectory_Session::View_3D_Drawn() const { return view_3d_ && view_3d_->drawn_frame; }

std::optional<Pick_Point> Trajectory_Session::View_3D_Position(int64_t index) const {
  if (!View_3D_Drawn()) return std::nullopt;
  const std::vector<Offset>& projected = view_3d_->projected;
  // The table is checked as well as the session's range, because the samples may have changed in
  // number since the drawing.
  if (index < Deviation_Points || index > Last_Index ||
      index >= static_cast<int64_t>(projected.size()))
    return std::nullopt;
  const Offset& o = projected[static_cast<size_t>(index)];
  return Pick_Point{view_3d_->drawn_frame->X(o.right), view_3d_->drawn_frame->Y(o.up)};
}

int64_t Trajectory_Session::View_3D_Sample_At(double x, double y) const {
  if (!View_3D_Drawn() || Data_X.empty()) return -1;
  // Cut to the table's end, so that each index from Deviation_Points to last has a position and
  // the lambda below can dereference it.
  const int64_t last =
      std::min<int64_t>(Last_Index, static_cast<int64_t>(view_3d_->projected.size()) - 1);
  // Steps by the coefficient so that samples the filter leaves out are not picked; the lower bound
  // of 1 keeps the step from being zero.
  return Pick_Nearest(Deviation_Points, last, std::max<int64_t>(1, Aproximation_Coefficient), x, y,
                      [&](int64_t i) { return *View_3D_Position(i); });
}

std::optional<Pick_Point> Trajectory_Session::View_3D_Flight_Position(size_t i, int64_t j) const {
  if (!View_3D_Drawn() || i >= view_3d_->flights_projected.size()) return std::nullopt;
  const std::vector<Offset>& table = view_3d_->flights_projected[i];
  if (j < 0 || j >= static_cast<int64_t>(table.size())) return std::nullopt;
  const Offset& o = table[static_cast<size_t>(j)];
  return Pick_Point{view_3d_->drawn_frame->X(o.right), view_3d_->drawn_frame->Y(o.up)};
}

// The result counts from 1, with 0 for no hit: sample 0 of flight 1 gives 1. With flight 1 hidden,
// the nearest sample among the further flights shown is used instead.
int32_t Trajectory_Session::View_3D_Cursor_Pick(double x, double y, double period_ms) const {
  if (Trajectory_Shown()) {
    const int64_t sample = View_3D_Sample_At(x, y);
    return sample >= 0 ? static_cast<int32_t>(sample + 1) : 0;
  }
  if (!View_3D_Drawn()) return 0;
  const Flight_Set& flights = Flights();
  const std::vector<std::vector<Offset>>& tables = view_3d_->flights_projected;
  double nearest = std::numeric_limits<double>::infinity();
  std::optional<std::pair<size_t, int64_t>> best;
  for (size_t i = 0; i < flights.Size() && i < tables.size(); ++i) {
    if (!flights.Entries[i].Shown) continue;
    const auto at = [&](int64_t n) { return *View_3D_Flight_Position(i, n); };
    // The samples the drawing took: every coefficient-th from the flight's first, as its own.
    const int64_t last = std::min<int64_t>(flights.Last_Index(i), int64_t(tables[i].size()) - 1);
    const int64_t j = Pick_Nearest(flights.First_Sample(i), last,
                                   std::max<int64_t>(1, Aproximation_Coefficient), x, y, at);
    if (j < 0) continue;
    const Pick_Point p = at(j);
    // Squared distances order the flights just as true ones would, so no root is taken.
    const double distance = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    // Strictly nearer only: on a tie the earlier flight keeps the click.
    if (distance < nearest) {
      nearest = distance;
      best = std::pair{i, j};
    }
  }
  // A further flight's sample number is not a cursor position of flight 1, so it is converted;
  // only this conversion uses the period.
  return best ? Cursor_At_Flight_Sample(best->first, best->second, period_ms) : 0;
}

void Trajectory_Session::Draw_3D_Trail(QImage& frame, double period_ms,
                                       const QString& thickness_text) const {
  if (!View_3D_Drawn()) return;
  const Trail_Span span = Trail_Now(period_ms);
  if (span.Count() == 0) return;
  // Where the last drawing put the picture's centre: its size and shift.
  const Screen_Frame& drawn = *view_3d_->drawn_frame;
  // Filled from the last drawing's frame instead of the current values, so the trail lies on the
  // path in the picture even if the shift has changed since.
  Projection_Description d;
  d.Deviation_Points = Deviation_Points;
  d.Last_Index = Last_Index;
  d.Shift_Left = drawn.shift_left;
  d.Shift_Top = drawn.shift_top;
  d.Liner.Picture_Width = static_cast<int32_t>(drawn.width);
  d.Liner.Picture_Height = static_cast<int32_t>(drawn.height);
  d.Flight_Times = Time_Plot_Times(false);
  Draw_Projection_Trail(frame, d, view_3d_->projected, span, Trail_Style_For(thickness_text));
}
