// Markers A and B and the events on the session alone: where they go, what is told, what a load
// keeps, and the figures between them against a plain computation over the samples.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Interval_Figures.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "output/Picture_Files.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
// Checks the two markers, the timed events and the figures computed between them, on one generated
// trajectory of 3000 samples. The fixture loads it and then counts each telling of Change::Marks,
// so tests can check both the state and how often listeners heard of it. Markers are sample
// numbers counted from 1, with 0 for unset, while the figures and segments use indices from 0.
// Events are moments in seconds and become samples only through a period in milliseconds. Expected
// figures come from a separate plain computation over the loaded series, and drawn events are
// checked by comparing pictures with and without them.
constexpr int Samples = 3000;
// Sample n, counted from 1, stands at (n - 1) * 40 ms, so the last of the 3000 is at 119.96 s.
constexpr double Period_Ms = 40;

// The slope of X is cos(i * 0.01) + 0.5, which changes sign, so the lowest and highest X of a
// stretch can lie inside it. Y steadily falls and Z rises, which puts their extremes at the ends.
double X_At(int i) { return 100 * std::sin(i * 0.01) + 0.5 * i; }
double Y_At(int i) { return -2.0 * i + 30 * std::cos(i * 0.003); }
double Z_At(int i) { return 1000 + 0.001 * i * i; }

class Session_Marks : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    ASSERT_TRUE(session.Open_Trajectory(Write_Trajectory(QStringLiteral("run.csv"), Samples)));
    said.clear();
    // Subscribed after the load, so marks_told starts at 0 whatever that load tells.
    session.Subscribe_Changes([this](Changes what) {
      if (Has(what, Change::Marks)) ++marks_told;
    });
  }
  void TearDown() override { Set_Platform(nullptr); }
  QString Write_Trajectory(const QString& name, int count) {
    const QString path = folder.filePath(name);
    // The local QFile closes when the function returns, which flushes it, so the file is complete
    // before a caller loads it.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      for (int i = 0; i < count; ++i)
        file.write((Real_To_Text(X_At(i)) + ";" + Real_To_Text(Y_At(i)) + ";" +
                    Real_To_Text(Z_At(i)) + "\r\n")
                       .toUtf8());
    return path;
  }
  QString Write_Text(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
  int marks_told = 0;
};

void Expect_Near(double got, long double want, const char* what) {
  // The error is relative for large values and absolute below 1: a wanted 2000 allows 2e-6, a
  // wanted 0 allows 1e-9. The floor of 1 also avoids dividing by zero.
  const long double scale = std::max<long double>(1, std::fabs(want));
  EXPECT_LE(std::fabs(got - want) / scale, 1e-9L)
      << what << ": " << got << " against " << double(want);
}

// The figures of samples a..b (0-based) of the series as read back, by plain long-double sums.
void Expect_Plain_Figures(const Trajectory_Session& s, const Interval_Figures& f, int64_t a,
                          int64_t b) {
  ASSERT_EQ(f.A, a);
  ASSERT_EQ(f.B, b);
  // Taken from the session's data rather than from X_At and its fellows, because writing the
  // values as text and reading them back may round them.
  const Series* axes[3] = {&Test_State(s).Data_X, &Test_State(s).Data_Y, &Test_State(s).Data_Z};
  const Interval_Quantity keys[3] = {Interval_Quantity::X, Interval_Quantity::Y,
                                     Interval_Quantity::Z};
  long double path = 0;
  // Stops before b: a stretch of n samples has n - 1 steps, and a single sample has none, leaving
  // the path 0.
  for (int64_t i = a; i < b; ++i) {
    long double square = 0;
    for (const Series* axis : axes) {
      const long double d = (*axis)[size_t(i + 1)] - (*axis)[size_t(i)];
      square += d * d;
    }
    path += std::sqrt(square);
  }
  long double straight = 0;
  for (int k = 0; k < 3; ++k) {
    const Series& v = *axes[k];
    long double sum = 0, squares = 0, low = v[size_t(a)], high = v[size_t(a)];
    for (int64_t i = a; i <= b; ++i) {
      sum += v[size_t(i)];
      squares += (long double)v[size_t(i)] * v[size_t(i)];
      low = std::min<long double>(low, v[size_t(i)]);
      high = std::max<long double>(high, v[size_t(i)]);
    }
    const long double n = b - a + 1, mean = sum / n;
    long double deviations = 0;
    // A second pass around the finished mean, not the mean square less the squared mean, which
    // would lose digits when the values are large against their spread. The sum is divided by n,
    // not n - 1.
    for (int64_t i = a; i <= b; ++i) deviations += (v[size_t(i)] - mean) * (v[size_t(i)] - mean);
    const Quantity_Figures& q = f[keys[k]];
    // The figures are optional, so they must be present before they are dereferenced below; a
    // failed ASSERT leaves this helper only, not the calling test.
    ASSERT_TRUE(q.Mean && q.RMS && q.Standard_Deviation && q.Min.Value && q.Max.Value);
    Expect_Near(*q.Mean, mean, "mean");
    Expect_Near(*q.RMS, std::sqrt(squares / n), "rms");
    Expect_Near(*q.Standard_Deviation, std::sqrt(deviations / n), "sd");
    // Compared exactly, since an extreme is one of the samples and not a computed value.
    EXPECT_EQ(*q.Min.Value, double(low));
    EXPECT_EQ(*q.Max.Value, double(high));
    const long double delta = (long double)v[size_t(b)] - v[size_t(a)];
    straight += delta * delta;
  }
  ASSERT_TRUE(f.Delta_X && f.Straight_Distance && f.Path_Length && f.Duration);
  Expect_Near(*f.Delta_X,
              (long double)Test_State(s).Data_X[size_t(b)] - Test_State(s).Data_X[size_t(a)], "dx");
  Expect_Near(*f.Straight_Distance, std::sqrt(straight), "straight");
  Expect_Near(*f.Path_Length, path, "path");
  // Counts intervals, not samples: a = 100 and b = 500 give 400 * 40 / 1000 = 16 s.
  Expect_Near(*f.Duration, (b - a) * (long double)Period_Ms / 1000, "duration");
}
}  // namespace

