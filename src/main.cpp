#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTextStream>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "runs/Batch_Pictures.h"
#include "runs/Command_Line.h"
#include "app/Main_Form.h"
#include "app/Qt_Translation.h"
#include "runs/Report_Run.h"
#include "desktop/Qt_Platform.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "session/Trajectory_Session.h"
#include "platform/Regional_Numbers.h"
#include "platform/Parallel.h"
#include "reader/Early_Read.h"

namespace {
// A run's trajectory of this size or more is read while Qt starts; below it the read is too short
// to hide anything and the thread only costs.
constexpr qint64 Early_Read_Bytes = qint64(1) << 20;

QList<QByteArray> Arguments(int argc, char** argv) {
  QList<QByteArray> arguments;
  for (int i = 0; i < argc; ++i) arguments << QByteArray(argv[i]);
  return arguments;
}

// A standard descriptor the program was started without would be taken by the next file it opens,
// and what is printed would land in that file. Each is held open instead: input and errors on
// /dev/null, output on /dev/full, so that printing fails as it does on a closed output and a run
// says so.
void Hold_Standard_Descriptors() {
  for (const int fd : {0, 1, 2}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const char* const device = fd == 1 ? "/dev/full" : "/dev/null";
    const int held = ::open(device, (fd == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    // The lowest free descriptor is this one; anything else is given back.
    if (held >= 0 && held != fd) ::close(held);
    if (held == fd) ::fcntl(fd, F_SETFD, 0);
  }
}

// While it starts, Qt looks for a sandbox marker in the runtime folder; without XDG_RUNTIME_DIR it
// warns and falls back to a shared folder in /tmp. A run without a window keeps nothing there, so
// a private empty folder of its own (created exclusively, the owner's alone, removed at exit)
// answers the look-up.
std::optional<QTemporaryDir> Private_Runtime_Folder() {
  std::optional<QTemporaryDir> folder;
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return folder;
  folder.emplace(QDir::tempPath() + QStringLiteral("/trajelo-runtime-XXXXXX"));
  if (folder->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
  return folder;
}

// Help, version and usage errors need no display: a plain application prints them. The line is
// read again inside it, so that the usage names the program and Qt's own words in it are
// translated.
int Print_Only(int argc, char** argv) {
  QCoreApplication core(argc, argv);
  Install_Qt_Translation(core);
  const Command_Line line = Parse_Native_Command_Line(Arguments(argc, argv));
  QTextStream out(stdout);
  QTextStream err(stderr);
  switch (line.action) {
    case Command_Line::Action::Help: out << line.usage; break;
    case Command_Line::Action::Version: out << Version_Text() << Qt::endl; break;
    default:
      err << "trajelo: " << line.error << Qt::endl << Qt::endl << line.usage;
      return Exit_Usage;
  }
  // Help that never reached its reader (a full disk, a closed pipe) is no success.
  out.flush();
  if (out.status() == QTextStream::Ok) return Exit_Ok;
  err << "trajelo: " << QStringLiteral("не удалось вывести текст на стандартный вывод.")
      << Qt::endl;
  return Exit_Failed;
}
}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit the system would end the program on the spot; ignored, the write fails
  // instead, says so, and the file being replaced stays as it was.
  std::signal(SIGXFSZ, SIG_IGN);
  Hold_Standard_Descriptors();

  // Fixed names: the user's configuration folder is ~/.config/trajelo/ whatever the executable is
  // called. No organisation name, which would add a folder level.
  QCoreApplication::setApplicationName(QStringLiteral("trajelo"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TRAJELO_VERSION));
  QCoreApplication::setOrganizationDomain(QStringLiteral("trajelo.github.io"));

  const Command_Line line = Parse_Native_Command_Line(Arguments(argc, argv));
  if (line.action == Command_Line::Action::Help || line.action == Command_Line::Action::Version ||
      line.action == Command_Line::Action::Error)
    return Print_Only(argc, argv);

  if (line.action == Command_Line::Action::Report) {
    // As the picture runs: no window, no display; the session's pictures need fonts only.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::optional<QTemporaryDir> runtime_folder = Private_Runtime_Folder();
    const Early_Read early(File_System::Absolute_Path(line.report), Regional_Decimal_Separator(),
                           Early_Read_Bytes);
    QGuiApplication app(argc, argv);
    Install_Qt_Translation(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Run_Report(line, out, err);
  }

  if (line.action == Command_Line::Action::Batch) {
    // No window is ever shown, so none is needed: the run works without any display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::optional<QTemporaryDir> runtime_folder = Private_Runtime_Folder();
    // The first trajectory the run loads.
    const Early_Read early(
        File_System::Absolute_Path(line.save_pictures.isEmpty() ? line.save_full_pictures
                                                                : line.save_pictures),
        Regional_Decimal_Separator(), Early_Read_Bytes);
    // The further flights, read beside it and beside each other, the processors shared out.
    std::vector<std::unique_ptr<Early_Read>> flights;
    const int flight_threads =
        std::max(1, Usable_Processors() / static_cast<int>(line.flights.size() + 1));
    for (const QString& flight : line.flights)
      flights.push_back(std::make_unique<Early_Read>(File_System::Absolute_Path(flight),
                                                     Regional_Decimal_Separator(), Early_Read_Bytes,
                                                     flight_threads));
    // The pictures need fonts and images, never a widget: no QApplication is made, and none of
    // Qt's own texts is shown, so none is loaded.
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Run_Batch(line, out, err);
  }

  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.trajelo.Trajelo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/trajelo.svg")));
  Install_Qt_Translation(app);
  Qt_Platform platform;
  Set_Platform(&platform);
  Main_Form window;
  window.Start();
  // As a file that is not there is said: in a box over the window.
  if (!line.start_message.isEmpty()) Msg_Box(line.start_message, Message_Buttons::Ok);
  window.Skip_Bad_Lines(line.skip_bad_lines);
  if (line.columns)
    window.Session().Use_Columns_For(File_System::Absolute_Path(line.file), line.columns);
  window.Open_From_Command_Line(line.file, line.follow);
  if (!line.flights.isEmpty()) window.Add_Flight_Files(line.flights);
  if (!line.events.isEmpty()) window.Open_Events_From_Command_Line(line.events);
  if (!line.session.isEmpty()) window.Open_Session(line.session);
  const int code = app.exec();
  Set_Platform(nullptr);
  return code;
}
