// What the drawing routines take, gathered in one place from the state and a frame's values.
#include <algorithm>

#include "session/Session_Drawing.h"
#include "compute/Time_Shift.h"
#include "platform/Platform.h"
#include "session/Recording_State.h"

namespace {
// Below this many samples one thread draws sooner than helpers could be started and handed work.
constexpr int32_t Few_Samples = 1 << 15;

// The longer series decides. A flight whose last index is 100 beside a reference whose last index
// is 40000 gives 0, not 1. A last index of 32767 still gives 1, and 32768 gives 0. The callers do
// not ask here while Drawing_Serially is set: they then put 1 themselves.
int Drawing_Threads(int32_t last_index, int32_t standard_last_index) {
  return std::max(last_index, standard_last_index) < Few_Samples ? 1 : 0;
}

// Flight 1 hidden: none of its segments, and no colour bar for the colours it is not drawn in.
template <class Description>
void Leave_Out_Hidden_Trajectory(Description& d, bool shown) {
  // Call this after Colouring_Now has filled d.Colouring: an earlier call would have its null
  // pointer overwritten, and a hidden trajectory would keep its colouring. The reference's fields
  // stay as they are, so hiding flight 1 does not hide the reference.
  d.Trajectory_Hidden = !shown;
  if (!shown) d.Colouring = nullptr;
}
}  // namespace

// The frame's fields go over as text, unparsed, while the layout in pixels and the colours come
// from the session. The caption is not filled here, because it depends on the picture's tag:
// Prepare adds it.
Picture_Description Trajectory_Session::Picture_Description_For(const Frame_Values& frame,
                                                                bool has_marker) const {
  Picture_Description d;
  d.Thickness_Text = frame.Thickness;
  d.Period_Text = frame.Period;
  d.Color_Begin_Text = frame.Color_Begin;
  d.Color_End_Text = frame.Color_End;
  d.View_Value_Text = frame.View_Value;
  d.Full_Axes = frame.Full_Axes;
  d.Fine_Axes = frame.Fine_Axes;
  d.Thickness_Axes = frame.Thickness_Axes;
  d.Aproximation_Average = frame.Aproximation_Average;
  d.Aproximation_Delete = frame.Aproximation_Delete;
  d.Aproximation_Coefficient = Aproximation_Coefficient;
  d.Origin_Left = Origin_Left;
  d.Origin_Top = Origin_Top;
  d.Offset_X = Offset_X;
  d.Offset_Y = Offset_Y;
  d.Division_Pixels = Division_Pixels;
  d.Max_Radius = Limits.Max_Radius;
  d.Color_Grid = Color_Grid;
  d.Color_Axes = Color_Axes;
  d.Has_Marker = has_marker;
  return d;
}

// Takes back what preparing a picture may change in the session. Marker_Size is left out: Prepare
// hands it to its caller instead.
void Trajectory_Session::Keep_Prepared(const Prepared_Picture& prepared) {
  Picture_Height = prepared.Picture_Height;
  Picture_Width = prepared.Picture_Width;
  Color_Begin_Index = prepared.Color_Begin_Index;
  Color_End_Index = prepared.Color_End_Index;
  View_Index = prepared.View_Index;
}

// Runs Prepare_Picture on a working copy of the session's values and stores that copy back on the
// way out. The result is the marker's size, or none if the preparation set no size.
std::optional<int> Trajectory_Session::Prepare(Raster& picture, const Frame_Values& frame,
                                               bool has_marker) {
  // Starts from the session's present values, so that a field the preparation does not reach is
  // written back unchanged. The marker's size starts as none.
  Prepared_Picture prepared{Picture_Height,  Picture_Width, Color_Begin_Index,
                            Color_End_Index, View_Index,    std::nullopt};
  // The write-back sits in a destructor so that it also happens when the preparation throws: what
  // was worked out up to then is kept. It holds references, so prepared must be declared before
  // keep and outlive it.
  struct Keep {
    Trajectory_Session& session;
    Prepared_Picture& prepared;
    ~Keep() { session.Keep_Prepared(prepared); }
  } keep{*this, prepared};
  Picture_Description d = Picture_Description_For(frame, has_marker);
  d.Caption = Shown_Caption(picture.Tag());
  Prepare_Picture(picture, d, prepared);
  return prepared.Marker_Size;
}

