// Reading a long trajectory file: the whole Read_Data as a load runs it, and the parsing alone
// on one thread and on several.
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "state/Public_Variables.h"
#include "app/Trajectory_Reader.h"
#include "platform/Platform.h"

namespace {

constexpr int Lines = 1000000;

// Nothing is shown; a bad line would only be counted.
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
QTemporaryDir* folder = nullptr;
QString file_path;
QByteArray file_bytes;

// A recording in the Russian format: six decimals on X, one on Y, two on Z, as instruments write.
void Write_File() {
  std::mt19937_64 random(2013);
  std::uniform_real_distribution<double> x(-100.0, 100.0), y(-10.0, 10.0), z(0.0, 5000.0);
  file_bytes.reserve(Lines * 28);
  char line[96];
  for (int i = 0; i < Lines; ++i) {
    const int n = std::snprintf(line, sizeof line, "%.6f;%.1f;%.2f\r\n", x(random), y(random),
                                z(random));
    for (int k = 0; k < n; ++k)
      if (line[k] == '.') line[k] = ',';
    file_bytes.append(line, n);
  }
  folder = new QTemporaryDir;
  file_path = folder->filePath(QStringLiteral("trajectory.csv"));
  QFile file(file_path);
  if (!file.open(QIODevice::WriteOnly) || file.write(file_bytes) != file_bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file_path));
    std::exit(1);
  }
}

void BM_Read_Data(benchmark::State& state) {
  for (auto _ : state) {
    // As the load command leaves them: empty series holding no memory, Counter 0. Letting the
    // last load's memory go is not the reader's time.
    state.PauseTiming();
    Series().swap(Vars.Data_X);
    Series().swap(Vars.Data_Y);
    Series().swap(Vars.Data_Z);
    Vars.Counter = 0;
    state.ResumeTiming();
    if (!Read_Data(file_path, Vars.Data_X, Vars.Data_Y, Vars.Data_Z) || Vars.Counter != Lines) {
      state.SkipWithError("the file was not read whole");
      break;
    }
    benchmark::DoNotOptimize(Vars.Data_Z.data());
  }
  state.SetBytesProcessed(state.iterations() * file_bytes.size());
  state.counters["lines/s"] =
      benchmark::Counter(double(state.iterations()) * Lines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Read_Data)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parsing alone, from memory, with the given number of pieces (0: as Read_Data chooses).
void BM_Parse_Trajectory(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  Series x, y, z;
  for (auto _ : state) {
    state.PauseTiming();
    Series().swap(x);
    Series().swap(y);
    Series().swap(z);
    state.ResumeTiming();
    const char* data = file_bytes.constData();
    const auto size = static_cast<size_t>(file_bytes.size());
    const Parse_Outcome outcome = pieces == 0
                                      ? Parse_Trajectory(data, size, ',', x, y, z)
                                      : Parse_Trajectory_In_Pieces(data, size, ',', x, y, z, pieces);
    if (outcome.good_lines != Lines || outcome.bad_line != 0) {
      state.SkipWithError("the text was not parsed whole");
      break;
    }
    benchmark::DoNotOptimize(z.data());
  }
  state.SetBytesProcessed(state.iterations() * file_bytes.size());
}
BENCHMARK(BM_Parse_Trajectory)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->ArgName("pieces")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Set_Platform(&silent);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Write_File();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Set_Platform(nullptr);
  delete folder;
  return silent.messages == 0 ? 0 : 1;
}