TEST_F(Session_Marks, Markers_Stand_On_Samples_Are_Told_And_A_Load_Clears_Them) {
  EXPECT_EQ(session.Mark_Sample(Mark::A), 0);
  EXPECT_EQ(session.Mark_Sample(Mark::B), 0);
  session.Move_Cursor(120);
  EXPECT_EQ(session.Set_Mark_At_Cursor(Mark::A), 120);
  EXPECT_EQ(marks_told, 1);
  // Kept within the samples, as the cursor is.
  for (const auto& [asked, went] : {std::pair{5000, Samples}, {-7, 1}, {900, 900}}) {
    EXPECT_EQ(session.Set_Mark(Mark::B, asked), went) << asked;
    EXPECT_EQ(session.Mark_Sample(Mark::B), went);
  }
  EXPECT_EQ(session.Mark_Sample(Mark::A), 120);
  // One telling for the marker set at the cursor and one for each of the three calls in the loop,
  // including the two whose sample was moved into range.
  EXPECT_EQ(marks_told, 4);
  // Setting a marker moves no cursor.
  EXPECT_EQ(session.Cursor_Sample(), 120);

  session.Clear_Marks();
  EXPECT_EQ(session.Mark_Sample(Mark::A), 0);
  EXPECT_EQ(session.Mark_Sample(Mark::B), 0);
  // Both markers go in a single telling.
  EXPECT_EQ(marks_told, 5);

  // A load's markers are the old file's samples: gone. Its events are moments: kept.
  session.Set_Mark(Mark::A, 10);
  session.Set_Mark(Mark::B, 20);
  session.Add_Event(1.0, QStringLiteral("пуск"));
  ASSERT_TRUE(session.Open_Trajectory(Write_Trajectory(QStringLiteral("other.csv"), 50)));
  EXPECT_EQ(session.Mark_Sample(Mark::A), 0);
  EXPECT_EQ(session.Mark_Sample(Mark::B), 0);
  EXPECT_EQ(session.Events().size(), 1u);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Marks, A_Shift_Ctrl_Pick_Sets_A_Then_B_Then_Moves_The_Nearer) {
  struct Step {
    int32_t sample;
    Mark moved;
  };
  // Each pick also moves the marker, so later distances depend on earlier steps. At 655 the
  // markers stand on 520 and 790, both 135 away. That puts A on 655, so 2000 is nearer to B, and
  // 100 is nearer to A by 555 against 1900.
  const Step steps[] = {{500, Mark::A},  {800, Mark::B}, {520, Mark::A},
                        {790, Mark::B},  {655, Mark::A},  // equally far from 520 and 790: A
                        {2000, Mark::B}, {100, Mark::A}};
  for (const Step& step : steps) {
    const std::optional<Mark> which = session.Mark_To_Move(step.sample);
    ASSERT_TRUE(which) << step.sample;
    EXPECT_EQ(*which, step.moved) << step.sample;
    session.Set_Mark(*which, step.sample);
  }
  EXPECT_EQ(session.Mark_Sample(Mark::A), 100);
  EXPECT_EQ(session.Mark_Sample(Mark::B), 2000);
  // Past both on a tie: B.
  session.Set_Mark(Mark::A, 300);
  session.Set_Mark(Mark::B, 300);
  // The pick falls on both markers at once, each at distance 0, and A is the one to move.
  EXPECT_EQ(session.Mark_To_Move(300), Mark::A);
}

