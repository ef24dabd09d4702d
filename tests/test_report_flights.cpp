// The report of several flights (--report A B ... [--reference R] [--align]), run as the real
// program in a child process, its figures checked against sums worked out here from the samples
// written, with none of the program's analysis.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "runs/Command_Line.h"
#include "support/Program_Run.h"

namespace {

// Serves as a position, as a difference between two positions and, in `Expected_Figures`, as a
// holder of one signed maximum per axis. The length of a difference is taken as its `Distance`
// from {0, 0, 0}.
struct Point {
  double X, Y, Z;
};
using Track = std::vector<Point>;

double Distance(const Point& a, const Point& b) {
  return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}

// A motion that never repeats and turns all the time, so that its time offset is pinned.
Point Wandering(double t) {
  return {300 * std::sin(0.05 * t) + 2 * t, 200 * std::cos(0.031 * t) - 0.004 * t * t,
          50 * std::sin(0.017 * t + 0.3 * std::sin(0.11 * t))};
}

// The recording's lines with a decimal comma (the run's regional format is Russian).
void Write_Track(const QString& path, const Track& track) {
  // `to_chars` without a precision writes the shortest text that reads back as the same double, so
  // the program can start from exactly the values the expected sums use. Fields are parted by
  // semicolons, which leaves the comma free as the decimal mark. A failed ASSERT leaves only this
  // helper, but as it is called from `SetUp` the test body is then not run.
  QByteArray text;
  const auto number = [](double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QByteArray(buffer, int(end - buffer)).replace('.', ',');
  };
  for (const Point& p : track) text += number(p.X) + ';' + number(p.Y) + ';' + number(p.Z) + '\n';
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(text), text.size());
}

