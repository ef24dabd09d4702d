// Markers A and B and the events on the session's flight, and the figures between them.
#include <algorithm>
#include <cmath>
#include "compute/Event_Segments.h"
#include "compute/Flight_Analysis.h"
#include "compute/Interval_Index.h"
#include "compute/Sample_Clock.h"
#include "platform/Colors.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Series.h"
#include "plot2d/Projection_Pictures.h"
#include "plot2d/PX3D.h"
#include "plot2d/Sample_Times.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "settings/Event_File.h"

// What the index was made for: made again once any of it differs. The analysis lives here, as
// long as the index that points into it.
struct Interval_Marks::Cache {
  const double* data = nullptr;
  const double* reference = nullptr;
  int64_t last = -1, reference_last = -1, first = 0;
  double period = 0;
  bool with_reference = false;
  std::unique_ptr<Flight_Analysis> analysis;
  std::optional<Interval_Index> index;

  bool Same(const Session_State& s, double period_ms, bool reference_used) const {
    return data == s.Data_X.data() && last == s.Last_Index && first == s.Deviation_Points &&
           period == period_ms && with_reference == reference_used &&
           (!reference_used ||
            (reference == s.Standard_X.data() && reference_last == s.Standard_Last_Index));
  }
};

int32_t Trajectory_Session::Mark_Sample(Mark which) const {
  const int32_t sample = marks_[which];
  if (sample == 0 || Data_X.empty() || sample < Cursor_First() || sample > Cursor_Last()) return 0;
  return sample;
}

int32_t Trajectory_Session::Set_Mark(Mark which, int32_t sample) {
  if (Cursor_First() > Cursor_Last() || Data_X.empty()) return 0;
  sample = std::clamp(sample, Cursor_First(), Cursor_Last());
  marks_[which] = sample;
  Tell_Changes(Change::Marks);
  return sample;
}

std::optional<Mark> Trajectory_Session::Mark_To_Move(int32_t sample) const {
  if (Cursor_First() > Cursor_Last() || Data_X.empty()) return std::nullopt;
  const int32_t a = Mark_Sample(Mark::A), b = Mark_Sample(Mark::B);
  if (a == 0) return Mark::A;
  if (b == 0) return Mark::B;
  const int64_t to_a = std::abs(int64_t(sample) - a), to_b = std::abs(int64_t(sample) - b);
  if (to_a != to_b) return to_a < to_b ? Mark::A : Mark::B;
  return sample > std::max(a, b) ? Mark::B : Mark::A;
}

void Trajectory_Session::Clear_Marks() {
  marks_.A = marks_.B = 0;
  Tell_Changes(Change::Marks);
}

const Interval_Index* Trajectory_Session::Marks_Index(double period_ms, bool with_reference) {
  if (Data_X.empty() || Last_Index < 0 || !(period_ms > 0)) return nullptr;
  with_reference = with_reference && Reference_Loaded && !Standard_X.empty();
  Interval_Marks::Cache* cache = marks_.Figures_Cache.get();
  if (cache && cache->Same(*this, period_ms, with_reference))
    return cache->index ? &*cache->index : nullptr;
  auto fresh = std::make_shared<Interval_Marks::Cache>();
  fresh->data = Data_X.data();
  fresh->reference = Standard_X.data();
  fresh->last = Last_Index;
  fresh->reference_last = Standard_Last_Index;
  fresh->first = Deviation_Points;
  fresh->period = period_ms;
  fresh->with_reference = with_reference;
  // Kept also when the analysis fails or is cancelled, so that a drag does not ask again at each
  // move; the next change of samples, period or reference asks afresh.
  marks_.Figures_Cache = fresh;
  std::optional<Flight_Analysis> analysis =
      Analyse_Trajectory(period_ms, with_reference, File_Name, true);
  if (!analysis) return nullptr;
  fresh->analysis = std::make_unique<Flight_Analysis>(std::move(*analysis));
  Guarded(QStringLiteral("Interval_Index"), [&] {
    const int64_t reference = with_reference ? int64_t(Standard_Last_Index) + 1 : 0;
    fresh->index.emplace(*fresh->analysis, Flight_Track{Data_X, Data_Y, Data_Z}, reference,
                         Usable_Processors());
  });
  return fresh->index ? &*fresh->index : nullptr;
}

