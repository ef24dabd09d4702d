#pragma once
// What the benchmark programs share: a platform that answers every dialog at once, and the main
// window started as the program starts it, on the offscreen platform, in a private program folder.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/Main_Form.h"
#include "platform/Platform.h"

class Quiet_Platform : public Platform {
public:
  Message_Answer Message_Box(const QString& text, Message_Buttons buttons,
                             const QString&) override {
    ++messages;
    last_message = text;
    return buttons == Message_Buttons::Yes_No ? Message_Answer::Yes : Message_Answer::Ok;
  }
  void Tone(int, int) override {}
  // The chooser answers with file (nothing while it is empty).
  std::optional<QString> Choose_Open_File(const Open_File_Request&) override {
    if (file.isEmpty()) return std::nullopt;
    return file;
  }
  bool Open_Url(const QString&) override { return true; }

  int messages = 0;
  QString last_message;
  QString file;
};

// Call before the QApplication is built.
inline void Use_Offscreen_Platform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// The main window after Form_Load, with platform installed, the Russian number format, and a
// private program folder (folder) for the files a benchmark writes.
class Bench_Main_Window {
  // First of the members: the window fills its scale lists as it is built, in the number format
  // of that moment, and reads them back in the Russian one; the recordings are Russian too. So the
  // benchmark runs the same whatever the locale it is started in.
  struct Russian_Format {
    Russian_Format() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  } format_;

public:
  explicit Bench_Main_Window(Quiet_Platform& platform) : platform_(platform) {
    Set_Platform(&platform);
    Main_Form::Program_Folder_Override = folder.path();
    form.Form_Load();
    platform.messages = 0;  // no help text beside the benchmark: not what is measured
  }
  ~Bench_Main_Window() {
    Main_Form::Program_Folder_Override.clear();
    Set_Platform(nullptr);
  }

  QTemporaryDir folder;
  Main_Form form;

private:
  Quiet_Platform& platform_;
};

// Runs the registered benchmarks; 1 for arguments it does not know.
inline int Run_Registered_Benchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
