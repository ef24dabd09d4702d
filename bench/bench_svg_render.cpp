// The six full-screen SVG pictures of a noisy loop of a million samples, each sample a few pixels
// from the last (X = 50 cos t + u, Y = 30 sin t + u', Z = 0.1 t, t = i / 1000, the noise uniform
// in [-0.5, 0.5]), as a common renderer draws them: rsvg-convert started on each file, the whole
// process timed, beside the file's size. Saved by the session as the picture run saves them.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Bench_Support.h"
#include "platform/Fonts.h"
#include "session/Trajectory_Session.h"
#include "support/Noisy_Loop.h"
#include "support/Session_Test_Access.h"

namespace {

QString rsvg;
QString rendered;

void BM_Render_Svg(benchmark::State& state, const QString& path) {
  for (auto _ : state) {
    if (QProcess::execute(rsvg, {path, QStringLiteral("-o"), rendered}) != 0) {
      state.SkipWithError("rsvg-convert failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

}  // namespace

int main(int argc, char** argv) {
  Use_Offscreen_Platform();
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (rsvg.isEmpty()) {
    std::fprintf(stderr, "rsvg-convert is missing (librsvg2-bin, scripts/install-deps.sh)\n");
    return 1;
  }
  QTemporaryDir folder;
  const QString trajectory = folder.filePath(QStringLiteral("noisy_1M.csv"));
  rendered = folder.filePath(QStringLiteral("rendered.png"));
  if (!Write_Noisy_Loop(trajectory, 1'000'000)) return 1;
  Quiet_Platform quiet;
  Set_Platform(&quiet);
  Install_Font_Substitutes();
  {
    Trajectory_Session session;
    session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
    Test_State(session).Save_Format = Picture_Format::Svg;
    if (!session.Open_Trajectory(trajectory)) return 1;
    quiet.messages = 0;
    session.Command_Save_Full_Pictures_Click();
    if (quiet.messages != 1) {
      std::fprintf(stderr, "saving failed: %s\n", qPrintable(quiet.last_message));
      return 1;
    }
  }
  for (const QString& path : Picture_Names(trajectory, true, Picture_Format::Svg)) {
    const std::string tag = QFileInfo(path).completeBaseName().toStdString();
    benchmark::RegisterBenchmark(("Render_Svg/" + tag.substr(tag.find(" - ") + 3)).c_str(),
                                 BM_Render_Svg, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  }
  const int code = Run_Registered_Benchmarks(argc, argv);
  Set_Platform(nullptr);
  return code;
}
