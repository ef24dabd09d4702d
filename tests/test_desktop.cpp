// The program on a desktop: a file opened by its path (the command line, a drop), the drop's
// refusals, where the installed data is found, and Qt's own texts in Russian.
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runs/Batch_Pictures.h"
#include "runs/Command_Line.h"
#include "session/Data_Folder.h"
#include "app/Help_Text.h"
#include "app/Dropped_Files.h"
#include "app/Qt_Translation.h"
#include "dialogs/CommonDialog.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

// Drives the program's desktop side from outside and checks what the user would see. Window tests
// start a form through the shared fixture, act on it by path, chooser or synthetic drop event,
// then compare the form, the recorded messages and the session data. The other tests call free
// functions on temporary folder trees, on the packaged manual pages and icon, or on Qt's
// translator. Several tests change process-wide state, such as the current folder or the default
// locale, and put it back before checking results, so a failed check leaves nothing behind for the
// next test.
const QString Title = QStringLiteral("Trajelo v.1.2 FINAL, 2013 г.");
const QByteArray Three_Samples = "1;2;3\r\n4;5;6\r\n7;8;9\r\n";

// What the user sees of a load: the title, the count, the folder, the messages, the series.
struct Load_Outcome {
  QString title;
  QString count;
  QString init_dir;
  QString file_name;
  QStringList messages;
  // Length of the session's Data_X, so a load that changed the series without updating the window
  // still shows up.
  qsizetype samples;
  bool save_enabled;
  // Compares field by field, so a field added here joins every comparison of outcomes below.
  bool operator==(const Load_Outcome&) const = default;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Load_Outcome. Without it a failed comparison would print raw bytes.
void PrintTo(const Load_Outcome& o, std::ostream* out) {
  *out << "title " << o.title.toStdString() << ", count " << o.count.toStdString() << ", folder "
       << o.init_dir.toStdString() << ", file " << o.file_name.toStdString() << ", samples "
       << o.samples << ", save " << o.save_enabled << ", messages "
       << o.messages.join(QStringLiteral(" | ")).toStdString();
}

class Open_By_Path : public Main_Form_Fixture {
protected:
  // The values are listed in the order of the fields of Load_Outcome. Several neighbours are
  // strings, so swapping two of them would still compile.
  Load_Outcome Outcome() const {
    return {form->windowTitle(),
            form->Text_Count_Max->text(),
            Dialogs().Open.InitDir(),
            Dialogs().Open.FileName(),
            platform.Message_Texts(),
            static_cast<qsizetype>(Test_State(Session()).Data_X.size()),
            form->Command_Save_Pictures->isEnabled()};
  }
  // The same file once through the chooser and once by its path, each in a fresh window.
  std::pair<Load_Outcome, Load_Outcome> Both_Ways(const QString& path) {
    // The old window goes first and the messages are cleared after it, so anything reported while
    // it closes is not counted against the new one.
    form.reset();
    platform.messages.clear();
    Start();
    Load(path);
    // Taken now because Outcome reads the live form, which the next line destroys.
    const Load_Outcome chosen = Outcome();
    form.reset();
    platform.messages.clear();
    Start();
    form->Open_Trajectory(path);
    return {chosen, Outcome()};
  }
};

TEST_F(Open_By_Path, Loads_Exactly_As_A_Confirmed_Choice_Does) {
  const QString good = Write_File(QStringLiteral("run1.csv"), Three_Samples);
  // The second line has a letter where a number belongs, so reading fails after one good sample.
  const QString damaged = Write_File(QStringLiteral("bad.csv"), "1;2;3\r\n4;x;6\r\n");
  const QString empty = Write_File(QStringLiteral("empty.csv"), "");
  // The last path names a file that is not created, so both ways must also agree on how a file
  // that does not exist is reported.
  for (const QString& path :
       {good, damaged, empty, folder.filePath(QStringLiteral("absent.csv"))}) {
    const auto [chosen, by_path] = Both_Ways(path);
    EXPECT_EQ(chosen, by_path) << path.toStdString() << "\n"
                               << chosen.messages.join('\n').toStdString() << "\n"
                               << by_path.messages.join('\n').toStdString();
  }
  // And the good one really loaded.
  form.reset();
  Start();
  form->Open_Trajectory(good);
  // Both ways would also compare equal if they failed alike, so the good file is checked against
  // fixed values: three lines in the file give a count of 3.
  EXPECT_EQ(form->windowTitle(), Title + QStringLiteral(" - ") + good);
  EXPECT_EQ(form->Text_Count_Max->text(), QStringLiteral("3"));
  EXPECT_EQ(Dialogs().Open.InitDir(), folder.path());
}

TEST_F(Open_By_Path, A_Relative_Path_Is_Taken_From_The_Current_Folder) {
  const QString good = Write_File(QStringLiteral("run1.csv"), Three_Samples);
  // The current folder belongs to the whole process, so it is remembered here and restored before
  // the checks.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  Start();
  form->Open_Trajectory(QStringLiteral("run1.csv"));
  QDir::setCurrent(before);
  EXPECT_EQ(form->windowTitle(), Title + QStringLiteral(" - ") + good);
  // The relative name was given, yet the chooser must remember the full path, which stays valid
  // now that the current folder has changed back.
  EXPECT_EQ(Dialogs().Open.FileName(), good);
}

// ---- Drops ----

TEST(Judge_Drop, Takes_One_Local_File_And_Refuses_The_Rest) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("run1.csv"));
  {
    // The inner block closes the file before it is judged. It stays empty, so the accepted case
    // also shows that a drop is judged without regard to the file's content.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  }
  // Each row fills either the file or the refusal and leaves the other empty. The same file given
  // twice still counts as several, since the addresses are counted and not the distinct files. An
  // empty list is answered like an address that is not local.
  const struct {
    const char* name;
    QList<QUrl> urls;
    QString file;
    QString refusal;
  } cases[] = {
      {"one_file", {QUrl::fromLocalFile(file)}, file, {}},
      {"two_files",
       {QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)},
       {},
       Drop_Several_Message},
      {"a_folder", {QUrl::fromLocalFile(folder.path())}, {}, Drop_Folder_Message},
      {"a_web_address",
       {QUrl(QStringLiteral("https://example.org/run1.csv"))},
       {},
       Drop_Not_Local_Message},
      {"a_remote_share",
       {QUrl(QStringLiteral("smb://server/share/run1.csv"))},
       {},
       Drop_Not_Local_Message},
      {"a_file_gone",
       {QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.csv")))},
       {},
       Drop_Missing_Message},
      {"nothing", {}, {}, Drop_Not_Local_Message},
  };
  // Both fields are compared in every case, so a refusal that also hands back a file fails, as
  // does an accepted file that carries a refusal.
  for (const auto& c : cases) {
    const Drop_Verdict verdict = Judge_Drop(c.urls);
    EXPECT_EQ(verdict.file, c.file) << c.name;
    EXPECT_EQ(verdict.refusal, c.refusal) << c.name;
  }
}