TEST_F(Session_Marks, The_Marked_Stretch_Has_The_Figures_Of_Its_Samples_In_Either_Order) {
  EXPECT_FALSE(session.Marked_Figures(Period_Ms, false));  // no marker yet
  session.Set_Mark(Mark::A, 1500);
  EXPECT_FALSE(session.Marked_Figures(Period_Ms, false));  // B unset
  struct Case {
    int32_t a, b;
  };
  // Covers both orders, the whole trajectory, two neighbouring samples and a stretch crossing 1024
  // and ending at index 2048.
  for (const Case& c :
       {Case{1500, 2600}, Case{2600, 1500}, Case{1, Samples}, Case{1024, 1025}, Case{1023, 2049}}) {
    session.Set_Mark(Mark::A, c.a);
    session.Set_Mark(Mark::B, c.b);
    const std::optional<Interval_Figures> f = session.Marked_Figures(Period_Ms, false);
    ASSERT_TRUE(f) << c.a << " " << c.b;
    // Markers count from 1 and the figures from 0, and the lower marker comes first whichever it
    // is: 2600 and 1500 become 1499..2599.
    Expect_Plain_Figures(session, *f, std::min(c.a, c.b) - 1, std::max(c.a, c.b) - 1);
    // Without a reference the deviations have no figures.
    EXPECT_FALSE((*f)[Interval_Quantity::Deviation].Mean);
  }
  // A marker on the same sample: a stretch of one sample, no path.
  session.Set_Mark(Mark::B, 1500);
  session.Set_Mark(Mark::A, 1500);
  const std::optional<Interval_Figures> one = session.Marked_Figures(Period_Ms, false);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Count(), 1);
  ASSERT_TRUE(one->Path_Length);
  // The path is present and 0, not left empty as an unavailable figure would be.
  EXPECT_EQ(*one->Path_Length, 0);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Marks, Events_Load_In_Time_Order_And_A_Bad_File_Changes_Nothing) {
  // Times are read with the regional decimal separator, so the file has to be written with the one
  // in force here.
  const QString comma = QString(QChar(Regional_Decimal_Separator()));
  const QString good = Write_Text(
      QStringLiteral("events.txt"),
      (QStringLiteral("12") + comma + QStringLiteral("5;поворот\r\n3;пуск; двигатель\r\n\r\n") +
       QStringLiteral("40;конец\r\n"))
          .toUtf8());
  ASSERT_TRUE(session.Load_Events(good));
  EXPECT_EQ(marks_told, 1);
  ASSERT_EQ(session.Events().size(), 3u);
  // Only the first semicolon separates time from label, so the label keeps its own. The blank line
  // in the file adds no event.
  EXPECT_EQ(session.Events()[0], (Flight_Event{3, QStringLiteral("пуск; двигатель")}));
  EXPECT_EQ(session.Events()[1], (Flight_Event{12.5, QStringLiteral("поворот")}));
  EXPECT_EQ(session.Events()[2].Time_S, 40);

  // The first file has a good line before its bad one, which shows that events are not taken over
  // until the whole file has been read. The others lack a separator and have a negative time.
  for (const QByteArray& bad :
       {QByteArray("1;a\r\nx;b\r\n"), QByteArray("5 no separator\r\n"), QByteArray("-1;a\r\n")}) {
    said.clear();
    EXPECT_FALSE(session.Load_Events(Write_Text(QStringLiteral("bad.txt"), bad))) << bad.data();
    EXPECT_TRUE(said.contains(QStringLiteral("Файл событий"))) << said.toStdString();
    EXPECT_EQ(session.Events().size(), 3u);
  }
  said.clear();
  EXPECT_FALSE(session.Load_Events(folder.filePath(QStringLiteral("absent.txt"))));
  EXPECT_FALSE(said.isEmpty());
  EXPECT_EQ(session.Events().size(), 3u);
  // Still the one telling of the good load: a load that fails tells nothing.
  EXPECT_EQ(marks_told, 1);
}

