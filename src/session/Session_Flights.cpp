// Further flights beside the trajectory: added, removed, shown, coloured, on their own clocks,
// and drawn over the overview after it.
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "compute/Ranges.h"
#include "compute/Sample_Clock.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Flight_Legend.h"
#include "plot2d/Overview_Flights.h"
#include "compute/Local_Origin.h"
#include "platform/Parallel.h"
#include "plot2d/Overview_Segments.h"
#include "session/Recording_Load.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

namespace {
constexpr int Legend_Margin = 24;
const QString Reference_Color_Refused_Message =
    QStringLiteral("Этим цветом рисуется эталон: выберите для полета другой цвет.");
const QString Add_Name = QStringLiteral("Command_Add_Flight_Click");
const QString Geographic_Flight_Refused = QStringLiteral(
    "Полет «%1» записан в географических координатах, а траектория - нет: полет не добавлен.");
const QString Cartesian_Flight_Refused = QStringLiteral(
    "Траектория записана в географических координатах, а полет «%1» - нет: полет не добавлен.");

QString Period_Refused() {
  return QStringLiteral("Период измерений полета должен быть числом миллисекунд не меньше 1.");
}

QString Shift_Refused(double longest_s) {
  return QStringLiteral("Временной сдвиг полета должен быть от 0 до %1 с (длительность полета).")
      .arg(Real_To_Text(longest_s));
}

// times: the flight's own, whose span is then its duration.
bool Clock_Acceptable(double shift_s, double period_ms, int32_t last_index,
                      const Series& times = {}) {
  // Written as a negated comparison so that NaN is refused too; infinity needs the second test.
  if (!(period_ms >= 1) || !std::isfinite(period_ms)) {
    Msg_Box(Period_Refused());
    return false;
  }
  // With one time for each sample the duration is last time minus first. Otherwise it is counted
  // in periods: last_index 100 at 500 ms gives 50 s. An empty flight has last_index -1, which max
  // turns into a duration of 0.
  const double longest = times.size() > 1 && times.size() == size_t(last_index) + 1
                             ? times.back() - times.front()
                             : std::max(0, last_index) * period_ms / 1000.0;
  // A shift equal to the whole duration is still accepted, which leaves the last sample to start
  // from. NaN fails the first test.
  if (!(shift_s >= 0) || !(shift_s <= longest)) {
    Msg_Box(Shift_Refused(longest));
    return false;
  }
  return true;
}
}  // namespace

// Reads, checks and stores one flight. The flag added is set as the last step, so each early
// return leaves it false: the set is then unchanged and no listener is told.
bool Trajectory_Session::Add_Flight(const QString& path, double shift_s, double period_ms) {
  bool added = false;
  Guarded(Add_Name, [&] {
    // The entry keeps the absolute path, so the file can be found again after the working
    // directory changes.
    const QString file = File_System::Absolute_Path(path);
    // Read as the trajectory is: a header, a time column and geographic columns alike.
    Loaded_Recording loaded = Load_Recording(file);
    Recording_Result& read = loaded.Read;
    if (read.status == Read_Status::Failed) Report_Error(QStringLiteral("Read_Data"), *read.error);
    if (read.status == Read_Status::Damaged) Msg_Box(read.message, Message_Buttons::Ok);
    if (read.status != Read_Status::Whole) return;  // said already, or cancelled
    if (read.X.empty()) {
      Msg_Box(QStringLiteral("В файле «%1» нет ни одного отсчета: полет не добавлен.")
                  .arg(QFileInfo(file).fileName()));
      return;
    }
    // The clock is checked first because it is cheap and changes nothing, while the frame check
    // may move the samples to another origin.
    if (!Clock_Acceptable(shift_s, period_ms, Last_Index_Of(read.X), read.T)) return;
    if (!Same_Frame_As_Trajectory(loaded, QFileInfo(file).fileName())) return;
    Flight_Entry entry;
    entry.Path = file;
    // The trajectory's current colour and the reference's go in as well, so that the choice can
    // keep clear of both.
    entry.Color = flights_.Next_Color({Trajectory_Color(), Color_Standard});
    entry.Shift_S = shift_s;
    entry.Period_Ms = period_ms;
    Flight_Series samples{std::move(read.X), std::move(read.Y), std::move(read.Z), {}};
    // X, Y and Z have already been moved out of read, so the track can draw only on what is left
    // there, such as the times. loaded.Origin is by now the trajectory's if the samples were moved
    // to it.
    samples.Track = Track_Of(read, loaded.Origin, std::move(loaded.Gaps));
    flights_.Add(std::move(entry), std::move(samples));
    added = true;
  });
  if (added) Tell_Changes(Change::Flights);
  return added;
}

