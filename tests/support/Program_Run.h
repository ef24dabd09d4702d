#pragma once
// The real program run in a child process with no display of any kind and no platform chosen, in
// the Russian regional format the examples are written in, its home and configuration in folder.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

struct Run_Result {
  int exit_code = -1;
  QString out;
  QString err;
  qint64 peak_bytes = -1;  // the program's peak resident size, as last seen while it ran
};

struct Run_Options {
  QString standard_output{};    // a file the output goes to instead of the test (/dev/full)
  bool no_runtime_dir = false;  // XDG_RUNTIME_DIR unset, as on a machine without a session
  QString temp_folder{};        // TMPDIR, so that what the run leaves there can be seen
  long file_size_limit = -1;    // bytes a file may grow to (RLIMIT_FSIZE), -1: none set
  bool closed_output = false;   // started with its standard output closed
  QString locale{};             // another regional format than the Russian one (C.UTF-8)
};

// The most memory the running program has held so far (its peak resident size), in bytes; -1 when
// the system does not tell.
inline qint64 Peak_Resident_Bytes(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

inline Run_Result Run_Program(const QStringList& arguments, const QString& folder,
                              const Run_Options& options = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.insert(QStringLiteral("DISPLAY"), QString());
  environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString());
  // The examples are written with a decimal comma.
  environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
  if (!options.locale.isEmpty()) {
    environment.insert(QStringLiteral("LANG"), options.locale);
    environment.insert(QStringLiteral("LC_ALL"), options.locale);
  }
  environment.insert(QStringLiteral("HOME"), folder);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
  if (options.no_runtime_dir) environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  if (!options.temp_folder.isEmpty())
    environment.insert(QStringLiteral("TMPDIR"), options.temp_folder);
  QProcess process;
  process.setProcessEnvironment(environment);
  if (!options.standard_output.isEmpty()) process.setStandardOutputFile(options.standard_output);
  process.setWorkingDirectory(folder);
  if (options.file_size_limit >= 0 || options.closed_output) {
    const long limit = options.file_size_limit;
    const bool close_output = options.closed_output;
    process.setChildProcessModifier([limit, close_output] {
      if (limit >= 0) {
        const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &bound);
      }
      if (close_output) ::close(1);
    });
  }
  process.start(QStringLiteral(TRAJELO_EXECUTABLE), arguments);
  Run_Result result;
  // Looked at often while it runs: the peak of a run that ends between two looks is the last seen.
  QElapsedTimer running;
  running.start();
  const qint64 pid = process.processId();
  while (!process.waitForFinished(5)) {
    if (process.state() == QProcess::NotRunning) break;
    result.peak_bytes = std::max(result.peak_bytes, Peak_Resident_Bytes(pid));
    if (running.elapsed() > 120000) {
      process.kill();
      process.waitForFinished();
      return result;
    }
  }
  result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

inline QStringList Lines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines;
}

// What Qt itself may say on the error stream about its run-time folder is not the program's.
inline QString Program_Errors(const QString& err) {
  QStringList kept;
  for (const QString& line : Lines(err))
    if (!line.startsWith(QStringLiteral("QStandardPaths:"))) kept << line;
  return kept.join(QLatin1Char('\n'));
}
