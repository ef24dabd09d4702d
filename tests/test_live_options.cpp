// The command line's --follow and --format, the format Settings.ini keeps, and the recent files:
// kept in a section of their own, newest first, at most ten, every other line of the file left
// as it was.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runs/Command_Line.h"
#include "app/Main_Form.h"
#include "session/Trajectory_Session.h"
#include "settings/Recent_Files.h"
#include "support/Main_Form_Fixture.h"
#include "support/Raw_Named_File.h"
#include "support/Session_Test_Access.h"

namespace {
// A file that cannot be opened reads as empty, so a missing file fails the comparisons below
// rather than stopping the test.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Live_Command_Line, Follow_And_Format_Are_Read_Where_They_Apply) {
  using A = Command_Line::Action;
  // What each line should give. The format's name is taken in any case and kept in small letters,
  // as SVG becomes svg. It is refused when unknown or when no pictures are asked for, and --follow
  // takes a single file and no picture run.
  const struct {
    QStringList arguments;
    A action;
    QString file, format;
    bool follow;
  } cases[] = {
      {{"--follow", "live.csv"}, A::Start, "live.csv", {}, true},
      {{"--follow=live.csv"}, A::Start, "live.csv", {}, true},
      {{"--save-pictures", "a.csv", "--format", "SVG"}, A::Batch, {}, "svg", false},
      {{"--save-full-pictures", "a.csv", "--format=pdf"}, A::Batch, {}, "pdf", false},
      {{"--save-pictures", "a.csv", "--format", "gif"}, A::Error, {}, {}, false},
      {{"--format", "png", "a.csv"}, A::Error, {}, {}, false},
      {{"--follow", "a.csv", "b.csv"}, A::Error, {}, {}, false},
      {{"--follow", "a.csv", "--save-pictures", "a.csv"}, A::Error, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    // The program's name goes first, as in argv, so the parser meets the options where a real
    // start puts them.
    const Command_Line line =
        Parse_Command_Line(QStringList{QStringLiteral("trajelo")} + c.arguments);
    EXPECT_EQ(line.action, c.action) << line.error.toStdString();
    // An error text must be there exactly when the action is Error, so a refusal cannot go
    // unexplained.
    EXPECT_EQ(line.error.isEmpty(), c.action != A::Error);
    // After an error the other fields are not relied on and are not checked.
    if (c.action == A::Error) continue;
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.format, c.format);
    EXPECT_EQ(line.follow, c.follow);
  }
  // The usage text is there even for a line with no arguments.
  const QString usage = Parse_Command_Line({QStringLiteral("trajelo")}).usage;
  EXPECT_TRUE(usage.contains(QStringLiteral("--follow <файл>")));
  EXPECT_TRUE(usage.contains(QStringLiteral("--format <формат>")));
}

// The picture run in each format: the names carry the format's extension, the PNG holds the
// BMP's pixels, and a format kept in the settings file applies when the line names none.
TEST(Live_Command_Line, The_Picture_Run_Writes_The_Format_Asked_For) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString trajectory = folder.filePath(QStringLiteral("run.csv"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"), trajectory));
  const QString settings = folder.filePath(QStringLiteral("svg.ini"));
  {
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Picture_Settings]\nFormat=svg\n");
  }
  // Runs the real program and returns the lines of its output, which are the paths of the pictures
  // written. HOME and the configuration folder point into the temporary folder, so settings of the
  // person running the tests do not reach it. The runs share one trajectory, hence --overwrite.
  const auto run = [&](QStringList extra) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.start(
        QStringLiteral(TRAJELO_EXECUTABLE),
        QStringList{QStringLiteral("--save-pictures"), trajectory, QStringLiteral("--overwrite")} +
            extra);
    // A run may take up to a minute. The error output is shown only when the exit code is not 0.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  };
  // This file is never created: the runs given it show what happens with no format kept, which is
  // BMP.
  const QString none = folder.filePath(QStringLiteral("none.ini"));
  const QStringList bmp = run({QStringLiteral("--settings"), none});
  const QStringList png =
      run({QStringLiteral("--settings"), none, QStringLiteral("--format"), QStringLiteral("png")});
  const QStringList svg = run({QStringLiteral("--settings"), settings});
  // The settings file keeps svg and the line names pdf: the line wins.
  const QStringList pdf = run(
      {QStringLiteral("--settings"), settings, QStringLiteral("--format"), QStringLiteral("pdf")});
  ASSERT_EQ(bmp.size(), 6);
  ASSERT_EQ(png.size(), 6);
  ASSERT_EQ(svg.size(), 6);
  ASSERT_EQ(pdf.size(), 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(bmp[k].endsWith(QStringLiteral(".bmp")));
    // The last three letters, bmp, are cut off and the new extension put in their place, so the
    // rest of the path must be the same in all formats.
    EXPECT_EQ(png[k], bmp[k].chopped(3) + QStringLiteral("png"));
    EXPECT_EQ(svg[k], bmp[k].chopped(3) + QStringLiteral("svg"));
    EXPECT_EQ(pdf[k], bmp[k].chopped(3) + QStringLiteral("pdf"));
    // Images in different pixel formats compare as unequal in Qt even when they look alike, so
    // both are brought to one format first.
    EXPECT_EQ(QImage(png[k]).convertToFormat(QImage::Format_RGB32),
              QImage(bmp[k]).convertToFormat(QImage::Format_RGB32));
    // SVG and PDF hold drawings, not pixels to compare, so only the opening bytes of the files are
    // checked.
    EXPECT_TRUE(Read_All(svg[k]).startsWith("<?xml"));
    EXPECT_TRUE(Read_All(pdf[k]).startsWith("%PDF-"));
  }
}

