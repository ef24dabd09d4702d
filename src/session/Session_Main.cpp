// The main window's handlers on plain values: start-up, the load, the scales and the overview.
// The load's read and what it takes are in Session_Load.cpp, Settings.ini's frame values in
// Session_Settings.cpp.
#include <QFileInfo>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "compute/Ranges.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Fonts.h"
#include "platform/Regional_Numbers.h"
#include "platform/Platform.h"
#include "platform/Whole_Numbers.h"
#include "session/Session_Drawing.h"

// Indexed by picture number, the vertical quantity named first: picture 0 has X across and Y up.
// Fit_Scales takes its ranges in this same order.
const std::array<QString, 6> Overview_Tags = {QStringLiteral("Y от X"), QStringLiteral("Z от X"),
                                              QStringLiteral("Z от Y"), QStringLiteral("X от T"),
                                              QStringLiteral("Y от T"), QStringLiteral("Z от T")};
const QString Full_Picture_Suffix = QStringLiteral("FULL");

namespace {
// One list serves both kinds of scale, in units a division. Time lists take a tenth of each entry,
// so they run from 0.1 to 100000 seconds.
const char* const Scale_List =
    "1;2;4;5;8;10;20;40;50;80;100;200;400;500;800;1000;2000;4000;5000;8000;10000;20000;40000;"
    "50000;80000;100000;200000;400000;500000;800000;1000000";

float To_Single(double value) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // infinities and values too large. The test has to precede the cast, which is undefined for a
  // value outside float's range.
  if (!(std::fabs(value) <= FLT_MAX)) Raise(Error_Number::Overflow);
  return static_cast<float>(value);
}

double At(const Series& series, int64_t index) {
  // The index is signed, so a negative one is caught here before the cast could turn it into a
  // huge position.
  if (index < 0 || index >= static_cast<int64_t>(series.size()))
    Raise(Error_Number::Subscript_Out_Of_Range);
  return series[static_cast<size_t>(index)];
}
}  // namespace

Raster Fresh_Full_Picture() {
  // Number 6 is the one after the overview's pictures 0 to 5, and the same the constructor gives
  // the last entry of Pictures.
  Raster full(6);
  full.Set_Back_Color(Rgb(0, 0, 0));
  full.Set_Fore_Color(Rgb(255, 255, 255));
  full.Set_Canvas_Font(Designed_Font(QStringLiteral("MS Sans Serif"), 9.6, true));
  full.Set_Picture_Size(Full_Width, Full_Height);
  full.Cls();
  return full;
}

QStringList Scale_List_Entries(bool time_list) {
  QStringList entries;
  for (const QString& entry : QString::fromLatin1(Scale_List).split(QLatin1Char(';'))) {
    const double value = entry.toDouble();
    // The entries are kept as text because Scale_Factor_For reads them back as it reads a field.
    // The entry 5 becomes 5 in a distance list and 0.5 in a time list.
    entries << Real_To_Text(time_list ? value / 10.0 : value);
  }
  return entries;
}

bool Scroll_State::Set_Maximum(int new_maximum) {
  maximum = new_maximum;
  // The minimum gives way to a smaller maximum, as std::clamp is undefined when its lower bound
  // lies above the upper one. The result tells whether the value moved, not whether the maximum
  // did: with a value of 8 in 0 to 10, a new maximum of 5 gives 5 and true.
  if (minimum > maximum) minimum = maximum;
  return Set_Value(value);
}

bool Scroll_State::Set_Value(int new_value) {
  const int held = std::clamp(new_value, minimum, maximum);
  // Compares the clamped value, so asking for 12 when the scroll already stands at its maximum of
  // 10 is no change.
  if (held == value) return false;
  value = held;
  return true;
}

