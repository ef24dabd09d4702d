// What the picture run leaves on the disk when a write fails: every format checked to its last
// byte, a failure reported as the BMP's is, and the files it would have replaced left as they were.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "support/Program_Run.h"

namespace {

const QStringList Plot_Tags = {"Y от X", "Z от X", "Z от Y", "X от T", "Y от T", "Z от T"};
const QString Example = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
const QString Damaged = QStringLiteral(TRAJELO_EXAMPLES "/damaged_line_17.csv");
const QStringList Formats = {"bmp", "png", "svg", "pdf"};

QString Picture(const QString& trajectory, const QString& tag, const QString& format,
                bool full = false) {
  return trajectory + QStringLiteral(" - ") + tag + (full ? QStringLiteral(" (FULL)") : QString()) +
         QLatin1Char('.') + format;
}

QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write_All(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of a folder with its bytes, hidden ones included.
std::map<QString, QByteArray> Contents(const QString& folder) {
  std::map<QString, QByteArray> contents;
  for (const QString& name :
       QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    contents[name] = Read_All(QDir(folder).filePath(name));
  return contents;
}

Run_Result Save(const QString& trajectory, const QString& format, const QString& folder,
                const Run_Options& options = {}) {
  return Run_Program({QStringLiteral("--save-pictures"), trajectory, QStringLiteral("--settings"),
                      folder + QStringLiteral("/none.ini"), QStringLiteral("--format"), format,
                      QStringLiteral("--overwrite")},
                     folder, options);
}

QString First_Error(const Run_Result& run) {
  const QStringList errors = Lines(Program_Errors(run.err));
  return errors.isEmpty() ? QString() : errors.front();
}

// "Ошибка функции Save_Picture №61, 'Disk full', строка 96" without the line.
QString Without_Line(const QString& message) {
  return message.left(message.lastIndexOf(QStringLiteral(", строка ")));
}
}  // namespace

// A small file system filled up between two saves: each format fails as the BMP does, with the
// full disk's error, and the pictures of the first save stay whole.
TEST(Picture_Run_Files, On_A_Full_Disk_Every_Format_Fails_And_Leaves_The_Old_Pictures) {
  QTemporaryDir mount_point;
  ASSERT_TRUE(mount_point.isValid());
  const QByteArray where = QFile::encodeName(mount_point.path());
  if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=3m") != 0)
    GTEST_SKIP() << "mounting a tmpfs needs root: " << std::strerror(errno);
  struct Unmount {
    QByteArray where;
    ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
  } unmount{where};
  const QString folder = mount_point.path();
  const QString trajectory = folder + QStringLiteral("/run1.csv");
  ASSERT_TRUE(QFile::copy(Example, trajectory));
  for (const QString& format : Formats) {
    if (format == QStringLiteral("bmp")) continue;  // six BMPs fill most of the disk
    const Run_Result first = Save(trajectory, format, folder);
    ASSERT_EQ(first.exit_code, 0) << format.toStdString() << first.err.toStdString();
  }
  // The rest of the disk taken.
  {
    QFile fill(folder + QStringLiteral("/fill"));
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(64 * 1024, 'x');
    while (fill.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'x');
    while (fill.write(byte) == 1) {
    }
  }
  const auto before = Contents(folder);
  for (const QString& format : Formats) {
    SCOPED_TRACE(format.toStdString());
    const Run_Result run = Save(trajectory, format, folder);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(Without_Line(First_Error(run)),
              QStringLiteral("Ошибка функции Save_Picture №61, 'Disk full'"))
        << run.err.toStdString();
    EXPECT_TRUE(Contents(folder) == before) << "a picture changed, or a file was left";
  }
}

// A file-size limit cuts every write past it: whatever the format, the run fails as the BMP's
// does, nothing is put in place and nothing temporary is left. Needs no privilege.
TEST(Picture_Run_Files, A_Write_Cut_Short_Fails_The_Run_In_Every_Format) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString trajectory = folder.filePath(QStringLiteral("run1.csv"));
  ASSERT_TRUE(QFile::copy(Example, trajectory));
  Run_Options limited;
  limited.file_size_limit = 1024;  // less than any of the pictures
  QString bmp_error;
  for (const QString& format : Formats) {
    SCOPED_TRACE(format.toStdString());
    // Old pictures of a different content: a replacement would show.
    for (const QString& tag : Plot_Tags)
      ASSERT_TRUE(Write_All(Picture(trajectory, tag, format), "old " + tag.toUtf8()));
    const auto before = Contents(folder.path());
    const Run_Result run = Save(trajectory, format, folder.path(), limited);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, QString());
    const QString error = Without_Line(First_Error(run));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка функции Save_Picture №")))
        << run.err.toStdString();
    if (format == QStringLiteral("bmp"))
      bmp_error = error;
    else
      EXPECT_EQ(error, bmp_error);
    EXPECT_TRUE(Contents(folder.path()) == before) << "a picture changed, or a file was left";
  }
}