std::optional<Interval_Figures> Trajectory_Session::Marked_Figures(double period_ms,
                                                                   bool with_reference) {
  const int32_t a = Mark_Sample(Mark::A), b = Mark_Sample(Mark::B);
  if (a == 0 || b == 0) return std::nullopt;
  const Interval_Index* index = Marks_Index(period_ms, with_reference);
  if (!index) return std::nullopt;
  return index->Figures(int64_t(a) - 1, int64_t(b) - 1);
}

bool Trajectory_Session::Load_Events(const QString& path) {
  bool read = false;
  Guarded(QStringLiteral("Read_Event_File"), [&] {
    try {
      std::vector<Flight_Event> events = Read_Event_File(path, Regional_Decimal_Separator());
      std::stable_sort(
          events.begin(), events.end(),
          [](const Flight_Event& l, const Flight_Event& r) { return l.Time_S < r.Time_S; });
      marks_.Events = std::move(events);
      ++marks_.Events_Version;
      read = true;
    } catch (const Run_Error& error) {
      // The file's own message says what is wrong and where.
      if (error.description().isEmpty()) throw;
      Msg_Box(error.description());
    }
  });
  if (read) Tell_Changes(Change::Marks);
  return read;
}

bool Trajectory_Session::Save_Events(const QString& path) {
  bool written = false;
  Guarded(QStringLiteral("Write_Event_File"), [&] {
    try {
      Write_Event_File(path, marks_.Events, Regional_Decimal_Separator());
      written = true;
    } catch (const Run_Error& error) {
      // The writer's own message names the file and what failed.
      if (error.description().isEmpty()) throw;
      Msg_Box(error.description());
    }
  });
  return written;
}

size_t Trajectory_Session::Add_Event(double time_s, const QString& label) {
  const Flight_Event event{time_s, label};
  // Refused as an events file would refuse it, so what is held can always be saved.
  (void)Event_Line_Text(event, '.');
  if (marks_.Events.size() >= size_t(Event_Limit)) Raise(Error_Number::Invalid_Argument);
  const auto place = std::upper_bound(marks_.Events.begin(), marks_.Events.end(), time_s,
                                      [](double t, const Flight_Event& e) { return t < e.Time_S; });
  const size_t index = size_t(place - marks_.Events.begin());
  marks_.Events.insert(place, event);
  ++marks_.Events_Version;
  Tell_Changes(Change::Marks);
  return index;
}

void Trajectory_Session::Rename_Event(size_t index, const QString& label) {
  if (index >= marks_.Events.size()) Raise(Error_Number::Subscript_Out_Of_Range);
  (void)Event_Line_Text({marks_.Events[index].Time_S, label}, '.');
  marks_.Events[index].Label = label;
  ++marks_.Events_Version;
  Tell_Changes(Change::Marks);
}

void Trajectory_Session::Delete_Event(size_t index) {
  if (index >= marks_.Events.size()) Raise(Error_Number::Subscript_Out_Of_Range);
  marks_.Events.erase(marks_.Events.begin() + std::ptrdiff_t(index));
  ++marks_.Events_Version;
  Tell_Changes(Change::Marks);
}

std::optional<size_t> Trajectory_Session::Event_Near_Cursor(double period_ms) const {
  if (marks_.Events.empty()) return std::nullopt;
  const double now = Cursor_Time(period_ms);
  const auto& events = marks_.Events;
  const auto after = std::lower_bound(events.begin(), events.end(), now,
                                      [](const Flight_Event& e, double t) { return e.Time_S < t; });
  if (after == events.begin()) return 0;
  if (after == events.end()) return events.size() - 1;
  const auto before = after - 1;
  return size_t((now - before->Time_S <= after->Time_S - now ? before : after) - events.begin());
}

int32_t Trajectory_Session::Event_Sample(size_t index, double period_ms) const {
  if (index >= marks_.Events.size() || Cursor_First() > Cursor_Last()) return 0;
  if (const std::span<const double> all = Flight_Times(); !all.empty()) {
    const std::span<const double> times = all.first(size_t(Cursor_Last()));
    const double t = marks_.Events[index].Time_S;
    const int64_t nearest = Sample_Clock::Nearest(times, t);
    if (nearest < 0) return 0;
    // Past an end by more than half the interval there, as a plain file's event rounds.
    const size_t n = times.size();
    const double before = n > 1 ? times[1] - times[0] : 0,
                 after = n > 1 ? times[n - 1] - times[n - 2] : 0;
    if (t < times[0] - before / 2 || t > times[n - 1] + after / 2) return 0;
    const int64_t sample = nearest + 1;
    return sample >= Cursor_First() && sample <= Cursor_Last() ? int32_t(sample) : 0;
  }
  if (!(period_ms > 0)) return 0;
  const double steps = marks_.Events[index].Time_S * 1000.0 / period_ms;
  const double sample = std::nearbyint(steps) + 1;
  if (!(sample >= Cursor_First() && sample <= Cursor_Last())) return 0;
  return int32_t(sample);
}