Trajectory_Session::Trajectory_Session() {
  // A position of -1 means that nothing is chosen in the list. The lists are numbered from 1 to
  // 12, and entry 0 is given no texts.
  Scale_Position.fill(-1);
  for (int i = 1; i <= 12; ++i)
    Scale_Entries[static_cast<size_t>(i)] = Scale_List_Entries(Is_Time_List(i));
  const QFont plot_font = Designed_Font(QStringLiteral("Times New Roman"), 9.6);
  // Room for the six overview pictures and the full-screen one, so that adding a picture does not
  // move those already made.
  Pictures.reserve(7);
  for (int k = 0; k < 6; ++k) {
    Raster& picture = Pictures.emplace_back(k);
    picture.Set_Back_Color(Rgb(0, 0, 0));
    picture.Set_Fore_Color(Rgb(255, 255, 255));
    picture.Set_Canvas_Font(plot_font);
    picture.Set_Tag(Overview_Tags[static_cast<size_t>(k)]);
    picture.Set_Picture_Size(Overview_Width, Overview_Height);
    picture.Cls();
  }
  // The full-screen picture is made anew for each full-screen save.
  Pictures.emplace_back(6);
  Print_Picture.Set_Back_Color(Rgb(255, 255, 255));
  Print_Picture.Set_Fore_Color(Rgb(0, 0, 0));
  Print_Picture.Set_Canvas_Font(plot_font);
}

void Trajectory_Session::Form_Load(const QString& settings_file) {
  Guarded(QStringLiteral("Form_Load"), [&] {
    Settings_File = settings_file;
    Read_Save_Format();
    // Has a guard of its own, so that a failure in the settings does not keep the designed values
    // and scales below from being set.
    Guarded(QStringLiteral("Settings"), [&] {
      if (const std::optional<QString> folder = Read_Frame_Settings(settings_file, Main_Frame))
        Init_Dir = *folder;
    });

    // Must come before a scale is chosen: Scale_Factor_For works from Division_Pixels.
    Take_Designed_Values();
    Choose_Designed_Scales();
  });
}

void Trajectory_Session::Take_Designed_Values() {
  Division_Pixels = 30;
  Color_Graph = Rgb(255, 255, 255);
  Color_Grid[0] = Rgb(64, 64, 50);
  Color_Grid[1] = Rgb(100, 100, 50);
  Color_Segment = Rgb(255, 0, 0);
  Color_Axes = Rgb(0, 255, 0);
  Color_Standard = Rgb(255, 255, 0);
  Aproximation_Base = 20000;
  Margin_Percent = 2;
}

void Trajectory_Session::Choose_Scale(int Index, int position, bool redraw) {
  const QStringList& entries = Scale_Entries[static_cast<size_t>(Index)];
  // A list takes only a position it has; anything else leaves nothing chosen.
  if (position < 0 || position >= entries.size()) position = -1;
  int& current = Scale_Position[static_cast<size_t>(Index)];
  // Choosing the position already held neither works out the factor again nor tells anyone.
  // Whoever changes something else the factor depends on, such as the period, has to call
  // Combo_Scale_Click, as Command_Refresh_Click does.
  if (position == current) return;
  current = position;
  // Clearing the choice skips this, so the list keeps its last factor, but the listeners are still
  // told.
  if (position >= 0) Combo_Scale_Click(Index, redraw);
  Tell_Changes(Change::Lists);
}

double Trajectory_Session::Scale_Factor_For(int Index, const QString& entry,
                                            const QString& period_text) const {
  // The result is pixels per unit: with 30 pixels a division, an entry of 100 gives 0.3. For a
  // time list it is pixels per sample step, with the period in milliseconds: an entry of 0.5 s and
  // a period of 10 give 10 * (30 / 0.5) / 1000 = 0.6.
  const double value = Text_To_Real(entry);
  if (value == 0) Raise(Error_Number::Division_By_Zero);
  // A time list's entry is seconds a division; the plot runs in sample steps of the period.
  if (Is_Time_List(Index)) return Text_To_Real(period_text) * (Division_Pixels / value) / 1000.0;
  return Division_Pixels / value;
}

void Trajectory_Session::Take_Scale(int Index, const QString& entry, const QString& period_text) {
  Scale_Factor[static_cast<size_t>(Index)] = Scale_Factor_For(Index, entry, period_text);
}

void Trajectory_Session::Take_Max_Radius() {
  for (double v :
       {Limits.Max_X, Limits.Max_Y, Limits.Max_Z, Limits.Min_X, Limits.Min_Y, Limits.Min_Z})
    Limits.Max_Radius = Span(Limits.Max_Radius, std::fabs(v));
}