// A run that fails part way (here the second trajectory is damaged, or one picture's place is
// taken by a folder) puts none of its pictures in place: the old ones stay as they were, and
// nothing it wrote is left unlisted.
TEST(Picture_Run_Files, A_Run_That_Fails_Part_Way_Leaves_None_Of_Its_Pictures) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString good = folder.filePath(QStringLiteral("good.csv"));
  const QString damaged = folder.filePath(QStringLiteral("damaged.csv"));
  ASSERT_TRUE(QFile::copy(Example, good));
  ASSERT_TRUE(QFile::copy(Damaged, damaged));
  for (const QString& tag : Plot_Tags)
    ASSERT_TRUE(Write_All(Picture(good, tag, QStringLiteral("bmp")), "old " + tag.toUtf8()));
  const QString settings = folder.filePath(QStringLiteral("none.ini"));
  {
    const auto before = Contents(folder.path());
    const Run_Result run = Run_Program(
        {QStringLiteral("--save-pictures"), good, QStringLiteral("--save-full-pictures"), damaged,
         QStringLiteral("--settings"), settings, QStringLiteral("--overwrite")},
        folder.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_FALSE(Program_Errors(run.err).isEmpty());
    EXPECT_TRUE(Contents(folder.path()) == before) << "a picture of the run was left";
  }
  {
    const QString blocked = Picture(good, QStringLiteral("Z от T"), QStringLiteral("bmp"));
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked));
    const auto before = Contents(folder.path());
    const Run_Result run =
        Run_Program({QStringLiteral("--save-pictures"), good, QStringLiteral("--settings"),
                     settings, QStringLiteral("--overwrite")},
                    folder.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(Contents(folder.path()) == before) << "a picture of the run was left";
    ASSERT_TRUE(QDir().rmdir(blocked));
  }
  // Nothing in the way: the whole run is put in place and listed.
  const Run_Result run =
      Run_Program({QStringLiteral("--save-pictures"), good, QStringLiteral("--save-full-pictures"),
                   good, QStringLiteral("--settings"), settings, QStringLiteral("--overwrite")},
                  folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(Lines(run.out).size(), 12);
  for (const bool full : {false, true})
    for (const QString& tag : Plot_Tags)
      EXPECT_FALSE(QImage(Picture(good, tag, QStringLiteral("bmp"), full)).isNull()) << full;
}

// A FIFO or a device where a picture goes is never replaced, even with --overwrite.
TEST(Picture_Run_Files, A_Fifo_Where_A_Picture_Goes_Is_Refused_And_Stays) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString trajectory = folder.filePath(QStringLiteral("run1.csv"));
  ASSERT_TRUE(QFile::copy(Example, trajectory));
  const QString fifo = Picture(trajectory, QStringLiteral("Y от T"), QStringLiteral("png"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const Run_Result run = Save(trajectory, QStringLiteral("png"), folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, QString());
  EXPECT_EQ(Without_Line(First_Error(run)),
            QStringLiteral("Ошибка функции Save_Picture №75, 'Path/File access error'"))
      << run.err.toStdString();
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo(fifo).exists());
}
