// The analysis's outputs without a window: the per-sample file worked by hand in both regional
// formats, the report's text, the analysis stopped midway, and the time plot's picture.
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <span>
#include <vector>

#include "analysis/Shown_Digits.h"
#include "analysis/Time_Plot.h"
#include "runs/Report_Run.h"
#include "compute/Flight_Analysis.h"
#include "output/Sample_File.h"
#include "platform/Colors.h"
#include "platform/Drawing_Record.h"
#include "platform/Raster.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "platform/Series.h"
#include "support/Locale_Scope.h"

namespace {

// Holds the samples that View() hands out as a track. The tests keep it in a named variable for as
// long as the analysis or the file writer works on that view.
struct Track_Data {
  Series X, Y, Z;
  Flight_Track View() const { return {X, Y, Z}; }
};

// Y and Z stay zero, so speed, acceleration and distance come down to differences of X that can be
// checked by hand. The three series grow together and end with equal lengths.
Track_Data Along_X(const std::vector<double>& x) {
  Track_Data t;
  for (const double v : x) t.X.push_back(v), t.Y.push_back(0), t.Z.push_back(0);
  return t;
}

// The file is opened without text translation, so "\r\n" is compared byte for byte. A file that
// can't be opened reads as empty, which fails against the non-empty contents expected here.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Samples 1 to 3 of X = 0, 1, 3, 6 every 0.5 s; the reference (0,1), (1,1), (3,2) ends a sample
// early. v: (3 - 1) / 0.5, (6 - 1) / 1, (6 - 3) / 0.5; a: |6 - 2 * 3 + 1| / 0.25 at every sample;
// d: 1, 2, then none; e: to (1,1), to (2.2,1.6) on the second segment, to its end (3,2).
struct Sample_Case {
  // Printed in the failure message to tell the two formats apart; the separator given to the
  // writer comes from the regional settings instead.
  QLocale::Language language;
  char decimal;
  const char* expected;
};

TEST(Sample_File, Lines_Worked_By_Hand_In_Both_Regional_Formats) {
  const Track_Data trajectory = Along_X({0, 1, 3, 6});
  Track_Data reference;
  for (const auto& [x, y] : {std::pair{0.0, 1.0}, {1.0, 1.0}, {3.0, 2.0}})
    reference.X.push_back(x), reference.Y.push_back(y), reference.Z.push_back(0);
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.First = 1;
  input.Period_Ms = 500;
  const Flight_Analysis analysis = Analyse_Flight(input);

  // The two texts differ in the decimal mark alone. Fields are parted by a semicolon in both, so a
  // decimal comma can't split a number. The empty field in the last row is d, as the reference has
  // no sample 3.
  const Sample_Case cases[] = {
      {QLocale::Russian, ',',
       "t;X;Y;Z;v;a;d;e\r\n"
       "0,5;1;0;0;4;4;1;1\r\n"
       "1;3;0;0;5;4;2;1,78885438199983\r\n"
       "1,5;6;0;0;6;4;;3,60555127546399\r\n"},
      {QLocale::English, '.',
       "t;X;Y;Z;v;a;d;e\r\n"
       "0.5;1;0;0;4;4;1;1\r\n"
       "1;3;0;0;5;4;2;1.78885438199983\r\n"
       "1.5;6;0;0;6;4;;3.60555127546399\r\n"},
  };
  QTemporaryDir folder;
  for (const Sample_Case& c : cases) {
    // Has to come before Regional_Decimal_Separator() is called below, since that call must see
    // this round's language.
    const Locale_Scope locale(c.language);
    // Both rounds use the same name, so the second one also checks that an existing file is
    // replaced. The Cyrillic letters take the path beyond ASCII.
    const QString path = folder.filePath(QStringLiteral("run.csv - анализ.csv"));
    ASSERT_TRUE(Write_Sample_File(analysis, trajectory.View(), path, Regional_Decimal_Separator()));
    EXPECT_EQ(Read_All(path), QByteArray(c.expected)) << c.decimal;
  }
}

// A single sample has no neighbour to take a difference with, and there is no reference, so v, a,
// d and e are all undefined. Their separators are still written, which keeps eight fields in the
// row.
TEST(Sample_File, Undefined_Quantities_Leave_Their_Fields_Empty) {
  const Track_Data one = Along_X({2.5});
  Flight_Input input;
  input.Trajectory = one.View();
  input.Period_Ms = 1000;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("one.csv"));
  ASSERT_TRUE(Write_Sample_File(Analyse_Flight(input), one.View(), path, ','));
  EXPECT_EQ(Read_All(path), QByteArray("t;X;Y;Z;v;a;d;e\r\n0;2,5;0;0;;;;\r\n"));
}