void Trajectory_Session::Combo_Scale_Click(int Index, bool redraw) {
  Guarded(QStringLiteral("Combo_Scale_Click"), [&] {
    const int position = Scale_Position[static_cast<size_t>(Index)];
    const QStringList& entries = Scale_Entries[static_cast<size_t>(Index)];
    // With nothing chosen an empty text goes to the factor's calculation instead of an entry read
    // from outside the list.
    Take_Scale(Index, position >= 0 && position < entries.size() ? entries[position] : QString(),
               Main_Frame.Period);
    // Turns a list's number into its picture's, counted from 1: lists 1 and 2 give 0.9 and 1.4,
    // both nearest to 1, and lists 11 and 12 give 5.9 and 6.4, nearest to 6. While Scales_Chosen
    // is down, as when Auto_Scale sets the lists one by one, nothing is drawn.
    if (redraw && Scales_Chosen) Refresh_2D(To_Int16(Index * 0.5 + 0.4));
  });
}

bool Trajectory_Session::Open_Trajectory(const QString& path) {
  Guarded(QStringLiteral("Command_Load_Click"), [&] {
    // What the chooser leaves after a confirmed choice: the full path, of the file the system
    // opens for the path given.
    const QString file = File_System::Absolute_Path(path);
    // Only a file read whole is counted and shown. The inner guard's result becomes Loaded, so a
    // failure while showing leaves it false.
    if (Read_For_Load(file, File_Name, false) == Load_Read::Whole)
      Loaded = Guarded(QStringLiteral("Command_Load_Click"), [&] { Show_Loaded(file); });
  });
  // The session's state, not this call's outcome: a cancelled read clears nothing, so a trajectory
  // loaded earlier still gives true.
  return Loaded;
}

void Trajectory_Session::Clear_Variables() { Clear_State(File_Name); }

void Trajectory_Session::Clear_State(const QString& file_loaded_so_far,
                                     const std::function<void()>& cleared) {
  Guarded(QStringLiteral("Clear_Variables"), [&] {
    Clear_Variables_Of_State(file_loaded_so_far);
    // Runs inside the guard and after the clearing, so the caller's step sees the emptied state
    // and is skipped if the clearing fails.
    if (cleared) cleared();
  });
}

void Trajectory_Session::Clear_Variables_Of_State(const QString& file_loaded_so_far) {
  {
    Saving_Full_Pictures = false;
    Full_Form_Open = false;
    // Until Auto_Scale has set the lists for the next trajectory, a choice in one of them must not
    // start a drawing.
    Scales_Chosen = false;
    Drawing = false;
    Loaded = Reference_Loaded = false;
    reference_file_.clear();
    Origin_Top.fill(0);
    Origin_Left.fill(0);
    // Release the memory as well: a long recording should not stay resident after a new load.
    for (Series* series : {&Standard_Z, &Standard_Y, &Standard_X, &Data_Z, &Data_Y, &Data_X})
      Series().swap(*series);
    Limits = Limits_Record{};
    Deviation_Points = 0;
    Last_Index = 0;
    Standard_Last_Index = 0;
    Count_Max = 0;
    Time_Max = 0;
    Picture_Height = 0;
    Picture_Width = 0;
    Color_Begin_Index = 0;
    Color_End_Index = 0;
    View_Index = 0;
    marks_.A = marks_.B = 0;  // samples of the old file; its events are moments and stay
    marks_.Figures_Cache.reset();
    flights_.Trajectory_Shown = true;  // a trajectory loaded is one to see
    marks_.Flights_Figures_Cache.reset();
    Full_Picture_Index = 0;
    Aproximation_Coefficient = 0;
    Average_Checked = 0;
    Standard_Checked = 0;
    Mouse_Down_X = 0;
    Mouse_Down_Y = 0;
    Counter = 0;
    Counter_2 = 0;
    Scale_Steps = 0;
    // During a load File_Name already holds the new file, while this is the one before it. The
    // difference is how Deviation_Points_Calculation notices that another file has come.
    File_Tag = file_loaded_so_far;
  }
}

void Trajectory_Session::Show_Loaded(const QString& file) {
  (void)file;
  // Has to come before Auto_Scale, whose fit reads Time_Max.
  Count_Loaded();
  // No reference is shown after a load.
  Main_Frame.Standard_Graph = 0;
  // False asks for a fresh fit: the clearing has emptied Limits, so there are no earlier list
  // positions to go back to.
  bool was_started = false;
  Auto_Scale(was_started);
}

bool Trajectory_Session::Deviation_Points_Calculation() {
  bool reset = false;
  const bool kept = Deviation_Points_For(Main_Frame, File_Tag != File_Name, reset);
  // From here on the file counts as known, and the next call no longer reports a change of file.
  if (reset) File_Tag = File_Name;
  return kept;
}