TEST(Live_Settings, A_Chosen_Format_Is_Kept_And_A_Strange_One_Says_So) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString ini = folder.filePath(QStringLiteral("Settings.ini"));
  // A comment, another section, a line that is no key at all and CRLF line ends: each must survive
  // the writing of the format.
  const QByteArray foreign = "; mine\r\n[Graph_Settings]\r\nText_Period=250\r\nOdd line\r\n";
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(foreign);
  }
  Scripted_Platform_Scope scope;
  {
    // The block ends the first session before the file is read and a second session starts from
    // it. No format is kept yet, so the session begins with BMP.
    Trajectory_Session session;
    session.Form_Load(ini);
    EXPECT_EQ(Test_State(session).Save_Format, Picture_Format::Bmp);
    session.Choose_Save_Format(Picture_Format::Pdf);
  }
  // The whole file is compared: the old bytes stand unchanged, and the new section follows with
  // the CRLF ends the file already used.
  EXPECT_EQ(Read_All(ini).toStdString(),
            (foreign + "[Picture_Settings]\r\nFormat=pdf\r\n").toStdString());
  Trajectory_Session again;
  again.Form_Load(ini);
  EXPECT_EQ(Test_State(again).Save_Format, Picture_Format::Pdf);
  EXPECT_TRUE(scope.platform.messages.empty());

  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[Picture_Settings]\nFormat=tiff\n");
  // Closed before the session loads it, since the written text may still be in the buffer until
  // then.
  file.close();
  Trajectory_Session strange;
  strange.Form_Load(ini);
  // An unknown format falls back to BMP and gives one message that names the word found, so the
  // person can find it in the file.
  EXPECT_EQ(Test_State(strange).Save_Format, Picture_Format::Bmp);
  ASSERT_EQ(scope.platform.messages.size(), 1u);
  EXPECT_TRUE(scope.platform.messages[0].text.contains(QStringLiteral("tiff")));
}

TEST(Recent_Files_List, Newest_First_Without_Repeats_At_Most_Ten) {
  QStringList files;
  // Twelve files, 0 to 11, go in and ten stay: 11 is the newest, and 0 and 1 have dropped off the
  // end.
  for (int i = 0; i < 12; ++i) files = With_Recent_File(files, QStringLiteral("/t/%1.csv").arg(i));
  ASSERT_EQ(files.size(), Recent_Files_Limit);
  EXPECT_EQ(files.front(), QStringLiteral("/t/11.csv"));
  EXPECT_EQ(files.back(), QStringLiteral("/t/2.csv"));
  // A file already in the list is moved to the front, not added again, so the length stays at ten.
  files = With_Recent_File(files, QStringLiteral("/t/5.csv"));
  EXPECT_EQ(files.size(), Recent_Files_Limit);
  EXPECT_EQ(files.front(), QStringLiteral("/t/5.csv"));
  EXPECT_EQ(files.count(QStringLiteral("/t/5.csv")), 1);
  // What the file could not give back as it is stays out.
  for (const QString& odd : {QStringLiteral("/t/a\nb.csv"), QStringLiteral("/t/b.csv "),
                             QStringLiteral("/") + QString(300, QLatin1Char('x'))})
    EXPECT_EQ(With_Recent_File(files, odd), files);
}

