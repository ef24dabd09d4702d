// Session files: the whole work gathered as Session_Values, written and read back, and opened
// again through the same loads and operations the windows use, so each window shows it as it
// shows any other change.
#include <QColor>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/Colour_Quantity.h"
#include "output/Picture_Format.h"
#include "platform/Colors.h"
#include "platform/Error_Guard.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Recording_State.h"
#include "session/Session_File_Read.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "settings/Session_File.h"

namespace {
// The main window's fields and boxes by the names of its controls.
struct Field_Name {
  // The key under which the value stands in a session file: a renamed one is no longer found in
  // files saved before.
  const char* name;
  Frame_Field field;
};
// Saving and restoring both walk this table, so a row added here is handled in both directions.
constexpr Field_Name Field_Names[] = {{"Text_Thickness_Graphics", Frame_Field::Thickness},
                                      {"Text_View_Value", Frame_Field::View_Value},
                                      {"Text_Color_Values_Begin", Frame_Field::Color_Begin},
                                      {"Text_Color_Values_End", Frame_Field::Color_End}};
struct Box_Name {
  const char* name;
  // A pointer to the member, so that one row can read the box from one frame and set it in
  // another.
  int16_t Frame_Values::*box;
};
const Box_Name Box_Names[] = {{"Check_Full_Axes", &Frame_Values::Full_Axes},
                              {"Check_Fine_Axes", &Frame_Values::Fine_Axes},
                              {"Check_Aproximation_Delete", &Frame_Values::Aproximation_Delete},
                              {"Check_Aproximation_Average", &Frame_Values::Aproximation_Average},
                              {"Check_Shape_Visible", &Frame_Values::Shape_Visible},
                              {"Check_Thickness_Graphics_Axes", &Frame_Values::Thickness_Axes}};

QString Color_Name(int32_t color) { return To_QColor(color).name(); }
// The way back from Color_Name. A name QColor cannot read gives black, since an invalid colour has
// zero components.
int32_t Color_Value(const QString& name) {
  const QColor c(name);
  return Rgb(c.red(), c.green(), c.blue());
}

// The order is part of the meaning: an entry's index plus one is the 3D view's axis option, both
// when saving and when restoring.
const QString Isometry_Modes[] = {QStringLiteral("IZO_X"), QStringLiteral("IZO_Y"),
                                  QStringLiteral("IZO_Z")};

// The first control of that name wins. No value means the file lacks the control, which differs
// from a control saved with empty text.
std::optional<QString> Control_Value(const std::vector<Session_Control>& controls,
                                     const char* name) {
  for (const Session_Control& c : controls)
    if (c.Name == QLatin1String(name)) return c.Value;
  return std::nullopt;
}

const QString No_Session_Work = QStringLiteral("Траектория не загружена: сеанс сохранять нечего.");

// A 1-based sample from a file's number counted from 0.
int32_t Sample_From(int64_t value) {
  // Clamping in 64 bits before the cast keeps the added one from overflowing: 0 gives 1, anything
  // below 0 gives 0, and a huge number gives the largest int32_t.
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, -1, std::numeric_limits<int32_t>::max() - 1) + 1);
}

}  // namespace