void Trajectory_Session::Auto_Scale(bool& Was_Started) {
  Guarded(QStringLiteral("Auto_Scale"), [&] {
    Frame_Values& f = Main_Frame;
    // List positions fitted for another shift or period no longer apply, so they are fitted again
    // even if the caller asked for the old ones.
    if (f.Deviation_Time != f.Deviation_Time_Tag || f.Period != f.Period_Tag) Was_Started = false;

    // A false result earns one more try, whose own result is not looked at. The first call may
    // have brought File_Tag up to date, so the second can start from different conditions.
    if (!Deviation_Points_Calculation()) Deviation_Points_Calculation();
    if (!Draws_Pictures) return Force_Fields_Undrawn();  // the figures need the shift, no scale
    Scales_Chosen = false;  // until every list is set (a failure leaves it down)
    if (Was_Started) {
      for (int k = 0; k < 6; ++k) {
        // Picture k has list 2k + 1 for its width and 2k + 2 for its height, so picture 3 has
        // lists 7 and 8. The positions are those the last fit left in Limits.
        Choose_Scale(2 * k + 1, static_cast<int>(Limits.Width_Index[static_cast<size_t>(k)]),
                     false);
        Choose_Scale(2 * k + 2, static_cast<int>(Limits.Height_Index[static_cast<size_t>(k)]),
                     false);
      }
    } else {
      std::array<int32_t, 6> widths{}, heights{};
      for (size_t k = 0; k < 6; ++k) {
        widths[k] = Overview_Picture(static_cast<int>(k)).Scale_Width();
        heights[k] = Overview_Picture(static_cast<int>(k)).Scale_Height();
      }
      Fit_Scales(f, widths, heights,
                 [this](int list, int position) { Choose_Scale(list, position, false); });
      Accept_Period();
    }
    Scales_Chosen = true;

    // Follows the fit, which starts Limits afresh and the radius with them.
    Take_Max_Radius();

    Command_Refresh_Click();
  });
}

