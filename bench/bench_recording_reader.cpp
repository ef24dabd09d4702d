// Reading recordings with a header and a time column beside the plain layout, per byte: the same
// noisy flight written as "X;Y;Z" and as "t;x;y;z" under a header (time in seconds, four decimals,
// decimal comma), read on one thread and on all; then the peak resident memory of a ten-million-
// sample load of each.
//   bench_recording_reader [benchmark options]   the benchmarks, then the memory figures
//   bench_recording_reader --write plain|timed LINES FILE   writes a recording
//   bench_recording_reader --read plain|timed FILE          one read, for timing whole processes
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "Bench_Recording.h"
#include "reader/Recording_Reader.h"

namespace {

constexpr double MB = 1024.0 * 1024.0;

// A file that could not be opened leaves the path empty and size at 0, and a failed write leaves
// size negative, so a positive size is the sign of a usable file.
struct Bench_File {
  QString path;
  qint64 size = 0;
};

// Borrowed from main, which owns the directory on its stack; it must be set before Written builds
// a path in it.
QTemporaryDir* folder = nullptr;

// The name carries layout and line count, so the two files stay apart in one folder: ten million
// timed lines go to timed_10000000.csv.
Bench_File Written(bool timed, int64_t lines) {
  Bench_File out;
  out.path =
      folder->filePath(QStringLiteral("%1_%2.csv").arg(timed ? "timed" : "plain").arg(lines));
  QFile file(out.path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  out.size = Write_Recording(Recording_Kind::Noisy, lines, file, timed);
  return out;
}

// The sample count is set even when the read fails. The series are freed on return, so a caller
// that times this call also times letting them go.
bool Read_Once(bool timed, const QString& path, int threads, size_t& samples) {
  if (timed) {
    const Recording_Result read = Read_Recording(path, {}, nullptr, threads);
    samples = read.T.size();
    // The time column must be as long as X, or the read does not count as whole.
    return read.status == Read_Status::Whole && read.X.size() == samples;
  }
  const Read_Result read = Read_Trajectory(path, nullptr, threads);
  samples = read.X.size();
  return read.status == Read_Status::Whole;
}

void BM_Read(benchmark::State& state, bool timed, Bench_File file, int64_t lines, int threads) {
  for (auto _ : state) {
    size_t samples = 0;
    // A read can be whole and still hold the wrong number of samples, so the count is checked too.
    if (!Read_Once(timed, file.path, threads, samples) || static_cast<int64_t>(samples) != lines) {
      state.SkipWithError("the file was not read whole");
      break;
    }
  }
  // The timed file has more bytes for the same lines; a rate in bytes keeps the two layouts
  // comparable.
  state.SetBytesProcessed(state.iterations() * file.size);
}

// The order matters: resident size first, then the peak count restarted, then the load, so that
// the growth belongs to this load alone.
void Memory_Of_One_Load(bool timed, const QString& path) {
  const double before = Status_Bytes("VmRSS:").value_or(0);
  Reset_Peak();
  size_t samples = 0;
  double series = 0;
  {
    if (timed) {
      const Recording_Result read = Read_Recording(path);
      samples = read.X.size();
      // Four doubles a sample, 32 bytes: ten million samples make about 305.2 MB, against 228.9 MB
      // for the three of the plain layout.
      series = 4.0 * sizeof(double) * static_cast<double>(samples);
    } else {
      const Read_Result read = Read_Trajectory(path);
      samples = read.X.size();
      series = 3.0 * sizeof(double) * static_cast<double>(samples);
    }
  }
  // The result is already freed here, but VmHWM is a high-water mark and still holds the load's
  // peak.
  const double peak = Status_Bytes("VmHWM:").value_or(0);
  std::printf("  %s, %zu samples: series %.1f MB, peak growth %.1f MB (%.2f x the series)\n",
              timed ? "t;x;y;z" : "X;Y;Z", samples, series / MB, (peak - before) / MB,
              series > 0 ? (peak - before) / series : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
    const bool timed = std::strcmp(argv[2], "timed") == 0;
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const int64_t lines = std::atoll(argv[3]);
    // The comparison becomes the exit code: 1 when the write reports a negative size, otherwise 0.
    return Write_Recording(Recording_Kind::Noisy, lines, file, timed) < 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--read") == 0) {
    size_t samples = 0;
    return Read_Once(std::strcmp(argv[2], "timed") == 0, QString::fromLocal8Bit(argv[3]), 0,
                     samples)
               ? 0
               : 1;
  }
  // Removes both recordings when main returns, so it has to outlive the benchmarks and the memory
  // loads.
  QTemporaryDir dir;
  folder = &dir;
  constexpr int64_t Lines = 10'000'000;
  const Bench_File plain = Written(false, Lines), timed = Written(true, Lines);
  if (plain.size <= 0 || timed.size <= 0) return 1;
  // Layouts alternate within a thread count, so each plain run is followed directly by its timed
  // counterpart.
  for (const int threads : {1, 0})
    for (const bool is_timed : {false, true}) {
      const std::string name = std::string("Read/") + (is_timed ? "t;x;y;z" : "X;Y;Z") + "/10M/" +
                               (threads == 1 ? "1_thread" : "all_threads");
      benchmark::RegisterBenchmark(name.c_str(), BM_Read, is_timed, is_timed ? timed : plain, Lines,
                                   threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(2.0);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nPeak resident memory of one load:\n");
  Memory_Of_One_Load(false, plain.path);
  Memory_Of_One_Load(true, timed.path);
  folder = nullptr;
  return 0;
}