// Two separate routes to text, the file's Append_Real and the fields' Real_To_Text, must agree
// character for character. The values include negative zero, very large and very small exponents,
// a subnormal (2e-308) and the largest double.
TEST(Sample_File, Numbers_Are_Written_As_The_Fields_Show_Them) {
  const double values[] = {0.0,        -0.0,  0.1, -2.5,    1e16,   1.5e-7,
                           123456.789, 1e300, 7.0, 1.0 / 3, 2e-308, 1.7976931348623157e308};
  for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
    const Locale_Scope locale(language);
    for (const double v : values) {
      // Starts empty for each value because Append_Real adds to the string it is given.
      std::string text;
      Append_Real(v, Regional_Decimal_Separator(), text);
      EXPECT_EQ(QString::fromStdString(text), Real_To_Text(v)) << v;
    }
  }
}

// The two outcomes are told apart by how they are reported: a cancelled write returns false, a
// failed one throws Run_Error. In both cases the previous contents must survive.
TEST(Sample_File, A_Failed_Or_Cancelled_Write_Leaves_The_Old_File) {
  const Track_Data trajectory = Along_X({0, 1, 2, 3});
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Period_Ms = 1000;
  const Flight_Analysis analysis = Analyse_Flight(input);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("old.csv"));
  {
    // The inner block closes the file before the writer is pointed at the same path.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // Set before the call, so the write is cancelled from its very start.
  std::atomic<bool> cancel{true};
  const Sample_File_Control control{&cancel, {}};
  EXPECT_FALSE(Write_Sample_File(analysis, trajectory.View(), path, ',', &control));
  EXPECT_EQ(Read_All(path), QByteArray("old"));

  // A track shorter than the analysis, and a folder that is not there.
  const Track_Data shorter = Along_X({0, 1});
  EXPECT_THROW(Write_Sample_File(analysis, shorter.View(), path, ','), Run_Error);
  EXPECT_EQ(Read_All(path), QByteArray("old"));
  // Written out as try and catch because the error's number is checked too, which EXPECT_THROW
  // can't do. FAIL covers the case where nothing is thrown.
  try {
    Write_Sample_File(analysis, trajectory.View(), folder.filePath("none/x.csv"), ',');
    FAIL() << "written into a folder that does not exist";
  } catch (const Run_Error& error) {
    EXPECT_EQ(error.number(), 76);
  }
  // Hidden files are listed as well, so a temporary file left behind by any of the three
  // unsuccessful writes would show up here.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});
}

// The suffix goes after the whole name, its ".csv" included. With an empty second argument the
// name is still taken from the path.
TEST(Sample_File, Its_Name_Is_The_Trajectorys_With_The_Suffix) {
  EXPECT_EQ(Sample_File_Name(QStringLiteral("/data/run 1.csv"), QStringLiteral("run 1.csv")),
            QStringLiteral("/data/run 1.csv - анализ.csv"));
  EXPECT_EQ(Sample_File_Name(QStringLiteral("/data/gone.csv"), QString()),
            QStringLiteral("/data/gone.csv - анализ.csv"));
}