// Chooses the series for the two axes of full picture Index, which must be 0 to 5 as it is used
// unchecked to index the tables. The reference's two series are left untouched unless
// Standard_Checked is 1.
void Trajectory_Session::Full_Series_For(int16_t Index, bool copies, Plot_Series& across,
                                         Plot_Series& up, Plot_Series& reference_across,
                                         Plot_Series& reference_up) const {
  const Series* const data[3] = {&Data_X, &Data_Y, &Data_Z};
  const Series* const reference[3] = {&Standard_X, &Standard_Y, &Standard_Z};
  // Entries 0, 1 and 2 stand for X, Y and Z, and -1 for time. Index 1 reads 0 and 2, so X runs
  // across and Z up. Index 4 reads -1 and 1, so Y is plotted against time. Draw_Shown_Flights_Full
  // and Flight_Name_Near repeat both tables and must agree with them.
  constexpr int Horizontal_Of[6] = {0, 0, 1, -1, -1, -1};
  constexpr int Vertical_Of[6] = {1, 2, 2, 0, 1, 2};
  // Whether the trajectory has times decides the kind of time axis for the reference too, so that
  // both are laid out in the same way.
  const std::optional<Sample_Times> times = Time_Plot_Times(false);
  const auto build = [&](Plot_Series& series, int quantity, const Series* const sources[3],
                         int32_t last_index) {
    // Comparing the array passed in with reference tells whose times are wanted, since the lambda
    // is not told which of the two it builds.
    if (quantity < 0 && times)
      series.Time_Steps(*Time_Plot_Times(sources == reference), last_index, Deviation_Points);
    else if (quantity < 0)
      series.Time_Steps(last_index, Deviation_Points, copies);
    else if (copies)
      series.Copy_Of(*sources[quantity]);
    else
      series.Refer_To(*sources[quantity]);
  };
  build(across, Horizontal_Of[Index], data, Last_Index);
  build(up, Vertical_Of[Index], data, Last_Index);
  if (Standard_Checked == 1) {
    build(reference_across, Horizontal_Of[Index], reference, Standard_Last_Index);
    build(reference_up, Vertical_Of[Index], reference, Standard_Last_Index);
  }
}

// Besides the overview of the trajectory itself, the further flights are drawn from this
// description: Draw_Shown_Flights and Draw_Trajectory_With_Flights take it and clear its
// colouring.
Overview_Description Trajectory_Session::Overview_Description_Now() const {
  Overview_Description d;
  d.Scale_Factor = Scale_Factor;
  d.Origin_Left = Origin_Left;
  d.Origin_Top = Origin_Top;
  d.Picture_Width = Picture_Width;
  d.Picture_Height = Picture_Height;
  d.Deviation_Points = Deviation_Points;
  d.Last_Index = Last_Index;
  d.Standard_Last_Index = Standard_Last_Index;
  d.Aproximation_Coefficient = Aproximation_Coefficient;
  d.Average = Average_Checked == 1;
  d.Standard = Standard_Checked == 1;
  d.Color_Begin_Index = Color_Begin_Index;
  d.Color_End_Index = Color_End_Index;
  d.Color_Graph = Trajectory_Color();
  d.Color_Segment = Color_Segment;
  d.Color_Standard = Color_Standard;
  d.Threads = Drawing_Serially ? 1 : Drawing_Threads(Last_Index, Standard_Last_Index);
  d.Colouring = Colouring_Now();
  d.Flight_Times = Time_Plot_Times(false);
  // The reference's times are asked for only when the trajectory has its own; otherwise both are
  // counted in steps.
  if (d.Flight_Times) d.Reference_Times = Time_Plot_Times(true);
  Leave_Out_Hidden_Trajectory(d, Trajectory_Shown());
  d.Lines_Unseen = Overview_Lines_Unseen;
  return d;
}

