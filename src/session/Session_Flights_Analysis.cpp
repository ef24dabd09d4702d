// The figures of every flight at once, and the time alignment of the further flights, on the
// session's state.
#include <QFileInfo>
#include <atomic>
#include <exception>

#include "compute/Flights_Analysis.h"
#include "compute/Time_Alignment.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

namespace {
// Work the user waits for with "Отмена"; what it throws is kept for the waiting thread.
class Flights_Work : public Background_Work {
public:
  explicit Flights_Work(std::function<void(const std::atomic<bool>&)> body)
      : body_(std::move(body)) {}
  // An exception is caught here so that it does not leave Run; the waiting side gets it from
  // Rethrow_Failure. The progress callback is left unused, so this work reports no progress of its
  // own.
  void Run(const std::function<void(double)>&) override {
    try {
      body_(cancel_);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  // Only sets a flag: the body ends early only where it reads that flag. Relaxed order is enough
  // because no other data is handed over through it.
  void Cancel() override { cancel_.store(true, std::memory_order_relaxed); }
  // failure_ has no lock, so call this only once Run has ended, as the methods below do after
  // Wait_For. It does nothing when the body finished normally.
  void Rethrow_Failure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

private:
  std::function<void(const std::atomic<bool>&)> body_;
  std::atomic<bool> cancel_{false};
  std::exception_ptr failure_;
};

// The spans look into the series' own memory, so the series must not be resized while the track is
// in use. The count is clamped for each axis separately: with 8 samples, a count of 10 gives 8,
// and a count of 0 or less gives an empty span.
Flight_Track Track_Of(const Series& x, const Series& y, const Series& z, int64_t count) {
  const auto first = [count](const Series& s) {
    return std::span<const double>(s.data(), static_cast<size_t>(std::clamp<int64_t>(
                                                 count, 0, static_cast<int64_t>(s.size()))));
  };
  return {first(x), first(y), first(z)};
}

// Gives the reason shown beside a refused flight's name. Found has nothing to explain and yields
// an empty string.
QString Verdict_Text(Alignment_Verdict verdict) {
  switch (verdict) {
    case Alignment_Verdict::Overlap_Too_Short:
      return QStringLiteral("записи перекрываются по времени слишком мало");
    case Alignment_Verdict::Repeating:
      return QStringLiteral("движение повторяется, и несколько сдвигов подходят одинаково");
    case Alignment_Verdict::Featureless:
      return QStringLiteral(
          "по форме движения сдвиг не определить (например, прямая с "
          "постоянной скоростью)");
    case Alignment_Verdict::Found: break;
  }
  return {};
}
// A recording's times while it has one for each sample of track; otherwise none (on its period).
std::span<const double> Own_Times(const Series& times, const Flight_Track& track) {
  // The sizes must match exactly, and a single time is not enough. For a track of 100 samples, 100
  // times are used, while 99 or 101 give an empty span.
  return times.size() > 1 && times.size() == track.X.size()
             ? std::span<const double>(times.data(), times.size())
             : std::span<const double>();
}
}  // namespace

// Gathers the trajectory, the shown flights and the reference into one input, then analyses it as
// background work while the user waits. The result is set by the last step alone, so leaving
// earlier, on a cancel for example, returns nullopt and not a partial list.
std::optional<std::vector<Flight_Analysis>> Trajectory_Session::Analyse_All_Flights(
    double period_ms, bool with_reference, std::optional<size_t> reference_flight,
    bool keep_samples) {
  std::optional<std::vector<Flight_Analysis>> result;
  Guarded(QStringLiteral("Analyse_Flights"), [&] {
    if (Data_X.empty()) Raise(Error_Number::Object_Not_Set);
    Flights_Input input;
    // The trajectory and the reference on the main fields' clock, from the first sample drawn:
    // with equal clocks the samples pair by index, as the trajectory's own analysis pairs them.
    const Flight_Clock main_clock{period_ms, Deviation_Points * period_ms / 1000.0};
    // The trajectory goes in first, ahead of the further flights. Last_Index is widened before 1
    // is added, so the sum cannot overflow 32 bits.
    input.Flights.push_back(
        {Track_Of(Data_X, Data_Y, Data_Z, int64_t(Last_Index) + 1), main_clock, Deviation_Points});
    // Recordings with a time column pair by their own times.
    const auto times_of = [](const Series& t, const Flight_Track& track) {
      // Unlike Own_Times, this accepts more times than samples and cuts them to the track: 120
      // times for 100 samples give the first 100. Fewer times than samples give none, since some
      // samples would have no time.
      return t.size() >= track.X.size() ? std::span<const double>(t.data(), track.X.size())
                                        : std::span<const double>();
    };
    // Flight_Times only decides whether the time column applies; the times themselves come from
    // the recording, cut to the track's length.
    if (const std::span<const double> t = Flight_Times(); !t.empty()) {
      input.Flights.back().Times = times_of(Recording().Flight.T, input.Flights.back().Track);
      input.Flights.back().Gaps = Flight_Gaps();
    }
    // Hidden flights are left out, so a place in input.Flights is not a place in flights_. With
    // flights 0 and 2 shown out of three, they stand at 1 and 2, after the trajectory.
    for (size_t i = 0; i < flights_.Size(); ++i) {
      const Flight_Entry& entry = flights_.Entries[i];
      if (!entry.Shown) continue;
      const Flight_Series& s = *flights_.Samples[i];
      const int32_t first = flights_.First_Sample(i);
      input.Flights.push_back({Track_Of(s.X, s.Y, s.Z, int64_t(s.X.size())),
                               Flight_Clock{entry.Period_Ms, first * entry.Period_Ms / 1000.0},
                               first});
      input.Flights.back().Times = times_of(s.Track.T, input.Flights.back().Track);
      input.Flights.back().Gaps = s.Track.Gaps;
    }
    // The loaded reference is used only when asked for and when no flight has been chosen as the
    // reference instead.
    if (with_reference && !reference_flight && !Standard_X.empty())
      input.Reference = Timed_Flight{
          Track_Of(Standard_X, Standard_Y, Standard_Z, int64_t(Standard_Last_Index) + 1),
          main_clock, Deviation_Points};
    // The recorded times must match the whole reference series before they are cut to its track;
    // otherwise the reference stays on the main clock alone.
    if (input.Reference && Recording().Reference.T.size() == Standard_X.size()) {
      input.Reference->Times = times_of(Recording().Reference.T, input.Reference->Track);
      input.Reference->Gaps = Recording().Reference.Gaps;
    }
    input.Reference_Flight = reference_flight;
    input.Threads = Usable_Processors();
    input.Keep_Samples = keep_samples;
    std::vector<Flight_Analysis> analyses;
    Flights_Work work([&](const std::atomic<bool>& cancel) {
      // Points at the flag inside work, which Cancel sets, so the input must not be analysed again
      // once work is gone.
      input.Cancel = &cancel;
      analyses = Analyse_Flights(input);
    });
    The_Platform().Wait_For(work, QStringLiteral("Анализ полетов"));
    work.Rethrow_Failure();
    // One cancelled flight discards the whole set. The return leaves only the guarded lambda, with
    // result still empty.
    for (const Flight_Analysis& a : analyses)
      if (a.Cancelled) return;
    result = std::move(analyses);
  });
  return result;
}

// Aligns each shown flight with one common reference and stores the shifts that fit in the
// flights' entries. The returned list has one place per flight, empty for a hidden flight and for
// the one the others are aligned on. Entries change only after the whole computation has
// succeeded, so an exception from it leaves every shift as it was.
std::vector<std::optional<Time_Alignment>> Trajectory_Session::Align_Flights_In_Time(
    double period_ms, bool to_trajectory) {
  std::vector<std::optional<Time_Alignment>> verdicts(flights_.Size());
  Guarded(QStringLiteral("Command_Align_Flights_Click"), [&] {
    if (Data_X.empty()) Raise(Error_Number::Object_Not_Set);
    // Without a loaded reference the trajectory serves as one, even when to_trajectory is false.
    const bool against_reference = !to_trajectory && !Standard_X.empty();
    Flight_Track reference =
        against_reference
            ? Track_Of(Standard_X, Standard_Y, Standard_Z, int64_t(Standard_Last_Index) + 1)
            : Track_Of(Data_X, Data_Y, Data_Z, int64_t(Last_Index) + 1);
    std::span<const double> reference_times = against_reference
                                                  ? Own_Times(Recording().Reference.T, reference)
                                                  : Own_Times(Recording().Flight.T, reference);
    // The reference and the trajectory share the main fields' shift, the first sample drawn.
    double reference_shift = Deviation_Points * period_ms / 1000.0;
    // Recorded times need not be evenly spaced, so the shift is a difference of times: for 5.0,
    // 5.1, 5.3 and Deviation_Points 2 it is 0.3 s. The size test keeps the index in range; when it
    // fails, the value from the period stands.
    if (const std::span<const double> t = Flight_Times(); t.size() > size_t(Deviation_Points))
      reference_shift = t[size_t(Deviation_Points)] - t.front();
    double reference_period_ms = period_ms;
    // A further flight chosen to compare with: the others are aligned on its own clock.
    const size_t chosen = Compared_Analysis_Index().value_or(0) > 0 ? flights_.Compared_Flight : 0;
    if (to_trajectory && chosen > 0) {
      const Flight_Series& s = *flights_.Samples[chosen - 1];
      reference = Track_Of(s.X, s.Y, s.Z, int64_t(s.X.size()));
      reference_times = Own_Times(s.Track.T, reference);
      reference_period_ms = flights_.Entries[chosen - 1].Period_Ms;
      const int32_t first = flights_.First_Sample(chosen - 1);
      reference_shift = reference_times.empty()
                            ? first * reference_period_ms / 1000.0
                            : reference_times[size_t(first)] - reference_times.front();
    }
    std::vector<std::pair<size_t, double>> found;
    QStringList refused;
    // Reads flights_ and writes only verdicts. The shifts are judged and stored after the wait,
    // once any exception has been passed on.
    Flights_Work work([&](const std::atomic<bool>&) {
      for (size_t i = 0; i < flights_.Size(); ++i) {
        // The chosen flight is the reference itself here, so aligning it would compare it with
        // itself.
        if (!flights_.Entries[i].Shown || (to_trajectory && chosen == i + 1)) continue;
        const Flight_Series& s = *flights_.Samples[i];
        Alignment_Input input;
        input.Flight = Track_Of(s.X, s.Y, s.Z, int64_t(s.X.size()));
        input.Reference = reference;
        input.Flight_Period_Ms = flights_.Entries[i].Period_Ms;
        input.Reference_Period_Ms = reference_period_ms;
        input.Flight_Times = Own_Times(s.Track.T, input.Flight);
        input.Reference_Times = reference_times;
        input.Threads = Usable_Processors();
        verdicts[i] = Align_In_Time(input);
      }
    });
    The_Platform().Wait_For(work, QStringLiteral("Выравнивание полетов по времени"));
    work.Rethrow_Failure();
    for (size_t i = 0; i < flights_.Size(); ++i) {
      if (!verdicts[i]) continue;
      const QString name = QFileInfo(flights_.Entries[i].Path).fileName();
      // Both tests are needed, because Offset_S is dereferenced below.
      if (verdicts[i]->Verdict != Alignment_Verdict::Found || !verdicts[i]->Offset_S) {
        refused << QStringLiteral("«%1»: %2.").arg(name, Verdict_Text(verdicts[i]->Verdict));
        continue;
      }
      // The offset is relative to the reference, which has a shift of its own: 1.0 s and an offset
      // of 0.35 s give 1.35 s. An offset of -1.2 s gives -0.2 s, which is refused below.
      double shift = reference_shift + *verdicts[i]->Offset_S;
      // A flight found at the reference's own time is off by rounding only: it is at 0.
      if (shift < 0 && shift > -1e-9) shift = 0;
      const Series& times = flights_.Samples[i]->Track.T;
      // The flight's length in seconds, from its own times if it has one per sample, otherwise
      // from its period: a last index of 100 at 20 ms gives 2.0 s.
      const double longest = times.size() > 1 && times.size() == flights_.Samples[i]->X.size()
                                 ? times.back() - times.front()
                                 : flights_.Last_Index(i) * flights_.Entries[i].Period_Ms / 1000.0;
      // Written as a negated comparison so that a NaN shift is refused too; shift < 0 would let it
      // through.
      if (!(shift >= 0) || shift > longest) {
        refused << QStringLiteral(
                       "«%1»: найденный сдвиг %2 с выходит за пределы от 0 до %3 с "
                       "(начните с большего сдвига траектории).")
                       .arg(name, Real_To_Text(shift), Real_To_Text(longest));
        continue;
      }
      found.emplace_back(i, shift);
    }
    for (const auto& [i, shift] : found) {
      flights_.Entries[i].Shift_S = shift;
    }
    // One notice covers all the changed flights, and none is sent when no shift was stored. It
    // goes out before the message box about the refused ones.
    if (!found.empty()) Tell_Changes(Change::Flights);
    if (!refused.isEmpty())
      Msg_Box(QStringLiteral("Сдвиг по времени не найден, сдвиг этих полетов не изменен:\n") +
              refused.join(QLatin1Char('\n')));
  });
  return verdicts;
}

// Finds the same kind of offsets but stores nothing in the flights. Place 0 belongs to the
// trajectory and place i + 1 to further flight i, with hidden flights left empty. The list is
// handed over only at the end, so an early exit returns an empty vector, not one of empty places.
std::vector<std::optional<Time_Alignment>> Trajectory_Session::Find_Time_Offsets(double period_ms) {
  std::vector<std::optional<Time_Alignment>> offsets;
  Guarded(QStringLiteral("Align_Flights"), [&] {
    if (Data_X.empty()) Raise(Error_Number::Object_Not_Set);
    const bool against_reference = !Standard_X.empty();
    const Flight_Track trajectory = Track_Of(Data_X, Data_Y, Data_Z, int64_t(Last_Index) + 1);
    const Flight_Track reference = against_reference ? Track_Of(Standard_X, Standard_Y, Standard_Z,
                                                                int64_t(Standard_Last_Index) + 1)
                                                     : trajectory;
    const std::span<const double> trajectory_times = Own_Times(Recording().Flight.T, trajectory);
    const std::span<const double> reference_times =
        against_reference ? Own_Times(Recording().Reference.T, reference) : trajectory_times;
    std::vector<std::optional<Time_Alignment>> found(flights_.Size() + 1);
    Flights_Work work([&](const std::atomic<bool>&) {
      // The reference is always the loaded one or the trajectory, both on the main period, so only
      // the flight's track, period and times vary between calls.
      const auto align = [&](const Flight_Track& flight, double flight_period_ms,
                             std::span<const double> flight_times) {
        Alignment_Input input;
        input.Flight = flight;
        input.Reference = reference;
        input.Flight_Period_Ms = flight_period_ms;
        input.Reference_Period_Ms = period_ms;
        input.Flight_Times = flight_times;
        input.Reference_Times = reference_times;
        input.Threads = Usable_Processors();
        return Align_In_Time(input);
      };
      // Without a loaded reference the trajectory is the reference, so its own place stays empty.
      if (against_reference) found[0] = align(trajectory, period_ms, trajectory_times);
      for (size_t i = 0; i < flights_.Size(); ++i) {
        if (!flights_.Entries[i].Shown) continue;
        const Flight_Series& s = *flights_.Samples[i];
        const Flight_Track flight = Track_Of(s.X, s.Y, s.Z, int64_t(s.X.size()));
        found[i + 1] = align(flight, flights_.Entries[i].Period_Ms, Own_Times(s.Track.T, flight));
      }
    });
    The_Platform().Wait_For(work, QStringLiteral("Выравнивание полетов по времени"));
    work.Rethrow_Failure();
    offsets = std::move(found);
  });
  return offsets;
}