// Besides answering, this may change the flight: a geographic one is rewritten about the
// trajectory's origin. False means that the user has been told and the flight must not be added.
bool Trajectory_Session::Same_Frame_As_Trajectory(Loaded_Recording& flight,
                                                  const QString& name) const {
  // No trajectory yet (a run adds its flights before the load draws them all): the flight keeps
  // its own origin until the trajectory comes (Frame_Flights_About_Trajectory).
  if (Data_X.empty()) return true;
  const std::optional<Geodetic_Point>& origin = Recording().Flight.Origin;
  // Both must have an origin or both lack one. Local metres without an origin and geographic
  // positions have no common frame to be drawn in.
  if (flight.Origin.has_value() != origin.has_value()) {
    Msg_Box((origin ? Cartesian_Flight_Refused : Geographic_Flight_Refused).arg(name));
    return false;
  }
  if (!origin) return true;
  // Both geographic: the flight's East, North and Up about the trajectory's origin, so they
  // compare.
  Recording_Result& r = flight.Read;
  // The coordinates are rewritten in place. At least one thread is asked for, whatever the
  // processor count says.
  Move_Local_Origin(r.X, r.Y, r.Z, *flight.Origin, *origin, std::max(1, Usable_Processors()));
  // The new origin is recorded with the moved samples; with the old one,
  // Frame_Flights_About_Trajectory would move them a second time.
  flight.Origin = origin;
  return true;
}

// Brings the flights already in the set into the frame of the trajectory now loaded. One that
// cannot share it is named in a message and removed; one about another origin is moved.
void Trajectory_Session::Frame_Flights_About_Trajectory() {
  const std::optional<Geodetic_Point>& origin = Recording().Flight.Origin;
  bool removed = false;
  // Runs from the last flight to the first, so that a removal does not shift those still to be
  // visited. The test comes before the decrement, which lets an unsigned index reach 0 and stop.
  for (size_t i = flights_.Size(); i-- > 0;) {
    const Flight_Series& samples = *flights_.Samples[i];
    const std::optional<Geodetic_Point>& own = samples.Track.Origin;
    if (own.has_value() != origin.has_value()) {
      // The name is taken before Remove, which drops the entry it is read from.
      const QString name = QFileInfo(flights_.Entries[i].Path).fileName();
      Msg_Box((origin ? Cartesian_Flight_Refused : Geographic_Flight_Refused).arg(name));
      flights_.Remove(i);
      removed = true;
      continue;
    }
    // From here own and origin are either both set or both empty. Exactly equal coordinates mean
    // that the samples already stand about this origin, so no copy is made.
    if (!own || (own->Latitude == origin->Latitude && own->Longitude == origin->Longitude &&
                 own->Altitude == origin->Altitude))
      continue;
    // The samples are shared with copies of the set: the moved ones are a series of their own.
    auto moved = std::make_shared<Flight_Series>(samples);
    // own still refers to the old series, so it keeps the old origin while the copy is being
    // moved.
    Move_Local_Origin(moved->X, moved->Y, moved->Z, *own, *origin,
                      std::max(1, Usable_Processors()));
    moved->Track.Origin = origin;
    // Done last: samples and own refer into the old series, which this assignment may release.
    flights_.Samples[i] = std::move(moved);
  }
  if (removed) Tell_Changes(Change::Flights);
}

// The new flight takes its clock from the main window's fields. Text that is not a number falls
// back to a shift of 0 s or a period of 1000 ms, while a number out of range is refused by the
// other overload.
bool Trajectory_Session::Add_Flight(const QString& path) {
  const std::optional<double> shift = Text_To_Real_Opt(Main_Frame.Deviation_Time);
  const std::optional<double> period = Text_To_Real_Opt(Main_Frame.Period);
  return Add_Flight(path, shift.value_or(0), period.value_or(1000));
}