// Describes the one full picture. The scales and the line thickness come from the caller, not from
// the session or frame.Thickness, and the origin is entry 6 of the arrays that the overview takes
// whole.
Full_Picture_Description Trajectory_Session::Full_Description_For(
    int16_t Index, const Frame_Values& frame, double scale_across, double scale_up,
    const QString& main_thickness) const {
  Full_Picture_Description d;
  d.Index = Index;
  d.Division_Pixels = Division_Pixels;
  d.Origin_Left = Origin_Left[6];
  d.Origin_Top = Origin_Top[6];
  d.Offset_X = Offset_X;
  d.Offset_Y = Offset_Y;
  d.Picture_Width = Picture_Width;
  d.Picture_Height = Picture_Height;
  d.Scale_Across = scale_across;
  d.Scale_Up = scale_up;
  d.Max_Radius = Limits.Max_Radius;
  d.Period_Text = frame.Period;
  d.Shift_Text = frame.Deviation_Time;
  d.Deviation_Points = Deviation_Points;
  d.Last_Index = Last_Index;
  d.Standard_Last_Index = Standard_Last_Index;
  d.Aproximation_Coefficient = Aproximation_Coefficient;
  d.Standard = Standard_Checked == 1;
  // At K = 1 the averaging step changes nothing: the loaded values are read in place.
  d.Copies = Average_Checked == 1 && Aproximation_Coefficient > 1;
  d.Color_Begin_Index = Color_Begin_Index;
  d.Color_End_Index = Color_End_Index;
  d.Color_Graph = Trajectory_Color();
  d.Color_Segment = Color_Segment;
  d.Color_Standard = Color_Standard;
  d.Thickness_Text = main_thickness;
  d.Threads = Drawing_Serially ? 1 : Drawing_Threads(Last_Index, Standard_Last_Index);
  d.Colouring = Colouring_Now();
  d.Flight_Times = Time_Plot_Times(false);
  if (d.Flight_Times) d.Reference_Times = Time_Plot_Times(true);
  // Last, because it may clear the colouring set above.
  Leave_Out_Hidden_Trajectory(d, Trajectory_Shown());
  return d;
}

// Scale, shifts, axis colours and liner belong to the caller's view; the rest is the session's
// state. axis_colors is read in the order X, Y, Z.
Projection_Description Trajectory_Session::Projection_Description_For(
    double scale, int32_t shift_left, int32_t shift_top, const std::array<int32_t, 3>& axis_colors,
    Liner_Frame liner) const {
  Projection_Description d;
  d.Last_Index = Last_Index;
  d.Standard_Last_Index = Standard_Last_Index;
  d.Deviation_Points = Deviation_Points;
  d.Standard = Standard_Checked == 1;
  d.Aproximation_Coefficient = Aproximation_Coefficient;
  d.Scale = scale;
  d.Shift_Left = shift_left;
  d.Shift_Top = shift_top;
  d.Limits = Limits;
  d.Color_Graph = Trajectory_Color();
  d.Color_Standard = Color_Standard;
  d.Color_X = axis_colors[0];
  d.Color_Y = axis_colors[1];
  d.Color_Z = axis_colors[2];
  d.Liner = std::move(liner);
  d.Threads = Drawing_Serially ? 1 : Drawing_Threads(Last_Index, Standard_Last_Index);
  d.Colouring = Colouring_Now();
  d.Flight_Times = Time_Plot_Times(false);
  if (d.Flight_Times) d.Reference_Times = Time_Plot_Times(true);
  Leave_Out_Hidden_Trajectory(d, Trajectory_Shown());
  return d;
}

// The trajectory's three series come first and the reference's three after them. Draw_GV and
// Draw_IZO both rely on this order.
Projection_Series Trajectory_Session::Loaded_Series() const {
  return {Data_X, Data_Y, Data_Z, Standard_X, Standard_Y, Standard_Z};
}