class Drop_On_Window : public Open_By_Path {
protected:
  // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper but not the
  // test that called it.
  void Drop(const QList<QUrl>& urls) {
    // The events hold only a pointer to this object. It can live on the stack because sendEvent
    // delivers at once and returns after the form has handled the event.
    QMimeData data;
    data.setUrls(urls);
    // As a drag arrives: entering the window first makes it the drop's target.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    // The window must accept the drag even for addresses it will refuse, otherwise the drop would
    // not reach it and the user would get no reason.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
  }
};

TEST_F(Drop_On_Window, A_Refused_Drop_Says_Why_And_Keeps_The_Loaded_Trajectory) {
  const QString good = Write_File(QStringLiteral("run1.csv"), Three_Samples);
  const QString other = Write_File(QStringLiteral("run2.csv"), "1;1;1\r\n");
  Start();
  Load(good);
  ASSERT_TRUE(platform.messages.empty());
  const Load_Outcome loaded = Outcome();
  // A copy of the values themselves. The outcome holds just their number, so a series replaced by
  // another of the same length would pass there unnoticed.
  const Series x = Test_State(Session()).Data_X;
  // The first row has two addresses, one of them a folder, and expects the folder message: a
  // folder among the addresses outranks there being several.
  const struct {
    QList<QUrl> urls;
    QString message;
  } refusals[] = {
      {{QUrl::fromLocalFile(good), QUrl::fromLocalFile(folder.path())}, Drop_Folder_Message},
      {{QUrl::fromLocalFile(folder.path())}, Drop_Folder_Message},
      {{QUrl(QStringLiteral("https://example.org/run2.csv"))}, Drop_Not_Local_Message},
  };
  for (const auto& refusal : refusals) {
    platform.messages.clear();
    Drop(refusal.urls);
    // Stops the test here on a wrong count, since the next lines index the first message.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, refusal.message);
    EXPECT_EQ(platform.messages[0].buttons, Message_Buttons::Ok);
    EXPECT_EQ(platform.messages[0].title, Title);
    // The outcome includes the messages, and the one saved after loading had none, so the refusal
    // just checked must be removed before comparing.
    platform.messages.clear();
    EXPECT_EQ(Outcome(), loaded);
    EXPECT_EQ(Test_State(Session()).Data_X, x);
  }
}