bool Trajectory_Session::Remove_Flight(size_t index) {
  if (index >= flights_.Size()) return false;
  flights_.Remove(index);
  Tell_Changes(Change::Flights);
  return true;
}

// An unknown index or a state the flight already has returns false and tells no one, so listeners
// are not made to redraw for nothing.
bool Trajectory_Session::Show_Flight(size_t index, bool shown) {
  if (index >= flights_.Size() || flights_.Entries[index].Shown == shown) return false;
  flights_.Entries[index].Shown = shown;
  Tell_Changes(Change::Flights);
  return true;
}

// True means refused, with the message already shown. Without a loaded reference its colour is
// free to use.
bool Trajectory_Session::Reference_Color_Refused(int32_t color) const {
  if (!Reference_Loaded || color != Color_Standard) return false;
  Msg_Box(Reference_Color_Refused_Message);
  return true;
}

// Stores the colour without telling listeners: Color_Flight and Color_Trajectory tell them once,
// after the whole swap.
void Trajectory_Session::Set_Trajectory_Color(int32_t color) {
  // Back in the settings' colour it follows them again, and draws exactly as before.
  if (color == Color_Graph)
    flights_.Trajectory_Color.reset();
  else
    flights_.Trajectory_Color = color;
}

// A colour another flight has is swapped with it, so that no two flights look alike.
bool Trajectory_Session::Color_Flight(size_t index, int32_t color) {
  if (index >= flights_.Size() || flights_.Entries[index].Color == color) return false;
  if (Reference_Color_Refused(color)) return false;
  // The old colour is read before anything changes, as it goes to whoever holds the new one. With
  // flight 0 red and flight 1 blue, asking blue for flight 0 makes flight 1 red first and then
  // flight 0 blue.
  const int32_t old = flights_.Entries[index].Color;
  if (const std::optional<size_t> other = flights_.Flight_In(color))
    flights_.Entries[*other].Color = old;
  // The trajectory takes part in the swap as well, so its colour can change although only a flight
  // was picked.
  if (Trajectory_Color() == color) Set_Trajectory_Color(old);
  // Set after the search above; set earlier, this flight could be found as the holder of its own
  // new colour.
  flights_.Entries[index].Color = color;
  Tell_Changes(Change::Flights);
  return true;
}

// The same swap seen from the trajectory: a flight that has the wanted colour receives the
// trajectory's old one.
bool Trajectory_Session::Color_Trajectory(int32_t color) {
  if (Trajectory_Color() == color) return false;
  if (Reference_Color_Refused(color)) return false;
  const int32_t old = Trajectory_Color();
  if (const std::optional<size_t> other = flights_.Flight_In(color))
    flights_.Entries[*other].Color = old;
  Set_Trajectory_Color(color);
  Tell_Changes(Change::Flights);
  return true;
}

bool Trajectory_Session::Show_Trajectory(bool shown) {
  if (flights_.Trajectory_Shown == shown) return false;
  flights_.Trajectory_Shown = shown;
  Tell_Changes(Change::Flights);
  return true;
}

// Turns the comparison to one chosen flight on or off. Turned on here, the choice is the
// trajectory, so a call while flight 2 is chosen still counts as a change.
bool Trajectory_Session::Compare_Flights_To_Trajectory(bool to_trajectory) {
  if (flights_.Compare_To_Trajectory == to_trajectory &&
      (!to_trajectory || flights_.Compared_Flight == 0))
    return false;
  flights_.Compare_To_Trajectory = to_trajectory;
  if (to_trajectory) flights_.Compared_Flight = 0;
  Tell_Changes(Change::Flights);
  return true;
}

// Here 0 is the trajectory and 1 to Size() are the further flights, so the number equal to Size()
// is valid and belongs to entry Size() - 1.
bool Trajectory_Session::Compare_Flights_To_Flight(size_t flight) {
  if (flight > flights_.Size()) return false;
  if (flights_.Compare_To_Trajectory && flights_.Compared_Flight == flight) return false;
  flights_.Compare_To_Trajectory = true;
  flights_.Compared_Flight = flight;
  Tell_Changes(Change::Flights);
  return true;
}