// The figures worked out directly: speeds by central differences (one-sided at the ends),
// accelerations by second differences (the ends take their neighbours'), d by index against the
// reference, e the distance to the nearest of the reference's segments.
std::map<QString, double> Expected_Figures(const Track& p, const Track* reference, double step) {
  // Needs a track of at least three samples: the clamp for the accelerations wants 1 <= n - 2, and
  // an empty track would wrap n - 1 around. A reference, when given, needs at least two samples to
  // have a segment. Keys are the names the report prints, since `Expect_Figures` looks them up
  // there.
  std::map<QString, double> f;
  const size_t n = p.size();
  // n samples span n - 1 intervals: the 150 samples of the straight line last 149 * 0.5 = 74.5 s.
  f["Duration"] = double(n - 1) * step;
  double path = 0;
  for (size_t k = 0; k + 1 < n; ++k) path += Distance(p[k + 1], p[k]);
  f["Path_Length"] = path;
  f["Straight_Distance"] = Distance(p.back(), p.front());
  // Pointers to members let one loop treat the three axes alike, here for the extremes and further
  // down for the signed deviations.
  const std::pair<const char*, double Point::*> axes[] = {
      {"X", &Point::X}, {"Y", &Point::Y}, {"Z", &Point::Z}};
  for (const auto& [name, axis] : axes) {
    double low = p[0].*axis, high = low;
    for (const Point& q : p) low = std::min(low, q.*axis), high = std::max(high, q.*axis);
    f[QStringLiteral("Min_") + name] = low;
    f[QStringLiteral("Max_") + name] = high;
  }
  double speed = 0, acceleration = 0;
  for (size_t k = 0; k < n; ++k) {
    // Inside the track `after - before` is 2 and at either end it is 1, so the same division gives
    // central and one-sided differences. For the straight line each step is (3, 4, 0.5), about
    // 5.025 long, which gives about 10.05 per second at every sample.
    const size_t after = std::min(k + 1, n - 1), before = k > 0 ? k - 1 : 0;
    speed = std::max(speed, Distance(p[after], p[before]) / (double(after - before) * step));
    // The first and last samples have no neighbour on one side, so j moves one sample inwards and
    // the second difference stays within the track.
    const size_t j = std::clamp<size_t>(k, 1, n - 2);
    const Point second{p[j + 1].X - 2 * p[j].X + p[j - 1].X, p[j + 1].Y - 2 * p[j].Y + p[j - 1].Y,
                       p[j + 1].Z - 2 * p[j].Z + p[j - 1].Z};
    acceleration = std::max(acceleration, Distance(second, {0, 0, 0}) / (step * step));
  }
  f["Max_Speed"] = speed;
  f["Mean_Speed"] = path / f["Duration"];
  f["Max_Acceleration"] = acceleration;
  // Without a reference the map holds no deviation names at all; `Expect_Figures` checks
  // separately that the report leaves those fields empty.
  if (!reference) return f;
  const Track& r = *reference;
  double largest = 0, sum = 0, squares = 0;
  size_t paired = 0;
  Point component{0, 0, 0};
  // Samples are paired by index with no shift in time, and the longer track's tail is ignored: 300
  // pairs for the first flight against the 400 samples of the reference, 150 for the straight
  // line.
  for (size_t k = 0; k < std::min(n, r.size()); ++k) {
    const double d = Distance(p[k], r[k]);
    largest = std::max(largest, d);
    sum += d;
    squares += d * d;
    ++paired;
    // The largest difference is chosen by its size but kept with its sign: of 2 and -5 the result
    // is -5. On a tie the earlier sample stays, as the comparison is strict.
    for (const auto& [name, axis] : axes)
      if (std::abs(p[k].*axis - r[k].*axis) > std::abs(component.*axis))
        component.*axis = p[k].*axis - r[k].*axis;
  }
  f["Max_Deviation"] = largest;
  f["Mean_Deviation"] = sum / double(paired);
  f["RMS_Deviation"] = std::sqrt(squares / double(paired));
  f["Max_Deviation_X"] = component.X;
  f["Max_Deviation_Y"] = component.Y;
  f["Max_Deviation_Z"] = component.Z;
  double e_largest = 0, e_sum = 0, e_squares = 0;
  // Unlike the paired deviations, this one takes every sample of the flight and searches the whole
  // reference, so a flight that is only late on the same path can score low here and high above.
  for (const Point& q : p) {
    double nearest = INFINITY;
    for (size_t s = 0; s + 1 < r.size(); ++s) {
      const Point a = r[s], b = r[s + 1];
      const Point ab{b.X - a.X, b.Y - a.Y, b.Z - a.Z}, aq{q.X - a.X, q.Y - a.Y, q.Z - a.Z};
      // This is the squared length, which is what the projection has to be divided by.
      const double length = ab.X * ab.X + ab.Y * ab.Y + ab.Z * ab.Z;
      // u is the place of the nearest point along the segment, held to 0..1 so that it can't fall
      // beyond an end. With a = (0, 0, 0), b = (10, 0, 0) and q = (13, 4, 0), 130 / 100 = 1.3
      // becomes 1, the nearest point is b and the distance 5. Two equal reference samples give a
      // zero length; u = 0 then measures to a and avoids 0 / 0.
      const double u =
          length > 0 ? std::clamp((ab.X * aq.X + ab.Y * aq.Y + ab.Z * aq.Z) / length, 0.0, 1.0)
                     : 0.0;
      nearest = std::min(nearest, Distance(q, {a.X + u * ab.X, a.Y + u * ab.Y, a.Z + u * ab.Z}));
    }
    e_largest = std::max(e_largest, nearest);
    e_sum += nearest;
    e_squares += nearest * nearest;
  }
  f["Max_Path_Deviation"] = e_largest;
  f["Mean_Path_Deviation"] = e_sum / double(n);
  f["RMS_Path_Deviation"] = std::sqrt(e_squares / double(n));
  return f;
}

// An empty field gives nullopt, which keeps "no figure" apart from a figure of 0. Otherwise the
// whole text has to be a number with a decimal point: "74,5" would stop at the comma and fail the
// check, though 74 is still returned.
std::optional<double> Number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  EXPECT_TRUE(error == std::errc() && end == bytes.data() + bytes.size()) << bytes.data();
  return value;
}

// The lines of one flight: name -> the fields after it.
using Flight_Lines = std::map<QString, QStringList>;