// Lines are tab-separated: name, value, unit and, for figures that have one, the time. The third X
// is the double nearest to 0.1 + 0.2 as computed, so any rounding in the report would change its
// text.
TEST(Report_Text, Every_Name_In_Order_Exact_Numbers_And_Empty_Absent_Values) {
  const Track_Data trajectory = Along_X({0, 0.1, 0.30000000000000004});
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Period_Ms = 1000;
  const QStringList lines =
      Report_Text(Analyse_Flight(input).Figures).split('\n', Qt::SkipEmptyParts);
  // Must stop the test on a mismatch, as the lines are indexed by figure from here on. The loop
  // below then shows that a figure's enum value is its line number.
  ASSERT_EQ(lines.size(), Figure_Count);
  for (int f = 0; f < Figure_Count; ++f)
    EXPECT_TRUE(lines[f].startsWith(QString::fromLatin1(Figure_Key(Figure(f))) + '\t'));
  EXPECT_EQ(lines[int(Figure::Duration)], QStringLiteral("Duration\t2\ts"));
  // Shortest text that reads back exactly, with a decimal point whatever the locale.
  EXPECT_EQ(lines[int(Figure::Max_X)], QStringLiteral("Max_X\t0.30000000000000004\tm\t2"));
  // Skips the name and value and compares unit and time. Three samples give the same acceleration
  // throughout, so the time 0 shows that the first of equal maxima is taken.
  EXPECT_EQ(lines[int(Figure::Max_Acceleration)].section('\t', 2), QStringLiteral("m/s^2\t0"));
  // No reference: the value and the time are empty, the name and unit stay.
  EXPECT_EQ(lines[int(Figure::Max_Deviation)], QStringLiteral("Max_Deviation\t\tm\t"));
  EXPECT_EQ(lines[int(Figure::RMS_Path_Deviation)], QStringLiteral("RMS_Path_Deviation\t\tm"));
}

// The analysis stopped midway by "Отмена": no figure is left to be shown as a result, and the
// progress it reports from its threads stays within 0 to 1 and reaches 1 when it runs through.
TEST(Flight_Analysis_Parallel, Cancel_And_Progress) {
  const int n = 300000;
  Track_Data trajectory, reference;
  for (int i = 0; i < n; ++i) {
    trajectory.X.push_back(std::cos(i * 1e-4)), trajectory.Y.push_back(std::sin(i * 1e-4));
    trajectory.Z.push_back(i * 1e-3);
    reference.X.push_back(std::cos(i * 1e-4) + 0.5), reference.Y.push_back(0);
    reference.Z.push_back(i * 1e-3);
  }
  Flight_Input input;
  input.Trajectory = trajectory.View();
  input.Reference = reference.View();
  input.Period_Ms = 10;
  input.Threads = 4;

  std::mutex lock;
  std::vector<double> reported;
  // Called from several threads at once, so the lock guards the vector.
  input.Progress = [&](double f) {
    const std::lock_guard guard(lock);
    reported.push_back(f);
  };
  // The reports are read without the lock after this call, which relies on none arriving once
  // Analyse_Flight has returned.
  const Flight_Analysis whole = Analyse_Flight(input);
  EXPECT_FALSE(whole.Cancelled);
  ASSERT_FALSE(reported.empty());
  for (const double f : reported) EXPECT_TRUE(f >= 0 && f <= 1) << f;
  // The largest report is checked, not the last, because reports from different threads need not
  // arrive in rising order.
  EXPECT_DOUBLE_EQ(*std::max_element(reported.begin(), reported.end()), 1.0);

  // Pressed at the first report, in the motion pass, and later, in the path's.
  for (const double at : {0.0, 0.5}) {
    // A fresh flag for each round: once set it stays set, and a shared one would cancel the second
    // run before it began. It is atomic because the progress callback sets it from the analysis's
    // threads.
    std::atomic<bool> cancel{false};
    input.Cancel = &cancel;
    input.Progress = [&](double f) {
      if (f > at) cancel = true;
    };
    const Flight_Analysis stopped = Analyse_Flight(input);
    EXPECT_TRUE(stopped.Cancelled) << at;
    for (const Figure_Value& row : stopped.Figures.Rows) EXPECT_FALSE(row.Value) << at;
  }
}