// Turns the chosen flight into its place among the analyses, where the trajectory is 0 and hidden
// flights have no place. With three entries shown, hidden and shown, choice 3 gives 2. None means
// that no flight is chosen to compare to.
std::optional<size_t> Trajectory_Session::Compared_Analysis_Index() const {
  if (!flights_.Compare_To_Trajectory) return std::nullopt;
  const size_t chosen = flights_.Compared_Flight;
  // A hidden or vanished choice falls back to the trajectory. The first test also keeps chosen - 1
  // from wrapping around at 0.
  if (chosen == 0 || chosen > flights_.Size() || !flights_.Entries[chosen - 1].Shown) return 0;
  size_t position = 1;
  for (size_t i = 0; i + 1 < chosen; ++i)
    if (flights_.Entries[i].Shown) ++position;
  return position;
}

// Both values are checked before either is stored, so a refused clock leaves the old one whole. A
// refusal shows a message; an unknown index or an unchanged clock returns false without one.
bool Trajectory_Session::Set_Flight_Clock(size_t index, double shift_s, double period_ms) {
  if (index >= flights_.Size()) return false;
  if (!Clock_Acceptable(shift_s, period_ms, flights_.Last_Index(index),
                        flights_.Samples[index]->Track.T))
    return false;
  Flight_Entry& entry = flights_.Entries[index];
  if (entry.Shift_S == shift_s && entry.Period_Ms == period_ms) return false;
  entry.Shift_S = shift_s;
  entry.Period_Ms = period_ms;
  Tell_Changes(Change::Flights);
  return true;
}

// Says whether the trajectory counts towards the limits. Hidden, it still does when neither the
// reference nor a further flight is shown, as there would be nothing else to take a range from.
bool Trajectory_Session::Trajectory_Ranged(bool reference_shown) const {
  if (flights_.Trajectory_Shown) return true;
  if (reference_shown) return false;
  return std::none_of(flights_.Entries.begin(), flights_.Entries.end(),
                      [](const Flight_Entry& e) { return e.Shown; });
}

// Adds the shown flights to the spatial limits and returns the longest time axis in steps of the
// trajectory's period. Samples before a flight's first one are left out. A period that is not
// positive leaves time_max as it came.
double Trajectory_Session::Widen_Limits_By_Flights(Limits_Record& limits, double period_ms,
                                                   double time_max) const {
  for (size_t i = 0; i < flights_.Size(); ++i) {
    if (!flights_.Entries[i].Shown) continue;
    const Flight_Series& samples = *flights_.Samples[i];
    const int32_t first = flights_.First_Sample(i);
    Min_Max(samples.X, first, limits.Min_X, limits.Max_X);
    Min_Max(samples.Y, first, limits.Min_Y, limits.Max_Y);
    Min_Max(samples.Z, first, limits.Min_Z, limits.Max_Z);
    if (period_ms > 0) {
      // Its time plots start at its first sample, as the trajectory's do at theirs.
      const double ratio = flights_.Entries[i].Period_Ms / period_ms;
      // With last index 1000, first sample 0, a flight period of 500 ms against 1000 ms and
      // Deviation_Points 10, the end is 1000 * 0.5 + 10 = 510 steps.
      time_max = std::max(time_max, (flights_.Last_Index(i) - first) * ratio + Deviation_Points);
    }
  }
  return time_max;
}

std::vector<Legend_Entry> Trajectory_Session::Flights_Legend() const {
  std::vector<Legend_Entry> legend;
  if (flights_.Trajectory_Shown)
    legend.push_back({QFileInfo(File_Name).fileName(), Trajectory_Color()});
  for (const Flight_Entry& entry : flights_.Entries)
    if (entry.Shown) legend.push_back({QFileInfo(entry.Path).fileName(), entry.Color});
  return legend;
}

void Trajectory_Session::Draw_Legend_Of_Flights(Raster& picture) const {
  const std::vector<Legend_Entry> legend = Flights_Legend();
  // With fewer than two shown there is nothing to tell apart, so no legend is drawn.
  if (legend.size() < 2) return;
  // Below the full-screen button the main window lays over each plot's top right corner.
  Draw_Flight_Legend(picture, legend,
                     Legend_Style{Rgb(0, 0, 0), Color_Grid[1], Color_Graph, Legend_Margin});
}