// A line reads as flight, name, then its fields, so `value(0)` of an entry is the figure itself.
// Bad lines are reported as failures and skipped, so the rest is still read. If a name comes twice
// for a flight, the last one is kept.
std::vector<Flight_Lines> Read_Flights(const QString& out) {
  std::vector<Flight_Lines> flights;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    QStringList fields = line.split('\t');
    EXPECT_GE(fields.size(), 3) << line.toStdString();
    if (fields.size() < 3 || !fields[0].startsWith(QStringLiteral("Flight_"))) {
      ADD_FAILURE() << "a line that names no flight: " << line.toStdString();
      continue;
    }
    // Seven is the length of "Flight_", and flights count from 1, so "Flight_3" lands at index 2.
    // Text that is no number converts to 0, which has to be turned away before k - 1 wraps around.
    const size_t k = fields[0].mid(7).toULongLong();
    EXPECT_GE(k, 1u) << line.toStdString();
    if (k < 1) continue;
    // Flights may come in any order; a number left out stays as an empty map, on which a later
    // `at` throws and fails the test.
    if (flights.size() < k) flights.resize(k);
    flights[k - 1][fields[1]] = fields.mid(2);
  }
  return flights;
}

// Each test gets its own folder with the four tracks written afresh. The tracks also stay in
// memory, so a test hands the files to the child through `Report` and gives the same samples to
// `Expect_Figures`.
class Report_Flights : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    settings = folder.filePath(QStringLiteral("none.ini"));
    // 200 s of reference at 0.5 s; the trajectory follows it with a small wobble; flight 2 is
    // the same motion recorded 12 s late (24 samples); flight 3 a straight line at constant
    // speed, shorter than the reference.
    for (int i = 0; i < 400; ++i) reference.push_back(Wandering(i * Step));
    for (int i = 0; i < 300; ++i) {
      const Point p = Wandering(i * Step);
      first.push_back({p.X + 0.7 * std::sin(1.3 * i), p.Y + 0.5 * std::cos(0.7 * i), p.Z});
    }
    // The first 24 samples fall at negative times, and sample 24 equals the reference's sample 0.
    // That makes the expected offset 24 * 0.5 = +12 s, positive for a late recording.
    for (int i = 0; i < 330; ++i) late.push_back(Wandering((i - 24) * Step));
    for (int i = 0; i < 150; ++i) line.push_back({10.0 + 3 * i, -5.0 + 4 * i, 2.0 + 0.5 * i});
    for (const auto& [name, track] :
         {std::pair{"first.csv", &first}, std::pair{"late.csv", &late},
          std::pair{"line.csv", &line}, std::pair{"reference.csv", &reference}})
      Write_Track(Path(name), *track);
  }
  QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  // The files hold no times, so the sampling period has to be given: 500 ms here and `Step` = 0.5
  // s must change together, or the durations, speeds and accelerations no longer agree. The
  // caller's arguments follow `--report` directly and therefore begin with the flight files.
  Run_Result Report(const QStringList& arguments) {
    Run_Result run = Run_Program(QStringList{"--report"} + arguments +
                                     QStringList{"--settings", settings, "--period", "500"},
                                 folder.path());
    run.err = Program_Errors(run.err);
    return run;
  }
  // Every figure of a flight against the sums worked out here, to 1e-9 relative.
  void Expect_Figures(const Flight_Lines& lines, const Track& track, const Track* with) {
    const std::map<QString, double> expected = Expected_Figures(track, with, Step);
    for (const auto& [name, value] : expected) {
      ASSERT_TRUE(lines.count(name)) << name.toStdString();
      const std::optional<double> got = Number(lines.at(name).value(0));
      ASSERT_TRUE(got) << name.toStdString();
      // The absolute part of the tolerance matters when the expected figure is 0, as the
      // acceleration of the straight line is; a purely relative bound would then allow no
      // difference at all.
      EXPECT_NEAR(*got, value, 1e-9 * std::abs(value) + 1e-12) << name.toStdString();
    }
    // These names must be printed in either case; the value is empty exactly when there is no
    // reference.
    for (const char* name : {"Max_Deviation", "RMS_Deviation", "Max_Path_Deviation"}) {
      ASSERT_TRUE(lines.count(QString::fromLatin1(name))) << name;
      EXPECT_EQ(lines.at(QString::fromLatin1(name)).value(0).isEmpty(), with == nullptr) << name;
    }
  }

  static constexpr double Step = 0.5;
  QTemporaryDir folder;
  QString settings;
  Track reference, first, late, line;
};