bool Trajectory_Session::Cursor_To_Event(bool forward, double period_ms) {
  if (Data_X.empty() || (!(period_ms > 0) && Flight_Times().empty())) return false;
  const int32_t cursor = Cursor_Sample();
  // By samples, so that an event between two samples is reached once, not stood on for ever.
  const size_t n = marks_.Events.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = forward ? k : n - 1 - k;
    const int32_t sample = Event_Sample(i, period_ms);
    if (sample == 0) continue;
    if (forward ? sample > cursor : sample < cursor) {
      Move_Cursor(sample);
      return true;
    }
  }
  return false;
}

std::optional<std::vector<Event_Segment>> Trajectory_Session::Event_Segment_Figures(
    double period_ms, bool with_reference) {
  if (marks_.Events.size() < 2) return std::vector<Event_Segment>{};
  const Interval_Index* index = Marks_Index(period_ms, with_reference);
  if (!index) return std::nullopt;
  std::vector<double> times;
  times.reserve(marks_.Events.size());
  for (const Flight_Event& event : marks_.Events) times.push_back(event.Time_S);
  std::optional<std::vector<Event_Segment>> result;
  Guarded(QStringLiteral("Segments_Between_Events"), [&] {
    result = Segments_Between_Events(*index, times, marks_.Figures_Cache->analysis->Samples.Step_S);
  });
  return result;
}

namespace {
// Far beyond a picture a place would overflow the pixels' integers: nothing of it is drawn.
bool Placeable(double value) { return std::isfinite(value) && std::fabs(value) < 1e7; }
// Beyond this many events the lines go without labels, which would only hide one another.
constexpr size_t Labelled_Events = 200;
constexpr int32_t Event_Line_Colour = Rgb(200, 110, 0);

// The events at their samples (0: none) on one picture: a line down a time plot's column, a
// cross on a projection's sample, each labelled; place(i) gives the pixel of sample i (0-based).
// Many events on one column (or pixel) draw it once: the same pixels, a fraction of the work.
template <class Place>
void Draw_Events_On(Raster& picture, const std::vector<Flight_Event>& events,
                    const std::vector<int32_t>& samples, bool time_plot, Place place) {
  const bool labelled = events.size() <= Labelled_Events;
  const int32_t fore = picture.Fore_Color();
  const int line_width = picture.Draw_Width();
  const Line_Style style = picture.Draw_Style();
  const double text_x = picture.Current_X(), text_y = picture.Current_Y();
  picture.Set_Draw_Width(1);
  // Solid: a dotted line takes a painter of its own, ten thousand of them a tenth of a second.
  picture.Set_Draw_Style(Line_Style::Solid);
  picture.Set_Fore_Color(Event_Line_Colour);
  const int height = picture.Scale_Height(), width = picture.Scale_Width();
  std::vector<bool> done(size_t(std::max(width, 0)) * size_t(time_plot ? 1 : std::max(height, 0)));
  for (size_t e = 0; e < events.size(); ++e) {
    if (samples[e] == 0) continue;
    const std::optional<std::pair<double, double>> at = place(int64_t(samples[e]) - 1);
    if (!at) continue;
    const auto [x, y] = *at;
    if (!Placeable(x) || !Placeable(y)) continue;
    const auto column = int32_t(std::lround(x)), row = int32_t(std::lround(y));
    // On a time plot below its caption, three rows so that close events keep their labels apart.
    const double label_y = time_plot ? 16 + 12.0 * double(e % 3) : y - 14;
    const bool inside = column >= 0 && column < width && (time_plot || (row >= 0 && row < height));
    const size_t spot = time_plot ? size_t(column) : size_t(row) * size_t(width) + size_t(column);
    const bool again = inside && done[spot];
    if (inside) done[spot] = true;
    if (again) {
      // drawn already
    } else if (time_plot) {
      picture.Line(column, 0, column, height - 1, Event_Line_Colour);
    } else {
      for (const auto& [dx1, dy1, dx2, dy2] : {std::array{-3, -3, 3, 3}, {-3, 3, 3, -3}})
        picture.Line(column + dx1, row + dy1, column + dx2, row + dy2, Event_Line_Colour);
    }
    if (labelled && !events[e].Label.isEmpty()) {
      picture.Set_Current(x + 3, label_y);
      picture.Print(events[e].Label);
    }
  }
  picture.Set_Fore_Color(fore);
  picture.Set_Draw_Width(line_width);
  picture.Set_Draw_Style(style);
  picture.Set_Current(text_x, text_y);
}
}  // namespace

