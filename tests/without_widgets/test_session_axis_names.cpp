// The axes' names of a trajectory in East, North, Up metres: the captions drawn on the overview and
// full-screen pictures and the 3D view's legend say E, N, U, while the saved files keep the
// X/Y/Z names a picture run lists before it reads a file; a plain file's pictures stay as they
// were.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "output/Picture_Files.h"
#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"

namespace {
QByteArray Bytes_Of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The helix example with the decimal separator of the regional format in use.
QByteArray Helix_Lines() {
  QByteArray lines = Bytes_Of(QStringLiteral(TRAJELO_EXAMPLES "/helix.csv"));
  if (QLocale().decimalPoint() == QStringLiteral(".")) lines.replace(',', '.');
  return lines;
}

class Session_Axis_Names : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    platform.quiet_texts = {Pictures_Saved_Message, Full_Pictures_Saved_Message};
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
  }
  void TearDown() override {
    Set_Platform(nullptr);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  // Loads path and saves its twelve pictures; their paths, overview first.
  QStringList Load_And_Save(const QString& path) {
    EXPECT_TRUE(session.Open_Trajectory(path)) << said.toStdString();
    session.Command_Save_Pictures_Click();
    session.Command_Save_Full_Pictures_Click();
    return Picture_Names(path, false) + Picture_Names(path, true);
  }
  // Set before the session is made: its scale lists are written in the regional format.
  const bool format_set = [] {
    QLocale::setDefault(GetParam() == QLocale::English
                            ? QLocale(QLocale::English, QLocale::UnitedStates)
                            : QLocale(QLocale::Russian, QLocale::Russia));
    return true;
  }();
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

// The six overview pictures of the helix as the program drew them before the axes had names of
// their own, in the order of Overview_Tags (default settings).
const char* const Plain_Overview_Sha256[6] = {
    "bc7fadd07f694cfb8eb7d8e38a789309ea680aa1f953e297cffa0a6b189361f8",
    "09ae446c588f94f82001cff3c8d0c879c854ef1859de6c45658601c8d11dcc1b",
    "d5aa9c4dc720abd0e567e858aca053216bf9a970c23ad1d9befc2eefbfde42df",
    "e0fd73373eabac7aed15481e7262ac4c375a284b00d4326bc3b56e7a89c735eb",
    "7894ccf5deb243d4d8adb4eb90a7d1d3ed6657249199a9fdef5ebd8e9c615125",
    "8b3ee99977de983056e56d625bc5cbc39b415fd57e4b60f252045555196c9159"};

const char* const Plain_Names[6] = {"Y от X", "Z от X", "Z от Y", "X от T", "Y от T", "Z от T"};
const char* const Shown_Names[6] = {"N от E", "U от E", "U от N", "E от T", "N от T", "U от T"};

TEST_P(Session_Axis_Names, A_Plain_File_Keeps_Its_Names_Captions_And_Pictures) {
  const QString plain = Write(QStringLiteral("helix.csv"), Helix_Lines());
  const QStringList saved = Load_And_Save(plain);
  ASSERT_EQ(saved.size(), 12);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(session.Shown_Caption(Overview_Tags[static_cast<size_t>(k)]),
              QString::fromUtf8(Plain_Names[k]));
    EXPECT_EQ(QFileInfo(saved[k]).fileName(), QStringLiteral("helix.csv - ") +
                                                  QString::fromUtf8(Plain_Names[k]) +
                                                  QStringLiteral(".bmp"));
    EXPECT_EQ(QCryptographicHash::hash(Bytes_Of(saved[k]), QCryptographicHash::Sha256).toHex(),
              QByteArray(Plain_Overview_Sha256[k]));
  }
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(session.Axis_Name(axis), QString(QLatin1Char("XYZ"[axis])));
  EXPECT_FALSE(session.East_North_Up());
  // Captions that are no overview tag are drawn as they are.
  EXPECT_EQ(session.Shown_Caption(QStringLiteral("Геоцентрический вид")),
            QStringLiteral("Геоцентрический вид"));
}

struct East_North_Up_Case {
  const char* name;
  QByteArray head;  // the header line; the helix's numbers follow when plain_numbers is set
  bool plain_numbers;
  QByteArray body;
};

TEST_P(Session_Axis_Names, East_North_Up_Captions_Are_Drawn_Under_The_Plain_File_Names) {
  const East_North_Up_Case cases[] = {
      {"enu_columns", "e;n;u\n", true, {}},
      {"geographic", "latitude longitude altitude\n", false,
       "55.0 37.0 100.0\n55.001 37.002 150.5\n55.003 37.001 90.25\n55.004 37.004 120\n"},
  };
  // The same numbers without a header, for what must stay as it is beneath the caption.
  const QStringList plain = Load_And_Save(Write(QStringLiteral("plain.csv"), Helix_Lines()));
  for (const East_North_Up_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name) + QStringLiteral(".csv");
    const QString path = Write(name, c.head + (c.plain_numbers ? Helix_Lines() : c.body));
    const QStringList saved = Load_And_Save(path);
    ASSERT_TRUE(session.East_North_Up());
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_EQ(session.Axis_Name(axis), QString(QLatin1Char("ENU"[axis])));
    ASSERT_EQ(saved.size(), 12);
    for (int k = 0; k < 12; ++k) {
      SCOPED_TRACE(k);
      const int tag = k % 6;
      EXPECT_EQ(session.Shown_Caption(Overview_Tags[static_cast<size_t>(tag)]),
                QString::fromUtf8(Shown_Names[tag]));
      // The file keeps the name the picture run listed before it read the file.
      EXPECT_EQ(QFileInfo(saved[k]).fileName(),
                name + QStringLiteral(" - ") + QString::fromUtf8(Plain_Names[tag]) +
                    (k < 6 ? QString() : QStringLiteral(" (FULL)")) + QStringLiteral(".bmp"));
      const QImage shown(saved[k]);
      ASSERT_FALSE(shown.isNull());
      if (!c.plain_numbers) continue;
      // Only the caption differs from the plain file's picture: a band at the top left.
      const QImage before(plain[k]);
      ASSERT_EQ(shown.size(), before.size());
      int lowest = -1, rightmost = -1;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if (shown.pixel(x, y) != before.pixel(x, y)) {
            lowest = std::max(lowest, y);
            rightmost = std::max(rightmost, x);
          }
      EXPECT_GE(lowest, 0) << "the caption was not redrawn";
      EXPECT_LT(lowest, 24);
      EXPECT_LT(rightmost, 160);
    }
  }
  // A plain load afterwards names the axes X, Y, Z again.
  EXPECT_TRUE(session.Open_Trajectory(folder.filePath(QStringLiteral("plain.csv"))));
  EXPECT_FALSE(session.East_North_Up());
  EXPECT_EQ(session.Shown_Caption(Overview_Tags[0]), QStringLiteral("Y от X"));
}

INSTANTIATE_TEST_SUITE_P(Both_Formats, Session_Axis_Names,
                         ::testing::Values(QLocale::Russian, QLocale::English));
}  // namespace