Session_Values Trajectory_Session::Session_Values_Now() const {
  Session_Values v;
  Session_Flight trajectory;
  trajectory.Path = File_Name;
  // The tags hold the shift and period last accepted, so text typed into the fields but not
  // accepted yet stays out of the file.
  trajectory.Shift = Main_Frame.Deviation_Time_Tag;
  trajectory.Period = Main_Frame.Period_Tag;
  trajectory.Columns = recording_->Flight.Columns;
  // Written only once chosen, so that a file saved without it stays as it was.
  if (flights_.Trajectory_Color) trajectory.Color = Color_Name(*flights_.Trajectory_Color);
  trajectory.Shown = flights_.Trajectory_Shown;
  // The trajectory has to come first: Open_Session takes the front entry as the trajectory, and
  // Compare_With counts places in this list.
  v.Flights.push_back(trajectory);
  for (const Flight_Entry& e : flights_.Entries) {
    Session_Flight f;
    f.Path = e.Path;
    f.Color = Color_Name(e.Color);
    f.Shift = Real_To_Text(e.Shift_S);
    f.Period = Real_To_Text(e.Period_Ms);
    f.Shown = e.Shown;
    v.Flights.push_back(f);
  }
  // The flag is checked too, because a damaged or failed reference read leaves Reference_Loaded
  // down; such a reference is not saved.
  if (Reference_Loaded && !reference_file_.isEmpty()) {
    v.Reference = reference_file_;
    v.Reference_Columns = recording_->Reference.Columns;
  }
  v.Skip_Bad_Lines = recording_->Skip_Bad_Lines;
  // 0 stands for no comparison, otherwise the number is a place in v.Flights counted from 1:
  // Compared_Flight 0, the trajectory, gives 1, and Compared_Flight 2 gives 3, the second further
  // flight.
  if (!flights_.Compare_To_Trajectory)
    v.Compare_With = 0;
  else if (flights_.Compared_Flight <= flights_.Size())
    v.Compare_With = static_cast<int>(flights_.Compared_Flight) + 1;
  v.Playback_Speed = Playback.Speed;
  v.Playback_Backwards = Playback.Backwards;

  for (const Field_Name& f : Field_Names)
    v.Main_Window.push_back({QString::fromLatin1(f.name), Main_Frame.Text(f.field)});
  for (const Box_Name& b : Box_Names)
    v.Main_Window.push_back({QString::fromLatin1(b.name), QString::number(Main_Frame.*b.box)});
  v.Main_Window.push_back(
      {QStringLiteral("Check_Standard_Graph"), QString::number(Main_Frame.Standard_Graph)});
  v.Main_Window.push_back({QStringLiteral("Combo_Colour_By"), Colour_Quantity_Word(Colour_By)});
  v.Main_Window.push_back({QStringLiteral("Text_Trail_Seconds"), Real_To_Text(Trail_Seconds)});

  for (int i = 1; i <= Session_Scale_Count; ++i) {
    // The lists count from 1 and v.Scales from 0. The entry's text is saved rather than its
    // position, so a restore can find it wherever it stands in the list; position -1, nothing
    // chosen, saves no text.
    const int at = Scale_Position[size_t(i)];
    const QStringList& entries = Scale_Entries[size_t(i)];
    if (at >= 0 && at < entries.size()) v.Scales[size_t(i - 1)] = entries[at];
  }
  v.Full_Picture = Full_Picture_Index;
  v.Offset_X = Offset_X;
  v.Offset_Y = Offset_Y;

  const View_3D_Values& view = View_3D();
  v.Angle_G = view.G;
  v.Angle_V = view.V;
  if (view.Scale_Percent > 0) v.Scale_3D = view.Scale_Percent;
  // The clamp keeps the index within the three modes even if the axis option is outside 1 to 3.
  v.Mode_3D = view.Isometry ? Isometry_Modes[std::clamp<int>(view.Axis_Option, 1, 3) - 1]
                            : QStringLiteral("GV");

  // Samples count from 1 in the session and from 0 in the file; Sample_From adds the one back.
  if (Count_Max > 0) v.Cursor = Cursor_Sample() - 1;
  // Sample 0 means the mark is not set, and then no marker is written.
  if (const int32_t a = Mark_Sample(Mark::A)) v.Marker_A = a - 1;
  if (const int32_t b = Mark_Sample(Mark::B)) v.Marker_B = b - 1;
  v.Events = marks_.Events;
  v.Picture_Format = Format_Extension(Save_Format).toUpper();
  Write_Window_Views(v);
  return v;
}

bool Trajectory_Session::Save_Session(const QString& path) const {
  bool written = false;
  Guarded(QStringLiteral("Save_Session"), [&] {
    if (File_Name.isEmpty() || Count_Max == 0) {
      Msg_Box(No_Session_Work);
      return;
    }
    try {
      Write_Session_File(path, Session_Values_Now());
      // Reached only when the writer did not throw, so a refusal or a reported write error returns
      // false.
      written = true;
    } catch (const Run_Error& error) {
      // The writer's own message names the file and what failed.
      if (error.description().isEmpty()) throw;
      Msg_Box(error.description());
    }
  });
  return written;
}

// An empty result after a reader's error means its message has already been shown, so the caller
// returns without another.
std::optional<Session_Read> Trajectory_Session::Read_Session(const QString& path) const {
  std::optional<Session_Read> read;
  Guarded(QStringLiteral("Open_Session"), [&] {
    try {
      read = Read_Session_File(path, Regional_Decimal_Separator());
    } catch (const Run_Error& error) {
      // The reader's own message names the file and what is wrong in it.
      if (error.description().isEmpty()) throw;
      Msg_Box(error.description());
    }
  });
  return read;
}

void Trajectory_Session::Replace_Events(std::vector<Flight_Event> events) {
  // A stable sort keeps events of the same time in the order they were given.
  std::stable_sort(events.begin(), events.end(), [](const Flight_Event& l, const Flight_Event& r) {
    return l.Time_S < r.Time_S;
  });
  marks_.Events = std::move(events);
  ++marks_.Events_Version;
  Tell_Changes(Change::Marks);
}