TEST_F(Drop_On_Window, A_File_That_Cannot_Be_Read_Says_So_And_Keeps_The_Loaded_Trajectory) {
  const QString good = Write_File(QStringLiteral("run1.csv"), Three_Samples);
  // An empty message_start leaves the wording open: for the damaged file it is enough that exactly
  // one message appears.
  const struct {
    const char* what;
    QString path;
    QString message_start;
  } cases[] = {
      {"damaged", Write_File(QStringLiteral("README.csv"), "1;2;3\r\nnot a sample\r\n"), QString()},
      {"empty", Write_File(QStringLiteral("empty.csv"), ""),
       QStringLiteral("Ошибка функции Command_Load_Click №9")},
      {"unreadable", folder.filePath(QStringLiteral("gone.csv")),
       QStringLiteral("Ошибка функции Read_Data №53")},
  };
  Start();
  Load(good);
  ASSERT_TRUE(platform.messages.empty());
  const Load_Outcome loaded = Outcome();
  const Series x = Test_State(Session()).Data_X;
  for (const auto& c : cases) {
    // Adds the case name to any failure in this pass, including one raised inside Drop, which
    // knows nothing of the case.
    SCOPED_TRACE(c.what);
    platform.messages.clear();
    Drop({QUrl::fromLocalFile(c.path)});
    // The drop of a file gone meanwhile is refused before any read; the others are read.
    ASSERT_EQ(platform.messages.size(), 1u);
    if (!c.message_start.isEmpty()) {
      EXPECT_TRUE(platform.messages[0].text.startsWith(c.message_start) ||
                  platform.messages[0].text == Drop_Missing_Message)
          << platform.messages[0].text.toStdString();
    }
    // Cleared for the comparison with the outcome saved when no message had been shown.
    platform.messages.clear();
    EXPECT_EQ(Outcome(), loaded);
    EXPECT_EQ(Test_State(Session()).Data_X, x);
    EXPECT_TRUE(form->Command_Save_Pictures->isEnabled());
  }
}

TEST_F(Drop_On_Window, One_Dropped_File_Loads_As_The_Chooser_Would) {
  const QString good = Write_File(QStringLiteral("run1.csv"), Three_Samples);
  // Two samples against the three loaded first, so the count tells which file the window now
  // holds.
  const QString other = Write_File(QStringLiteral("run2.csv"), "1;1;1\r\n2;2;2\r\n");
  Start();
  Load(good);
  Drop({QUrl::fromLocalFile(other)});
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join('\n').toStdString();
  EXPECT_EQ(form->windowTitle(), Title + QStringLiteral(" - ") + other);
  EXPECT_EQ(form->Text_Count_Max->text(), QStringLiteral("2"));
  EXPECT_EQ(Dialogs().Open.FileName(), other);
}

// ---- The data folder ----

