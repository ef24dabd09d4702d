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

#include <QRect>
#include <cmath>

#include "desktop/Window_Places.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "settings/Session_File.h"

namespace {

#define Check(condition) \
  ((condition)           \
       ? void()          \
       : (std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

// A folder that is not there: every path the input names is missing, and nothing is touched.
const QString Session_Path = QStringLiteral("/nonexistent-trajelo-fuzz/work/session.ini");

// The windows' views and places as a session takes them from the file: a view taken is within
// what its window's fields and a drawing can hold, a place fits the screen, and what is kept can be
// written again.
void Check_Window_Views(const Session_Values& v) {
  static Trajectory_Session session;
  session.Keep_Window_Views(v);
  Session_Values kept = v;
  kept.Main_Window.clear();
  kept.Full_Window.clear();
  kept.Window_3D.clear();
  session.Write_Window_Views(kept);
  try {
    (void)Session_File_Bytes(kept, Session_Path);
  } catch (const Run_Error& error) {
    std::fprintf(stderr, "%s\n", error.description().toUtf8().constData());
    Check(!"a kept view could not be written");
  }
  const QRect screen(0, 0, 1600, 1200);
  for (const Placed_Window w : {Placed_Window::Main, Placed_Window::Full, Placed_Window::View_3D})
    if (const auto place = session.Kept_Window_Place(w))
      Check(screen.contains(Fitted_Place(*place, {screen})));
  session.Open_3D();
  if (!session.Take_Kept_3D_View()) return;
  const View_3D_Values& view = session.View_3D();
  Check(view.Scale_Percent == 0 || (view.Scale_Percent >= 1 && view.Scale_Percent <= 1e9));
  Check(std::abs(view.Shift_Across) <= 1e9 && std::abs(view.Shift_Up) <= 1e9);
  for (const double angle : view.Axis_Angles) Check(std::isfinite(angle) && std::abs(angle) < 7);
  Check(std::isfinite(view.G) && std::isfinite(view.V) && std::isfinite(view.XYZ));
  Check(view.Axis_Option >= 1 && view.Axis_Option <= 3);
}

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
  Check_Window_Views(v);
  return 0;
}