// Works in two stages. Until the trajectory has loaded, only the reading options are changed here,
// and they are put back on failure. After that there is no way back: flights or a reference that
// do not open are gathered into one message, and the result is still true.
bool Trajectory_Session::Open_Session(const Session_Read& read,
                                      const std::function<bool(const QString&)>& load) {
  const Session_Values& v = read.Values;
  // The trajectory is the work itself: without it nothing is opened, and the work on show stays.
  if (v.Flights.empty() || read.Missing.contains(v.Flights.front().Path)) {
    Msg_Box(Missing_Files_Message(read.Missing));
    return false;
  }
  // How the files are read goes first; a trajectory that does not open leaves it as it was.
  const bool skipping = Recording().Skip_Bad_Lines;
  // A copy, not a reference, because Use_Session_Columns below overwrites the table it comes from.
  const QHash<QString, QString> columns = Recording().Session_Columns;
  if (v.Skip_Bad_Lines) Skip_Bad_Lines(*v.Skip_Bad_Lines);
  QHash<QString, QString> file_columns;
  if (v.Flights.front().Columns)
    file_columns.insert(v.Flights.front().Path, *v.Flights.front().Columns);
  if (v.Reference && v.Reference_Columns) file_columns.insert(*v.Reference, *v.Reference_Columns);
  // Has to precede every load: Load_Recording looks the columns up by path, and columns found
  // there spare the user the question.
  Use_Session_Columns(file_columns);
  // The loader's word is not enough: there must also be samples, and the file now open must be the
  // session's, before its settings are applied to it.
  if (!load(v.Flights.front().Path) || Count_Max == 0 || File_Name != v.Flights.front().Path) {
    Skip_Bad_Lines(skipping);
    Use_Session_Columns(columns);
    return false;
  }
  QStringList not_opened = read.Missing;
  bool opened = true;
  Guarded(QStringLiteral("Open_Session"), [&] {
    while (!flights_.Empty()) Remove_Flight(flights_.Size() - 1);
    // The trajectory's own clock first: the further flights are read against it.
    Main_Frame.Deviation_Time = Main_Frame.Deviation_Time_Tag = v.Flights.front().Shift;
    Main_Frame.Period = Main_Frame.Period_Tag = v.Flights.front().Period;
    Tell_Changes(Change::Fields);
    const std::optional<QString>& own_color = v.Flights.front().Color;
    // With no colour of its own in the file, the trajectory takes the usual graph colour instead
    // of keeping one from the work before.
    Color_Trajectory(own_color ? Color_Value(*own_color) : Color_Graph);
    // Where each flight of the file came in the list (none: not opened).
    std::vector<std::optional<size_t>> opened_as(v.Flights.size());
    Show_Trajectory(v.Flights.front().Shown);
    for (size_t k = 1; k < v.Flights.size(); ++k) {
      const Session_Flight& f = v.Flights[k];
      if (read.Missing.contains(f.Path)) continue;
      // Text that cannot be read as a number does not stop the flight: the shift falls back to 0 s
      // and the period to 1000 ms.
      const double shift = Text_To_Real_Opt(f.Shift).value_or(0);
      const double period = Text_To_Real_Opt(f.Period).value_or(1000);
      if (!Add_Flight(f.Path, shift, period)) {
        not_opened.push_back(f.Path);
        continue;
      }
      // Relies on Add_Flight putting the new flight last in the list.
      const size_t i = flights_.Size() - 1;
      opened_as[k] = i;
      if (f.Color) Color_Flight(i, Color_Value(*f.Color));
      if (!f.Shown) Show_Flight(i, false);
    }
    if (v.Reference && !read.Missing.contains(*v.Reference)) {
      if (!Open_Reference(*v.Reference)) not_opened.push_back(*v.Reference);
    } else if (Reference_Loaded) {
      // A session with no reference, or with a missing one, must not go on showing the reference
      // loaded before it.
      Drop_Reference();
    }
    if (v.Compare_With == 0) {
      Compare_Flights_To_Trajectory(false);
    } else if (v.Compare_With == 1) {
      Compare_Flights_To_Trajectory(true);
    } else if (v.Compare_With && size_t(*v.Compare_With) <= v.Flights.size() &&
               opened_as[size_t(*v.Compare_With - 1)]) {
      // Translates the file's place into the list's. If the file holds a trajectory, a missing
      // flight and a third one, Compare_With 3 finds opened_as[2] = 0, so the comparison is to
      // flight 1. A flight that was not opened leaves the comparison untouched.
      Compare_Flights_To_Flight(*opened_as[size_t(*v.Compare_With - 1)] + 1);
    }
    // Comes after all the loads, because it sets the reference box from Reference_Loaded and
    // places the cursor and marks on the loaded samples.
    Restore_Session_Values(v);
  });
  // One path can fail both as a flight and as the reference; the message names it once.
  not_opened.removeDuplicates();
  if (!not_opened.isEmpty()) Msg_Box(Missing_Files_Message(not_opened));
  return opened;
}