TEST(Find_Data_Folder, Beside_The_Executable_First_Then_The_Installed_Share_Folder) {
  QTemporaryDir root;
  const QString bin = root.filePath(QStringLiteral("bin"));
  const QString share = root.filePath(QStringLiteral("share/trajelo"));
  ASSERT_TRUE(QDir().mkpath(bin));
  // Creates an empty file and reports whether that worked. The file closes when the lambda
  // returns, which lets the later steps remove it.
  const auto touch = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
  };

  // Nothing anywhere: the program folder, where the missing help text is then reported.
  EXPECT_EQ(Find_Data_Folder(bin), bin);
  // Installed: bin/../share/trajelo.
  ASSERT_TRUE(QDir().mkpath(share));
  // The share folder is still empty here, so its mere existence is enough for it to be chosen.
  EXPECT_EQ(Find_Data_Folder(bin), share);
  // With the trailing slash the result must be the same text, not merely the same folder, because
  // the strings are compared as they are.
  EXPECT_EQ(Find_Data_Folder(bin + QStringLiteral("/")), share);
  // A copy beside the executable wins, be it the help text or the Standards folder.
  ASSERT_TRUE(touch(bin + QStringLiteral("/Справка.txt")));
  EXPECT_EQ(Find_Data_Folder(bin), bin);
  // The help text goes before Standards is made, so each of the two is shown to be enough alone.
  ASSERT_TRUE(QFile::remove(bin + QStringLiteral("/Справка.txt")));
  ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Standards")));
  EXPECT_EQ(Find_Data_Folder(bin), bin);
  // A file named Standards is not the folder.
  ASSERT_TRUE(QDir(bin).rmdir(QStringLiteral("Standards")));
  ASSERT_TRUE(touch(bin + QStringLiteral("/Standards")));
  EXPECT_EQ(Find_Data_Folder(bin), share);
}

class Installed_Layout : public Main_Form_Fixture {
protected:
  // Set in the constructor because googletest runs it before SetUp and the test body. These tests
  // lay out the folders and the help text themselves.
  Installed_Layout() { with_help_file = false; }
};

TEST_F(Installed_Layout, The_Help_And_The_Reference_Dialog_Come_From_The_Share_Folder) {
  // The program folder is bin/, the help text lies in ../share/trajelo/.
  const QString bin = folder.filePath(QStringLiteral("bin"));
  const QString share = folder.filePath(QStringLiteral("share/trajelo"));
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/Standards")));
  {
    QFile help(share + QStringLiteral("/Справка.txt"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("installed help\r\n");
  }
  // Has to precede Start, since the help text is expected to be loaded by the time Start returns.
  Main_Form::Program_Folder_Override = bin;
  Start();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join('\n').toStdString();
  // The text is not kept byte for byte: the line gains five leading spaces and the final line end
  // is gone.
  EXPECT_EQ(Test_State(Session()).Help_Text, QStringLiteral("     installed help"));
  EXPECT_EQ(form->Data_Folder(), share);

  Load(Write_File(QStringLiteral("run1.csv"), Three_Samples));
  Set_Value(form->Check_Standard_Graph, 1);  // the chooser, scripted, cancels
  // Calling back on an empty list is undefined, so the test stops here if no chooser was opened.
  ASSERT_FALSE(platform.open_requests.empty());
  EXPECT_EQ(platform.open_requests.back().initial_folder, share + QStringLiteral("/Standards"));
}

// Run as root, an installed program would keep a user's settings in /usr/bin, where a package
// purge leaves them: an installed program keeps them in the user's configuration folder.
TEST(Find_Settings_File, Installed_In_The_User_Folder_Else_Beside_The_Executable) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // Asked of Qt and not written out, because the location depends on the platform, the user and
  // the application's name.
  const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                       QStringLiteral("/Settings.ini");
  const QString bin = root.filePath(QStringLiteral("bin"));
  const QString build = root.filePath(QStringLiteral("build"));
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QDir().mkpath(build));
  // Holds just the Standards folder and no help text, which must be enough for bin to count as
  // installed.
  ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("share/trajelo/Standards"))));
  {
    QFile help(build + QStringLiteral("/Справка.txt"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  }
  const struct {
    const char* what;
    QString program_folder;
    QString expected;
  } cases[] = {
      {"installed: bin/ beside share/trajelo/", bin, user},
      {"installed, the folder named with a slash", bin + QStringLiteral("/"), user},
      {"a build folder with its data beside it", build, build + QStringLiteral("/Settings.ini")},
      // share/trajelo/ is beside, but the folder is no bin/: an unpacked copy of its own.
      {"an unpacked folder", root.path(), root.filePath(QStringLiteral("Settings.ini"))},
  };
  for (const auto& c : cases) {
    // The expected path doubles as the expected answer: a row that expects the user's file must be
    // installed, and the others must not.
    EXPECT_EQ(Is_Installed(c.program_folder), c.expected == user) << c.what;
    // Both sides are cleaned so that a doubled slash, as a folder given with a trailing slash can
    // produce, does not count as a difference.
    EXPECT_EQ(QDir::cleanPath(Find_Settings_File(c.program_folder)), QDir::cleanPath(c.expected))
        << c.what;
  }
  // A copy of the help beside an executable in bin/ makes it a copy run from its folder.
  {
    QFile help(bin + QStringLiteral("/Справка.txt"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  }
  // Comes after the table because the help file just written turns the answer for the same bin
  // folder around.
  EXPECT_FALSE(Is_Installed(bin));
  EXPECT_EQ(Find_Settings_File(bin), bin + QStringLiteral("/Settings.ini"));
}

TEST_F(Installed_Layout, Settings_Are_Read_And_Written_In_The_User_Folder) {
  const QString bin = folder.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("share/trajelo/Standards"))));
  Main_Form::Program_Folder_Override = bin;
  Start();
  const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                       QStringLiteral("/Settings.ini");
  EXPECT_EQ(Test_State(Session()).Settings_File, user);
  // Removed so that its existence after unloading proves that Form_Unload wrote it.
  QFile::remove(user);
  form->Form_Unload();
  EXPECT_TRUE(QFileInfo::exists(user));
  EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral("/Settings.ini")));
  // This file lies outside the temporary folder, so nothing else here deletes it. Left in place,
  // it could feed its settings to a later test.
  QFile::remove(user);
}

