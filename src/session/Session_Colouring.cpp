// The colouring of the path by a quantity of the flight's analysis, and the trail's samples.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "compute/Colour_Quantity.h"
#include "compute/Sample_Clock.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Segment_Colouring.h"
#include "session/Session_Drawing.h"
#include "settings/INI_Functions.h"

namespace {
const QString Graph_Section = QStringLiteral("Graph_Settings");
const QString Colour_Key = QStringLiteral("Colour_By");
const QString Trail_Key = QStringLiteral("Trail_Seconds");
}  // namespace

// What the colouring was made for: made again once any of it differs.
struct Trajectory_Session::Colouring_State {
  Colour_Quantity quantity = Colour_Quantity::None;
  const double* data = nullptr;
  const double* reference = nullptr;
  int64_t last = -1, reference_last = -1, first = 0;
  double period = 0;
  bool reference_loaded = false;
  std::optional<Segment_Colouring> colouring;
  // The quantity's values it was made from, element k at sample first + k: a growth of the
  // followed file analyses only the samples it changed.
  std::vector<double> values;
  // Set by a growth: its first `kept` samples are as they were, and the series were at
  // grown_data, grown_size long, after it.
  int64_t kept = -1;
  const double* grown_data = nullptr;
  size_t grown_size = 0;
  int64_t analysed = 0;  // samples its last making analysed

  bool Same_Samples(const Trajectory_Session& s) const {
    return data == s.Data_X.data() && last == s.Last_Index && first == s.Deviation_Points &&
           reference_loaded == s.Reference_Loaded &&
           (!reference_loaded ||
            (reference == s.Standard_X.data() && reference_last == s.Standard_Last_Index));
  }
  // For a growth, made again from the analysis of the samples it changed alone: the colouring
  // an analysis of the whole gives. False when it must be made whole (nothing grew, or anything
  // else changed).
  bool Grow(const Trajectory_Session& s, double period_ms, bool with_reference);
  // The values kept, with room to grow into.
  void Keep_Values(std::span<const double> from) {
    values.clear();
    values.reserve(from.size() + from.size() / 4 + (size_t(1) << 16));
    values.assign(from.begin(), from.end());
  }
};

bool Trajectory_Session::Colouring_State::Grow(const Trajectory_Session& s, double period_ms,
                                               bool with_reference) {
  if (kept < 0 || quantity != s.Colour_By || period != period_ms || values.empty()) return false;
  if (s.Data_X.data() != grown_data || s.Data_X.size() != grown_size) return false;
  if (first != s.Deviation_Points || reference_loaded != s.Reference_Loaded) return false;
  if (reference_loaded &&
      (reference != s.Standard_X.data() || reference_last != s.Standard_Last_Index))
    return false;
  const int64_t before = last + 1, count = int64_t(s.Last_Index) + 1;
  if (count > static_cast<int64_t>(s.Data_X.size()) ||
      before - first != static_cast<int64_t>(values.size()))
    return false;
  // A sample's speed and acceleration take its neighbours: the values from two samples before
  // the first one changed may differ. The analysis starts two samples before those, so that its
  // own first samples, taken one-sided, are not among them.
  const int64_t changed = std::max(first, std::min({kept, before, count}) - 2);
  const int64_t from = std::max(first, changed - 2);
  if (count - from < 3) return false;
  Flight_Input input = s.Analysis_Input(period_ms, with_reference);
  input.Keep_Samples = true;
  input.Path_Deviation = quantity == Colour_Quantity::Path_Deviation;
  // The path is the reference from the drawn shift on, wherever this analysis starts.
  input.Reference_First = first;
  input.First = from;
  const Flight_Analysis part = Analyse_Flight(input);
  analysed = count - from;
  const std::span<const double> fresh = Quantity_Values(part.Samples, quantity);
  if (!fresh.empty() && static_cast<int64_t>(fresh.size()) != count - from) return false;

  // Whether a value that goes held an end of the range: then the range is looked for afresh.
  const double low = colouring ? colouring->Low : 0, high = colouring ? colouring->High : 0;
  bool end_gone = !colouring;
  for (int64_t i = changed; i < before; ++i) {
    const double v = values[size_t(i - first)];
    end_gone = end_gone || (std::isfinite(v) && !(v > low && v < high));
  }
  values.resize(size_t(count - first));
  bool within = true;
  for (int64_t i = changed; i < count; ++i) {
    const double v =
        fresh.empty() ? std::numeric_limits<double>::quiet_NaN() : fresh[size_t(i - from)];
    values[size_t(i - first)] = v;
    within = within && (!std::isfinite(v) || (v >= low && v <= high));
  }
  if (!end_gone && within) {
    colouring->Place_From(changed, values.data() + (changed - first), count - changed);
  } else {
    colouring = Colouring_Of_Values(quantity, first, values, Usable_Processors());
  }
  data = s.Data_X.data();
  last = s.Last_Index;
  kept = -1;
  return true;
}

void Trajectory_Session::Colouring_Grew(int64_t kept) {
  if (!colouring_) return;
  Colouring_State& state = *colouring_;
  state.kept = state.kept < 0 ? kept : std::min(state.kept, kept);
  state.grown_data = Data_X.data();
  state.grown_size = Data_X.size();
}

int64_t Trajectory_Session::Colouring_Analysed() const {
  return colouring_ ? colouring_->analysed : 0;
}

void Trajectory_Session::Choose_Colour_By(Colour_Quantity quantity) {
  Colour_By = quantity;
  colouring_.reset();
  if (!Settings_File.isEmpty())
    Write_Ini(Settings_File, Graph_Section, Colour_Key, Colour_Quantity_Word(quantity));
}