TEST_F(Report_Flights, Every_Flight_Has_Its_Own_Figures_Against_The_Reference) {
  const Run_Result run = Report({Path("first.csv"), Path("late.csv"), Path("line.csv"),
                                 "--reference", Path("reference.csv")});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.err, QString());
  const std::vector<Flight_Lines> flights = Read_Flights(run.out);
  ASSERT_EQ(flights.size(), 3u) << run.out.toStdString();
  // In the order of the files on the command line, which is the order the flights are numbered in.
  const Track* tracks[] = {&first, &late, &line};
  const char* names[] = {"first.csv", "late.csv", "line.csv"};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(flights[k].at(QStringLiteral("File")).value(0), Path(names[k]));
    Expect_Figures(flights[k], *tracks[k], &reference);
    // Without --align no offset is looked for.
    EXPECT_FALSE(flights[k].count(QStringLiteral("Time_Offset")));
  }
  // The line's maximum x is reached at its last sample: 149 * 0.5 s.
  EXPECT_EQ(flights[2].at(QStringLiteral("Max_X")).value(2), QStringLiteral("74.5"));
}

TEST_F(Report_Flights, Two_Flights_Without_A_Reference_Have_No_Deviations) {
  const Run_Result run = Report({Path("late.csv"), Path("line.csv")});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const std::vector<Flight_Lines> flights = Read_Flights(run.out);
  ASSERT_EQ(flights.size(), 2u) << run.out.toStdString();
  Expect_Figures(flights[0], late, nullptr);
  Expect_Figures(flights[1], line, nullptr);
}