bool Trajectory_Session::Open_Session(const QString& path) {
  return Open_Session(path, [this](const QString& file) { return Open_Trajectory(file); });
}

bool Trajectory_Session::Open_Session(const QString& path,
                                      const std::function<bool(const QString&)>& load) {
  const std::optional<Session_Read> read = Read_Session(path);
  if (!read) return false;
  return Open_Session(*read, load);
}

bool Trajectory_Session::Open_Session(const Session_File_Read& read,
                                      const std::function<bool(const QString&)>& load) {
  return Open_Session(read.Contents(), load);
}

void Trajectory_Session::Restore_Session_Values(const Session_Values& v) {
  Keep_Window_Views(v);
  if (v.Playback_Speed) Set_Playback_Speed(*v.Playback_Speed);
  if (v.Playback_Backwards) Set_Playback_Backwards(*v.Playback_Backwards);
  // Starts from the present frame, so a control the file does not mention keeps its value.
  Frame_Values frame = Main_Frame;
  for (const Field_Name& f : Field_Names)
    if (const auto value = Control_Value(v.Main_Window, f.name)) frame.Text(f.field) = *value;
  for (const Box_Name& b : Box_Names)
    if (const auto value = Control_Value(v.Main_Window, b.name))
      frame.*b.box = *value == QStringLiteral("1") ? 1 : 0;
  // The box shows whether a reference is there, whatever the file says.
  frame.Standard_Graph = Reference_Loaded ? 1 : 0;
  Main_Frame = frame;
  // For this work only, as a run's command line takes them: Settings.ini keeps the user's own.
  if (const auto word = Control_Value(v.Main_Window, "Combo_Colour_By")) Use_Colour_By_Named(*word);
  if (const auto trail = Control_Value(v.Main_Window, "Text_Trail_Seconds")) {
    // Unreadable, infinite, negative and NaN lengths all become 0, which turns the trail off.
    const double seconds = Text_To_Real_Opt(*trail).value_or(0);
    Trail_Seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  }
  Calculate_Deviation_Points();
  Tell_Changes(Change::Fields);

  for (int i = 1; i <= Session_Scale_Count; ++i) {
    // An entry this list does not have gives -1, and the scale already chosen stays.
    const int at = Scale_Entries[size_t(i)].indexOf(v.Scales[size_t(i - 1)]);
    if (at >= 0) Choose_Scale(i, at, false);
  }
  // While this flag is down, a list's choice only takes its factor and draws nothing; raising it
  // lets later choices draw again.
  Scales_Chosen = true;
  // Only 0 to 5 are overview plots; picture 6 is the full-screen plot itself.
  Choose_Full_Picture(std::clamp(v.Full_Picture, 0, 5));
  // The pan is the open full-screen window's: the overview plots are drawn unpanned, and a
  // full-screen window starts unpanned, so the pan kept is not put back here.

  if (!v.Mode_3D.isEmpty()) {
    // A mode that is none of the three isometric names, such as "GV", selects the projection by
    // angles. Otherwise the index gives the axis: "IZO_Y" is at 1, so axis 2.
    const auto izo = std::find(std::begin(Isometry_Modes), std::end(Isometry_Modes), v.Mode_3D);
    const bool isometry = izo != std::end(Isometry_Modes);
    Choose_3D_Projection(isometry);
    if (isometry) Choose_3D_Axis(static_cast<int16_t>(izo - std::begin(Isometry_Modes) + 1));
  }
  if (v.Angle_G) Set_3D_Angle(View_3D_Angle::G, *v.Angle_G);
  if (v.Angle_V) Set_3D_Angle(View_3D_Angle::V, *v.Angle_V);
  if (v.Scale_3D) Set_3D_Scale(*v.Scale_3D);

  Replace_Events(v.Events);
  // A format name that is not recognised leaves the present save format in force.
  if (const auto format = Format_Named(v.Picture_Format)) Save_Format = *format;

  // Refreshed after the fields, colours and scales, so the drawing takes the restored values.
  Refresh_2D(7);
  if (v.Cursor) Move_Cursor(Sample_From(*v.Cursor));
  // Cleared first, so a marker absent from the file does not leave an earlier one standing.
  Clear_Marks();
  if (v.Marker_A) Set_Mark(Mark::A, Sample_From(*v.Marker_A));
  if (v.Marker_B) Set_Mark(Mark::B, Sample_From(*v.Marker_B));
  Tell_Changes(static_cast<Changes>(Change::Fields) | static_cast<Changes>(Change::Lists) |
               static_cast<Changes>(Change::Pictures) | static_cast<Changes>(Change::Cursor) |
               static_cast<Changes>(Change::Marks) | static_cast<Changes>(Change::Commands));
}
