// The report's stretches from the command line: --from and --to read on their own, and the real
// program's figures of a stretch and of the segments between events against a plain computation
// made here from the files, sample by sample in long double.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "session/Trajectory_Session.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/Console_Platform.h"
#include "reader/Trajectory_Reader.h"
#include "report/Interval_Report.h"
#include "runs/Command_Line.h"
#include "support/Locale_Scope.h"
#include "support/Program_Run.h"
#include "support/Session_Test_Access.h"

namespace {

const QString Example = QStringLiteral(TRAJELO_EXAMPLES "/helix.csv");
const QString Reference = QStringLiteral(TRAJELO_RESOURCES "/Standards/helix_reference.csv");

// ---- The command line ----

TEST(Report_Stretch_Command_Line, Reads_The_Times_With_A_Decimal_Point_Only) {
  using A = Command_Line::Action;
  const struct {
    QStringList arguments;
    A action;
    std::optional<double> from{}, to{};
    QString events{};
  } cases[] = {
      {{"--from", "10.5", "--to", "20"}, A::Report, 10.5, 20, {}},
      {{"--from=1e1"}, A::Report, 10, {}, {}},
      {{"--to", "0.25"}, A::Report, {}, 0.25, {}},
      {{"--from", "7", "--to", "7"}, A::Report, 7, 7, {}},
      // Below the flight: said at run time with the flight's times.
      {{"--from", "-1"}, A::Report, -1, {}, {}},
      {{"--events", "e.txt", "--from", "3"}, A::Report, 3, {}, "e.txt"},
      {{"--events", "a.txt", "--events", "e.txt"}, A::Report, {}, {}, "e.txt"},
      {{"--from", "1,5"}, A::Error},
      {{"--to", "2,0"}, A::Error},
      {{"--from", "nan"}, A::Error},
      {{"--from", "inf"}, A::Error},
      {{"--from", "1e400"}, A::Error},
      {{"--from", ""}, A::Error},
      {{"--from", "10s"}, A::Error},
      {{"--from", " 10"}, A::Error},
      {{"--from", "0x10"}, A::Error},
      {{"--from", "5", "--to", "4.999"}, A::Error},
      {{"--events", ""}, A::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Command_Line line =
        Parse_Command_Line(QStringList{"trajelo", "--report", "a.csv"} + c.arguments);
    EXPECT_EQ(line.action, c.action) << line.error.toStdString();
    if (c.action == A::Error) {
      EXPECT_FALSE(line.error.isEmpty());
      continue;
    }
    EXPECT_EQ(line.report_from, c.from);
    EXPECT_EQ(line.report_to, c.to);
    EXPECT_EQ(line.events, c.events);
  }
  // Only with the report.
  for (const QStringList& alone : {QStringList{"--from", "1", "a.csv"}, QStringList{"--to", "1"},
                                   QStringList{"--events", "", "a.csv"},
                                   QStringList{"--save-pictures", "a.csv", "--events", ""}}) {
    const Command_Line line = Parse_Command_Line(QStringList{"trajelo"} + alone);
    EXPECT_EQ(line.action, A::Error) << alone.join(' ').toStdString();
  }
  // The windows load the events when they start.
  const Command_Line windows = Parse_Command_Line({"trajelo", "--events", "e.txt", "a.csv"});
  EXPECT_EQ(windows.action, A::Start);
  EXPECT_EQ(windows.events, QStringLiteral("e.txt"));
  EXPECT_EQ(windows.file, QStringLiteral("a.csv"));
  // Without them the report is the whole flight's, as before.
  const Command_Line plain = Parse_Command_Line({"trajelo", "--report", "a.csv"});
  EXPECT_FALSE(plain.report_from || plain.report_to);
  EXPECT_TRUE(plain.events.isEmpty());
}

// ---- The plain computation ----

struct Track {
  std::vector<double> x, y, z;
  size_t size() const { return x.size(); }
};

Track Read_Track(const QString& path) {
  const Locale_Scope russian(QLocale::Russian);
  const Read_Result read = Read_Trajectory(path, nullptr, 1);
  Track track;
  track.x.assign(read.X.begin(), read.X.end());
  track.y.assign(read.Y.begin(), read.Y.end());
  track.z.assign(read.Z.begin(), read.Z.end());
  return track;
}

using Real = long double;

Real Length(Real dx, Real dy, Real dz) { return std::sqrt(dx * dx + dy * dy + dz * dz); }

// The distance from p to the segment from a to b.
Real Segment_Distance(const Real p[3], const Real a[3], const Real b[3]) {
  Real ab[3], ap[3];
  Real along = 0, square = 0;
  for (int c = 0; c < 3; ++c) {
    ab[c] = b[c] - a[c];
    ap[c] = p[c] - a[c];
    along += ab[c] * ap[c];
    square += ab[c] * ab[c];
  }
  const Real t = square > 0 ? std::clamp<Real>(along / square, 0, 1) : 0;
  return Length(ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]);
}

// Each quantity at each sample of the flight [first, last] as the figures define it: v by
// central differences (one-sided at the flight's ends), a by second differences (the ends take
// the nearest inside one), d to the reference's sample of the same index, e to the reference's
// path from the shift on. NaN where a sample lacks it.
struct Flight_Values {
  int64_t first = 0, last = -1;
  double step = 0;
  std::map<QString, std::vector<Real>> of;  // by the report's quantity name, indexed by sample
};

Flight_Values Plain_Values(const Track& own, const Track* reference, int64_t first,
                           double period_ms) {
  Flight_Values f;
  f.first = first;
  f.last = int64_t(own.size()) - 1;
  f.step = period_ms / 1000;
  const Real step = f.step;
  const size_t n = own.size();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  for (const char* name : {"X", "Y", "Z", "Speed", "Acceleration", "Deviation", "Path_Deviation"})
    f.of[QString::fromLatin1(name)].assign(n, nan);
  const auto p = [&](int64_t i, int c) -> Real {
    return c == 0 ? own.x[size_t(i)] : c == 1 ? own.y[size_t(i)] : own.z[size_t(i)];
  };
  for (int64_t i = first; i <= f.last; ++i) {
    f.of["X"][size_t(i)] = own.x[size_t(i)];
    f.of["Y"][size_t(i)] = own.y[size_t(i)];
    f.of["Z"][size_t(i)] = own.z[size_t(i)];
    const int64_t after = std::min(i + 1, f.last), before = std::max(i - 1, first);
    f.of["Speed"][size_t(i)] =
        Length(p(after, 0) - p(before, 0), p(after, 1) - p(before, 1), p(after, 2) - p(before, 2)) /
        (Real(after - before) * step);
    const int64_t j = std::clamp(i, first + 1, f.last - 1);
    Real second[3];
    for (int c = 0; c < 3; ++c) second[c] = p(j + 1, c) - 2 * p(j, c) + p(j - 1, c);
    f.of["Acceleration"][size_t(i)] = Length(second[0], second[1], second[2]) / (step * step);
    if (!reference) continue;
    const auto r = [&](int64_t k, int c) -> Real {
      return c == 0   ? reference->x[size_t(k)]
             : c == 1 ? reference->y[size_t(k)]
                      : reference->z[size_t(k)];
    };
    if (i < int64_t(reference->size()))
      f.of["Deviation"][size_t(i)] =
          Length(p(i, 0) - r(i, 0), p(i, 1) - r(i, 1), p(i, 2) - r(i, 2));
    const Real point[3] = {p(i, 0), p(i, 1), p(i, 2)};
    Real nearest = std::numeric_limits<Real>::infinity();
    for (int64_t k = first; k + 1 < int64_t(reference->size()); ++k) {
      const Real a[3] = {r(k, 0), r(k, 1), r(k, 2)}, b[3] = {r(k + 1, 0), r(k + 1, 1), r(k + 1, 2)};
      nearest = std::min(nearest, Segment_Distance(point, a, b));
    }
    f.of["Path_Deviation"][size_t(i)] = nearest;
  }
  return f;
}

// One line of a block: its value and, after a least or largest one, its time.
struct Expected_Line {
  std::optional<Real> value;
  std::optional<Real> time;
  bool has_time = false;
  QString unit;
};

// The block's lines of samples a to b, by name.
std::map<QString, Expected_Line> Plain_Figures(const Track& own, const Flight_Values& f, int64_t a,
                                               int64_t b) {
  std::map<QString, Expected_Line> lines;
  const Real step = f.step;
  const auto p = [&](int64_t i, int c) -> Real {
    return c == 0 ? own.x[size_t(i)] : c == 1 ? own.y[size_t(i)] : own.z[size_t(i)];
  };
  lines["Samples"] = {Real(b - a + 1), {}, false, ""};
  lines["Duration"] = {Real(b - a) * step, {}, false, "s"};
  lines["Delta_X"] = {p(b, 0) - p(a, 0), {}, false, "m"};
  lines["Delta_Y"] = {p(b, 1) - p(a, 1), {}, false, "m"};
  lines["Delta_Z"] = {p(b, 2) - p(a, 2), {}, false, "m"};
  lines["Straight_Distance"] = {
      Length(p(b, 0) - p(a, 0), p(b, 1) - p(a, 1), p(b, 2) - p(a, 2)), {}, false, "m"};
  Real path = 0;
  for (int64_t i = a; i < b; ++i)
    path += Length(p(i + 1, 0) - p(i, 0), p(i + 1, 1) - p(i, 1), p(i + 1, 2) - p(i, 2));
  lines["Path_Length"] = {path, {}, false, "m"};
  lines["Mean_Speed"] = {
      b > a ? std::optional<Real>(path / (Real(b - a) * step)) : std::nullopt, {}, false, "m/s"};
  const std::map<QString, QString> units = {{"X", "m"},
                                            {"Y", "m"},
                                            {"Z", "m"},
                                            {"Speed", "m/s"},
                                            {"Acceleration", "m/s^2"},
                                            {"Deviation", "m"},
                                            {"Path_Deviation", "m"}};
  for (const auto& [name, values] : f.of) {
    Real sum = 0;
    int64_t count = 0, low = -1, high = -1;
    for (int64_t i = a; i <= b; ++i) {
      const Real v = values[size_t(i)];
      if (std::isnan(v)) continue;
      sum += v;
      ++count;
      if (low < 0 || v < values[size_t(low)]) low = i;
      if (high < 0 || v > values[size_t(high)]) high = i;
    }
    const QString unit = units.at(name);
    const QString mean_key = name == "Speed" ? QStringLiteral("Mean_Sample_Speed") : "Mean_" + name;
    if (count == 0) {
      for (const char* stat : {"Min_", "Max_"}) lines[stat + name] = {{}, {}, true, unit};
      lines[mean_key] = lines["RMS_" + name] = lines["SD_" + name] = {{}, {}, false, unit};
      continue;
    }
    const Real mean = sum / Real(count);
    Real squares = 0, deviations = 0;
    for (int64_t i = a; i <= b; ++i) {
      const Real v = values[size_t(i)];
      if (std::isnan(v)) continue;
      squares += v * v;
      deviations += (v - mean) * (v - mean);
    }
    lines["Min_" + name] = {values[size_t(low)], Real(low) * step, true, unit};
    lines["Max_" + name] = {values[size_t(high)], Real(high) * step, true, unit};
    lines[mean_key] = {mean, {}, false, unit};
    lines["RMS_" + name] = {std::sqrt(squares / Real(count)), {}, false, unit};
    lines["SD_" + name] = {std::sqrt(deviations / Real(count)), {}, false, unit};
  }
  return lines;
}

std::optional<double> Number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  EXPECT_TRUE(error == std::errc() && end == bytes.data() + bytes.size()) << bytes.data();
  return value;
}