// The expected step is range / lines rounded up to the next 1, 2 or 5 times a power of ten: 7 / 5
// = 1.4 gives 2, and 2999 / 10 = 299.9 gives 500. A zero or negative range gives 1.
TEST(Time_Plot, Grid_Steps_Are_One_Two_Or_Five_Times_A_Power_Of_Ten) {
  const struct {
    double range;
    int lines;
    double step;
  } cases[] = {{10, 5, 2},           {1, 5, 0.2}, {7, 5, 2},  {2999, 10, 500},
               {0.008976, 5, 0.002}, {0, 5, 1},   {-3, 5, 1}, {1e300, 4, 5e299}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Grid_Step(c.range, c.lines), c.step) << c.range;
}

// Inside the plot (clear of the caption, the numbers and the frame): the columns that hold white.
std::vector<bool> White_Columns(const Raster& picture) {
  // Columns outside the margins below stay false, so for a picture 400 wide the answer means
  // something from 70 to 379. Only pure white counts; a blended pixel doesn't.
  const QImage& image = picture.Picture();
  std::vector<bool> white(size_t(image.width()), false);
  for (int y = 40; y < image.height() - 30; ++y)
    for (int x = 70; x < image.width() - 20; ++x)
      if (image.pixel(x, y) == qRgb(255, 255, 255)) white[size_t(x)] = true;
  return white;
}

// With a million samples on 400 columns, at least 2500 share a column on average, so a plot that
// merely picked some of them would lose the spike.
TEST(Time_Plot, A_Single_Spike_Among_Millions_Shows_And_A_Gap_Breaks_The_Curve) {
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Picture_Size(400, 220);
  std::vector<double> values(1000000, 1.0);
  values[777777] = 10;  // the spike sets the scale: the rest lies near the bottom
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Values = values;
  d.Step_S = 0.001;
  Draw_Time_Plot(picture, d);
  // The spike's column rises into the upper half of the plot.
  const QImage& image = picture.Picture();
  // All columns are searched, so the check doesn't depend on where exactly the plot places sample
  // 777777.
  bool spike_high = false;
  for (int x = 70; x < 380; ++x)
    for (int y = 40; y < 100; ++y) spike_high |= image.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_TRUE(spike_high);

  // The middle third absent: no white there at all, white on both sides.
  for (size_t k = 333333; k < 666666; ++k) values[k] = std::nan("");
  // The description isn't assigned again: the test relies on d.Values viewing the vector, so that
  // the new NaNs reach this drawing.
  Draw_Time_Plot(picture, d);
  const std::vector<bool> white = White_Columns(picture);
  const auto any_white = [&](int from, int to) {
    return std::any_of(white.begin() + from, white.begin() + to, [](bool w) { return w; });
  };
  // The gap is about a third of the plot wide; 15 columns either side of the centre stay well
  // within it, clear of its edges.
  const int middle = picture.Scale_Width() / 2;
  EXPECT_FALSE(any_white(middle - 15, middle + 15));
  EXPECT_TRUE(any_white(70, 150));
  EXPECT_TRUE(any_white(280, 380));
}