std::vector<int32_t> Trajectory_Session::Event_Samples(double period_ms) const {
  std::vector<int32_t> samples(marks_.Events.size());
  for (size_t e = 0; e < samples.size(); ++e) samples[e] = Event_Sample(e, period_ms);
  return samples;
}

void Trajectory_Session::Draw_Overview_Events(const std::array<Raster*, 6>& pictures,
                                              const std::array<bool, 6>& marked, double period_ms) {
  marks_.Events_Period_Ms = period_ms;
  // The events sit on flight 1's samples: hidden, they go with it.
  if (marks_.Events.empty() || Data_X.empty() || !Trajectory_Shown()) return;
  const std::vector<int32_t> samples = Event_Samples(period_ms);
  // Each plot on a thread of its own (they share nothing), but all on this one while a vector
  // picture records its drawing.
  std::vector<int> plots;
  for (int k = 0; k < 6; ++k)
    if (marked[size_t(k)] && pictures[size_t(k)]) plots.push_back(k);
  const int threads = Drawing_Serially || marks_.Events.size() < 64 ? 1 : int(plots.size());
  const std::optional<Sample_Times> times = Time_Plot_Times(false);
  const auto time_steps = [&](int64_t i) {
    return times ? times->Steps(i) : double(i - Deviation_Points);
  };
  Run_Tasks(int(plots.size()), threads, [&](int task) {
    const size_t k = size_t(plots[size_t(task)]);
    const int across = Overview_Horizontal_Of[k], up = Overview_Vertical_Of[k];
    Draw_Events_On(*pictures[k], marks_.Events, samples, across == 3,
                   [&](int64_t i) -> std::optional<std::pair<double, double>> {
                     if (i >= int64_t(Data_X.size()) || i >= int64_t(Data_Y.size()) ||
                         i >= int64_t(Data_Z.size()))
                       return std::nullopt;
                     const double values[4] = {Data_X[size_t(i)], Data_Y[size_t(i)],
                                               Data_Z[size_t(i)], time_steps(i)};
                     return std::pair{
                         values[across] * Scale_Factor[2 * k + 1] + Origin_Left[k],
                         Picture_Height - values[up] * Scale_Factor[2 * k + 2] - Origin_Top[k]};
                   });
  });
}

void Trajectory_Session::Draw_Full_Events(Raster& picture, const Full_Picture_Description& d,
                                          const Plot_Series& across, const Plot_Series& up,
                                          bool time_plot, double period_ms) {
  if (marks_.Events.empty() || Data_X.empty() || !Trajectory_Shown()) return;
  Draw_Events_On(picture, marks_.Events, Event_Samples(period_ms), time_plot,
                 [&](int64_t i) -> std::optional<std::pair<double, double>> {
                   if (i < 0 || i >= across.Size() || i >= up.Size()) return std::nullopt;
                   return std::pair{
                       across.At(i) * d.Scale_Across + d.Origin_Left - d.Offset_X,
                       d.Picture_Height - up.At(i) * d.Scale_Up - d.Origin_Top - d.Offset_Y};
                 });
}

void Trajectory_Session::Draw_3D_Events(Raster& picture, const Projection_Description& d,
                                        const std::vector<Offset>& projected) const {
  if (marks_.Events.empty() || Data_X.empty() || !Trajectory_Shown()) return;
  const double period =
      marks_.Events_Period_Ms > 0 ? marks_.Events_Period_Ms : Playback_Period_Ms(Main_Frame.Period);
  // Where the 3D window puts a projected sample (its marker's frame).
  const double width = d.Liner.Picture_Width, height = d.Liner.Picture_Height;
  Draw_Events_On(
      picture, marks_.Events, Event_Samples(period), false,
      [&](int64_t i) -> std::optional<std::pair<double, double>> {
        if (i < Deviation_Points || i > Last_Index || i >= int64_t(projected.size()))
          return std::nullopt;
        const Offset& o = projected[size_t(i)];
        return std::pair{width / 2 + o.right + d.Shift_Left, height / 2 - o.up + d.Shift_Top};
      });
}
