// The session reader on arbitrary bytes: it never faults; a refusal is the one run-time error of
// a bad file; what it takes is within the limits, can always be written again, and the file so
// written reads back to the same values and the same missing files.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "settings/Session_File.h"

namespace {

#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

// A folder that is not there: every path the input names is missing, and nothing is touched.
const QString Session_Path = QStringLiteral("/nonexistent-trajelo-fuzz/work/session.ini");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // The first byte picks the reader's number format.
  QLocale::setDefault(size > 0 && (data[0] & 1) ? QLocale(QLocale::Russian, QLocale::Russia)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
  const char decimal = Regional_Decimal_Separator();
  Session_Read read;
  try {
    read = Parse_Session(bytes, Session_Path, decimal);
  } catch (const Run_Error& error) {
    Check(error.number() == Error_Number::Type_Mismatch);
    Check(!error.description().isEmpty());
    return 0;
  }
  const Session_Values& v = read.Values;
  Check(!v.Flights.empty() && v.Flights.size() <= size_t(Session_Flight_Limit));
  Check(v.Full_Picture >= 0 && v.Full_Picture <= 5);
  Check(v.Events.size() <= size_t(Event_Limit));
  Check(v.Main_Window.size() <= size_t(Session_Control_Limit));
  Check(read.Missing.removeDuplicates() == 0);
  QByteArray written;
  try {
    written = Session_File_Bytes(v, Session_Path);
  } catch (const Run_Error& error) {
    std::fprintf(stderr, "%s\n", error.description().toUtf8().constData());
    Check(!"what was read could not be written");
  }
  const Session_Read again = Parse_Session(written, Session_Path, decimal);
  Check(again.Values == v);
  Check(again.Missing == read.Missing);
  return 0;
}