// Draws each shown flight into the full picture with the trajectory's own drawing routine, then
// the legend over them. On a time plot a flight with a 500 ms period beside a 1000 ms trajectory
// has its across scale halved, so equal times line up.
void Trajectory_Session::Draw_Shown_Flights_Full(Raster& picture,
                                                 const Full_Picture_Description& trajectory,
                                                 int16_t Index, bool copies,
                                                 const QString& main_period) const {
  // Tested before the period is parsed, so a bad period raises no error while there are no further
  // flights.
  if (flights_.Empty()) return;
  const double period = Text_To_Real_Opt(main_period).value_or(0);
  if (!(period > 0)) Raise(Error_Number::Division_By_Zero);
  constexpr int Horizontal_Of[6] = {0, 0, 1, -1, -1, -1};
  constexpr int Vertical_Of[6] = {1, 2, 2, 0, 1, 2};
  for (size_t i = 0; i < flights_.Size(); ++i) {
    const Flight_Entry& entry = flights_.Entries[i];
    if (!entry.Shown) continue;
    const Flight_Series& samples = *flights_.Samples[i];
    const Series* const data[3] = {&samples.X, &samples.Y, &samples.Z};
    // Starting from the trajectory's description keeps its origin, offsets and scales, so the
    // flights fall on the same axes. What belongs to the trajectory's or the reference's samples
    // is replaced below.
    Full_Picture_Description d = trajectory;
    d.Last_Index = flights_.Last_Index(i);
    d.Deviation_Points = flights_.First_Sample(i);
    d.Standard = false;
    d.Standard_Last_Index = 0;
    d.Colouring = nullptr;
    d.Color_Graph = d.Color_Segment = entry.Color;
    d.Flight_Times.reset();  // it runs in its own period, not on the trajectory's times
    d.Reference_Times.reset();
    // The copy brings the trajectory's hidden flag along, which would hide this flight as well.
    d.Trajectory_Hidden = false;
    // A time axis counts the flight's own samples, each its period over the trajectory's long.
    if (Index >= 3) d.Scale_Across *= entry.Period_Ms / period;
    const auto build = [&](Plot_Series& series, int quantity) {
      if (quantity < 0)
        series.Time_Steps(d.Last_Index, d.Deviation_Points, copies);
      else if (copies)
        series.Copy_Of(*data[quantity]);
      else
        series.Refer_To(*data[quantity]);
    };
    // The two reference series stay empty, which fits d.Standard being false.
    Plot_Series across, up, none_across, none_up;
    build(across, Horizontal_Of[Index]);
    build(up, Vertical_Of[Index]);
    Draw_Full_Trajectory(picture, d, across, up, none_across, none_up);
  }
  Draw_Legend_Of_Flights(picture);
}

bool Trajectory_Session::Draw_Shown_Flights_3D(Raster& picture, const Projection_Description& d,
                                               std::vector<std::unique_ptr<Raster_Layer>>* layers,
                                               bool izo, int16_t Nos, double a, double b, double c,
                                               std::vector<std::vector<Offset>>* kept) const {
  // Sized before the early return, so the caller gets one table for each flight, in the set's
  // order, even when there are none.
  if (kept) kept->resize(flights_.Size());
  if (flights_.Empty()) return true;
  // Tables of the flights' own: a drag reads the trajectory's.
  std::vector<Offset> projected, projected_standard;
  std::array<Offset, 6> axis_ends{};
  for (size_t i = 0; i < flights_.Size(); ++i) {
    const Flight_Entry& entry = flights_.Entries[i];
    if (!entry.Shown) {
      // A table left from when the flight was shown would still hold its old positions.
      if (kept) (*kept)[i].clear();
      continue;
    }
    // With kept, the projected samples stay with the caller under the flight's index; without it,
    // the flights share one scratch table in turn.
    Projection_Tables tables{kept ? (*kept)[i] : projected, projected_standard, axis_ends, layers};
    const Flight_Series& samples = *flights_.Samples[i];
    Projection_Description f = d;
    f.Last_Index = flights_.Last_Index(i);
    f.Deviation_Points = flights_.First_Sample(i);
    f.Standard = false;
    f.Standard_Last_Index = 0;
    f.Colouring = nullptr;
    f.Color_Graph = entry.Color;
    f.Trajectory_Hidden = false;
    const bool drawn =
        izo ? Draw_IZO_Flight(picture, f, samples.X, samples.Y, samples.Z, tables, Nos, a, b, c)
            : Draw_GV_Flight(picture, f, samples.X, samples.Y, samples.Z, tables, a, b);
    // A false ends the whole step: later flights and the legend are not drawn, and the callers
    // leave out the events.
    if (!drawn) return false;
  }
  Draw_Legend_Of_Flights(picture);
  return true;
}