bool Close(Real got, Real expected, Real relative) {
  return std::fabs(got - expected) <= relative * std::fabs(expected);
}

// Every line of a printed block (its prefix taken off) against the plain figures of samples a to
// b: the same names in the report's order, the units, values and times to 1e-9 relative. A least
// or largest value reached twice to the last digits may name either sample.
void Expect_Block(const QStringList& lines, const QString& prefix, const Track& own,
                  const Flight_Values& f, int64_t a, int64_t b) {
  const std::map<QString, Expected_Line> expected = Plain_Figures(own, f, a, b);
  const std::vector<QString> keys = Interval_Report_Keys();
  ASSERT_EQ(size_t(lines.size()), keys.size()) << lines.join('\n').toStdString();
  ASSERT_EQ(expected.size(), keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const QString& line = lines[qsizetype(k)];
    SCOPED_TRACE(line.toStdString());
    ASSERT_TRUE(line.startsWith(prefix));
    const QStringList fields = line.mid(prefix.size()).split('\t');
    ASSERT_EQ(fields.value(0), keys[k]);
    const Expected_Line& want = expected.at(keys[k]);
    ASSERT_EQ(fields.size(), want.has_time ? 4 : 3);
    EXPECT_EQ(fields[2], want.unit);
    const std::optional<double> value = Number(fields[1]);
    ASSERT_EQ(value.has_value(), want.value.has_value());
    if (value) {
      EXPECT_TRUE(Close(*value, *want.value, 1e-9)) << double(*want.value);
    }
    if (!want.has_time) continue;
    const std::optional<double> time = Number(fields[3]);
    ASSERT_EQ(time.has_value(), want.time.has_value());
    if (!time || *time == double(*want.time)) continue;
    const std::vector<Real>& values = f.of.at(keys[k].mid(4));
    const int64_t at = std::llround(*time / f.step);
    ASSERT_TRUE(at >= a && at <= b);
    EXPECT_TRUE(Close(values[size_t(at)], *want.value, 1e-12)) << "another sample: " << *time;
  }
}

QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Report_Stretch : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    trajectory = folder.filePath(QStringLiteral("run1.csv"));
    ASSERT_TRUE(QFile::copy(Example, trajectory));
    settings = folder.filePath(QStringLiteral("none.ini"));
    own = Read_Track(Example);
    reference = Read_Track(Reference);
    ASSERT_EQ(own.size(), 3000u);
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  Run_Result Report(const QStringList& extra, const Run_Options& options = {}) {
    Run_Result run =
        Run_Program(QStringList{"--report", trajectory, "--settings", settings} + extra,
                    folder.path(), options);
    run.err = Program_Errors(run.err);
    return run;
  }
  QTemporaryDir folder;
  QString trajectory, settings;
  Track own, reference;
};

TEST_F(Report_Stretch, A_Stretchs_Figures_Match_The_Plain_Computation) {
  const Flight_Values with = Plain_Values(own, &reference, 0, 250);
  const Flight_Values without = Plain_Values(own, nullptr, 0, 250);
  // A reference that ends inside the flight: d only where it has samples, e to its whole path.
  const QString short_reference = Write(
      QStringLiteral("short.csv"), Read_All(Reference).split('\n').mid(0, 2000).join('\n') + '\n');
  Track cut = reference;
  for (auto* axis : {&cut.x, &cut.y, &cut.z}) axis->resize(2000);
  const Flight_Values cut_values = Plain_Values(own, &cut, 0, 250);
  const struct {
    const char* from;
    const char* to;
    const QString* reference_file;
    const Flight_Values* values;
    int64_t a, b;
  } cases[] = {
      {"10", "20.1", &Reference, &with, 40, 80},
      // 0.3 / 0.25 is 1.2: the first sample at or after the time; the last at or before.
      {"0.3", "700.05", &Reference, &with, 2, 2800},
      {"0", "0", nullptr, &without, 0, 0},
      {"749.75", "749.75", &Reference, &with, 2999, 2999},
      {"0.1", "0.3", nullptr, &without, 1, 1},
      {"123.25", nullptr, &Reference, &with, 493, 2999},
      {nullptr, "300", nullptr, &without, 0, 1200},
      {"400", "600", &short_reference, &cut_values, 1600, 2400},
  };
  for (const auto& c : cases) {
    QStringList arguments{"--period", "250"};
    if (c.from) arguments << "--from" << c.from;
    if (c.to) arguments << "--to" << c.to;
    if (c.reference_file) arguments << "--reference" << *c.reference_file;
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const Run_Result run = Report(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    Expect_Block(Lines(run.out), {}, own, *c.values, c.a, c.b);
  }
}

// The stretch from the first sample to the last is the flight: every figure both blocks name
// reads the same as the flight's report; the flight's extremes and times to the bit.
TEST_F(Report_Stretch, The_Whole_Flight_As_A_Stretch_Gives_The_Flights_Report) {
  QByteArray ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
  ASSERT_TRUE(ini.contains("Text_Deviation_Time=0"));
  for (const QByteArray& shift : {QByteArray("0"), QByteArray("30")}) {
    SCOPED_TRACE(shift.toStdString());
    QByteArray shifted = ini;
    shifted.replace("Text_Deviation_Time=0", "Text_Deviation_Time=" + shift);
    settings = Write(QStringLiteral("shift.ini"), shifted);
    const QStringList common{"--period", "250", "--reference", Reference};
    const Run_Result flight = Report(common);
    ASSERT_EQ(flight.exit_code, 0) << flight.err.toStdString();
    std::map<QString, QStringList> flight_lines;
    for (const QString& line : Lines(flight.out))
      flight_lines[line.section('\t', 0, 0)] = line.split('\t');
    const QString first = shift == "0" ? QStringLiteral("0") : QStringLiteral("30");
    for (const QStringList& ends :
         {QStringList{"--from", first, "--to", "749.75"}, QStringList{"--from", first},
          QStringList{"--to", "749.75"}, QStringList{"--from", first + ".0000001"}}) {
      SCOPED_TRACE(ends.join(' ').toStdString());
      const Run_Result stretch = Report(common + ends);
      ASSERT_EQ(stretch.exit_code, 0) << stretch.err.toStdString();
      int shared = 0;
      for (const QString& line : Lines(stretch.out)) {
        const QStringList fields = line.split('\t');
        const auto found = flight_lines.find(fields[0]);
        if (found == flight_lines.end()) continue;
        ++shared;
        const QStringList& whole = found->second;
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(fields.size(), whole.size());
        EXPECT_EQ(fields.value(2), whole.value(2));
        EXPECT_EQ(fields.value(3), whole.value(3));  // the time of an extreme
        const std::optional<double> got = Number(fields[1]), want = Number(whole[1]);
        ASSERT_EQ(got.has_value(), want.has_value());
        if (fields[0].startsWith("Min_") || fields[0].startsWith("Max_") ||
            fields[0] == "Duration" || fields[0] == "Straight_Distance") {
          EXPECT_EQ(got, want);
        } else if (got) {
          EXPECT_TRUE(Close(*got, *want, 1e-12)) << *want;
        }
      }
      // Everything but the three components of the largest deviation.
      EXPECT_EQ(shared, Figure_Count - 3);
      EXPECT_TRUE(stretch.out.contains(
          QStringLiteral("\nSamples\t%1\t\n").arg(shift == "0" ? 3000 : 3000 - 120)));
    }
  }
}

// Without the new options every report is the one the program printed before them, byte for byte.
TEST_F(Report_Stretch, Without_A_Stretch_Or_Events_The_Report_Is_As_Before) {
  const struct {
    QStringList arguments;
    const char* expected;
  } cases[] = {
      {{}, "helix.txt"},
      {{"--reference", Reference, "--period", "250"}, "helix_reference_250.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const Run_Result run = Report(c.arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QByteArray expected =
        Read_All(QStringLiteral(TRAJELO_TEST_DATA "/report/") + QString::fromLatin1(c.expected));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(run.out.toUtf8(), expected);
  }
}

// One block per segment between consecutive events, in time order, every line named by its
// segment; the events file read in the regional format, the command line's times in any.
TEST_F(Report_Stretch, Segments_Between_Events_Follow_The_Flights_Figures) {
  const Flight_Values with = Plain_Values(own, &reference, 0, 250);
  const struct {
    const char* locale;
    QByteArray events;
  } formats[] = {
      {"ru_RU.UTF-8",
       "300;Конец; записи\r\n0;Старт\r\n\r\n100,5;Поворот\tвлево\r\n10,1;Разгон\r\n"},
      {"C.UTF-8", "300;Конец; записи\n0;Старт\n\n100.5;Поворот\tвлево\n10.1;Разгон\n"},
  };
  // In time order: 0 Старт, 10.1 Разгон, 100.5 Поворот, 300 Конец.
  const struct {
    const char *from_time, *to_time, *from_label, *to_label;
    int64_t a, b;
  } segments[] = {{"0", "10.1", "Старт", "Разгон", 0, 40},
                  {"10.1", "100.5", "Разгон", "Поворот влево", 41, 402},
                  {"100.5", "300", "Поворот влево", "Конец; записи", 402, 1200}};
  std::vector<QString> outputs;
  const QString russian_trajectory = trajectory;
  for (const auto& format : formats) {
    SCOPED_TRACE(format.locale);
    const QString events = Write(QStringLiteral("events.txt"), format.events);
    Run_Options options;
    options.locale = QString::fromLatin1(format.locale);
    // The trajectory and the reference in the locale's own number format too.
    const bool comma = format.events.contains("100,5");
    const QString reference_file =
        comma ? Reference
              : Write(QStringLiteral("reference_point.csv"), Read_All(Reference).replace(',', '.'));
    trajectory = comma ? russian_trajectory
                       : Write(QStringLiteral("run_point.csv"),
                               Read_All(russian_trajectory).replace(',', '.'));
    const QStringList common{"--period", "250", "--reference", reference_file};
    const Run_Result flight = Report(common, options);
    const Run_Result run = Report(common + QStringList{"--events", events}, options);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // The flight's report first, unchanged.
    ASSERT_TRUE(run.out.startsWith(flight.out));
    const QStringList lines = Lines(run.out.mid(flight.out.size()));
    const qsizetype block = qsizetype(Interval_Report_Keys().size()) + 2;
    ASSERT_EQ(lines.size(), block * qsizetype(std::size(segments)));
    for (size_t k = 0; k < std::size(segments); ++k) {
      const auto& s = segments[k];
      const QString prefix = QStringLiteral("Segment_%1\t").arg(k + 1);
      const QStringList mine = lines.mid(qsizetype(k) * block, block);
      EXPECT_EQ(mine[0],
                prefix + "From\t" + s.from_time + "\ts\t" + QString::fromUtf8(s.from_label));
      EXPECT_EQ(mine[1], prefix + "To\t" + s.to_time + "\ts\t" + QString::fromUtf8(s.to_label));
      Expect_Block(mine.mid(2), prefix, own, with, s.a, s.b);
    }
    outputs.push_back(run.out);
    // With a stretch: the stretch's block, then the same segments.
    const Run_Result both =
        Report(common + QStringList{"--events", events, "--from", "10", "--to", "20.1"}, options);
    ASSERT_EQ(both.exit_code, 0) << both.err.toStdString();
    const QStringList both_lines = Lines(both.out);
    const qsizetype keys = qsizetype(Interval_Report_Keys().size());
    Expect_Block(both_lines.mid(0, keys), {}, own, with, 40, 80);
    EXPECT_EQ(both_lines.mid(keys), lines);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  trajectory = russian_trajectory;

  // Fewer than two events: no segment; events past the flight: a segment without samples.
  const Run_Result one = Report({"--events", Write(QStringLiteral("one.txt"), "5;Старт\n")});
  ASSERT_EQ(one.exit_code, 0) << one.err.toStdString();
  EXPECT_EQ(one.out, Report({}).out);
  const Run_Result past =
      Report({"--events", Write(QStringLiteral("past.txt"), "5000;a\n6000;b\n")});
  ASSERT_EQ(past.exit_code, 0) << past.err.toStdString();
  EXPECT_TRUE(past.out.contains(QStringLiteral("\nSegment_1\tSamples\t0\t\n")));
  EXPECT_TRUE(past.out.contains(QStringLiteral("\nSegment_1\tDuration\t\ts\n")));
}

// A further track: the trajectory's first samples moved, stretched and squeezed, with the
// regional decimal comma as the files have it.
Track Moved_Track(const Track& own, size_t count) {
  Track moved;
  for (size_t i = 0; i < count; ++i) {
    moved.x.push_back(own.x[i] * 1.5 + 10);
    moved.y.push_back(own.y[i] - 3);
    moved.z.push_back(own.z[i] * 0.5);
  }
  return moved;
}

QByteArray Track_Text(const Track& track) {
  const auto number = [](double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QByteArray(buffer, int(end - buffer)).replace('.', ',');
  };
  QByteArray text;
  for (size_t i = 0; i < track.size(); ++i)
    text += number(track.x[i]) + ';' + number(track.y[i]) + ';' + number(track.z[i]) + '\n';
  return text;
}

// The lines of flight k (from 1) that follow its "File" line, the prefix kept.
QStringList Flight_Lines(const QString& out, int k) {
  const QString prefix = QStringLiteral("Flight_%1\t").arg(k);
  QStringList mine;
  for (const QString& line : Lines(out))
    if (line.startsWith(prefix) && !line.startsWith(prefix + "File\t")) mine << line;
  return mine;
}

// A stretch holding no sample of a flight: Samples 0 and every other figure empty.
void Expect_Empty_Block(const QStringList& lines, const QString& prefix) {
  const std::vector<QString> keys = Interval_Report_Keys();
  ASSERT_EQ(size_t(lines.size()), keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const QStringList fields = lines[qsizetype(k)].mid(prefix.size()).split('\t');
    EXPECT_EQ(fields.value(0), keys[k]);
    EXPECT_EQ(fields.value(1), keys[k] == "Samples" ? QStringLiteral("0") : QString())
        << lines[qsizetype(k)].toStdString();
  }
}

// With several files each flight's stretch and segments are its own samples at the trajectory's
// times, every line named by its flight; a flight shorter than the stretch gives what it has.
TEST_F(Report_Stretch, Each_Flights_Stretch_And_Segments_Are_Its_Own_Samples) {
  const Track second = Moved_Track(own, 2000);
  const QString second_file = Write(QStringLiteral("run2.csv"), Track_Text(second));
  const Flight_Values first_values = Plain_Values(own, &reference, 0, 250);
  const Flight_Values second_values = Plain_Values(second, &reference, 0, 250);
  const struct {
    QStringList ends;
    int64_t a, b;                // the trajectory's samples
    int64_t second_a, second_b;  // the further flight's (none: b < a)
  } cases[] = {
      {{"--from", "10", "--to", "20.1"}, 40, 80, 40, 80},
      {{"--from", "400", "--to", "600"}, 1600, 2400, 1600, 1999},
      {{"--to", "300"}, 0, 1200, 0, 1200},
      {{"--from", "100"}, 400, 2999, 400, 1999},
      {{"--from", "600"}, 2400, 2999, 0, -1},
  };
  const QStringList common{second_file, "--period", "250", "--reference", Reference};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ends.join(' ').toStdString());
    const Run_Result run = Report(common + c.ends);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(run.out.startsWith("Flight_1\tFile\t" + trajectory + "\t\n"));
    EXPECT_TRUE(run.out.contains("\nFlight_2\tFile\t" + second_file + "\t\n"));
    Expect_Block(Flight_Lines(run.out, 1), "Flight_1\t", own, first_values, c.a, c.b);
    if (c.second_b < c.second_a)
      Expect_Empty_Block(Flight_Lines(run.out, 2), "Flight_2\t");
    else
      Expect_Block(Flight_Lines(run.out, 2), "Flight_2\t", second, second_values, c.second_a,
                   c.second_b);
  }

  // The segments after each flight's whole figures, named by flight and segment.
  const QString events =
      Write(QStringLiteral("events.txt"), "0;Старт\n10,1;Разгон\n100,5;Поворот\n600;Конец\n");
  const Run_Result whole = Report(common);
  const Run_Result run = Report(common + QStringList{"--events", events});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const struct {
    const char *from_time, *to_time;
    int64_t a, b, second_a, second_b;
  } segments[] = {{"0", "10.1", 0, 40, 0, 40},
                  {"10.1", "100.5", 41, 402, 41, 402},
                  {"100.5", "600", 402, 2400, 402, 1999}};
  const qsizetype block = qsizetype(Interval_Report_Keys().size()) + 2;
  for (int k = 1; k <= 2; ++k) {
    const QString prefix = QStringLiteral("Flight_%1\t").arg(k);
    const QStringList mine = Flight_Lines(run.out, k);
    const QStringList figures = Flight_Lines(whole.out, k);
    ASSERT_EQ(mine.size(), figures.size() + block * qsizetype(std::size(segments)));
    EXPECT_EQ(mine.mid(0, figures.size()), figures);
    for (size_t j = 0; j < std::size(segments); ++j) {
      const auto& s = segments[j];
      const QString name = prefix + QStringLiteral("Segment_%1\t").arg(j + 1);
      const QStringList lines = mine.mid(figures.size() + qsizetype(j) * block, block);
      EXPECT_TRUE(lines[0].startsWith(name + "From\t" + s.from_time + "\ts\t"));
      EXPECT_TRUE(lines[1].startsWith(name + "To\t" + s.to_time + "\ts\t"));
      if (k == 1)
        Expect_Block(lines.mid(2), name, own, first_values, s.a, s.b);
      else
        Expect_Block(lines.mid(2), name, second, second_values, s.second_a, s.second_b);
    }
  }
}

// A session's flights are reported on their own clocks: a flight with another period and shift
// gives its samples at the trajectory's times, and a session whose flights share the
// trajectory's clock prints what the same files on the command line print.
TEST_F(Report_Stretch, A_Sessions_Flights_Are_Reported_On_Their_Own_Clocks) {
  const Track second = Moved_Track(own, 1200);
  const QString second_file = Write(QStringLiteral("run2.csv"), Track_Text(second));
  const QString events_file =
      Write(QStringLiteral("events.txt"), "0;Старт\n10,1;Разгон\n100,5;Поворот\n300;Конец\n");
  const auto save = [&](const QString& name, double shift_s, double period_ms, bool reference_on,
                        bool shown = true) {
    QString said;
    QTextStream errors(&said);
    Console_Platform platform(errors, true);
    Set_Platform(&platform);
    const QString path = folder.filePath(name);
    {
      Trajectory_Session day;
      day.Form_Load(settings);
      EXPECT_TRUE(day.Open_Trajectory(trajectory)) << said.toStdString();
      if (reference_on) {
        EXPECT_TRUE(day.Open_Reference(Reference)) << said.toStdString();
      }
      Test_State(day).Main_Frame.Period = Test_State(day).Main_Frame.Period_Tag =
          QStringLiteral("250");
      EXPECT_TRUE(day.Add_Flight(second_file, shift_s, period_ms)) << said.toStdString();
      if (!shown) {
        EXPECT_TRUE(day.Show_Flight(0, false));
      }
      EXPECT_TRUE(day.Load_Events(events_file)) << said.toStdString();
      EXPECT_TRUE(day.Save_Session(path)) << said.toStdString();
    }
    Set_Platform(nullptr);
    return path;
  };
  // The trajectory's clock: the report of the same files, byte for byte.
  const QString same = save(QStringLiteral("same.session"), 0, 250, true);
  for (const QStringList& ends : {QStringList{}, QStringList{"--from", "10", "--to", "20.1"}}) {
    SCOPED_TRACE(ends.join(' ').toStdString());
    const Run_Result expected = Report(QStringList{second_file, "--period", "250", "--reference",
                                                   Reference, "--events", events_file} +
                                       ends);
    ASSERT_EQ(expected.exit_code, 0) << expected.err.toStdString();
    const Run_Result got = Run_Program(
        QStringList{"--session", same, "--report", "--settings", settings} + ends, folder.path());
    EXPECT_EQ(got.exit_code, 0) << Program_Errors(got.err).toStdString();
    EXPECT_EQ(got.out.toStdString(), expected.out.toStdString());
    EXPECT_TRUE(got.out.contains("\nFlight_2\tSegment_3\tSamples\t"));
  }

  // A hidden flight is not reported: the trajectory's report alone, as before.
  const QString hidden = save(QStringLiteral("hidden.session"), 0, 250, true, false);
  const Run_Result alone =
      Report({"--period", "250", "--reference", Reference, "--events", events_file});
  const Run_Result hidden_run =
      Run_Program({"--session", hidden, "--report", "--settings", settings}, folder.path());
  EXPECT_EQ(hidden_run.exit_code, 0) << Program_Errors(hidden_run.err).toStdString();
  EXPECT_EQ(hidden_run.out.toStdString(), alone.out.toStdString());
  EXPECT_FALSE(hidden_run.out.contains("Flight_"));

  // Its own clock, 500 ms from 10 s on: its sample 20 stands at the trajectory's first, so the
  // trajectory's 10 to 20.1 s are its samples 40 to 60, and each event t its time t + 10 s.
  const QString own_clock = save(QStringLiteral("own.session"), 10, 500, false);
  const Flight_Values first_values = Plain_Values(own, nullptr, 0, 250);
  const Flight_Values second_values = Plain_Values(second, nullptr, 20, 500);
  const Run_Result run = Run_Program(
      {"--session", own_clock, "--report", "--settings", settings, "--from", "10", "--to", "20.1"},
      folder.path());
  ASSERT_EQ(run.exit_code, 0) << Program_Errors(run.err).toStdString();
  EXPECT_TRUE(run.out.contains("\nFlight_2\tFile\t" + second_file + "\t\n"));
  const qsizetype keys = qsizetype(Interval_Report_Keys().size());
  const qsizetype block = keys + 2;
  const QStringList mine = Flight_Lines(run.out, 2);
  ASSERT_EQ(mine.size(), keys + 3 * block);
  Expect_Block(mine.mid(0, keys), "Flight_2\t", second, second_values, 40, 60);
  Expect_Block(Flight_Lines(run.out, 1).mid(0, keys), "Flight_1\t", own, first_values, 40, 80);
  const struct {
    const char* from_time;
    int64_t a, b;
  } segments[] = {{"0", 20, 40}, {"10.1", 41, 221}, {"100.5", 221, 620}};
  for (size_t j = 0; j < std::size(segments); ++j) {
    const QString name = QStringLiteral("Flight_2\tSegment_%1\t").arg(j + 1);
    const QStringList lines = mine.mid(keys + qsizetype(j) * block, block);
    EXPECT_TRUE(lines[0].startsWith(name + "From\t" + segments[j].from_time + "\ts\t"));
    Expect_Block(lines.mid(2), name, second, second_values, segments[j].a, segments[j].b);
  }
  // The per-sample file is one flight's: refused, nothing written.
  const QString samples = folder.filePath(QStringLiteral("samples.csv"));
  const Run_Result refused = Run_Program(
      {"--session", own_clock, "--report", "--settings", settings, "--report-samples", samples},
      folder.path());
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, QString());
  EXPECT_TRUE(Program_Errors(refused.err).contains("--report-samples"));
  EXPECT_FALSE(QFile::exists(samples));
}

