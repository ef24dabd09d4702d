// The analysis's per-sample file t;X;Y;Z;v;a;d;e written beside the trajectory, on every
// processor and on one (run it under taskset -c 0 as well), beside plain yardsticks in the same
// run:
//   Sample_File              our writer: lines composed on several threads, crash-safe file
//   Sample_File_Serial_Loop  the same lines composed by one plain loop into one fwrite'd buffer
//   Sample_File_QTextStream  the obvious Qt way, each number through Real_To_Text into a
//                            QTextStream (a smaller case: it is far slower)
// The file goes to the temporary folder; the page cache, not the disk, is what it reaches.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Bench_Recording.h"
#include "compute/Flight_Analysis.h"
#include "output/Sample_File.h"
#include "platform/Parallel.h"
#include "platform/Regional_Numbers.h"

namespace {

struct Track_Data {
  std::vector<double> X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

// The noisy flight of Bench_Recording.h, four decimals, and its analysis against the smooth path.
struct Flight {
  Track_Data trajectory, reference;
  Flight_Analysis analysis;
};

const Flight& Flight_Of(int64_t lines) {
  static std::map<int64_t, Flight> made;
  Flight& f = made[lines];
  if (!f.trajectory.X.empty()) return f;
  std::mt19937_64 random(2013);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  for (Track_Data* t : {&f.trajectory, &f.reference})
    t->X.resize(size_t(lines)), t->Y.resize(size_t(lines)), t->Z.resize(size_t(lines));
  for (int64_t i = 0; i < lines; ++i) {
    double v[3];
    Flight_Position(i, lines, v[0], v[1], v[2]);
    for (int c = 0; c < 3; ++c) {
      const double smooth = double(std::llround(v[c] * 10000.0)) / 10000.0;
      const double noisy = double(std::llround((v[c] + noise(random)) * 10000.0)) / 10000.0;
      (c == 0 ? f.reference.X : c == 1 ? f.reference.Y : f.reference.Z)[size_t(i)] = smooth;
      (c == 0 ? f.trajectory.X : c == 1 ? f.trajectory.Y : f.trajectory.Z)[size_t(i)] = noisy;
    }
  }
  Flight_Input input;
  input.Trajectory = f.trajectory.View();
  input.Reference = f.reference.View();
  input.Period_Ms = 10;
  input.Threads = Usable_Processors();
  f.analysis = Analyse_Flight(input);
  return f;
}

QString Target() { return QDir::tempPath() + QStringLiteral("/bench_sample_file.csv"); }

void Sample_File(benchmark::State& state) {
  const Flight& f = Flight_Of(state.range(0));
  for (auto _ : state)
    if (!Write_Sample_File(f.analysis, f.trajectory.View(), Target(), ','))
      state.SkipWithError("not written");
  state.counters["MB"] = double(QFile(Target()).size()) / 1e6;
  QFile::remove(Target());
}

void Sample_File_Serial_Loop(benchmark::State& state) {
  const Flight& f = Flight_Of(state.range(0));
  const QByteArray path = QFile::encodeName(Target());
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.constData(), "wb");
    std::string text = "t;X;Y;Z;v;a;d;e\r\n";
    const int64_t count = f.analysis.Count(), chunk = 1 << 14;
    for (int64_t k = 0; k < count; k += chunk) {
      Append_Sample_Lines(f.analysis, f.trajectory.View(), k, std::min(count, k + chunk), ',',
                          text);
      std::fwrite(text.data(), 1, text.size(), file);
      text.clear();
    }
    std::fclose(file);
  }
  QFile::remove(Target());
}

void Sample_File_QTextStream(benchmark::State& state) {
  const Flight& f = Flight_Of(state.range(0));
  const Flight_Samples& s = f.analysis.Samples;
  for (auto _ : state) {
    QFile file(Target());
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "t;X;Y;Z;v;a;d;e\r\n";
    for (int64_t k = 0; k < f.analysis.Count(); ++k) {
      const auto i = size_t(k);
      out << Real_To_Text(*s.Time(k)) << ';' << Real_To_Text(f.trajectory.X[i]) << ';'
          << Real_To_Text(f.trajectory.Y[i]) << ';' << Real_To_Text(f.trajectory.Z[i]) << ';'
          << Real_To_Text(s.Speed[i]) << ';' << Real_To_Text(s.Acceleration[i]) << ';'
          << Real_To_Text(s.Deviation[i]) << ';' << Real_To_Text(s.Path_Deviation[i]) << "\r\n";
    }
  }
  QFile::remove(Target());
}

}  // namespace

BENCHMARK(Sample_File)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Sample_File_Serial_Loop)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Sample_File_QTextStream)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