// ---- The help text ----

class Help_File : public Main_Form_Fixture {
protected:
  Help_File() { with_help_file = false; }
  // Writes exactly size bytes, with a line feed at offsets 99, 199 and so on. A size of 250 gives
  // two full lines and a tail of 50 letters.
  void Write_Help(qint64 size) {
    QFile help(folder.filePath(QStringLiteral("Справка.txt")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    QByteArray bytes(size, 'a');
    for (qint64 i = 99; i < size; i += 100) bytes[i] = '\n';
    ASSERT_EQ(help.write(bytes), size);
  }
};

TEST_F(Help_File, One_Up_To_The_Limit_Is_Read_A_Larger_One_Is_Reported_And_Left_Unread) {
  // Exactly the limit, the largest size that must still be read. The second half adds one byte to
  // land just past it.
  Write_Help(Help_File_Limit);
  Start();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join('\n').toStdString();
  // Every hundredth byte ends a line, and a part line is left after the last of them.
  EXPECT_EQ(Test_State(Session()).Help_Text.count(QStringLiteral("\r\n")), Help_File_Limit / 100);
  form.reset();

  Write_Help(Help_File_Limit + 1);
  Start();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Form_Load №75, 'Файл справки больше 1 МБ и не прочитан: ") +
      folder.filePath(QStringLiteral("Справка.txt"))))
      << platform.messages[0].text.toStdString();
  EXPECT_TRUE(Test_State(Session()).Help_Text.isEmpty());
}

// A picture run never shows the help, so it never reads it: neither a huge file nor a FIFO in its
// place costs it anything or says anything.
TEST_F(Help_File, A_Picture_Run_Does_Not_Read_The_Help) {
  const QString trajectory = folder.filePath(QStringLiteral("run1.csv"));
  // The run works on a copy in the temporary folder and not on the example itself.
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), trajectory));
  Write_Help(Help_File_Limit + 1);
  Command_Line line;
  line.action = Command_Line::Action::Batch;
  line.save_pictures = trajectory;
  // No such file is created, so the run must also succeed without saved settings and without
  // complaining about them.
  line.settings = folder.filePath(QStringLiteral("none.ini"));
  QString out, err;
  QTextStream written(&out), errors(&err);
  // A default-constructed locale holds the current default, which is put back straight after the
  // run, before any check can fail.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const int code = Run_Batch(line, written, errors);
  QLocale::setDefault(before);
  EXPECT_EQ(code, Exit_Ok) << err.toStdString();
  // The oversized help would have been reported if read, so the error text must be empty and not
  // merely the exit code good.
  EXPECT_EQ(err, QString());
  EXPECT_EQ(out.count(QLatin1Char('\n')), 6);
}