TEST_F(Report_Flights, The_Trajectory_Reads_As_In_Its_Own_Report) {
  // Flight 1's lines, without their names, are byte for byte the one file's report.
  const Run_Result alone = Report({Path("first.csv"), "--reference", Path("reference.csv")});
  ASSERT_EQ(alone.exit_code, 0) << alone.err.toStdString();
  ASSERT_FALSE(alone.out.contains(QStringLiteral("Flight_")));
  const Run_Result several =
      Report({Path("first.csv"), Path("late.csv"), "--reference", Path("reference.csv")});
  ASSERT_EQ(several.exit_code, 0) << several.err.toStdString();
  QString flight_1;
  for (const QString& l : several.out.split('\n', Qt::SkipEmptyParts))
    if (l.startsWith(QStringLiteral("Flight_1\t")) &&
        !l.startsWith(QStringLiteral("Flight_1\tFile\t")))
      flight_1 += l.mid(9) + '\n';
  // `mid(9)` above drops "Flight_1" and its tab. The File line is left out because the report of
  // one file has none.
  EXPECT_EQ(flight_1, alone.out);
  // One file with --align: the same lines, then its offset against the reference.
  const Run_Result aligned =
      Report({Path("first.csv"), "--reference", Path("reference.csv"), "--align"});
  ASSERT_EQ(aligned.exit_code, 0) << aligned.err.toStdString();
  ASSERT_TRUE(aligned.out.startsWith(alone.out));
  // Since the aligned output begins with the whole plain report, the remainder is just what
  // `--align` adds.
  const QStringList extra = aligned.out.mid(alone.out.size()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(extra.size(), 2) << aligned.out.toStdString();
  EXPECT_TRUE(extra[0].startsWith(QStringLiteral("Time_Offset\t")));
  // An empty offset turns into 99, far outside one `Step`, so a missing figure fails the
  // comparison without reading an empty optional.
  EXPECT_NEAR(Number(extra[0].split('\t').value(1)).value_or(99), 0.0, Step);
  EXPECT_EQ(extra[1], QStringLiteral("Time_Offset_Verdict\tFound\t"));
}

TEST_F(Report_Flights, Align_Finds_Each_Offset_Or_Says_Why_Not) {
  struct Case {
    const char* name;
    bool with_reference;
  };
  // Without a reference the later flights are aligned against flight 1. It keeps the reference's
  // clock and strays from it only by the wobble, so the same 12 s is expected both ways.
  for (const Case c : {Case{"against the reference", true}, Case{"against flight 1", false}}) {
    SCOPED_TRACE(c.name);
    QStringList arguments{Path("first.csv"), Path("late.csv"), Path("line.csv"), "--align"};
    if (c.with_reference) arguments << "--reference" << Path("reference.csv");
    const Run_Result run = Report(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const std::vector<Flight_Lines> flights = Read_Flights(run.out);
    ASSERT_EQ(flights.size(), 3u) << run.out.toStdString();
    // Flight 1 is aligned only against a reference.
    EXPECT_EQ(flights[0].count(QStringLiteral("Time_Offset")), c.with_reference ? 1u : 0u);
    if (c.with_reference) {
      EXPECT_NEAR(Number(flights[0].at(QStringLiteral("Time_Offset")).value(0)).value_or(99), 0,
                  Step);
    }
    // 12 s late, found to within a sample.
    const QStringList offset = flights[1].at(QStringLiteral("Time_Offset"));
    EXPECT_EQ(offset.value(1), QStringLiteral("s"));
    EXPECT_NEAR(Number(offset.value(0)).value_or(99), 12.0, Step);
    EXPECT_EQ(flights[1].at(QStringLiteral("Time_Offset_Verdict")).value(0),
              QStringLiteral("Found"));
    // A straight line at constant speed gives no offset, and says why.
    EXPECT_EQ(flights[2].at(QStringLiteral("Time_Offset")).value(0), QString());
    const QString verdict = flights[2].at(QStringLiteral("Time_Offset_Verdict")).value(0);
    // Which of the three reasons is given is left open; the test only requires a refusal, together
    // with the empty offset above.
    EXPECT_TRUE(verdict == "Featureless" || verdict == "Overlap_Too_Short" ||
                verdict == "Repeating")
        << verdict.toStdString();
    // The figures stay those of the given clocks.
    Expect_Figures(flights[1], late, c.with_reference ? &reference : nullptr);
  }
}

TEST_F(Report_Flights, Refusals_Say_Why_And_Print_Nothing) {
  struct Case {
    const char* name;
    QStringList arguments;
    const char* said;
  };
  const Case cases[] = {
      {"missing flight", {Path("first.csv"), Path("absent.csv")}, "absent.csv"},
      {"align with one file and no reference", {Path("first.csv"), "--align"}, "--align"},
      {"samples with several",
       {Path("first.csv"), Path("late.csv"), "--report-samples", Path("s.csv")},
       "--report-samples"},
      // The stretch's times are the trajectory's: outside its samples, said as for one file.
      {"a stretch past the trajectory",
       {Path("first.csv"), Path("late.csv"), "--from", "1000000"},
       "Начало промежутка"},
      {"an events file missing",
       {Path("first.csv"), Path("late.csv"), "--events", Path("no.txt")},
       "no.txt"},
  };
  // Each refusal needs a non-zero exit code, nothing on the output and an error text that names
  // the cause, so that a script can't take a partial report for a whole one.
  for (const Case& c : cases) {
    const Run_Result run = Report(c.arguments);
    EXPECT_NE(run.exit_code, 0) << c.name;
    EXPECT_EQ(run.out, QString()) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << c.name << run.err.toStdString();
  }
  // The refused run with `--report-samples` must not leave its file behind either.
  EXPECT_FALSE(QFile::exists(Path("s.csv")));
  // --align belongs to the report.
  EXPECT_EQ(Parse_Command_Line({"trajelo", "--align", "a.csv"}).action,
            Command_Line::Action::Error);
  // The first file goes to `report` and the others to `flights`, in order; the option after them
  // must not be taken for another file.
  const Command_Line parsed =
      Parse_Command_Line({"trajelo", "--report", "a.csv", "b.csv", "c.csv", "--align"});
  EXPECT_EQ(parsed.action, Command_Line::Action::Report);
  EXPECT_EQ(parsed.report, QStringLiteral("a.csv"));
  EXPECT_EQ(parsed.flights, QStringList({"b.csv", "c.csv"}));
  EXPECT_TRUE(parsed.align);
  // Stretches and segments go with several files; the per-sample file does not.
  for (const QStringList& extra :
       {QStringList{"--from", "3"}, QStringList{"--to", "4", "--events", "e.txt"},
        QStringList{"--events", "e.txt", "--align"}}) {
    // Only the parser runs here, in this process, so none of the named files has to exist.
    const Command_Line line =
        Parse_Command_Line(QStringList{"trajelo", "--report", "a.csv", "b.csv"} + extra);
    EXPECT_EQ(line.action, Command_Line::Action::Report) << extra.join(' ').toStdString();
    EXPECT_EQ(line.flights, QStringList{"b.csv"});
  }
  EXPECT_EQ(
      Parse_Command_Line({"trajelo", "--report", "a.csv", "b.csv", "--report-samples", "s.csv"})
          .action,
      Command_Line::Action::Error);
}

}  // namespace