// A further flight's curve over the plot: in its colour, where its own times put it, the axes
// reaching over it (here twice as long and twice as high); with none the picture is unchanged.
TEST(Time_Plot, An_Overlay_Is_Drawn_On_Its_Own_Times_In_Its_Colour) {
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Picture_Size(400, 220);
  std::vector<double> values(100, 1.0), further(100, 2.0);
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Values = values;
  d.Step_S = 1;
  const Time_Plot_Axes alone = Draw_Time_Plot(picture, d);
  // A deep copy, since the same picture is drawn over twice before the comparison at the end.
  const QImage before = picture.Picture().copy();
  // The overlay starts at 100 s with a step of 1 s, so its 100 samples end at 100 + 99 = 199,
  // while the plot's own curve ends at 99.
  d.Overlays.push_back({further, 100, 1, Rgb(0, 220, 255)});
  const Time_Plot_Axes both = Draw_Time_Plot(picture, d);
  EXPECT_EQ(both.T0, 0);
  EXPECT_EQ(both.T1, 199);
  EXPECT_EQ(alone.T1, 99);
  const QImage& image = picture.Picture();
  // Starting values that no column matches: if the colour is missing altogether, both checks below
  // fail. The whole picture is scanned, so a stray pixel in that colour outside the curve's span
  // fails them too.
  int cyan_left = image.width(), cyan_right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 220, 255)) {
        cyan_left = std::min(cyan_left, x);
        cyan_right = std::max(cyan_right, x);
      }
  EXPECT_EQ(cyan_left, both.Column(100));
  EXPECT_EQ(cyan_right, both.Column(199));
  d.Overlays.clear();
  Draw_Time_Plot(picture, d);
  EXPECT_TRUE(picture.Picture() == before);
}

// The texts a plot prints, as its record keeps them.
std::vector<Recorded_Text> Printed(Raster& picture, const Time_Plot_Description& d) {
  // Recording has to start before the drawing, and the record is read before recording stops. The
  // texts are copied out, so the result outlives the record.
  picture.Start_Recording();
  Draw_Time_Plot(picture, d);
  std::vector<Recorded_Text> texts;
  for (const Drawing_Record::Item& item : picture.Record()->Items())
    if (const auto* text = std::get_if<Recorded_Text>(&item)) texts.push_back(*text);
  picture.Stop_Recording();
  return texts;
}

TEST(Time_Plot, The_Time_Axis_Is_Labelled_At_Its_End_And_No_Number_Runs_Into_The_Label) {
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Picture_Size(400, 220);
  // The picture's own font, so that the widths measured below fit the texts it printed.
  const QFontMetrics metrics(picture.Canvas_Font());
  std::vector<double> values(3000, 1.0);
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Values = values;
  d.Step_S = 1;
  // The last sample falls at 2999, 2.999 and 20993 s, which gives axis numbers of different widths
  // to fit in front of the label.
  for (const double step : {1.0, 0.001, 7.0}) {
    d.Step_S = step;
    const std::vector<Recorded_Text> texts = Printed(picture, d);
    const auto label = std::find_if(texts.begin(), texts.end(), [](const Recorded_Text& t) {
      return t.text == QStringLiteral("t, с");
    });
    // Stops the test here, as the label is dereferenced below.
    ASSERT_NE(label, texts.end()) << step;
    EXPECT_GT(label->baseline.x(), picture.Scale_Width() / 2);
    EXPECT_GT(label->baseline.y(), picture.Scale_Height() * 3 / 4);
    // The time numbers on its row end before it.
    int numbers = 0;
    for (const Recorded_Text& t : texts) {
      // Leaves out the label itself, recognised by its address, and texts on other rows.
      if (&t == &*label || t.baseline.y() != label->baseline.y()) continue;
      ++numbers;
      EXPECT_LT(t.baseline.x() + metrics.horizontalAdvance(t.text), label->baseline.x())
          << t.text.toStdString();
    }
    // Without this the test would also pass on an axis that printed no numbers at all.
    EXPECT_GE(numbers, 2) << step;
  }
}