// ---- The manual pages ----

// The command lines a page's synopsis shows, each form once with all its optional parts and
// once without them; "file", "path" and their Russian words become sample values.
struct Synopsis_Forms {
  // Runs parallel to minimal: entry i of both lists comes from the same form, as they are filled
  // together.
  std::vector<QStringList> full;
  std::vector<QStringList> minimal;
};

// Collects words from the synopsis section until a break line or the section's end, then turns
// them into forms. It returns a value and so cannot use ASSERT. An unreadable page records a
// failure and yields no forms.
Synopsis_Forms Read_Synopsis(const QString& page_path) {
  QFile page(page_path);
  EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << page_path.toStdString();
  const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
  Synopsis_Forms forms;
  QStringList tokens;
  // Turns the gathered words into forms and empties the list for the next one. The words trajelo
  // --help | --version become two forms, trajelo --help and trajelo --version.
  const auto finish = [&] {
    // "a | b" forms are two forms.
    QStringList alternative;
    const auto add = [&] {
      QStringList full, minimal;
      // Counts open brackets so that nested optional parts work. From trajelo [ -x [ y ] ] a.csv
      // the full form is trajelo -x y a.csv and the minimal one trajelo a.csv.
      int depth = 0;
      for (const QString& token : alternative) {
        if (token == QStringLiteral("[")) {
          ++depth;
        } else if (token == QStringLiteral("]")) {
          --depth;
        } else {
          full << token;
          if (depth == 0) minimal << token;
        }
      }
      // Nothing was gathered, as when a break line directly precedes the end of the section, so no
      // empty form is added.
      if (!full.isEmpty()) {
        forms.full.push_back(full);
        forms.minimal.push_back(minimal);
      }
      alternative.clear();
    };
    for (const QString& token : tokens) {
      // The bar splits at any bracket depth, so a page has to keep its alternatives outside the
      // brackets.
      if (token == QStringLiteral("|")) {
        add();
        // The page names the program once, before the first alternative. Those after a bar need it
        // put back to be whole command lines.
        alternative << QStringLiteral("trajelo");
      } else {
        alternative << token;
      }
    }
    // The last alternative has no bar after it, so it is added here.
    add();
    tokens.clear();
  };
  bool inside = false;
  // Taken by value because the line is edited below.
  for (QString line : lines) {
    if (line.startsWith(QStringLiteral(".SH"))) {
      // The first section heading after the synopsis ends the reading.
      if (inside) break;
      inside = line.contains(QStringLiteral("SYNOPSIS")) || line.contains(QStringLiteral("ОБЗОР"));
      continue;
    }
    if (!inside) continue;
    if (line == QStringLiteral(".br")) {
      finish();
      continue;
    }
    // Drops a font macro at the start of a line, so .B trajelo leaves trajelo. The break request
    // is in lower case and was handled above.
    line.replace(QRegularExpression(QStringLiteral("^\\.[A-Z]+ ?")), QString());
    // Manual pages escape the hyphen with a backslash, and the options must read as they are
    // typed. Quotes go as well, so that quoted text splits into words.
    line.replace(QStringLiteral("\\-"), QStringLiteral("-")).remove(QLatin1Char('"'));
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      // The English and Russian words get the same sample value, which is what lets the forms of
      // the two pages be compared directly. Brackets and bars must stand apart by spaces to arrive
      // here as words of their own.
      if (word == QStringLiteral("file") || word == QStringLiteral("файл"))
        tokens << QStringLiteral("a.csv");
      else if (word == QStringLiteral("path") || word == QStringLiteral("путь"))
        tokens << QStringLiteral("a.ini");
      else if (word == QStringLiteral("ref") || word == QStringLiteral("эталон"))
        tokens << QStringLiteral("ref.csv");
      else if (word == QStringLiteral("ms") || word == QStringLiteral("мс"))
        tokens << QStringLiteral("100");
      else if (word == QStringLiteral("out") || word == QStringLiteral("выход"))
        tokens << QStringLiteral("out.csv");
      else if (word == QStringLiteral("format") || word == QStringLiteral("формат"))
        tokens << QStringLiteral("png");
      else if (word == QStringLiteral("t1"))
        tokens << QStringLiteral("1.5");
      else if (word == QStringLiteral("t2"))
        tokens << QStringLiteral("2.5");
      else if (word == QStringLiteral("session") || word == QStringLiteral("сеанс"))
        tokens << QStringLiteral("day.session");
      else if (word == QStringLiteral("events") || word == QStringLiteral("события"))
        tokens << QStringLiteral("events.txt");
      else if (word == QStringLiteral("quantity") || word == QStringLiteral("величина"))
        tokens << QStringLiteral("path-deviation");
      else
        tokens << word;
    }
  }
  // The last form is ended by a heading or the end of the page and not by a break line.
  finish();
  return forms;
}