namespace {
// The shown flights as the overview draws them, on the trajectory's period.
std::vector<Overview_Flight> Overview_Flights_Of(const Flight_Set& flights, double period) {
  // The result points into the set's samples and must not outlive them or a change to the set. The
  // period is a divisor, so both callers make sure that it is positive first.
  std::vector<Overview_Flight> shown;
  for (size_t i = 0; i < flights.Size(); ++i) {
    const Flight_Entry& entry = flights.Entries[i];
    if (!entry.Shown) continue;
    const Flight_Series& samples = *flights.Samples[i];
    Overview_Flight flight;
    flight.X = &samples.X;
    flight.Y = &samples.Y;
    flight.Z = &samples.Z;
    flight.Deviation_Points = flights.First_Sample(i);
    flight.Period_Ratio = entry.Period_Ms / period;
    flight.Color = entry.Color;
    shown.push_back(flight);
  }
  return shown;
}
}  // namespace

// Draws the flights over pictures that already hold the trajectory. The legend goes last into each
// marked picture, so that no line crosses it.
void Trajectory_Session::Draw_Shown_Flights(const std::array<Raster*, 6>& pictures,
                                            const std::array<bool, 6>& marked,
                                            const Frame_Values& frame) {
  if (flights_.Empty()) return;
  const double period = Text_To_Real_Opt(frame.Period).value_or(0);
  if (!(period > 0)) Raise(Error_Number::Division_By_Zero);
  const std::vector<Overview_Flight> shown = Overview_Flights_Of(flights_, period);
  if (shown.empty()) return;
  Overview_Description d = Overview_Description_Now();
  d.Colouring = nullptr;  // the colouring is the trajectory's own samples'
  Draw_Overview_Flights(d, shown, pictures, marked);
  for (size_t k = 0; k < 6; ++k)
    if (marked[k]) Draw_Legend_Of_Flights(*pictures[k]);
}

// Tries to draw the trajectory and the flights together. True means that the flights and legends
// are done; false means that only the trajectory's step was run and the flights are still to be
// drawn.
bool Trajectory_Session::Draw_Trajectory_With_Flights(Overview_Segments& segments,
                                                      const std::array<Raster*, 6>& pictures,
                                                      const std::array<bool, 6>& marked,
                                                      const Frame_Values& frame) {
  // An unusable period raises no error here, unlike in Draw_Shown_Flights: it becomes 0 and leads
  // to the plain drawing below.
  const double period = Text_To_Real_Opt(frame.Period).value_or(0);
  // Flight 1 hidden, its line is left out as Draw_Trajectory leaves it, and the flights follow.
  if (!flights_.Empty() && period > 0 && Trajectory_Shown() && !segments.Reference_Beyond_End()) {
    const std::vector<Overview_Flight> shown = Overview_Flights_Of(flights_, period);
    Overview_Description d = Overview_Description_Now();
    d.Colouring = nullptr;
    if (!shown.empty() && Draw_Trajectory_And_Flights(segments, d, shown, pictures, marked)) {
      for (size_t k = 0; k < 6; ++k)
        if (marked[k]) Draw_Legend_Of_Flights(*pictures[k]);
      return true;
    }
  }
  segments.Draw_Trajectory(pictures, marked);
  return false;
}

