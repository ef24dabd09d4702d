/*
 * Reads a recording in the background while the platform waits, then checks and completes the
 * result. Load_Recording_Waiting runs the read and passes its result to Finish_Recording, which
 * checks the times, finds the gaps and converts geographic positions. A fault found there turns a
 * whole read into a damaged one with a line number and a message.
 */
#include "session/Recording_Load.h"

#include <atomic>
#include <new>
#include <utility>

#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"

namespace {

class Recording_Read : public Background_Work {
public:
  Recording_Read(const QString& path, const Recording_Options& options, char decimal)
      : path_(path), options_(options), decimal_(decimal) {}
  void Run(const std::function<void(double)>& report) override {
    // The reader gets the address of the flag, so a Cancel during the read can reach it.
    const Read_Control control{&cancel_, report};
    result = Read_Recording(path_, options_, &control, 0, decimal_);
  }
  // Relaxed order is enough, as the flag publishes no other data.
  void Cancel() override { cancel_.store(true, std::memory_order_relaxed); }

  Recording_Result result;

private:
  // Own copies, so the read does not lean on the caller's objects.
  const QString path_;
  const Recording_Options options_;
  const char decimal_;
  std::atomic<bool> cancel_{false};
};

// The samples already read stay in the result, so callers must look at the status before using
// them.
void Refuse(Recording_Result& read, int64_t line, QString message) {
  read.status = Read_Status::Damaged;
  read.bad_line = line;
  read.message = std::move(message);
}

}  // namespace

QString Time_Fault_Message(const QString& file_name, int64_t line, bool repeated) {
  return QStringLiteral("Время в файле \"") + file_name +
         (repeated ? QStringLiteral("\" повторяется в строке ")
                   : QStringLiteral("\" идет назад в строке ")) +
         QString::number(line) + QStringLiteral(".");
}

QString Position_Fault_Message(const QString& file_name, int64_t line) {
  return QStringLiteral("Файл \"") + file_name + QStringLiteral("\": в строке ") +
         QString::number(line) +
         QStringLiteral(" широта вне пределов от -90 до 90° или значение не число.");
}

QString Origin_Text(const Geodetic_Point& origin) {
  return QStringLiteral("Начало координат: широта ") + Real_To_Text(origin.Latitude) +
         QStringLiteral("°, долгота ") + Real_To_Text(origin.Longitude) +
         QStringLiteral("°, высота ") + Real_To_Text(origin.Altitude) + QStringLiteral(" м");
}

Loaded_Recording Finish_Recording(const QString& path, Recording_Result&& read, int threads) {
  Loaded_Recording loaded;
  loaded.Read = std::move(read);
  Recording_Result& r = loaded.Read;
  // Failed, cancelled and damaged reads pass through untouched, and so does a recording without a
  // layout.
  if (r.status != Read_Status::Whole || !r.Layout) return loaded;
  if (!r.T.empty()) {
    // Order is checked before the gaps are sought, so Find_Gaps gets only times that increase.
    if (const auto fault = First_Time_Fault(r.T)) {
      // The fault is given as a sample number; the user needs the line of the file.
      const int64_t line = r.Line_Of_Sample(fault->Sample);
      Refuse(r, line, Time_Fault_Message(path, line, fault->Repeated));
      return loaded;
    }
    loaded.Gaps = Find_Gaps(r.T);
  }
  if (r.Layout->Kind == Position_Kind::Geographic) {
    const Local_Conversion local = Convert_To_Local(r.X, r.Y, r.Z, threads);
    if (local.Bad_Sample) {
      const int64_t line = r.Line_Of_Sample(*local.Bad_Sample);
      Refuse(r, line, Position_Fault_Message(path, line));
      return loaded;
    }
    // An empty recording has no first sample to count from, so it gets no origin.
    if (!r.X.empty()) loaded.Origin = local.Origin;
  }
  return loaded;
}

Loaded_Recording Load_Recording_Waiting(const QString& path, const Recording_Options& options) {
  // Taken here: the regional format belongs to the caller's thread.
  Recording_Read read(path, options, Regional_Decimal_Separator());
  try {
    The_Platform().Wait_For(read, Reading_Text(path));
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an ordinary failed load instead of an exception for the
    // caller.
    Loaded_Recording failed;
    failed.Read.error = Run_Error(Error_Number::Out_Of_Memory);
    return failed;
  }
  // Keeps the thread count at one or more.
  return Finish_Recording(path, std::move(read.result), std::max(1, Usable_Processors()));
}