// Two ways of having no value must both bring up the note: no samples, and samples that are all
// NaN.
TEST(Time_Plot, A_Plot_Without_A_Value_Says_Why) {
  Raster picture(0);
  picture.Set_Back_Color(Rgb(0, 0, 0));
  picture.Set_Picture_Size(400, 220);
  Time_Plot_Description d;
  d.Caption = QStringLiteral("v");
  d.Empty_Note = QStringLiteral("Нет значений: один отсчет");
  const std::vector<double> absent(5, std::nan(""));
  for (const std::span<const double> values : {std::span<const double>(), std::span(absent)}) {
    d.Values = values;
    const std::vector<Recorded_Text> texts = Printed(picture, d);
    const auto note = std::find_if(texts.begin(), texts.end(),
                                   [&](const Recorded_Text& t) { return t.text == d.Empty_Note; });
    ASSERT_NE(note, texts.end()) << values.size();
    EXPECT_NEAR(note->baseline.y(), picture.Scale_Height() / 2, picture.Scale_Height() / 4);
  }
  // A value present: no note.
  const std::vector<double> one = {2.0};
  d.Values = one;
  for (const Recorded_Text& t : Printed(picture, d)) EXPECT_NE(t.text, d.Empty_Note);
}

// Carried_Decimals takes the largest count among the values, so 0.181002 sets 6 for its whole row,
// and stops at 15. An empty list gives 0.
TEST(Shown_Digits, Figures_Keep_The_Decimals_The_Coordinates_Carry) {
  struct Carried {
    std::vector<double> values;
    int decimals;
  } carried[] = {
      {{45, 44.995598, 0.181002, -0.03992}, 6},
      {{1, 2, -3}, 0},
      {{12.5, -3, 0.75}, 2},
      {{1e-7}, 7},
      {{1.0 / 3}, 15},  // a computed value: as many as can be shown
      {{}, 0},
  };
  for (const Carried& c : carried) EXPECT_EQ(Carried_Decimals(c.values), c.decimals);

  // Metres keep the coordinates' decimals. Speed adds the digits gained by dividing by the period,
  // rounded up, and acceleration adds them twice: at 0.1 s, 3 becomes 4 and 5; at 0.02 s, a
  // division that multiplies by 50, speed gets 3 + 2 = 5. A period of 2 s takes none away. Seconds
  // follow the period's own decimals, 0.02 giving 2. The result stops at 15, as in 14 + 6.
  struct Shown {
    const char* unit;
    int decimals;
    double period_s;
    int shown;
  } shown[] = {
      {"м", 6, 1, 6},        {"м/с", 6, 1, 6},        {"м/с", 3, 0.1, 4}, {"м/с²", 3, 0.1, 5},
      {"м/с", 3, 0.02, 5},   {"с", 6, 0.02, 2},       {"с", 6, 1, 0},     {"м/с", 3, 2, 3},
      {"с", 0, 1.0 / 3, 15}, {"м/с²", 14, 0.001, 15},
  };
  for (const Shown& c : shown)
    EXPECT_EQ(Shown_Decimals(QString::fromUtf8(c.unit), c.decimals, c.period_s), c.shown)
        << c.unit << " " << c.decimals << " " << c.period_s;

  // Expected texts with a fraction go through Real_To_Text to get the language's decimal mark.
  // Rounding leaves no trailing zeros (0.0090 is shown as 0.009), a tiny value becomes plain 0,
  // and 1e300 comes through unchanged.
  for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
    const Locale_Scope scope(language);
    EXPECT_EQ(Shown_Text(0.703055042237984, 6), Real_To_Text(0.703055));
    EXPECT_EQ(Shown_Text(0.00897645119186681, 4), Real_To_Text(0.009));
    EXPECT_EQ(Shown_Text(45, 6), QStringLiteral("45"));
    EXPECT_EQ(Shown_Text(-3.0000004, 6), QStringLiteral("-3"));
    EXPECT_EQ(Shown_Text(0.0000004, 6), QStringLiteral("0"));
    EXPECT_EQ(Shown_Text(1e300, 6), Real_To_Text(1e300));
    EXPECT_EQ(Shown_Text(2686, 0), QStringLiteral("2686"));
  }
}

}  // namespace
