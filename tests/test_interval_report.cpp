// The report's blocks for a stretch and for the segments between events: one figure a line in the
// report's format, every number reading back to the figure exactly, whatever the regional format,
// and every line of a segment's block naming its segment.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <optional>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Flight_Analysis.h"
#include "compute/Interval_Index.h"
#include "platform/Series.h"
#include "report/Interval_Report.h"
#include "support/Locale_Scope.h"

namespace {

// Parses a field with from_chars, which ignores the locale, and expects the whole text to be used
// up, so a decimal comma or a stray unit fails the test. An empty field gives nullopt, so it
// compares equal to a figure that is absent.
std::optional<double> Number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  EXPECT_TRUE(error == std::errc() && end == bytes.data() + bytes.size()) << text.toStdString();
  return value;
}

// The flight has 3000 samples 40 ms apart and no reference, so the index is given a reference
// length of 0. The small remainders added to X and Y make speed and acceleration vary from sample
// to sample.
struct Interval_Report : ::testing::Test {
  void SetUp() override {
    for (int i = 0; i < 3000; ++i) {
      X.push_back(100 + i * 0.5 + (i % 7) * 0.01);
      Y.push_back(-3 + (i % 11) * 0.1);
      Z.push_back(i * 0.001);
    }
    Flight_Input input;
    input.Trajectory = {X, Y, Z};
    input.Period_Ms = 40;
    analysis = Analyse_Flight(input);
    index.emplace(analysis, Flight_Track{X, Y, Z}, 0, 1);
  }
  Series X, Y, Z;
  Flight_Analysis analysis;
  std::optional<Interval_Index> index;
};

TEST_F(Interval_Report, A_Stretch_Is_One_Figure_A_Line_Read_Back_Exactly) {
  // Both ends belong to the stretch: 2222 - 100 + 1 = 2123 samples, the number the Samples line is
  // checked for below.
  const Interval_Figures f = index->Figures(100, 2222);
  QString russian, english;
  {
    // Russian writes a decimal comma and English a point. Equal texts show that the report takes
    // neither from the regional format.
    const Locale_Scope scope(QLocale::Russian);
    russian = Interval_Report_Text(f);
  }
  {
    const Locale_Scope scope(QLocale::English);
    english = Interval_Report_Text(f);
  }
  EXPECT_EQ(russian, english);
  const QStringList lines = russian.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The keys give the lines' order as well as their names: line i must begin with key i.
  const std::vector<QString> keys = Interval_Report_Keys();
  ASSERT_EQ(size_t(lines.size()), keys.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(QLatin1Char('\t'));
    EXPECT_EQ(fields[0], keys[size_t(i)]);
    // An extreme has four fields: key, value, unit and the time it was reached. The other figures
    // stop at the unit.
    EXPECT_EQ(fields.size(), fields[0].startsWith(QStringLiteral("Min_")) ||
                                     fields[0].startsWith(QStringLiteral("Max_"))
                                 ? 4
                                 : 3)
        << lines[i].toStdString();
  }
  // The tab added to the key makes the match whole, so a longer key with the same beginning is not
  // taken. A missing key records a failure and returns an empty string, and the test goes on.
  const auto field = [&](const char* key, int k) {
    for (const QString& line : lines)
      if (line.startsWith(QString::fromLatin1(key) + QLatin1Char('\t')))
        return line.split(QLatin1Char('\t'))[k];
    ADD_FAILURE() << key;
    return QString();
  };
  // Compared for equality, not nearness: the text must hold enough digits to give back the same
  // double.
  EXPECT_EQ(Number(field("Path_Length", 1)), f.Path_Length);
  EXPECT_EQ(field("Path_Length", 2), QStringLiteral("m"));
  EXPECT_EQ(Number(field("Mean_Speed", 1)), f.Mean_Speed);
  EXPECT_EQ(Number(field("Mean_Sample_Speed", 1)), f[Interval_Quantity::Speed].Mean);
  EXPECT_EQ(Number(field("Max_X", 1)), f[Interval_Quantity::X].Max.Value);
  EXPECT_EQ(Number(field("Max_X", 3)), f[Interval_Quantity::X].Max.Time);
  EXPECT_EQ(Number(field("SD_Y", 1)), f[Interval_Quantity::Y].Standard_Deviation);
  EXPECT_EQ(field("Max_Acceleration", 2), QStringLiteral("m/s^2"));
  EXPECT_EQ(Number(field("Samples", 1)), 2123.0);
  // No reference: its figures are there, empty.
  EXPECT_EQ(field("Mean_Deviation", 1), QString());
  EXPECT_EQ(field("Min_Path_Deviation", 3), QString());
}

TEST_F(Interval_Report, Every_Line_Of_A_Segment_Names_It) {
  // Given out of time order, and with a tab inside one name; a tab also parts the fields, so the
  // report has to write it as a space.
  const std::vector<Flight_Event> events = {{10, QStringLiteral("Разворот\tвлево")},
                                            {2.5, QStringLiteral("Старт")},
                                            {50, QStringLiteral("Конец")}};
  std::vector<double> times;
  for (const Flight_Event& e : events) times.push_back(e.Time_S);
  // The step of 0.04 s is the fixture's 40 ms. 2.5 / 0.04 is 62.5, so the first segment starts at
  // sample 63, and 10 / 0.04 ends it at sample 250.
  const std::vector<Event_Segment> segments = Segments_Between_Events(*index, times, 0.04);
  ASSERT_EQ(segments.size(), 2u);
  const QString text = Segment_Report_Text(segments, events);
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Two lines, From and To, stand before the figures in each block.
  const size_t per_block = Interval_Report_Keys().size() + 2;
  ASSERT_EQ(size_t(lines.size()), 2 * per_block);
  for (qsizetype i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(
        lines[i].startsWith(QStringLiteral("Segment_%1\t").arg(i / qsizetype(per_block) + 1)))
        << lines[i].toStdString();
  // In time order the events are 2.5, 10 and 50 s, so the one at 10 s ends the first segment and
  // starts the second.
  EXPECT_EQ(lines[0], QStringLiteral("Segment_1\tFrom\t2.5\ts\tСтарт"));
  EXPECT_EQ(lines[1], QStringLiteral("Segment_1\tTo\t10\ts\tРазворот влево"));
  EXPECT_EQ(lines[qsizetype(per_block)], QStringLiteral("Segment_2\tFrom\t10\ts\tРазворот влево"));
  // The segment's figures are the stretch's own.
  EXPECT_EQ(lines.mid(2, qsizetype(per_block) - 2).join(QLatin1Char('\n')) + QLatin1Char('\n'),
            Interval_Report_Text(index->Figures(63, 250))
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                    .replaceInStrings(QRegularExpression(QStringLiteral("^")),
                                      QStringLiteral("Segment_1\t"))
                    .join(QLatin1Char('\n')) +
                QLatin1Char('\n'));
}

}  // namespace