TEST_F(Session_Marks, Events_Are_Added_Renamed_Deleted_And_Saved_To_Read_Back) {
  // Add_Event returns the index where the event landed in time order. The event at 2 s goes in at
  // 0 and pushes the first one to 1, so indices held by a caller go stale after an insertion.
  EXPECT_EQ(session.Add_Event(10, QStringLiteral("б")), 0u);
  EXPECT_EQ(session.Add_Event(2, QStringLiteral("а")), 0u);
  EXPECT_EQ(session.Add_Event(10, QStringLiteral("в")), 2u);  // after the equal time
  EXPECT_EQ(session.Add_Event(30, QStringLiteral("г")), 3u);
  session.Rename_Event(1, QStringLiteral("новое имя; с точкой с запятой"));
  session.Delete_Event(3);
  // Four additions, one renaming and one deletion, each told once.
  EXPECT_EQ(marks_told, 6);
  const std::vector<Flight_Event> want{{2, QStringLiteral("а")},
                                       {10, QStringLiteral("новое имя; с точкой с запятой")},
                                       {10, QStringLiteral("в")}};
  EXPECT_EQ(session.Events(), want);

  // What an events file cannot hold is refused and nothing changes.
  for (const QString& label : {QStringLiteral("две\nстроки"), QString(501, QLatin1Char('x'))}) {
    EXPECT_THROW(session.Add_Event(5, label), Run_Error);
    EXPECT_THROW(session.Rename_Event(0, label), Run_Error);
  }
  EXPECT_THROW(session.Add_Event(-1, QStringLiteral("a")), Run_Error);
  EXPECT_THROW(session.Add_Event(std::nan(""), QStringLiteral("a")), Run_Error);
  // Three events remain, so index 3 is one past the last.
  EXPECT_THROW(session.Delete_Event(3), Run_Error);
  EXPECT_EQ(session.Events(), want);

  const QString path = folder.filePath(QStringLiteral("saved.txt"));
  ASSERT_TRUE(session.Save_Events(path));
  // A session with no trajectory loaded can still read events.
  Trajectory_Session other;
  ASSERT_TRUE(other.Load_Events(path));
  EXPECT_EQ(other.Events(), want);
  // A folder is no file to write: a message, the folder untouched.
  said.clear();
  EXPECT_FALSE(session.Save_Events(folder.path()));
  EXPECT_FALSE(said.isEmpty());
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

TEST_F(Session_Marks, The_Cursor_Goes_To_The_Next_And_Previous_Event_Within_The_Samples) {
  // 40 ms: sample 1 at 0 s, sample 26 at 1 s; 500 s lies beyond the 3000 samples.
  for (const auto& [t, label] : {std::pair{1.0, "a"}, {1.01, "b"}, {2.0, "c"}, {500.0, "far"}})
    session.Add_Event(t, QString::fromLatin1(label));
  session.Move_Cursor(1);
  // The loop ends only because each call goes strictly past the cursor's sample and returns false
  // when nothing is left. Staying on an event already under the cursor would never end.
  std::vector<int32_t> forward;
  while (session.Cursor_To_Event(true, Period_Ms)) forward.push_back(session.Cursor_Sample());
  // 1.01 s rounds to sample 26 as 1 s does: stood on once.
  EXPECT_EQ(forward, (std::vector<int32_t>{26, 51}));
  std::vector<int32_t> back;
  while (session.Cursor_To_Event(false, Period_Ms)) back.push_back(session.Cursor_Sample());
  // Starts from 51, where the forward run stopped. The failed last call leaves the cursor on 26.
  EXPECT_EQ(back, (std::vector<int32_t>{26}));
  EXPECT_EQ(session.Cursor_Sample(), 26);
  // 500 s would be sample 12501, past the end, and gives 0, which is no sample number.
  EXPECT_EQ(session.Event_Sample(3, Period_Ms), 0);
  session.Move_Cursor(48);
  // Sample 48 is 3 from the event at 51 and 22 from those at 26, so the third event, index 2, is
  // nearest.
  EXPECT_EQ(session.Event_Near_Cursor(Period_Ms), 2u);
}

TEST_F(Session_Marks, Segments_Between_Events_Have_The_Figures_Of_Their_Samples) {
  // With no events the result is present but holds an empty list, so it can be dereferenced.
  EXPECT_TRUE(session.Event_Segment_Figures(Period_Ms, false)->empty());
  session.Add_Event(80, QStringLiteral("третье"));
  session.Add_Event(4, QStringLiteral("первое"));
  session.Add_Event(20, QStringLiteral("второе"));
  const std::optional<std::vector<Event_Segment>> segments =
      session.Event_Segment_Figures(Period_Ms, false);
  ASSERT_TRUE(segments);
  // Three events bound two segments; the samples before the first event and after the last belong
  // to none. Added out of order, they are used in time order.
  ASSERT_EQ(segments->size(), 2u);
  // 4 s is sample 100 (0-based), 20 s sample 500, 80 s sample 2000.
  Expect_Plain_Figures(session, (*segments)[0].Figures, 100, 500);
  Expect_Plain_Figures(session, (*segments)[1].Figures, 500, 2000);
  EXPECT_EQ((*segments)[1].From_S, 20);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Marks, Events_Are_Drawn_Into_The_Pictures_And_Without_Them_Nothing_Changes) {
  const auto pictures = [&] {
    std::vector<QImage> images;
    for (const Raster& r : Test_State(session).Pictures) images.push_back(r.Picture());
    // Brings the list to six pictures, the number compared and indexed below.
    images.resize(6);
    return images;
  };
  session.Refresh_2D(7);
  const std::vector<QImage> plain = pictures();
  // The markers are the screen's alone: the pictures (and their files, and paper) never have them.
  session.Set_Mark(Mark::A, 100);
  session.Set_Mark(Mark::B, 2000);
  session.Refresh_2D(7);
  EXPECT_EQ(pictures(), plain);

  // The period is kept as text in milliseconds. An event at period * 500 / 1000 seconds therefore
  // falls on index 500 whatever the period is.
  const double period = Text_To_Real(Test_State(session).Main_Frame.Period);
  session.Add_Event(period * 500 / 1000, QStringLiteral("поворот"));
  session.Add_Event(period * 2500 / 1000, QStringLiteral("конец"));
  session.Refresh_2D(7);
  const std::vector<QImage> with_events = pictures();
  for (int k = 0; k < 6; ++k) EXPECT_NE(with_events[size_t(k)], plain[size_t(k)]) << k;
  // On a time plot, a line of the events' colour down the event's column.
  for (int k = 3; k < 6; ++k) {
    const QImage& image = with_events[size_t(k)];
    // The plot's horizontal place of index 500: the index less the shift in points, times the
    // plot's factor across, plus its left origin. For k = 3 the factor is Scale_Factor[7].
    const double x = double(500 - Test_State(session).Deviation_Points) *
                         Test_State(session).Scale_Factor[2 * k + 1] +
                     Test_State(session).Origin_Left[k];
    const int column = int(std::lround(x));
    // Reading a pixel outside the image is not valid, so the column is checked first.
    ASSERT_GE(column, 0);
    ASSERT_LT(column, image.width());
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(column, y) == qRgb(200, 110, 0)) ++coloured;
    // A quarter of the height is enough, so the line may have gaps or be drawn over in places.
    EXPECT_GT(coloured, image.height() / 4) << k;
  }
  // Gone again: byte for byte as before.
  session.Delete_Event(1);
  session.Delete_Event(0);
  session.Refresh_2D(7);
  EXPECT_EQ(pictures(), plain);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Marks, Events_Are_In_The_Saved_Full_Screen_Pictures_And_None_Leave_Them_As_Before) {
  const QString trajectory = Test_State(session).File_Name;
  const auto saved = [&] {
    session.Command_Save_Full_Pictures_Click();
    std::vector<QByteArray> files;
    for (const QString& path : Picture_Names(trajectory, true)) {
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      files.push_back(file.readAll());
      file.close();
      // Removed once read, so a later save that wrote nothing fails to open its file and cannot
      // pass on the previous one's bytes.
      QFile::remove(path);
    }
    return files;
  };
  const std::vector<QByteArray> plain = saved();
  // The loop below indexes six files in both lists, so the count is settled before it.
  ASSERT_EQ(plain.size(), 6u);
  session.Set_Mark(Mark::A, 10);  // the screen's alone
  EXPECT_EQ(saved(), plain);
  const double period = Text_To_Real(Test_State(session).Main_Frame.Period);
  session.Add_Event(period * 700 / 1000, QStringLiteral("поворот"));
  const std::vector<QByteArray> with_event = saved();
  for (size_t k = 0; k < 6; ++k) EXPECT_NE(with_event[k], plain[k]) << k;
  session.Delete_Event(0);
  // The encoded files are compared byte for byte, so saving the same picture twice has to give
  // identical bytes.
  EXPECT_EQ(saved(), plain);
}