// Gives one entry for each flight in the set's order, as a 0-based sample index. It stays -1 for a
// hidden flight and for one that has no sample at the cursor's time.
std::vector<int32_t> Trajectory_Session::Flight_Samples_At_Cursor(double period_ms) const {
  std::vector<int32_t> samples(flights_.Size(), -1);
  if (!Loaded && Count_Max == 0) return samples;
  for (size_t i = 0; i < flights_.Size(); ++i) {
    const Flight_Entry& entry = flights_.Entries[i];
    if (!entry.Shown) continue;
    // Two recordings with time columns meet at the same time of their files.
    if (const Series& times = flights_.Samples[i]->Track.T;
        !Flight_Times().empty() && !times.empty() &&
        times.size() == flights_.Samples[i]->X.size()) {
      const double now = Cursor_Time(period_ms);
      // Nearest alone would give an end sample for a time outside the flight, so the span is
      // tested first. Outside it the entry stays -1 and is not tried again by periods.
      if (now >= times.front() && now <= times.back())
        samples[i] = static_cast<int32_t>(Sample_Clock::Nearest(times, now));
      continue;
    }
    if (!(period_ms > 0)) continue;
    // The same time on its own clock: as many of its periods past its own first sample.
    const double steps = (View_Index - Deviation_Points) * period_ms / entry.Period_Ms;
    // With View_Index 30, Deviation_Points 10 and periods of 1000 and 500 ms, steps is 40; a first
    // sample of 4 gives 44. The range is tested on the double, before the conversion to an integer
    // could overflow.
    const double sample = flights_.First_Sample(i) + std::nearbyint(steps);
    if (sample >= 0 && sample <= flights_.Last_Index(i)) samples[i] = static_cast<int32_t>(sample);
  }
  return samples;
}

// Finds the shown flight whose sample lies closest to a point of plot Index and returns its file
// name, or an empty text when none is near enough. The point is in the plot's units, the tolerance
// in pixels.
QString Trajectory_Session::Flight_Name_Near(int16_t Index, double across, double up,
                                             double scale_across, double scale_up, double tolerance,
                                             double period_ms) const {
  if (Index < 0 || Index > 5 || !(period_ms > 0) || Data_X.empty()) return {};
  // Named only while two or more are shown: alone, a flight's samples are all there is.
  const auto shown = std::count_if(flights_.Entries.begin(), flights_.Entries.end(),
                                   [](const Flight_Entry& e) { return e.Shown; });
  if (shown + (flights_.Trajectory_Shown ? 1 : 0) < 2) return {};
  constexpr int Horizontal_Of[6] = {0, 0, 1, -1, -1, -1};
  constexpr int Vertical_Of[6] = {1, 2, 2, 0, 1, 2};
  // Squared distances are compared, which saves a root for each sample. A sample exactly at the
  // tolerance does not count, and of two equally near flights the one looked at first wins, the
  // trajectory before the rest.
  double best = tolerance * tolerance;
  QString name;
  // Each sample's distance in pixels; a time axis counts steps of the trajectory's period.
  const auto look = [&](const Series* const data[3], int64_t first, int64_t last, double ratio,
                        const QString& file) {
    const Series* h = Horizontal_Of[Index] < 0 ? nullptr : data[Horizontal_Of[Index]];
    const Series& v = *data[Vertical_Of[Index]];
    // Keeps the scan inside the series. For an empty one the signed subtraction gives -1, so the
    // loop does not run.
    last = std::min<int64_t>(last, static_cast<int64_t>(v.size()) - 1);
    for (int64_t i = first; i <= last; ++i) {
      const double x = h ? (*h)[size_t(i)] : static_cast<double>(i - first) * ratio;
      // Each difference is scaled to pixels before squaring, because the two axes may have
      // different scales and units.
      const double dx = (x - across) * scale_across, dy = (v[size_t(i)] - up) * scale_up;
      const double d = dx * dx + dy * dy;
      if (d < best) {
        // Lowering the limit with each hit means that a later flight must be nearer still to take
        // the name.
        best = d;
        name = file;
      }
    }
  };
  const Series* const trajectory[3] = {&Data_X, &Data_Y, &Data_Z};
  if (flights_.Trajectory_Shown)
    look(trajectory, Deviation_Points, Last_Index, 1, QFileInfo(File_Name).fileName());
  for (size_t i = 0; i < flights_.Size(); ++i) {
    const Flight_Entry& entry = flights_.Entries[i];
    if (!entry.Shown) continue;
    const Flight_Series& s = *flights_.Samples[i];
    const Series* const data[3] = {&s.X, &s.Y, &s.Z};
    // The ratio puts the flight's samples on the trajectory's time axis: at 500 ms against 1000 ms
    // its tenth step stands at 5.
    look(data, flights_.First_Sample(i), flights_.Last_Index(i), entry.Period_Ms / period_ms,
         QFileInfo(entry.Path).fileName());
  }
  return name;
}
