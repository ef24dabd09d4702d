// The flight's analysis on the session's state, and its per-sample file.
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>

#include "output/Picture_Files.h"
#include "output/Sample_File.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "reader/Trajectory_Reader.h"
#include "session/Recording_State.h"
#include "session/Session_Drawing.h"

namespace {
// Work the user waits for with "Отмена"; what it throws is kept for the waiting thread.
class Waited_Work : public Background_Work {
public:
  using Body = std::function<void(const std::atomic<bool>& cancel,
                                  const std::function<void(double)>& report)>;
  explicit Waited_Work(Body body) : body_(std::move(body)) {}

  // An exception must not leave the thread that does the work, so it is kept here until
  // Rethrow_Failure. An empty report is replaced by one that does nothing, which lets the body
  // call it without a test.
  void Run(const std::function<void(double)>& report) override {
    try {
      body_(
          cancel_, report ? report : [](double) {});
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  // Only raises a flag: the work ends when the body looks at it. Relaxed order is enough, as no
  // other data is passed through the flag.
  void Cancel() override { cancel_.store(true, std::memory_order_relaxed); }
  // To be called once the wait is over, on the waiting thread; failure_ has no lock of its own.
  void Rethrow_Failure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

private:
  Body body_;
  std::atomic<bool> cancel_{false};
  std::exception_ptr failure_;
};

std::span<const double> First_Of(const Series& series, int64_t count) {
  // A view, not a copy: the series must stay unchanged while it is used. A negative count gives an
  // empty view, one too large the whole series.
  return {series.data(), static_cast<size_t>(std::clamp<int64_t>(count, 0, series.size()))};
}
}  // namespace

Flight_Input Trajectory_Session::Analysis_Input(double period_ms, bool with_reference) const {
  if (Data_X.empty()) Raise(Error_Number::Object_Not_Set);
  Flight_Input input;
  // Last_Index is an index, so 99 means 100 samples; it is widened before the addition so that the
  // sum cannot overflow 32 bits.
  const int64_t count = int64_t(Last_Index) + 1;
  input.Trajectory = {First_Of(Data_X, count), First_Of(Data_Y, count), First_Of(Data_Z, count)};
  if (with_reference && !Standard_X.empty()) {
    const int64_t reference = int64_t(Standard_Last_Index) + 1;
    input.Reference = Flight_Track{First_Of(Standard_X, reference), First_Of(Standard_Y, reference),
                                   First_Of(Standard_Z, reference)};
  }
  // The views start at sample 0 all the same; the shift is passed as a starting index, not cut off
  // the data.
  input.First = Deviation_Points;
  input.Period_Ms = period_ms;
  // A recording with a time column is analysed on its own times; the period is not used.
  if (const Recording_Track& flight = Recording().Flight;
      flight.Timed() && flight.T.size() == Data_X.size()) {
    // Used only when there is one time for each sample, and cut to the same count as the
    // coordinates, so that index i means the same sample in both.
    input.Times = First_Of(flight.T, count);
    input.Gaps = flight.Gaps;
    const Recording_Track& reference = Recording().Reference;
    if (input.Reference && reference.Timed() && reference.T.size() == Standard_X.size()) {
      // As long as the reference's own views, which may differ in length from the trajectory's.
      input.Reference_Times = First_Of(reference.T, int64_t(input.Reference->X.size()));
      input.Reference_Gaps = reference.Gaps;
    }
  }
  input.Threads = Usable_Processors();
  return input;
}

// Gives nothing when the analysis fails or is cancelled, so a caller never receives a partial
// result.
std::optional<Flight_Analysis> Trajectory_Session::Analyse_Trajectory(double period_ms,
                                                                      bool with_reference,
                                                                      const QString& trajectory,
                                                                      bool keep_samples) {
  std::optional<Flight_Analysis> result;
  Guarded(QStringLiteral("Analyse_Flight"), [&] {
    // Built inside the guard, because Analysis_Input raises an error when no trajectory is loaded.
    Flight_Input input = Analysis_Input(period_ms, with_reference);
    input.Keep_Samples = keep_samples;
    Flight_Analysis analysis;
    Waited_Work work(
        [&](const std::atomic<bool>& cancel, const std::function<void(double)>& report) {
          // Points into the work object, so the input's flag is valid only while that object
          // lives.
          input.Cancel = &cancel;
          input.Progress = report;
          analysis = Analyse_Flight(input);
        });
    The_Platform().Wait_For(work,
                            QStringLiteral("Анализ траектории \"") + trajectory + QLatin1Char('"'));
    // Brings a failure from the work back to this thread, inside the guard; it must come before
    // the result is taken.
    work.Rethrow_Failure();
    if (!analysis.Cancelled) result = std::move(analysis);
  });
  return result;
}

std::optional<Flight_Analysis> Trajectory_Session::Analyse_Trajectory(bool keep_samples) {
  std::optional<double> period;
  Guarded(QStringLiteral("Analyse_Flight"), [&] { period = Text_To_Real(Main_Frame.Period); });
  // A period that cannot be read as a number ends here, before any analysis starts.
  if (!period) return std::nullopt;
  return Analyse_Trajectory(*period, Main_Frame.Standard_Graph == 1, File_Name, keep_samples);
}

QString Trajectory_Session::Sample_File_Path(const QString& trajectory) {
  QString title;
  Guarded_In_Class(QStringLiteral("Get FileTitle"), QStringLiteral("CommonDialog"),
                   [&] { title = File_System::File_Title_Of(trajectory); });
  // If the title could not be had, it is empty and the name is still made from the path.
  return Sample_File_Name(trajectory, title);
}

bool Trajectory_Session::Save_Analysis_Samples(const Flight_Analysis& analysis,
                                               const QString& path) {
  // Stays false when the user declines the replacement, the analysis was cancelled or the writing
  // throws.
  bool written = false;
  Guarded(QStringLiteral("Command_Save_Click"), [&] {
    // A cancelled analysis is refused before the user is asked about replacing anything.
    if (analysis.Cancelled) Raise(Error_Number::Invalid_Argument);
    const QFileInfo target(path);
    if (Target_Taken(target)) {
      const QString question =
          QStringLiteral("Файл ") + path + QStringLiteral(" существует, заменить?");
      if (The_Platform().Message_Box(question, Message_Buttons::Yes_No, Replace_Question_Title) !=
          Message_Answer::Yes)
        return;
    }
    const Flight_Track track{Data_X, Data_Y, Data_Z};
    // Taken here: the regional format belongs to the caller's thread.
    const char decimal = Regional_Decimal_Separator();
    Waited_Work work(
        [&](const std::atomic<bool>& cancel, const std::function<void(double)>& report) {
          // Hands the writer the cancel flag and the progress report, so that a long save can be
          // stopped like the analysis.
          const Sample_File_Control control{&cancel, report};
          written = Write_Sample_File(analysis, track, path, decimal, &control);
        });
    The_Platform().Wait_For(work, QStringLiteral("Сохранение файла \"") + path + QLatin1Char('"'));
    work.Rethrow_Failure();
  });
  return written;
}
