// Reading long trajectory files: on one thread and on all, the smooth and the noisy recording, one
// and ten million lines; then the peak resident memory of a ten-million-sample load.
//   bench_reader [benchmark options]        the benchmarks (also as the load command watches the
//                                           read), then the memory figure
//   bench_reader --write noisy|smooth|loiter LINES FILE   writes a recording, for timing whole
//                                           processes
//   bench_reader --load FILE                 one load as the load command runs it, and its memory
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Bench_Recording.h"
#include "reader/Trajectory_Reader.h"
#include "platform/Platform.h"

namespace {

// Nothing is shown; a message would only be counted.
class Silent_Platform : public Platform {
public:
  Message_Answer Message_Box(const QString&, Message_Buttons, const QString&) override {
    ++messages;
    return Message_Answer::Ok;
  }
  void Tone(int, int) override {}
  std::optional<QString> Choose_Open_File(const Open_File_Request&) override { return {}; }
  bool Open_Url(const QString&) override { return false; }

  int messages = 0;
};

Silent_Platform silent;
Bench_Recordings* recordings = nullptr;

constexpr double MB = 1024.0 * 1024.0;

// The reader on the given number of threads (0: all it may run on), from the file; with_control:
// watched as the program's wait watches it, a cancel flag and a progress report.
void BM_Read(benchmark::State& state, Recording_Kind kind, int64_t lines, int threads,
             bool with_control) {
  std::atomic<bool> cancel{false};
  std::atomic<double> fraction{0.0};
  const Read_Control control{&cancel,
                             [&](double f) { fraction.store(f, std::memory_order_relaxed); }};
  const QString& path = recordings->File(kind, lines);
  for (auto _ : state) {
    Read_Result read = Read_Trajectory(path, with_control ? &control : nullptr, threads);
    if (read.status != Read_Status::Whole || static_cast<int64_t>(read.X.size()) != lines) {
      state.SkipWithError("the file was not read whole");
      break;
    }
    benchmark::DoNotOptimize(read.Z.data());
    // Letting the series go is not the reader's time.
    state.PauseTiming();
    read = Read_Result{};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * recordings->Size(kind, lines));
  state.counters["lines/s"] =
      benchmark::Counter(double(state.iterations()) * double(lines), benchmark::Counter::kIsRate);
}

void Register_Benchmarks() {
  for (const Recording_Kind kind : {Recording_Kind::Noisy, Recording_Kind::Smooth}) {
    for (const int64_t lines : {int64_t{1'000'000}, int64_t{10'000'000}}) {
      for (const int threads : {1, 0}) {
        const std::string name = std::string("Read/") + Recording_Name(kind) + "/" +
                                 (lines == 1'000'000 ? "1M" : "10M") + "/" +
                                 (threads == 1 ? "1_thread" : "all_threads");
        benchmark::RegisterBenchmark(name.c_str(), BM_Read, kind, lines, threads, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(lines == 1'000'000 ? 0.5 : 2.0);
      }
      // As the load command reads, watched for a cancel and reporting its progress.
      const std::string name = std::string("Read/") + Recording_Name(kind) + "/" +
                               (lines == 1'000'000 ? "1M" : "10M") + "/all_threads_watched";
      benchmark::RegisterBenchmark(name.c_str(), BM_Read, kind, lines, 0, true)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(lines == 1'000'000 ? 0.5 : 2.0);
    }
  }
}

// One load as the load command runs it, and the memory it took. 0 when whole.
int Load_Once(const QString& path, bool print_header) {
  const double before = Status_Bytes("VmRSS:").value_or(0);
  const bool reset = Reset_Peak();
  Read_Result read = Read_Trajectory_Waiting(path);
  const double peak = Status_Bytes("VmHWM:").value_or(0);
  const double series = 3.0 * sizeof(double) * static_cast<double>(read.X.size());
  if (print_header) std::printf("\nPeak resident memory of one load as the load command reads:\n");
  std::printf(
      "  %zu samples: series %.1f MB; resident before %.1f MB, peak %.1f MB%s, growth %.1f MB "
      "(%.2f x the series)\n",
      read.X.size(), series / MB, before / MB, peak / MB,
      reset ? "" : " (since start: the kernel cannot restart the count)", (peak - before) / MB,
      series > 0 ? (peak - before) / series : 0.0);
  const bool whole = read.status == Read_Status::Whole;
  read = Read_Result{};
  std::printf("  after the series are let go: resident %.1f MB\n",
              Status_Bytes("VmRSS:").value_or(0) / MB);
  return whole ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Set_Platform(&silent);
  int status = 0;
  if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
    const std::optional<Recording_Kind> kind = Recording_Kind_Named(argv[2]);
    if (!kind) {
      std::fprintf(stderr, "unknown recording %s: noisy, smooth or loiter\n", argv[2]);
      return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[4]));
    const bool written =
        file.open(QIODevice::WriteOnly) && Write_Recording(*kind, std::atoll(argv[3]), file) >= 0;
    status = written ? 0 : 1;
  } else if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
    status = Load_Once(QString::fromLocal8Bit(argv[2]), false);
  } else {
    Bench_Recordings files;
    recordings = &files;
    Register_Benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Twice: the second load shows what the first one left behind.
    status = Load_Once(files.File(Recording_Kind::Noisy, 10'000'000), true) |
             Load_Once(files.File(Recording_Kind::Noisy, 10'000'000), false);
    recordings = nullptr;
  }
  Set_Platform(nullptr);
  return status != 0 || silent.messages != 0 ? 1 : 0;
}
