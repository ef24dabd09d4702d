// The full-screen window's start-up, scale lists and picture on plain values, as the save of the
// six full-screen pictures runs them.
#include <cfloat>
#include <cmath>

#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Full_View_Math.h"
#include "session/Session_Drawing.h"

// The full-screen window's own controls: its frame (filled from the main window's), its two
// scale lists, its scroll bars and what it keeps between drawings.
struct Trajectory_Session::Full_View_State {
  Frame_Values frame;
  Full_View_Values view;  // its lists, scales and scroll bars
  Plot_Series series_h, series_v;
  std::vector<std::unique_ptr<Raster_Layer>> layers;
};

namespace {
float To_Single(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

// The window's frame starts with its boxes clear and its fields empty; the main window's values
// come over control by control, each box as a click sets it.
Frame_Values Frame_Copied_From(const Frame_Values& main) {
  Frame_Values frame;
  frame.Full_Axes = frame.Fine_Axes = 0;
  frame.Deviation_Time_Tag.clear();
  frame.Period_Tag.clear();
  frame.Set_Full_Axes(main.Full_Axes);
  frame.Set_Fine_Axes(main.Fine_Axes);
  frame.Set_Aproximation_Delete(main.Aproximation_Delete);
  frame.Set_Aproximation_Average(main.Aproximation_Average);
  frame.Standard_Graph = main.Standard_Graph;
  frame.Shape_Visible = main.Shape_Visible;
  frame.Thickness_Axes = main.Thickness_Axes;
  frame.Aproximation_Enabled = main.Aproximation_Enabled;
  for (Frame_Field field :
       {Frame_Field::Deviation_Time, Frame_Field::Period, Frame_Field::Thickness,
        Frame_Field::View_Value, Frame_Field::Color_Begin, Frame_Field::Color_End})
    frame.Text(field) = main.Text(field);
  return frame;
}
}  // namespace

void Trajectory_Session::Full_Form_Load(Full_View_State& full) {
  Guarded(QStringLiteral("Form_Load"), [&] {
    const int k = Full_Picture_Index;
    if (k < 0 || k > 5) Raise(Error_Number::Subscript_Out_Of_Range);
    full.frame = Frame_Copied_From(Main_Frame);
    const Raster& overview = Overview_Picture(k);
    Raster& picture = Pictures[6];
    Start_Full_View(k, picture.Scale_Width(), picture.Scale_Height(), overview.Scale_Width(),
                    overview.Scale_Height());
    Start_Full_Lists(full.view, full.frame.Period);
    picture.Set_Tag(overview.Tag());

    Full_View_Shown();
    Refresh_2D_Full(full, static_cast<int16_t>(k));
    if (Saving_Full_Pictures)
      Save_Picture(picture, Output_Sources_Now(), Full_Picture_Suffix, false);
    Force_Field(full.frame, Frame_Field::Deviation_Time, *this, "Text_Deviation_Time_LostFocus");
  });
  // Form_Unload: the overview plots are never drawn panned.
  Guarded(QStringLiteral("Form_Unload"), [&] {
    Full_View_Closed();
    full.series_h.Clear();
    full.series_v.Clear();
  });
}

void Trajectory_Session::Full_Scale_Step(Full_View_Values& view, const QString& period_text,
                                         int Index) {
  if (Index < 1 || Index > 2) Raise(Error_Number::Subscript_Out_Of_Range);
  const int k = Full_Picture_Index;
  const double d = Division_Pixels;
  const auto units = [&](int e) {
    const int position = view.position[static_cast<size_t>(e)];
    const QStringList& entries = view.entries[static_cast<size_t>(e)];
    const double value =
        Text_To_Real(position >= 0 && position < entries.size() ? entries[position] : QString());
    if (value == 0) Raise(Error_Number::Division_By_Zero);
    return value;
  };
  const auto period = [&] { return Text_To_Real(period_text); };

  if (Index == 1 && k > 2)
    view.scale[1] = period() * (d / units(1)) / 1000.0;
  else
    view.scale[static_cast<size_t>(Index)] = d / units(Index);

  if (view.position[1] >= 0 && view.position[2] >= 0) {
    const Full_View::Fitting_Limits limits = Take_Full_Limits(k);

    const int32_t v = Full_View::Step_Count(limits.min_2, limits.max_2, units(2));
    const int32_t h = k < 3 ? Full_View::Step_Count(limits.min_1, limits.max_1, units(1))
                            : Full_View::Time_Step_Count(
                                  Timed_Time_Max(period()).value_or(Time_Max), period(), units(1));
    Scroll_State& x = view.scroll_x;
    Scroll_State& y = view.scroll_y;
    const int old_x_value = x.value, old_x_maximum = x.maximum;
    const int old_y_value = y.value, old_y_maximum = y.maximum;
    // Each change of a bar's value pans as the bar's handler does, drawing nothing meanwhile.
    const auto pan_x = [&] {
      Pan_Full_X(Full_View::Offset_For_Value(x.value, x.maximum, Division_Pixels));
    };
    const auto pan_y = [&] {
      Pan_Full_Y(Full_View::Offset_For_Value(y.value, y.maximum, Division_Pixels));
    };
    const int16_t y_maximum = To_Int16(2.0 * v);
    if (y.Set_Maximum(y_maximum)) pan_y();
    const int16_t x_maximum = To_Int16(2.0 * h);
    if (x.Set_Maximum(x_maximum)) pan_x();
    if (x.Set_Value(Full_View::Kept_Value(old_x_value, old_x_maximum, x_maximum))) pan_x();
    if (y.Set_Value(Full_View::Kept_Value(old_y_value, old_y_maximum, y_maximum))) pan_y();
  }
}

void Trajectory_Session::Refresh_2D_Full(Full_View_State& full, int16_t Index) {
  Full_Target own;
  own.picture = &Pictures[6];
  own.frame = &full.frame;
  own.scale_across = full.view.scale[1];
  own.scale_up = full.view.scale[2];
  own.main_thickness = Main_Frame.Thickness;
  own.main_period = Main_Frame.Period;
  own.series_h = &full.series_h;
  own.series_v = &full.series_v;
  own.layers = &full.layers;
  Refresh_2D_Full(Index, own);
}

bool Trajectory_Session::Refresh_2D_Full(int16_t Index, const Full_Target& target) {
  const bool drawn = Guarded(QStringLiteral("Refresh_2D_Full"), [&] {
    Frame_Values& frame = *target.frame;
    Plot_Series& series_h = *target.series_h;
    Plot_Series& series_v = *target.series_v;
    Drawing = true;
    Force_Fields(frame, *this);
    Average_Checked = frame.Aproximation_Average;
    Standard_Checked = frame.Standard_Graph;
    Update_Colouring(Text_To_Real_Opt(target.main_period).value_or(0));
    Aproximation_Step_For_Frame(frame);
    Raster& picture = *target.picture;
    const std::optional<int> side = Prepare(picture, frame, true);
    if (side && target.size_marker) target.size_marker(*side);
    if (Index < 0 || Index > 5) Raise(Error_Number::Subscript_Out_Of_Range);

    const int64_t k_step = Aproximation_Coefficient;
    // A coefficient below 1 (the filter step failed) would never advance the loops.
    if (k_step < 1) Raise(Error_Number::Invalid_Argument);
    // At K = 1 the averaging step changes nothing: the loaded values are read in place.
    const bool copies = Average_Checked == 1 && k_step > 1;
    Plot_Series reference_h, reference_v;
    Full_Series_For(Index, copies, series_h, series_v, reference_h, reference_v);

    Full_Picture_Description d = Full_Description_For(Index, frame, target.scale_across,
                                                      target.scale_up, target.main_thickness);
    d.Layers = target.layers;
    Draw_Full_Numbers(picture, d);
    Draw_Full_Trajectory(picture, d, series_h, series_v, reference_h, reference_v);

    // The marker's place and the shown sample must be what a window can take.
    const int64_t view = View_Index;
    const float left =
        To_Single(series_h.At(view) * d.Scale_Across + d.Origin_Left - d.Offset_X - 4);
    const float top = To_Single(d.Picture_Height - series_v.At(view) * d.Scale_Up - d.Origin_Top -
                                d.Offset_Y - 4);
    if (target.place_marker) target.place_marker(left, top, d);
    int axis = 0;
    for (const Series* series : {&Data_X, &Data_Y, &Data_Z}) {
      if (view < 0 || view >= static_cast<int64_t>(series->size()))
        Raise(Error_Number::Subscript_Out_Of_Range);
      if (target.show_sample) target.show_sample(axis, (*series)[static_cast<size_t>(view)]);
      ++axis;
    }

    Draw_Full_Reference_Tail(picture, d, reference_h, reference_v);
    Draw_Shown_Flights_Full(picture, d, Index, copies, target.main_period);
    Draw_Full_Colour_Bar(picture, d);
    Draw_Full_Events(picture, d, series_h, series_v, Index >= 3,
                     Text_To_Real_Opt(target.main_period).value_or(0));
    Drawing = false;
  });
  Tell_Changes(Change::Pictures);  // also what a failure left half drawn
  return drawn;
}

void Trajectory_Session::Command_Save_Full_Pictures_Click() {
  Guarded(QStringLiteral("Command_Save_Full_Pictures_Click"), [&] {
    {
      // Down again before any message, also when an error ends the command.
      struct Saving_Scope {
        bool& flag;
        ~Saving_Scope() { flag = false; }
      } saving{Saving_Full_Pictures};
      Saving_Full_Pictures = true;
      Saving_Together([&] {
        for (int k = 0; k < 6; ++k) {
          Full_Picture_Index = static_cast<int16_t>(k);
          // Each plot gets a window of its own, with a new picture; drawn as its window loads,
          // it records then what a vector file is drawn from.
          Full_View_State full;
          Pictures[6] = Fresh_Full_Picture();
          Recording_Pictures({&Pictures[6]}, [&] { Full_Form_Load(full); });
        }
      });
    }
    Msg_Box(Full_Pictures_Saved_Message);
  });
}