void Trajectory_Session::Choose_Trail_Seconds(double seconds) {
  Trail_Seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  if (!Settings_File.isEmpty())
    Write_Ini(Settings_File, Graph_Section, Trail_Key, Real_To_Text(Trail_Seconds));
}

bool Trajectory_Session::Use_Colour_By_Named(const QString& word) {
  const std::optional<Colour_Quantity> quantity = Colour_Quantity_Named(word);
  if (quantity) {
    Colour_By = *quantity;
    colouring_.reset();
  }
  return quantity.has_value();
}

void Trajectory_Session::Read_Colouring_Settings() {
  Colour_By = Colour_Quantity::None;
  Trail_Seconds = 0;
  colouring_.reset();
  // A file that cannot be read was reported by the reading of the other settings.
  if (!Settings_Readable()) return;
  const QStringList values = Read_Ini_Values(Settings_File, Graph_Section, {Colour_Key, Trail_Key});
  const QString word = values.value(0), trail = values.value(1);
  if (!word.isEmpty()) {
    if (const std::optional<Colour_Quantity> quantity = Colour_Quantity_Named(word))
      Colour_By = *quantity;
    else
      Msg_Box(QStringLiteral("Цвет по \"") + word +
              QStringLiteral("\" в файле настроек неизвестен; путь рисуется одним цветом."));
  }
  if (const std::optional<double> seconds = Text_To_Real_Opt(trail))
    if (std::isfinite(*seconds) && *seconds > 0) Trail_Seconds = *seconds;
}

void Trajectory_Session::Update_Colouring(double period_ms) {
  if (Colour_By == Colour_Quantity::None || Data_X.empty() || Last_Index < 0) {
    colouring_.reset();
    return;
  }
  if (colouring_ && colouring_->kept < 0 && colouring_->quantity == Colour_By &&
      colouring_->period == period_ms && colouring_->Same_Samples(*this))
    return;
  if (colouring_ && colouring_->kept >= 0) {
    Colouring_State& grown = *colouring_;
    bool done = false;
    if (!Guarded(QStringLiteral("Analyse_Flight"), [&] {
          done = grown.Grow(*this, period_ms, Reference_Loaded && !Standard_X.empty());
        })) {
      // Said once: kept without a colouring for these samples, as a whole analysis that fails.
      grown.colouring.reset();
      grown.values.clear();
      grown.data = Data_X.data();
      grown.last = Last_Index;
      grown.kept = -1;
      return;
    }
    if (done) return;
  }
  auto state = std::make_shared<Colouring_State>();
  state->quantity = Colour_By;
  state->data = Data_X.data();
  state->reference = Standard_X.data();
  state->last = Last_Index;
  state->reference_last = Standard_Last_Index;
  state->first = Deviation_Points;
  state->period = period_ms;
  state->reference_loaded = Reference_Loaded;
  const bool with_reference = Reference_Loaded && !Standard_X.empty();
  if (Needs_Reference(Colour_By) && !with_reference) {
    // The box set without a reference yet: one is being chosen, and its load draws again.
    if (Standard_Checked == 1) {
      colouring_.reset();
      return;
    }
    // Kept although nothing could be made, so that the missing reference is said once: not
    // again for every growth of a followed file.
    const bool said = colouring_ && colouring_->kept >= 0 && colouring_->quantity == Colour_By &&
                      !colouring_->colouring && !colouring_->reference_loaded;
    colouring_ = state;
    if (said) return;
    Msg_Box(
        QStringLiteral("Для цвета по \"") + Colour_Quantity_Caption(Colour_By) +
        QStringLiteral("\" нужен эталонный график: загрузите его; путь рисуется одним цветом."));
    return;
  }
  colouring_ = state;
  Guarded(QStringLiteral("Analyse_Flight"), [&] {
    Flight_Input input = Analysis_Input(period_ms, with_reference);
    input.Keep_Samples = true;
    // The path's deviation costs more than the rest together: only when it colours.
    input.Path_Deviation = Colour_By == Colour_Quantity::Path_Deviation;
    const Flight_Analysis analysis = Analyse_Flight(input);
    state->analysed = analysis.Count();
    state->Keep_Values(Quantity_Values(analysis.Samples, Colour_By));
    state->colouring =
        Colouring_Of_Values(Colour_By, analysis.First, state->values, Usable_Processors());
  });
}

const Segment_Colouring* Trajectory_Session::Colouring_Now() const {
  // Never one made for other samples: a load or a new shift since draws in one colour until
  // the next drawing makes it again.
  if (!colouring_ || !colouring_->colouring || colouring_->kept >= 0 ||
      colouring_->quantity != Colour_By || !colouring_->Same_Samples(*this))
    return nullptr;
  return &*colouring_->colouring;
}

Trail_Span Trajectory_Session::Trail_Now(double period_ms) const {
  if (!(Trail_Seconds > 0) || Data_X.empty() || Last_Index < 0 || !Trajectory_Shown()) return {};
  // A recording with a time column: the samples of the last seconds of the file's time.
  if (const std::span<const double> times = Flight_Times(); !times.empty()) {
    if (View_Index < Deviation_Points || View_Index > Last_Index ||
        size_t(View_Index) >= times.size())
      return {};
    const std::span<const double> before = times.first(size_t(View_Index) + 1);
    const int64_t first = Sample_Clock::First_From(before, before.back() - Trail_Seconds);
    return {std::max<int64_t>(first, Deviation_Points), View_Index};
  }
  return Trail_Samples({View_Index, Deviation_Points, Last_Index, period_ms, Trail_Seconds});
}
