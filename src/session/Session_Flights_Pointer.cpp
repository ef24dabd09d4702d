// With several flights shown, which one's sample lies under the pointer on an overview plot: the
// main window's read-out names it.
#include <QFileInfo>

#include "compute/Sample_Picking.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Pixel_Map.h"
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
  return Nearest_Shown_Sample(k, x, y, picture_height, period_ms, tolerance, true);
}

std::optional<Pointed_Flight_Sample> Trajectory_Session::Nearest_Shown_Sample(
    int k, double x, double y, int picture_height, double period_ms, double tolerance,
    bool with_trajectory) const {
  if (k < 0 || k > 5 || Data_X.empty() || !(period_ms > 0)) return std::nullopt;
  const Flight_Set& flights = Flights();
  // The plot's map, as Overview_Position and Flight_Overview_Position place the samples: made
  // once, not for every sample.
  Plot_Pixel_Map map;
  map.Scale_Across = Scale_Factor[static_cast<size_t>(2 * k + 1)];
  map.Scale_Up = Scale_Factor[static_cast<size_t>(2 * k + 2)];
  map.Origin_Left = Origin_Left[static_cast<size_t>(k)];
  map.Origin_Top = Origin_Top[static_cast<size_t>(k)];
  map.Picture_Height = picture_height;
  const int across = Overview_Horizontal_Of[k], up = Overview_Vertical_Of[k];
  std::optional<Pointed_Flight_Sample> best;
  double nearest = tolerance * tolerance;
  // The boxes of the last drawing, while this plot is placed as it was.
  const std::array<double, 8> plot{double(k),
                                   map.Scale_Across,
                                   map.Scale_Up,
                                   double(map.Origin_Left),
                                   double(map.Origin_Top),
                                   double(picture_height),
                                   period_ms,
                                   double(flights.Size())};
  if (!pointer_index_.Made || pointer_index_.Plot != plot) {
    pointer_index_.Forget();
    pointer_index_.Plot = plot;
    pointer_index_.Made = true;
  }
  pointer_index_.Flights.resize(flights.Size() + 1);
  // Samples first to last of one flight; a time axis counts steps of ratio from its first. The
  // same sample the scan of them all would find, looked for in the blocks near the pointer.
  const auto look = [&](size_t number, const Series* const data[3], int64_t first, int64_t last,
                        double ratio) {
    last = std::min<int64_t>(
        last,
        static_cast<int64_t>(std::min({data[0]->size(), data[1]->size(), data[2]->size()})) - 1);
    const Pointer_Boxes::Samples samples{across == 3 ? nullptr : data[across], data[up], first,
                                         last, ratio};
    Pointer_Index::Flight_Boxes& kept = pointer_index_.Flights[number - 1];
    if (!kept.Made || kept.h != samples.h || kept.v != samples.v || kept.first != first ||
        kept.last != last || kept.ratio != ratio || kept.size != data[up]->size()) {
      kept = {true, samples.h, samples.v,        first,
              last, ratio,     data[up]->size(), Pointer_Boxes::Of(map, samples)};
    }
    const std::optional<int64_t> j =
        Pointer_Boxes::Nearest(map, samples, kept.Boxes, x, y, nearest);
    if (!j) return;
    const size_t n = static_cast<size_t>(*j);
    best = Pointed_Flight_Sample{number, *j, {(*data[0])[n], (*data[1])[n], (*data[2])[n]}, {}};
  };
  if (with_trajectory && Trajectory_Shown()) {
    const Series* const data[3] = {&Data_X, &Data_Y, &Data_Z};
    look(1, data, Deviation_Points, Last_Index, 1);
  }
  for (size_t i = 0; i < flights.Size(); ++i) {
    if (!flights.Entries[i].Shown) continue;
    const Flight_Series& s = *flights.Samples[i];
    const Series* const data[3] = {&s.X, &s.Y, &s.Z};
    look(i + 2, data, flights.First_Sample(i), flights.Last_Index(i),
         flights.Entries[i].Period_Ms / period_ms);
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