void Trajectory_Session::Fit_Scales(const Frame_Values& frame, const std::array<int32_t, 6>& widths,
                                    const std::array<int32_t, 6>& heights,
                                    const std::function<void(int, int)>& choose_scale) {
  // The frame and the picture sizes come from the caller and the choices leave through
  // choose_scale, but the limits and origins written here are the session's own. A caller fitting
  // for other pictures changes them too.
  Limits_Record& lim = Limits;
  lim = Limits_Record{};
  // Flight 1 hidden, the ranges are those of what is shown.
  const bool trajectory_ranged = Trajectory_Ranged(frame.Standard_Graph == 1);
  if (trajectory_ranged) {
    Min_Max(Data_X, Deviation_Points, lim.Min_X, lim.Max_X);
    Min_Max(Data_Y, Deviation_Points, lim.Min_Y, lim.Max_Y);
    Min_Max(Data_Z, Deviation_Points, lim.Min_Z, lim.Max_Z);
  }
  if (frame.Standard_Graph == 1) {
    Min_Max(Standard_X, Deviation_Points, lim.Min_X, lim.Max_X);
    Min_Max(Standard_Y, Deviation_Points, lim.Min_Y, lim.Max_Y);
    Min_Max(Standard_Z, Deviation_Points, lim.Min_Z, lim.Max_Z);
  }
  const double period = Text_To_Real(frame.Period);
  // The time plots reach as far as the longest flight shown.
  double time_max = Widen_Limits_By_Flights(lim, period,
                                            trajectory_ranged           ? Time_Max
                                            : frame.Standard_Graph == 1 ? Standard_Last_Index
                                                                        : 0);
  // A recording with a time column reaches its last time; further flights count in periods.
  if (const std::optional<double> timed = Timed_Time_Max(period))
    time_max = time_max > Time_Max ? std::max(*timed, time_max) : *timed;
  // Keeps the trajectory's own Time_Max, not the local time_max, which further flights or a time
  // column may have changed.
  Fitted_Time_Max = Time_Max;
  // The counter is a member and stands at 6 after a complete run; the body works on the copy k.
  for (Counter_2 = 0; Counter_2 <= 5; ++Counter_2) {
    const int k = Counter_2;
    const auto kk = static_cast<size_t>(k);
    double hlo = 0, hhi = 0, vlo = 0, vhi = 0;
    switch (k) {
      case 0:
        hlo = lim.Min_X;
        hhi = lim.Max_X;
        vlo = lim.Min_Y;
        vhi = lim.Max_Y;
        break;
      case 1:
        hlo = lim.Min_X;
        hhi = lim.Max_X;
        vlo = lim.Min_Z;
        vhi = lim.Max_Z;
        break;
      case 2:
        hlo = lim.Min_Y;
        hhi = lim.Max_Y;
        vlo = lim.Min_Z;
        vhi = lim.Max_Z;
        break;
      case 3:
        // The lower end stays 0, so the time plots begin at the trajectory's first sample.
        hhi = time_max;
        vlo = lim.Min_X;
        vhi = lim.Max_X;
        break;
      case 4:
        hhi = time_max;
        vlo = lim.Min_Y;
        vhi = lim.Max_Y;
        break;
      default:
        hhi = time_max;
        vlo = lim.Min_Z;
        vhi = lim.Max_Z;
        break;
    }
    const int32_t w = widths[kk];
    const int32_t h = heights[kk];
    // Both origins come first, because the width of a time plot below is reckoned from what
    // Origin_Left leaves free.
    Origin_Left[kk] = To_Int32(Deviation_Calculation(hlo, hhi, w, Margin_Percent));
    Origin_Top[kk] = To_Int32(Deviation_Calculation(vlo, vhi, h, Margin_Percent));
    if (k < 3) {
      // Units a division: a span of 2000 over 400 pixels at 30 pixels a division needs 150.
      lim.Width_Units[kk] = Span(hlo, hhi) / w * Division_Pixels;
    } else {
      if (period == 0) Raise(Error_Number::Division_By_Zero);
      // Seconds a division. With 400 pixels, an origin at 10 and a period of 10 ms, 390 / 30 = 13
      // divisions hold 1300 samples at one second each; a time_max of 1300 therefore needs 1.
      lim.Width_Units[kk] =
          time_max /
          (((static_cast<double>(w) - Origin_Left[kk]) / Division_Pixels * 1000.0) / period);
    }
    lim.Height_Units[kk] = Span(vlo, vhi) / h * Division_Pixels;

    // The coarsest listed scale at which the range fits; a range too large for every entry
    // takes the last one.
    const auto choose = [&](int list, double needed) {
      // A negative index is raised to 0, so the fit always chooses an entry and never clears a
      // list.
      Scale_Steps = std::max(0, Scale_Index_For(Scale_Entries[static_cast<size_t>(list)], needed));
      choose_scale(list, Scale_Steps);
      return Scale_Steps;
    };
    lim.Width_Index[kk] = choose(2 * k + 1, lim.Width_Units[kk]);
    lim.Height_Index[kk] = choose(2 * k + 2, lim.Height_Units[kk]);
    Scale_Steps = 0;
  }
}

void Trajectory_Session::Command_Refresh_Click() {
  Guarded(QStringLiteral("Command_Refresh_Click"), [&] {
    // Lists 7, 9 and 11 are the widths of the time plots. Their factors contain the period, which
    // may have changed while the chosen position stayed the same, so they are worked out again
    // before anything is drawn.
    Combo_Scale_Click(7, false);
    Combo_Scale_Click(9, false);
    Combo_Scale_Click(11, false);
    // A refresh draws at the scales as they stand: a list's choice draws from now on.
    Scales_Chosen = true;
    Frame_Values& f = Main_Frame;
    if (f.Period == f.Period_Tag && f.Deviation_Time == f.Deviation_Time_Tag) {
      Refresh_2D(7);
      return;
    }
    // Auto_Scale ends by calling this method again. By then the fields must equal their tags, so
    // that the second call takes the branch above and draws; otherwise the two would go on calling
    // each other.
    Accept_Period();
    Accept_Shift();
    bool was_started = false;
    Auto_Scale(was_started);
  });
}

void Trajectory_Session::Refresh_2D(int16_t Count_Picture) {
  if (shown_overview_) {
    const Overview_Target shown = *shown_overview_;  // a listener may stop showing it
    overview_drawn_ = Refresh_2D(Count_Picture, shown);
    return;
  }
  Overview_Target own;
  // With no overview on show the drawing goes into the session's own pictures. The target's
  // callbacks are left unset, which is why each is tested before it is called.
  for (size_t k = 0; k < 6; ++k) own.pictures[k] = &Pictures[k];
  own.frame = &Main_Frame;
  overview_drawn_ = Refresh_2D(Count_Picture, own);
}