// Every fault is one clear message, with 2 for a wrong line and 1 for what only the run can
// tell; nothing is printed and no per-sample file is written.
TEST_F(Report_Stretch, Each_Error_Has_Its_Message_And_Exit_Code) {
  const QString good = Write(QStringLiteral("good.txt"), "0;a\n10;b\n");
  const QString bad = Write(QStringLiteral("bad.txt"), "0;a\nx;b\n");
  const QString no_semicolon = Write(QStringLiteral("plain.txt"), "0;a\n12\n");
  const QString utf16 = Write(QStringLiteral("utf16.txt"), QByteArray("\xFF\xFE"
                                                                      "0\0;\0a\0",
                                                                      8));
  const QString subfolder = folder.filePath(QStringLiteral("folder.txt"));
  ASSERT_TRUE(QDir().mkdir(subfolder));
  const QString missing = folder.filePath(QStringLiteral("absent.txt"));
  QByteArray shift_ini = Read_All(QStringLiteral(TRAJELO_TEST_DATA "/settings/example.ini"));
  shift_ini.replace("Text_Deviation_Time=0", "Text_Deviation_Time=30");
  const QString shift = Write(QStringLiteral("shift.ini"), shift_ini);
  const QString samples = folder.filePath(QStringLiteral("samples.csv"));
  const struct {
    QStringList arguments;
    int exit_code;
    QString message;
  } cases[] = {
      {{"--from", "1,5"},
       2,
       "trajelo: --from 1,5: нужно число секунд от первого отсчета с "
       "десятичной точкой."},
      {{"--to", "конец"}, 2, "trajelo: --to конец: нужно число секунд"},
      {{"--from", "5", "--to", "4"}, 2, "trajelo: --to 4 раньше --from 5"},
      {{"--events", ""}, 2, "trajelo: --events: не указано имя файла."},
      {{"--from", "750"},
       1,
       "Начало промежутка, 750 с, вне полета: отсчеты полета - от 0 до "
       "749.75 с."},
      {{"--to", "-0.5"},
       1,
       "Конец промежутка, -0.5 с, вне полета: отсчеты полета - от 0 до "
       "749.75 с."},
      {{"--settings", shift, "--from", "29.75"},
       1,
       "Начало промежутка, 29.75 с, вне полета: "
       "отсчеты полета - от 30 до 749.75 с."},
      {{"--settings", shift, "--to", "10"},
       1,
       "Конец промежутка, 10 с, вне полета: отсчеты "
       "полета - от 30 до 749.75 с."},
      {{"--events", bad}, 1, "Файл событий " + bad + ", строка 2: время «x» не число"},
      {{"--events", no_semicolon},
       1,
       "Файл событий " + no_semicolon + ", строка 2: нет «;» между временем и названием"},
      {{"--events", utf16}, 1, "Файл событий " + utf16 + ", файл не в кодировке"},
      {{"--events", missing}, 1, "Не найден файл событий: " + missing},
      {{"--events", subfolder}, 1, "На месте файла событий папка: " + subfolder},
      {{"--events", "/dev/zero"}, 1, "Не удалось открыть файл событий"},
      // The per-sample file never takes the events file's place.
      {{"--events", good, "--report-samples", good, "--overwrite"},
       1,
       "Файл " + good + " - это входной файл " + good + "; ничего не записано."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QStringList arguments = QStringList{"--period", "250"} + c.arguments;
    if (!c.arguments.contains("--report-samples")) arguments << "--report-samples" << samples;
    const Run_Result run = Report(arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(c.message)) << run.err.toStdString();
    if (c.exit_code == 1) {
      EXPECT_EQ(Lines(run.err).size(), 1) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(samples));
  }
  EXPECT_EQ(Read_All(good), QByteArray("0;a\n10;b\n"));
  // The events file is read before the trajectory: a bad one is said before any long work.
  const Run_Result first = Run_Program(
      {"--report", folder.filePath(QStringLiteral("absent.csv")), "--events", bad}, folder.path());
  EXPECT_EQ(first.exit_code, 1);
  EXPECT_EQ(Program_Errors(first.err), "Файл событий " + bad + ", строка 2: время «x» не число")
      << first.err.toStdString();
  // --from and --to outside the report: a wrong line.
  const Run_Result alone =
      Run_Program({"--from", "1", "--save-pictures", trajectory}, folder.path());
  EXPECT_EQ(alone.exit_code, 2);
  EXPECT_TRUE(Program_Errors(alone.err).startsWith(
      "trajelo: --from и --to действуют только вместе с --report."))
      << alone.err.toStdString();
  // With a picture run the events are drawn on the pictures; a bad file makes none.
  const QStringList names = Picture_Names(trajectory, false);
  const auto pictures = [&] {
    QList<QByteArray> files;
    for (const QString& name : names) files << Read_All(name);
    return files;
  };
  const Run_Result broken =
      Run_Program({"--events", bad, "--save-pictures", trajectory}, folder.path());
  EXPECT_EQ(broken.exit_code, 1);
  for (const QString& name : names) EXPECT_FALSE(QFileInfo::exists(name)) << name.toStdString();
  ASSERT_EQ(Run_Program({"--save-pictures", trajectory}, folder.path()).exit_code, 0);
  const QList<QByteArray> plain = pictures();
  const QString later = Write(QStringLiteral("later.txt"), "20;a\n40;b\n");
  ASSERT_EQ(
      Run_Program({"--events", later, "--save-pictures", trajectory, "--overwrite"}, folder.path())
          .exit_code,
      0);
  const QList<QByteArray> with_events = pictures();
  ASSERT_EQ(with_events.size(), 6);
  for (int k = 0; k < 6; ++k) EXPECT_NE(with_events[k], plain[k]) << k;
}

// The help, the README and both manual pages name the options and every line of a block.
TEST(Report_Stretch_Documents, Name_The_Options_And_Every_Line) {
  const QString usage = Parse_Command_Line({"trajelo", "--help"}).usage;
  for (const char* option : {"--from <с>", "--to <с>", "--events <файл>", "Segment_k<TAB>",
                             "Mean_Sample_Speed", "Delta_X", "Path_Deviation", "SD_"})
    EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
  for (const char* page : {TRAJELO_PACKAGING "/trajelo.1", TRAJELO_PACKAGING "/ru/trajelo.1",
                           TRAJELO_PACKAGING "/../README.md"}) {
    SCOPED_TRACE(page);
    QString text = QString::fromUtf8(Read_All(QString::fromUtf8(page)));
    ASSERT_FALSE(text.isEmpty());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-")).replace(QStringLiteral("\\_"), "_");
    for (const char* option : {"--from", "--to", "--events", "Segment_", "From", "To"})
      EXPECT_TRUE(text.contains(QString::fromLatin1(option))) << option;
    if (QString::fromUtf8(page).endsWith(".md")) continue;
    for (const QString& key : Interval_Report_Keys())
      EXPECT_TRUE(text.contains(key)) << key.toStdString();
  }
}

}  // namespace

namespace {
// A count is printed with all its digits: a script reading 10 million samples gets 10000000, not
// the shortest double text "1e+07".
TEST(Report_Stretch_Text, The_Samples_Count_Is_A_Whole_Number) {
  for (const int64_t count : {int64_t(0), int64_t(1), int64_t(10'000'000), int64_t(123'000'000)}) {
    Interval_Figures figures;
    figures.A = 5;
    figures.B = 5 + count - 1;
    const QString text = Interval_Report_Text(figures);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nSamples\t%1\t\n").arg(count)))
        << text.toStdString();
  }
}
}  // namespace