// The window: loads are remembered in Settings.ini as they happen, the menu loads an entry, and
// an entry whose file is gone says so and goes.
class Recent_Files_Window : public Main_Form_Fixture {};

TEST_F(Recent_Files_Window, Kept_Reordered_Capped_And_Foreign_Lines_Untouched) {
  // A comment, an unknown section, spaces around a key and a double blank: a writer that parsed
  // the file and wrote it anew would be likely to change some of these.
  const QByteArray foreign =
      "[Program_Settings]\nInitDir=/nowhere\n; a note\n[Other]\nKey = value with  blanks\n";
  const QString ini = Write_File(QStringLiteral("Settings.ini"), foreign);
  QStringList paths;
  for (int i = 0; i < 12; ++i)
    paths << Write_File(QStringLiteral("run %1.csv").arg(i), "1;2;3\n4;5;6\n");
  Main_Form& window = Start();
  for (const QString& path : paths) window.Open_Trajectory(path);
  // Twelve loads leave 11 down to 2; loading 4 again only moves it, giving 4, 11, 10, 9, 8, 7, 6,
  // 5, 3, 2.
  window.Open_Trajectory(paths[4]);

  // Read while the window is still open: once Settings.ini exists, a load is written there at once
  // and does not wait for the close.
  const QStringList kept = Read_Recent_Files(ini);
  ASSERT_EQ(kept.size(), 10);
  EXPECT_EQ(kept[0], paths[4]);
  EXPECT_EQ(kept[1], paths[11]);
  // paths[4] moved up from the middle: the list still reaches back to paths[2].
  EXPECT_EQ(kept[9], paths[2]);
  EXPECT_FALSE(kept.contains(paths[1]));
  // The file's own lines come first, byte for byte; the list is a section of its own.
  const QByteArray bytes = Read_All(ini);
  EXPECT_TRUE(bytes.startsWith(foreign)) << bytes.toStdString();
  EXPECT_EQ(bytes.count("[Recent_Files]"), 1);

  // A new start offers the same list; choosing a vanished entry says so and drops it; choosing
  // another loads it.
  form.reset();
  Main_Form& next = Start();
  next.show();
  // The clicks and keys below are sent to the window itself, so it must be on the screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
  EXPECT_EQ(Test_State(Session()).Recent_Files, kept);
  ASSERT_TRUE(QFile::remove(paths[11]));
  QPushButton* button = next.Command_Recent_Files;
  // Picks an entry as a person would: a click opens the menu and Down is pressed entry + 1 times,
  // since the first press only reaches the first item. The waits are needed because the menu opens
  // and closes through the event loop.
  const auto choose = [&](int entry) {
    QTest::mouseClick(next.windowHandle(), Qt::LeftButton, {},
                      button->mapTo(&next, button->rect().center()));
    QMenu* menu = next.findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QTRY_VERIFY(menu->isVisible());
    // The menu has one item for each entry and nothing else, so an entry's place in the list is
    // also its place in the menu.
    ASSERT_EQ(menu->actions().size(), Test_State(Session()).Recent_Files.size());
    for (int i = 0; i <= entry; ++i) QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
  };
  // Messages from the start are dropped, so the count below is of those the choice itself gives.
  platform.messages.clear();
  // Entry 1 is paths[11], whose file has just been removed.
  choose(1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("Файл ") + paths[11] +
                                           QStringLiteral(" не найден и убран из списка "
                                                          "недавних файлов."));
  EXPECT_FALSE(Read_Recent_Files(ini).contains(paths[11]));
  EXPECT_EQ(Read_Recent_Files(ini).size(), 9);
  // With the vanished entry gone the menu holds kept[0], kept[2], kept[3] and so on, so entry 2 is
  // now kept[3].
  choose(2);
  EXPECT_EQ(Dialogs().Open.FileName(), kept[3]);
  // The files written above hold two points each, so 2 shows that the trajectory was really
  // loaded.
  EXPECT_EQ(next.Text_Count_Max->text(), QStringLiteral("2"));
  EXPECT_EQ(Read_Recent_Files(ini).front(), kept[3]);
}
// Entries a person or another program left: bytes that are not UTF-8 (never the look-alike their
// ANSI text names, whether or not the file they name is there), a pipe and a device (there, but no
// trajectory file, and said so). What this program writes there is UTF-8, in an ANSI file too.
TEST_F(Recent_Files_Window, An_Entry_Opens_Only_Its_Own_File_And_A_Pipe_Is_Named_As_Such) {
  const QByteArray folder_bytes = QFile::encodeName(folder.path());
  // The byte e9 followed by a full stop is not valid UTF-8, so this name cannot pass through a
  // QString unchanged; that is why the file is made from raw bytes.
  const QByteArray raw = folder_bytes + "/caf\xe9.csv";  // "cafй.csv" read as windows-1251
  const QString look_alike = Write_File(QStringLiteral("cafй.csv"), "7;8;9\n4;5;6\n");
  const Raw_Named_File raw_file(raw, "1;2;3\n");
  ASSERT_TRUE(raw_file.Made());
  const QString ansi_written = Write_File(QStringLiteral("старт.csv"), "1;1;1\n2;2;2\n3;3;3\n");
  const QByteArray ansi_bytes = folder_bytes + "/\xf1\xf2\xe0\xf0\xf2.csv";  // "старт" in 1251
  const QString pipe = folder.filePath(QStringLiteral("pipe.csv"));
  // Opening a pipe for reading waits until something writes to it, and nothing does here. The
  // program has to see what the entry is before it opens it, or this test would hang.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // A folder name in windows-1251 makes the file an ANSI one.
  const QString ini = Write_File(
      QStringLiteral("Settings.ini"),
      "[Program_Settings]\nInitDir=/\xe4\xe0\xed\xed\xfb\xe5\n[Recent_Files]\nFile1=" + raw +
          "\nFile2=" + ansi_bytes + "\nFile3=" + QFile::encodeName(pipe) + "\nFile4=/dev/zero\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // File1 and File2 are not UTF-8 and are not offered, although a file with the first one's exact
  // bytes exists. The pipe and the device are offered and are refused only when chosen.
  const QStringList offered{pipe, QStringLiteral("/dev/zero")};
  EXPECT_EQ(Test_State(Session()).Recent_Files, offered);
  QPushButton* button = window.Command_Recent_Files;
  // Works as the helper in the test above, and also makes sure that no item shows the look-alike's
  // path.
  const auto choose = [&](int entry) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      button->mapTo(&window, button->rect().center()));
    QMenu* menu = window.findChild<QMenu*>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    for (const QAction* action : menu->actions())
      EXPECT_NE(action->text(), look_alike) << action->text().toStdString();
    ASSERT_EQ(menu->actions().size(), Test_State(Session()).Recent_Files.size());
    for (int i = 0; i <= entry; ++i) QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
  };
  platform.messages.clear();
  // The first choice removes the pipe, which makes the device entry 0 for the second.
  choose(0);
  choose(0);
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text,
            pipe + QStringLiteral(" - именованный канал, а не файл траектории; убран из списка "
                                  "недавних файлов."));
  EXPECT_EQ(platform.messages[1].text,
            QStringLiteral("/dev/zero - устройство, а не файл траектории; убран из списка "
                           "недавних файлов."));
  EXPECT_TRUE(Test_State(Session()).Recent_Files.isEmpty());
  // The answer waits for the open dialog that the Load button brings up, so the file is picked
  // without anyone at the screen.
  platform.open_answers.push_back(ansi_written);
  window.Command_Load_Click();
  // Three points, where the look-alike and the raw file have two, so the number tells which file
  // was loaded.
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("3"));
  // Still the two messages from the choices: this load adds none.
  EXPECT_EQ(platform.messages.size(), 2u);
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The name goes in as UTF-8 though the file's folder name is windows-1251. It is File1 because
  // the list is empty by then and the numbers start from 1.
  EXPECT_TRUE(bytes.contains("File1=" + QFile::encodeName(ansi_written) + "\n"))
      << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("InitDir=")) << bytes.toStdString();
  // Read back, the list has this one entry, so the unreadable lines have not returned.
  EXPECT_EQ(Read_Recent_Files(ini), QStringList{ansi_written});
}

TEST_F(Recent_Files_Window, A_First_Start_Writes_Them_When_It_Closes_Not_Before) {
  const QString path = Write_File(QStringLiteral("run.csv"), "1;2;3\n4;5;6\n");
  const QString ini = folder.filePath(QStringLiteral("Settings.ini"));
  Main_Form& window = Start();
  // Here a load does not write at once, unlike in the tests that begin with a Settings.ini: the
  // new entry has to wait in memory.
  window.Open_Trajectory(path);
  // Its absence still shows the help at the first activation.
  EXPECT_FALSE(QFile::exists(ini));
  // Closing the window writes the list and creates the file for it.
  window.Form_Unload();
  EXPECT_EQ(Read_Recent_Files(ini), QStringList{path});
}
}  // namespace
