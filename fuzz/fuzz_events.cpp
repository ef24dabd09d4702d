// The events reader on arbitrary bytes, in both decimal formats: it never faults; a refusal is
// the one run-time error of a bad file; what it takes is one event per non-blank line, each within
// the limits, and writing the events and reading them again gives them back bit for bit.
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Ansi_Text.h"
#include "platform/Run_Error.h"
#include "settings/Event_File.h"

namespace {

// Names the broken property before stopping, so a crash report says which one it was.
#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

bool Same(const std::vector<Flight_Event>& a, const std::vector<Flight_Event>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<uint64_t>(a[i].Time_S) != std::bit_cast<uint64_t>(b[i].Time_S) ||
        a[i].Label != b[i].Label)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const char decimal : {',', '.'}) {
    std::vector<Flight_Event> events;
    try {
      events = Parse_Events(bytes, decimal);
    } catch (const Run_Error& error) {
      Check(error.number() == Error_Number::Type_Mismatch);
      Check(!error.description().isEmpty());
      continue;
    }
    qsizetype lines = 0;
    for (const QString& line : Split_Lines(Decode_Ansi(bytes))) lines += !line.trimmed().isEmpty();
    Check(qsizetype(events.size()) == lines);
    Check(events.size() <= size_t(Event_Limit));
    for (const Flight_Event& e : events) {
      Check(e.Time_S >= 0 && e.Time_S <= Event_Time_Limit);
      Check(e.Label.size() <= Event_Label_Limit && e.Label.trimmed() == e.Label);
    }
    // Whatever was read can be written, and reads back the same, in either format.
    for (const char other : {',', '.'}) {
      const QByteArray written = Event_File_Bytes(events, other);
      Check(Same(Parse_Events(written, other), events));
    }
  }
  return 0;
}