// Draws the trajectory, then the shown flights, then the events, so that later ones lie over
// earlier ones. A false from either of the first two steps skips what follows and is returned.
bool Trajectory_Session::Draw_GV(Raster& picture, const Projection_Description& d,
                                 Projection_Tables tables, double G, double V) const {
  const bool drawn =
      Draw_GV_Picture(picture, d, Loaded_Series(), tables, G, V) &&
      Draw_Shown_Flights_3D(picture, d, tables.Layers, false, 0, G, V, 0, tables.Flights_Projected);
  // The events are placed by the trajectory's projected samples. These still hold here because the
  // flights were projected into tables of their own.
  if (drawn) Draw_3D_Events(picture, d, tables.Projected);
  return drawn;
}

// Same order and same stop on false as Draw_GV, but with izo true, so Nos and all three angles
// reach the flights as well.
bool Trajectory_Session::Draw_IZO(Raster& picture, const Projection_Description& d,
                                  Projection_Tables tables, int16_t Nos, double Ang_X, double Ang_Y,
                                  double Ang_Z) const {
  const bool drawn =
      Draw_IZO_Picture(picture, d, Loaded_Series(), tables, Nos, Ang_X, Ang_Y, Ang_Z) &&
      Draw_Shown_Flights_3D(picture, d, tables.Layers, true, Nos, Ang_X, Ang_Y, Ang_Z,
                            tables.Flights_Projected);
  if (drawn) Draw_3D_Events(picture, d, tables.Projected);
  return drawn;
}

// Applies the step to both sides: the boxes in the frame and the coefficient in the session. The
// caller gets the step too.
Aproximation_Step Trajectory_Session::Aproximation_Step_For_Frame(Frame_Values& frame) {
  const Aproximation_Step step =
      Aproximation_Step_For(Aproximation_Base, Last_Index, Standard_Last_Index,
                            frame.Aproximation_Average, frame.Aproximation_Delete);
  if (step.Enable_Boxes) frame.Aproximation_Enabled = true;
  // Comes after the enabling, so if a step asks for both, the boxes end up cleared and disabled.
  if (step.Clear_Boxes) {
    frame.Set_Aproximation_Average(0);
    frame.Set_Aproximation_Delete(0);
    frame.Aproximation_Enabled = false;
  }
  if (step.Coefficient) Aproximation_Coefficient = *step.Coefficient;
  return step;
}

// Works out the samples skipped by the shift in the frame's fields. Returns false when the shift
// was reset to 0, and reports the same through reset.
bool Trajectory_Session::Deviation_Points_For(Frame_Values& frame, bool new_file, bool& reset) {
  Time_Shift_Input input;
  input.Period_Text = frame.Period;
  input.Shift_Text = frame.Deviation_Time;
  input.Last_Index = Last_Index;
  input.Standard_Last_Index = Standard_Last_Index;
  // A file not refused yet is reset once; the same file refused again gets the limits.
  input.New_File = new_file;
  Time_Shift_Times timed{Flight_Times(), std::nullopt};
  // The reference's end time counts only if its time column has one entry for each loaded
  // reference sample, and only beside a trajectory that has times itself.
  if (const Recording_Track& reference = Recording().Reference;
      !timed.Times.empty() && reference.Timed() && reference.T.size() == Standard_X.size())
    timed.Reference_End_S = reference.T.back();
  const Time_Shift_Outcome outcome = ::Deviation_Points_Calculation(input, timed);
  if (outcome.Deviation_Points) Deviation_Points = *outcome.Deviation_Points;
  reset = outcome.Reset;
  // The text and its tag are reset together so that they do not disagree. Listeners are told
  // before the message box opens.
  if (outcome.Reset) {
    frame.Deviation_Time = QStringLiteral("0");
    frame.Deviation_Time_Tag = QStringLiteral("0");
    Tell_Changes(Change::Fields);  // the reset shift on screen behind the message
  }
  if (!outcome.Message.isEmpty()) Msg_Box(outcome.Message);
  // A message alone is no refusal: without a reset the result is still true.
  return !outcome.Reset;
}