bool Trajectory_Session::Refresh_2D(int16_t Count_Picture, const Overview_Target& target) {
  Frame_Values& frame = *target.frame;
  // Kept to find out at the end whether the redraw itself altered a field, since Force_Fields
  // works on the frame in place.
  const Frame_Values before = frame;
  pointer_index_.Forget();  // the samples may be drawn elsewhere now
  const bool drawn = Guarded(QStringLiteral("Refresh_2D_All"), [&] {
    Drawing = true;
    Force_Fields(frame, *this);
    Last_Index = Last_Index_Of(Data_X);
    Standard_Checked = frame.Standard_Graph;
    Average_Checked = frame.Aproximation_Average;
    Update_Colouring(Text_To_Real_Opt(frame.Period).value_or(0));

    // 1 to 6 marks one picture and 7 marks them all. Any other number marks none, yet the markers
    // are still placed and the sample's values still shown.
    std::array<bool, 6> marked{};
    if (Count_Picture >= 1 && Count_Picture <= 6)
      marked[static_cast<size_t>(Count_Picture - 1)] = true;
    if (Count_Picture == 7) marked.fill(true);

    Aproximation_Step_For_Frame(frame);
    for (size_t k = 0; k < 6; ++k)
      if (marked[k]) {
        const std::optional<int> side = Prepare(*target.pictures[k], frame, true);
        if (side && target.size_marker) target.size_marker(static_cast<int>(k), *side);
      }

    // A coefficient below 1 (the filter step failed) would never advance the loops.
    if (Aproximation_Coefficient < 1) Raise(Error_Number::Invalid_Argument);
    Overview_Segments segments(Overview_Description_Now(), Data_X, Data_Y, Data_Z, Standard_X,
                               Standard_Y, Standard_Z);
    // The flights may already be drawn together with the trajectory; the result keeps them from
    // being drawn a second time below.
    const bool flights_drawn =
        Draw_Trajectory_With_Flights(segments, target.pictures, marked, frame);

    const int64_t view = View_Index;
    // Markers sit on the working values, unrounded: with averaging, on the block means. Their
    // places must be numbers a window can take.
    const double values[4] = {segments.Drawn_Value(0, view), segments.Drawn_Value(1, view),
                              segments.Drawn_Value(2, view), Time_Plot_Steps(view)};
    for (size_t k = 0; k < 6; ++k) {
      const double h = values[Overview_Horizontal_Of[k]], v = values[Overview_Vertical_Of[k]];
      const float left = To_Single(h * Scale_Factor[2 * k + 1] + Origin_Left[k] - 4);
      // Picture rows count downwards, so the height is taken off the bottom edge: with a height of
      // 300, a value of 100 at 0.3 pixels a unit and an origin of 20, the marker's top is 300 - 30
      // - 20 - 4 = 246.
      const float top = To_Single(Picture_Height - v * Scale_Factor[2 * k + 2] - Origin_Top[k] - 4);
      if (target.place_marker) target.place_marker(static_cast<int>(k), left, top);
    }
    int axis = 0;
    for (const Series* data : {&Data_X, &Data_Y, &Data_Z}) {
      // The sample's own value from the series, not the block mean the marker may sit on. A
      // View_Index outside the series raises here even when nobody listens.
      const double value = At(*data, view);
      if (target.show_sample) target.show_sample(axis, value);
      ++axis;
    }

    segments.Draw_Reference_Tail(target.pictures, marked);
    if (!flights_drawn) Draw_Shown_Flights(target.pictures, marked, frame);
    segments.Draw_Colour_Bars(target.pictures, marked);
    Draw_Overview_Events(target.pictures, marked, Text_To_Real_Opt(frame.Period).value_or(0));
    Drawing = false;
  });
  // Also what a failure left half drawn; the fields it forced and the boxes it stepped.
  overview_drawn_ = drawn;
  // With the lines unseen no change of pictures is announced, only fields the redraw altered.
  if (Overview_Lines_Unseen) {
    if (!(frame == before)) Tell_Changes(Change::Fields);
    return drawn;
  }
  Tell_Changes(frame == before ? static_cast<Changes>(Change::Pictures)
                               : Change::Fields | Change::Pictures);
  return drawn;
}

void Trajectory_Session::Force_Fields_Undrawn() {
  // The fields as the redraw would leave them (a period of "1,5" is 1 there), the figures
  // taking them so.
  Guarded(QStringLiteral("Refresh_2D_All"), [&] { Force_Fields(Main_Frame, *this); });
}
