// With several flights shown, which one's sample lies under the pointer on an overview plot: the
// main window's read-out names it.
#include <QFileInfo>

#include "compute/Sample_Picking.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Overview_Segments.h"
#include "session/Session_Drawing.h"

namespace {
QString Flight_Title(size_t number, const QString& path) {
  return QStringLiteral("Полет %1 (%2)").arg(number).arg(QFileInfo(path).fileName());
}
}  // namespace

std::optional<Pointed_Flight_Sample> Trajectory_Session::Flight_Sample_Under_Pointer(
    int k, double x, double y, int picture_height, double period_ms, double tolerance) const {
  if (k < 0 || k > 5 || Data_X.empty() || !(period_ms > 0)) return std::nullopt;
  const Flight_Set& flights = Flights();
  size_t shown = Trajectory_Shown() ? 1 : 0;
  for (const Flight_Entry& e : flights.Entries) shown += e.Shown ? 1 : 0;
  // Alone, a flight's samples are all there is: the read-out stays as it always was.
  if (shown < 2) return std::nullopt;
  std::optional<Pointed_Flight_Sample> best;
  double nearest = tolerance * tolerance;
  const auto look = [&](size_t number, const Series* const data[3], int64_t first, int64_t last,
                        const auto& place) {
    for (int64_t j = first; j <= last; ++j) {
      const Pick_Point p = place(j);
      const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
      if (!(d < nearest)) continue;
      nearest = d;
      const size_t n = static_cast<size_t>(j);
      best = Pointed_Flight_Sample{number, j, {(*data[0])[n], (*data[1])[n], (*data[2])[n]}, {}};
    }
  };
  if (Trajectory_Shown()) {
    const Series* const data[3] = {&Data_X, &Data_Y, &Data_Z};
    const int64_t last = std::min<int64_t>(
        Last_Index,
        static_cast<int64_t>(std::min({Data_X.size(), Data_Y.size(), Data_Z.size()})) - 1);
    look(1, data, Deviation_Points, last, [&](int64_t j) {
      const size_t n = static_cast<size_t>(j);
      return Overview_Position(k, {Data_X[n], Data_Y[n], Data_Z[n]}, j, picture_height);
    });
  }
  for (size_t i = 0; i < flights.Size(); ++i) {
    if (!flights.Entries[i].Shown) continue;
    const Flight_Series& s = *flights.Samples[i];
    const Series* const data[3] = {&s.X, &s.Y, &s.Z};
    look(i + 2, data, flights.First_Sample(i), flights.Last_Index(i), [&](int64_t j) {
      return Flight_Overview_Position(i, k, static_cast<int32_t>(j), period_ms, picture_height);
    });
  }
  if (best)
    best->Name = Flight_Title(
        best->Flight, best->Flight == 1 ? File_Name : flights.Entries[best->Flight - 2].Path);
  return best;
}

QString Trajectory_Session::Flight_Read_Out(const Pointed_Flight_Sample& under) const {
  QString text = under.Name;
  for (int axis = 0; axis < 3; ++axis)
    text += QLatin1Char('\n') + Read_Out_Head(axis) + Real_To_Text(under.Values[size_t(axis)]);
  return text;
}