TEST(Manual_Pages, Both_Synopses_Show_What_The_Program_Accepts) {
  const Synopsis_Forms english = Read_Synopsis(QStringLiteral(TRAJELO_PACKAGING "/trajelo.1"));
  const Synopsis_Forms russian = Read_Synopsis(QStringLiteral(TRAJELO_PACKAGING "/ru/trajelo.1"));
  // Without forms the loops below would pass without checking anything.
  ASSERT_FALSE(english.full.empty());
  EXPECT_EQ(russian.full, english.full);
  EXPECT_EQ(russian.minimal, english.minimal);
  // Every form the page shows is taken, with and without its optional parts.
  for (const auto* forms : {&english.full, &english.minimal}) {
    for (const QStringList& form : *forms) {
      const Command_Line line = Parse_Command_Line(form);
      EXPECT_NE(line.action, Command_Line::Action::Error)
          << form.join(' ').toStdString() << ": " << line.error.toStdString();
    }
  }
  // And every shortest line the program takes is a form of its own: either picture option alone.
  for (const char* option : {"--save-pictures", "--save-full-pictures", "--help", "--version"}) {
    // The character after the two dashes tells the options apart: both picture options start with
    // s and need a file, while help and version stand alone.
    const QStringList shortest =
        option[2] == 's' ? QStringList{"trajelo", option, "a.csv"} : QStringList{"trajelo", option};
    // Makes sure first that the program takes the line, so a failure in the next check points at
    // the page.
    ASSERT_NE(Parse_Command_Line(shortest).action, Command_Line::Action::Error) << option;
    EXPECT_TRUE(std::find(english.minimal.begin(), english.minimal.end(), shortest) !=
                english.minimal.end())
        << option;
  }
  // Every option of --help is in the synopsis.
  const QString usage = Parse_Command_Line({QStringLiteral("trajelo")}).usage;
  const QRegularExpression long_option(QStringLiteral("--([a-z-]+)"));
  for (auto match = long_option.globalMatch(usage); match.hasNext();) {
    const QString option = match.next().captured(0);
    // Searches the full forms, because an option in brackets is absent from the minimal ones.
    const bool shown = std::any_of(english.full.begin(), english.full.end(),
                                   [&](const QStringList& form) { return form.contains(option); });
    EXPECT_TRUE(shown) << option.toStdString();
  }
}

// ---- Qt's own texts ----

TEST(Qt_Translation, Qt_Dialog_Texts_Come_In_Russian) {
  ASSERT_TRUE(Install_Qt_Translation(*QCoreApplication::instance()));
  // The question buttons, the chooser and the print preview, as Qt names them.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Нет"));
  // An untranslated text comes back unchanged, so being different is proof of a translation
  // without fixing its wording.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"),
            QStringLiteral("Print Preview"));
  // Installing it again changes nothing.
  EXPECT_TRUE(Install_Qt_Translation(*QCoreApplication::instance()));
}

// ---- The icon ----

TEST(Program_Icon, The_Svg_Draws_At_Every_Size_A_Desktop_Asks_For) {
  // The same file is installed for the desktop and compiled in as the windows' icon.
  const QIcon icon(QStringLiteral(TRAJELO_PACKAGING "/trajelo.svg"));
  for (const int size : {16, 48, 128, 256}) {
    const QImage image = icon.pixmap(size, size).toImage();
    // An unreadable picture gives an empty image. Stopping here keeps the pixel reads below inside
    // the image.
    ASSERT_EQ(image.size(), QSize(size, size)) << size;
    // Drawn, not blank: the black field fills the middle, the corners stay clear.
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
  }
}

}  // namespace
