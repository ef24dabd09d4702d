// The main window's read-out of the stretch between markers A and B: its times are the file's own
// for a recording with a time column, its axes named as the recording names them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/Marks_Panel.h"
#include "compute/Interval_Figures.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"
#include "support/Locale_Scope.h"
#include "support/Scripted_Platform.h"

namespace {
// Opens small recordings in a real session, marks two samples and compares the text built from the
// marked stretch with times worked out by hand. Each case writes its file, opens it, sets both
// markers and only then asks for the figures, since the read-out is built from them. One session
// serves the cases in turn, and the whole run repeats for each locale because the decimal
// separator in the expected text depends on it.
class Marks_Read_Out : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Declared first, so the locale is in place before the session is constructed and outlives it on
  // destruction.
  Locale_Scope locale{GetParam()};
  QTemporaryDir folder;
  Scripted_Platform_Scope platform_scope;
  Trajectory_Session session;
};

TEST_P(Marks_Read_Out, A_And_B_Read_At_Their_Times_With_The_Axes_Shown) {
  struct Case {
    const char* header;
    bool timed, east_north_up;
  };
  const Case cases[] = {
      {"t;e;n;u\n", true, true}, {"time;x;y;z\n", true, false}, {"e;n;u\n", false, true}};
  session.Form_Load(folder.filePath(QStringLiteral("Settings.ini")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    QByteArray text = c.header;
    for (int i = 0; i < 10; ++i) {
      // The i % 3 term makes the steps uneven (0.625, 0.625, 0.25 s), so times computed from a
      // constant period would not match.
      if (c.timed) text += QByteArray::number(7.25 + 0.5 * i + 0.125 * (i % 3)) + ';';
      text += QByteArray::number(i) + ".5;" + QByteArray::number(2 * i) + ".5;1.5\n";
    }
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("marks.csv"), text)));
    session.Set_Mark(Mark::A, 3);
    session.Set_Mark(Mark::B, 8);
    const std::optional<Interval_Figures> f = session.Marked_Figures(250, false);
    ASSERT_TRUE(f);
    const QStringList lines = Interval_Read_Out(*f, 250, &session).split(QLatin1Char('\n'));
    const auto seconds = [](double t) {
      QString s = QString::number(t, 'f', 3);
      if (Regional_Decimal_Separator() != '.') s.replace(QLatin1Char('.'), QLatin1Char(','));
      return s;
    };
    // Marker samples count from 1, so sample 3 is row i = 2: 8.5 s when timed, 0.5 s at 250 ms a
    // sample otherwise.
    const double a = c.timed ? 7.25 + 0.5 * 2 + 0.125 * 2 : 2 * 0.25;
    const double b = c.timed ? 7.25 + 0.5 * 7 + 0.125 * 1 : 7 * 0.25;
    // Fatal, since the checks below index up to lines[5].
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("A: 3 (%1 с)").arg(seconds(a)));
    EXPECT_EQ(lines[1], QStringLiteral("B: 8 (%1 с)").arg(seconds(b)));
    EXPECT_EQ(lines[2], QStringLiteral("Δt: %1 с").arg(seconds(b - a)));
    EXPECT_TRUE(
        lines[3].startsWith(c.east_north_up ? QStringLiteral("ΔE: ") : QStringLiteral("ΔX: ")));
    EXPECT_TRUE(
        lines[5].startsWith(c.east_north_up ? QStringLiteral("ΔU: ") : QStringLiteral("ΔZ: ")));
    // Without the session: the period's times and X, Y, Z, as always.
    const QStringList plain = Interval_Read_Out(*f, 250).split(QLatin1Char('\n'));
    // Even for a timed file this expects (3 - 1) * 0.25 = 0.5 s.
    EXPECT_EQ(plain[0], QStringLiteral("A: 3 (%1 с)").arg(seconds(0.5)));
    EXPECT_TRUE(plain[3].startsWith(QStringLiteral("ΔX: ")));
  }
}

INSTANTIATE_TEST_SUITE_P(Both_Formats, Marks_Read_Out,
                         ::testing::Values(QLocale::Russian, QLocale::English));
}  // namespace
