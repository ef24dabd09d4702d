// Further flights on the session alone: what adding, showing, colouring, their clocks and removing
// leave, how the overview draws them (nothing changes while only the trajectory is shown), and
// where the cursor's time puts each flight.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

#include "output/Picture_Files.h"
#include "compute/Sample_Picking.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "compute/Flight_Analysis.h"
#include "compute/Time_Alignment.h"
#include "platform/Flight_Palette.h"
#include "plot2d/Projection_Pictures.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
class Session_Flights : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    changes_id = session.Subscribe_Changes([this](Changes what) {
      if (Has(what, Change::Flights)) ++flight_changes;
    });
    said.clear();
  }
  void TearDown() override {
    session.Unsubscribe_Changes(changes_id);
    Set_Platform(nullptr);
  }
  // A spiral of count samples, scaled by size, so that the plots show every part of it.
  static QByteArray Spiral(int count, double size) {
    QByteArray file;
    for (int i = 0; i < count; ++i) {
      const double a = i * 0.2;
      file += QByteArray::number(size * std::cos(a) * (1 + i * 0.01)) + ";" +
              QByteArray::number(size * std::sin(a)) + ";" + QByteArray::number(size * i * 0.1) +
              "\r\n";
    }
    // The regional format of the run: decimal commas under Russian settings.
    if (QLocale().decimalPoint() == QLatin1Char(',')) file.replace('.', ',');
    return file;
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return path;
  }
  std::vector<QImage> Overview() {
    session.Refresh_2D(7);
    std::vector<QImage> images;
    for (int k = 0; k < 6; ++k)
      images.push_back(Test_State(session).Pictures[size_t(k)].Picture().copy());
    return images;
  }
  static int Count_Color(const QImage& image, int32_t color) {
    const QRgb wanted = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++count;
    return count;
  }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
  int changes_id = 0;
  int flight_changes = 0;
};

TEST_F(Session_Flights, Adding_Keeps_The_File_Its_Clock_And_The_Next_Colour) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(50, 10))));
  Test_State(session).Main_Frame.Period = QStringLiteral("250");
  Test_State(session).Main_Frame.Deviation_Time = QStringLiteral("2");
  const QString two = Write(QStringLiteral("two.csv"), Spiral(40, 12));
  ASSERT_TRUE(session.Add_Flight(two)) << said.toStdString();
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("three.csv"), Spiral(30, 8)), 0.5, 100));
  const Flight_Set& flights = session.Flights();
  ASSERT_EQ(flights.Size(), 2u);
  EXPECT_EQ(flights.Entries[0].Path, QFileInfo(two).absoluteFilePath());
  EXPECT_EQ(flights.Entries[0].Period_Ms, 250);
  EXPECT_EQ(flights.Entries[0].Shift_S, 2);
  EXPECT_EQ(flights.First_Sample(0), 8);
  EXPECT_EQ(flights.First_Sample(1), 5);
  EXPECT_EQ(flights.Samples[0]->X.size(), 40u);
  EXPECT_EQ(flights.Entries[0].Color, Flight_Palette[1]);
  EXPECT_EQ(flights.Entries[1].Color, Flight_Palette[2]);
  EXPECT_TRUE(flights.Entries[0].Shown);
  EXPECT_EQ(flight_changes, 2);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
  EXPECT_EQ(Test_State(session).Data_X.size(), 50u) << "the trajectory stays as loaded";

  // A colour given back is the next one handed out again.
  ASSERT_TRUE(session.Remove_Flight(0));
  ASSERT_TRUE(session.Add_Flight(two));
  EXPECT_EQ(session.Flights().Entries[1].Color, Flight_Palette[1]);
  EXPECT_EQ(QFileInfo(session.Flights().Entries[0].Path).fileName(), QStringLiteral("three.csv"));
}

TEST_F(Session_Flights, A_File_Not_Read_Whole_Or_A_Bad_Clock_Adds_Nothing) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(20, 10))));
  const QString good = Write(QStringLiteral("good.csv"), Spiral(20, 10));
  const struct {
    const char* name;
    QString file;
    double shift, period;
    QString said_part;
  } cases[] = {
      {"damaged", Write(QStringLiteral("bad.csv"), Spiral(3, 1) + "x\r\n"), 0, 1000,
       QStringLiteral("поврежден в строке 4")},
      {"missing", folder.filePath(QStringLiteral("absent.csv")), 0, 1000,
       QStringLiteral("Ошибка функции Read_Data №53")},
      {"empty", Write(QStringLiteral("empty.csv"), {}), 0, 1000,
       QStringLiteral("нет ни одного отсчета")},
      {"period_zero", good, 0, 0, QStringLiteral("не меньше 1")},
      {"period_nan", good, 0, std::nan(""), QStringLiteral("не меньше 1")},
      {"shift_negative", good, -1, 1000, QStringLiteral("от 0 до 19 с")},
      {"shift_past_end", good, 19.5, 1000, QStringLiteral("от 0 до 19 с")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    said.clear();
    EXPECT_FALSE(session.Add_Flight(c.file, c.shift, c.period));
    EXPECT_TRUE(said.contains(c.said_part)) << said.toStdString();
    EXPECT_TRUE(session.Flights().Empty());
  }
  EXPECT_EQ(flight_changes, 0);
  ASSERT_TRUE(session.Add_Flight(good, 1, 500));
  said.clear();
  EXPECT_FALSE(session.Set_Flight_Clock(0, 1, 0.5));
  EXPECT_FALSE(session.Set_Flight_Clock(0, 9.6, 500)) << "19 samples of 500 ms last 9.5 s";
  EXPECT_EQ(said.count(QStringLiteral("должен быть")), 2) << said.toStdString();
  EXPECT_EQ(session.Flights().Entries[0].Period_Ms, 500);
  EXPECT_TRUE(session.Set_Flight_Clock(0, 4.75, 250)) << "its end at 250 ms";
  EXPECT_EQ(session.Flights().First_Sample(0), 19);
  EXPECT_FALSE(session.Remove_Flight(1));
  EXPECT_FALSE(session.Show_Flight(3, false));
  EXPECT_FALSE(session.Color_Flight(1, 0));
  EXPECT_EQ(flight_changes, 2);
}

// Only the trajectory shown: the overview is what it is without any flight, to the byte, also
// with a flight added and hidden, and again once it is removed.
TEST_F(Session_Flights, Pictures_Without_A_Shown_Flight_Are_Unchanged) {
  for (const int16_t standard : {0, 1}) {
    SCOPED_TRACE(standard);
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(80, 10))));
    if (standard) {
      ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Spiral(60, 11))));
    }
    const std::vector<QImage> alone = Overview();
    ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(70, 40))));
    ASSERT_TRUE(session.Show_Flight(0, false));
    bool was_started = false;
    session.Auto_Scale(was_started);
    EXPECT_TRUE(Overview() == alone);
    ASSERT_TRUE(session.Show_Flight(0, true));
    session.Auto_Scale(was_started);
    EXPECT_FALSE(Overview() == alone);
    ASSERT_TRUE(session.Remove_Flight(0));
    session.Auto_Scale(was_started);
    EXPECT_TRUE(Overview() == alone);
  }
}

// Two flights shown: the ranges cover the larger one, both are drawn in their colours, and each
// plot carries the legend naming both.
TEST_F(Session_Flights, Two_Flights_Shown_Are_Scaled_Coloured_And_Named) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(80, 10))));
  const double alone_max_x = Test_State(session).Limits.Max_X;
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(80, 30))));
  bool was_started = false;
  session.Auto_Scale(was_started);
  EXPECT_GT(Test_State(session).Limits.Max_X, 2.5 * alone_max_x);
  EXPECT_GE(Test_State(session).Limits.Max_Z, 30 * 79 * 0.1 - 1e-9);
  const int32_t cyan = Flight_Palette[1];
  const std::vector<QImage> both = Overview();
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // Inside the legend's box, top right: a square of each colour and the names.
    const QImage& image = both[size_t(k)];
    const QImage corner = image.copy(image.width() / 2, 0, image.width() / 2, 60);
    EXPECT_GE(Count_Color(corner, cyan), 16) << "the second flight's square";
    EXPECT_GE(Count_Color(image, cyan), Count_Color(corner, cyan) + 20) << "its path";
    EXPECT_GT(Count_Color(image.copy(0, 60, image.width(), image.height() - 60),
                          Test_State(session).Color_Graph),
              20)
        << "the trajectory's path stays white";
  }
  // Recoloured: the second flight's pixels all change colour.
  const int32_t orange = Flight_Palette[3];
  ASSERT_TRUE(session.Color_Flight(0, orange));
  const std::vector<QImage> recoloured = Overview();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(Count_Color(recoloured[size_t(k)], cyan), 0);
    EXPECT_EQ(Count_Color(recoloured[size_t(k)], orange), Count_Color(both[size_t(k)], cyan));
  }
}

// The full-screen plots and both 3D projections draw a shown flight in its colour with the
// legend, and nothing of a hidden one.
TEST_F(Session_Flights, Full_Screen_And_3D_Draw_The_Shown_Flights) {
  platform.quiet_texts = {Full_Pictures_Saved_Message};
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(80, 10))));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(80, 14))));
  const int32_t cyan = Flight_Palette[1];
  const auto full = [&] {
    session.Command_Save_Full_Pictures_Click();  // the last drawn is "Z от T"
    return Test_State(session).Pictures[6].Picture().copy();
  };
  const auto projections = [&] {
    std::vector<QImage> images;
    for (const bool izo : {false, true}) {
      Raster picture(7);
      picture.Set_Back_Color(Rgb(0, 0, 0));
      picture.Set_Picture_Size(500, 400);
      picture.Cls();
      const Projection_Description d = session.Projection_Description_For(
          2, 0, 0, {0xFF, 0xFF00, 0xFF0000}, Liner_Frame{500, 400, {}});
      std::vector<Offset> projected, standard;
      std::array<Offset, 6> ends{};
      const bool drawn =
          izo ? session.Draw_IZO(picture, d, {projected, standard, ends}, 1, 0.3, 0, 0)
              : session.Draw_GV(picture, d, {projected, standard, ends}, 0.7, 0.4);
      EXPECT_TRUE(drawn);
      images.push_back(picture.Picture().copy());
    }
    return images;
  };
  const QImage full_shown = full();
  const std::vector<QImage> shown_3d = projections();
  EXPECT_GT(Count_Color(full_shown, cyan), 200);
  for (const QImage& image : shown_3d) EXPECT_GT(Count_Color(image, cyan), 100);

  ASSERT_TRUE(session.Show_Flight(0, false));
  const QImage full_hidden = full();
  const std::vector<QImage> hidden_3d = projections();
  EXPECT_EQ(Count_Color(full_hidden, cyan), 0);
  for (const QImage& image : hidden_3d) EXPECT_EQ(Count_Color(image, cyan), 0);
  ASSERT_TRUE(session.Remove_Flight(0));
  EXPECT_TRUE(full() == full_hidden) << "hidden is as if never added";
  EXPECT_TRUE(projections() == hidden_3d);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// A flight on the trajectory's own clock has the trajectory's figures to the bit, with and
// without the reference; chosen as the reference, the trajectory has no deviation and the flight
// a deviation of nothing but the difference between them.
TEST_F(Session_Flights, The_Figures_Of_A_Flight_On_The_Trajectory_Clock_Are_The_Trajectory_s) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(300, 10))));
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Spiral(280, 10.5))));
  Test_State(session).Main_Frame.Deviation_Time =
      Test_State(session).Main_Frame.Deviation_Time_Tag = QStringLiteral("7");
  Test_State(session).Main_Frame.Period = Test_State(session).Main_Frame.Period_Tag =
      QStringLiteral("250");
  bool was_started = false;
  session.Auto_Scale(was_started);
  ASSERT_EQ(Test_State(session).Deviation_Points, 28);
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(300, 10)), 7, 250));
  for (const bool reference : {false, true}) {
    SCOPED_TRACE(reference);
    const std::optional<Flight_Analysis> alone =
        session.Analyse_Trajectory(250, reference, Test_State(session).File_Name, false);
    const auto all = session.Analyse_All_Flights(250, reference);
    ASSERT_TRUE(alone && all) << said.toStdString();
    ASSERT_EQ(all->size(), 2u);
    for (const Flight_Analysis& a : *all) {
      EXPECT_EQ(a.First, alone->First);
      EXPECT_EQ(a.Last, alone->Last);
      for (size_t f = 0; f < alone->Figures.Rows.size(); ++f) {
        const Figure_Value &mine = a.Figures.Rows[f], &theirs = alone->Figures.Rows[f];
        EXPECT_EQ(mine.Value.has_value(), theirs.Value.has_value()) << f;
        if (mine.Value && theirs.Value) {
          EXPECT_EQ(*mine.Value, *theirs.Value) << f;
        }
        EXPECT_EQ(mine.Sample, theirs.Sample) << f;
      }
    }
  }
  // Against the trajectory: the same samples at the same times, so every deviation is 0.
  const auto against = session.Analyse_All_Flights(250, true, 0);
  ASSERT_TRUE(against);
  EXPECT_FALSE((*against)[0].Figures[Figure::Max_Deviation].Value.has_value());
  ASSERT_TRUE((*against)[1].Figures[Figure::Max_Deviation].Value.has_value());
  EXPECT_EQ(*(*against)[1].Figures[Figure::Max_Deviation].Value, 0);
}

// "Выровнять по времени": a noisy copy of the trajectory recorded 37.3 s late on another clock is
// set that much later again, within a sample; a straight line at constant speed is refused with
// a message naming it, its shift left alone.
TEST_F(Session_Flights, Alignment_Sets_The_Shift_Found_And_Says_Which_Flights_Have_None) {
  const auto motion = [](double t) {
    return std::array<double, 3>{3000 * std::sin(0.004 * t) + 800 * std::sin(0.021 * t + 1) +
                                     150 * std::sin(0.07 * t + 2) + 4 * t,
                                 2500 * std::cos(0.003 * t) + 600 * std::sin(0.017 * t + 0.5),
                                 1000 + 500 * std::sin(0.002 * t) + 100 * std::sin(0.013 * t + 1)};
  };
  const auto record = [&](int count, double period_s, double delay_s, double noise, bool straight) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-noise, noise);
    QByteArray file;
    for (int i = 0; i < count; ++i) {
      const double t = i * period_s - delay_s;
      const std::array<double, 3> p =
          straight ? std::array<double, 3>{12 * t, -5 * t, 300 + 2 * t} : motion(t);
      for (int a = 0; a < 3; ++a)
        file += QByteArray::number(p[size_t(a)] + spread(random), 'f', 3) + (a < 2 ? ";" : "\r\n");
    }
    if (QLocale().decimalPoint() == QLatin1Char(',')) file.replace('.', ',');
    return file;
  };
  Test_State(session).Main_Frame.Period = Test_State(session).Main_Frame.Period_Tag =
      QStringLiteral("500");
  ASSERT_TRUE(
      session.Open_Trajectory(Write(QStringLiteral("one.csv"), record(4000, 0.5, 0, 0, false))));
  // 1 % of the extent, about 80 m.
  ASSERT_TRUE(session.Add_Flight(
      Write(QStringLiteral("late.csv"), record(5000, 0.4, 37.3, 80, false)), 0, 400));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("line.csv"), record(4000, 0.5, 10, 0, true)),
                                 0, 500));
  // The line against a straight reference: nothing pins the offset.
  ASSERT_TRUE(
      session.Open_Reference(Write(QStringLiteral("ref.csv"), record(4000, 0.5, 0, 0, true))));
  said.clear();
  const auto verdicts = session.Align_Flights_In_Time(500, false);
  ASSERT_EQ(verdicts.size(), 2u);
  ASSERT_TRUE(verdicts[1]);
  EXPECT_NE(verdicts[1]->Verdict, Alignment_Verdict::Found);
  EXPECT_EQ(session.Flights().Entries[1].Shift_S, 0);
  EXPECT_TRUE(said.contains(QStringLiteral("«line.csv»"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Сдвиг по времени не найден"))) << said.toStdString();

  said.clear();
  const auto against_trajectory = session.Align_Flights_In_Time(500, true);
  ASSERT_TRUE(against_trajectory[0]);
  ASSERT_EQ(against_trajectory[0]->Verdict, Alignment_Verdict::Found) << said.toStdString();
  EXPECT_NEAR(session.Flights().Entries[0].Shift_S, 37.3, 0.4);
  EXPECT_FALSE(said.contains(QStringLiteral("«late.csv»"))) << said.toStdString();
}

// The read-out's name: the flight whose samples lie nearest the pointer, on a plot of two
// coordinates and along time (a flight at twice the period spans twice the steps).
TEST_F(Session_Flights, The_Flight_Near_The_Pointer_Is_Named) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(80, 10))));
  EXPECT_EQ(session.Flight_Name_Near(0, 10, 0, 1, 1, 6, 1000), QString()) << "no flight shown";
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(80, 30)), 0, 2000));
  const Flight_Series& two = *session.Flights().Samples[0];
  EXPECT_EQ(session.Flight_Name_Near(0, two.X[5] + 1, two.Y[5] - 1, 1, 1, 6, 1000),
            QStringLiteral("two.csv"));
  EXPECT_EQ(session.Flight_Name_Near(0, Test_State(session).Data_X[3],
                                     Test_State(session).Data_Y[3], 1, 1, 6, 1000),
            QStringLiteral("one.csv"));
  EXPECT_EQ(session.Flight_Name_Near(0, 500, 500, 1, 1, 6, 1000), QString()) << "none that near";
  // Z against time: the flight's sample 30 stands at step 60 of the trajectory's.
  EXPECT_EQ(session.Flight_Name_Near(5, 60, two.Z[30], 1, 1, 3, 1000), QStringLiteral("two.csv"));
  EXPECT_EQ(session.Flight_Name_Near(5, 30, Test_State(session).Data_Z[30], 1, 1, 3, 1000),
            QStringLiteral("one.csv"));
  ASSERT_TRUE(session.Show_Flight(0, false));
  EXPECT_EQ(session.Flight_Name_Near(0, two.X[5], two.Y[5], 1, 1, 6, 1000), QString());
}

TEST_F(Session_Flights, The_Cursor_Time_Puts_Each_Flight_At_Its_Own_Sample) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(100, 10))));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(100, 10)), 0, 500));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("three.csv"), Spiral(100, 10)), 3, 2000));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("four.csv"), Spiral(10, 10)), 0, 1000));
  session.Move_Cursor(21);  // 20 s after the first sample at 1000 ms
  const std::vector<int32_t> at = session.Flight_Samples_At_Cursor(1000);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at[0], 40);      // 20 s at 500 ms
  EXPECT_EQ(at[1], 2 + 10);  // its shift of 3 s at 2000 ms rounds to 2 samples, half to even
  EXPECT_EQ(at[2], -1) << "ten samples are over before 20 s";
  ASSERT_TRUE(session.Show_Flight(0, false));
  EXPECT_EQ(session.Flight_Samples_At_Cursor(1000)[0], -1);
}

TEST_F(Session_Flights, The_Flight_Compared_With_Is_Found_Among_The_Shown_Ones) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(100, 10))));
  for (const char* name : {"two.csv", "three.csv", "four.csv"})
    ASSERT_TRUE(session.Add_Flight(Write(QString::fromLatin1(name), Spiral(100, 10)), 0, 1000));
  EXPECT_EQ(session.Compared_Analysis_Index(), std::nullopt) << "the reference at first";
  EXPECT_FALSE(session.Compare_Flights_To_Flight(4)) << "beyond the list";
  ASSERT_TRUE(session.Compare_Flights_To_Flight(3));  // four.csv
  EXPECT_FALSE(session.Compare_Flights_To_Flight(3)) << "nothing changed";
  EXPECT_EQ(session.Compared_Analysis_Index(), std::optional<size_t>(3));
  // A hidden flight before it takes no place in the analysis; hidden itself, flight 1 stands in.
  session.Show_Flight(0, false);
  EXPECT_EQ(session.Compared_Analysis_Index(), std::optional<size_t>(2));
  session.Show_Flight(2, false);
  EXPECT_EQ(session.Compared_Analysis_Index(), std::optional<size_t>(0));
  session.Show_Flight(2, true);
  // Removing a flight before it keeps the same file chosen; "полетом 1" chooses the trajectory.
  ASSERT_TRUE(session.Remove_Flight(1));
  EXPECT_EQ(session.Flights().Compared_Flight, 2u);
  EXPECT_EQ(QFileInfo(session.Flights().Entries[1].Path).fileName(), QStringLiteral("four.csv"));
  ASSERT_TRUE(session.Compare_Flights_To_Trajectory(true));
  EXPECT_EQ(session.Compared_Analysis_Index(), std::optional<size_t>(0));
  ASSERT_TRUE(session.Compare_Flights_To_Trajectory(false));
  EXPECT_EQ(session.Compared_Analysis_Index(), std::nullopt);
}
}  // namespace

// Flight 1 recoloured: every picture draws the trajectory in its colour, the legend names it so
// and the next flight takes another; back in the settings' colour, every picture is again exactly
// as before, with and without the reference.
TEST_F(Session_Flights, The_Trajectory_Recoloured_And_Back_Draws_As_Before) {
  platform.quiet_texts = {Full_Pictures_Saved_Message};
  const int32_t orange = Flight_Palette[3];
  for (const int16_t standard : {0, 1}) {
    SCOPED_TRACE(standard);
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(80, 10))));
    if (standard) {
      ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Spiral(60, 11))));
    }
    const auto pictures = [&] {
      std::vector<QImage> images = Overview();
      session.Command_Save_Full_Pictures_Click();  // the last drawn is "Z от T"
      images.push_back(Test_State(session).Pictures[6].Picture().copy());
      for (const bool izo : {false, true}) {
        Raster picture(7);
        picture.Set_Back_Color(Rgb(0, 0, 0));
        picture.Set_Picture_Size(500, 400);
        picture.Cls();
        const Projection_Description d = session.Projection_Description_For(
            2, 0, 0, {0xFF, 0xFF00, 0xFF0000}, Liner_Frame{500, 400, {}});
        std::vector<Offset> projected, standard_points;
        std::array<Offset, 6> ends{};
        EXPECT_TRUE(
            izo ? session.Draw_IZO(picture, d, {projected, standard_points, ends}, 1, 0.3, 0, 0)
                : session.Draw_GV(picture, d, {projected, standard_points, ends}, 0.7, 0.4));
        images.push_back(picture.Picture().copy());
      }
      return images;
    };
    const int32_t white = Test_State(session).Color_Graph;
    const std::vector<QImage> before = pictures();
    EXPECT_FALSE(session.Color_Trajectory(white)) << "already its colour";
    const int changes = flight_changes;
    ASSERT_TRUE(session.Color_Trajectory(orange));
    EXPECT_EQ(flight_changes, changes + 1);
    EXPECT_EQ(session.Trajectory_Color(), orange);
    const std::vector<QImage> recoloured = pictures();
    ASSERT_EQ(recoloured.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
      SCOPED_TRACE(k);
      const int orange_now = Count_Color(recoloured[k], orange);
      EXPECT_EQ(Count_Color(before[k], orange), 0);
      EXPECT_GT(orange_now, 20) << "the trajectory's path";
      // Its pixels and no others leave white.
      EXPECT_EQ(Count_Color(before[k], white) - Count_Color(recoloured[k], white), orange_now);
    }
    ASSERT_TRUE(session.Color_Trajectory(white));
    EXPECT_FALSE(session.Flights().Trajectory_Color.has_value()) << "follows the settings again";
    EXPECT_TRUE(pictures() == before);
  }
  // Beside a flight: the legend's square is the trajectory's colour, and a flight added takes the
  // next colour free of it.
  const int32_t cyan = Flight_Palette[1];
  ASSERT_TRUE(session.Color_Trajectory(cyan));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(80, 30))));
  EXPECT_EQ(session.Flights().Entries[0].Color, Flight_Palette[2]);
  bool was_started = false;
  session.Auto_Scale(was_started);
  const QImage image = Overview()[0];
  EXPECT_GE(Count_Color(image.copy(image.width() / 2, 0, image.width() / 2, 60), cyan), 16);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// Flight 1 hidden: on every picture (the six overview plots, the full-screen "Z от T", both 3D
// projections) none of its pixels, the reference and a flight drawn as before; shown again,
// every picture is what it was.
class Trajectory_Hidden : public Session_Flights {
protected:
  std::vector<QImage> Pictures() {
    std::vector<QImage> images = Overview();
    session.Command_Save_Full_Pictures_Click();  // the last drawn is "Z от T"
    images.push_back(Test_State(session).Pictures[6].Picture().copy());
    for (const bool izo : {false, true}) {
      Raster picture(7);
      picture.Set_Back_Color(Rgb(0, 0, 0));
      picture.Set_Picture_Size(500, 400);
      picture.Cls();
      const Projection_Description d = session.Projection_Description_For(
          2, 0, 0, {0xFF, 0xFF00, 0xFF0000}, Liner_Frame{500, 400, {}});
      std::vector<Offset> projected, standard_points;
      std::array<Offset, 6> ends{};
      EXPECT_TRUE(
          izo ? session.Draw_IZO(picture, d, {projected, standard_points, ends}, 1, 0.3, 0, 0)
              : session.Draw_GV(picture, d, {projected, standard_points, ends}, 0.7, 0.4));
      images.push_back(picture.Picture().copy());
    }
    return images;
  }
  void Scale_Again() {
    bool was_started = false;
    session.Auto_Scale(was_started);
  }
  static bool Same_Ranges(const Limits_Record& a, const Limits_Record& b) {
    return a.Min_X == b.Min_X && a.Max_X == b.Max_X && a.Min_Y == b.Min_Y && a.Max_Y == b.Max_Y &&
           a.Min_Z == b.Min_Z && a.Max_Z == b.Max_Z && a.Width_Index == b.Width_Index &&
           a.Height_Index == b.Height_Index;
  }
};

TEST_F(Trajectory_Hidden, Its_Pixels_Leave_Every_Picture_And_Come_Back_Exactly) {
  platform.quiet_texts = {Full_Pictures_Saved_Message};
  const int32_t orange = Flight_Palette[3], cyan = Flight_Palette[1];
  const struct {
    const char* name;
    bool reference, flight;
  } cases[] = {{"alone", false, false},
               {"beside_the_reference", true, false},
               {"beside_a_flight", false, true},
               {"beside_both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    while (!session.Flights().Empty()) session.Remove_Flight(0);
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(80, 10))));
    // Orange, so that its pixels are told from the legend's white text.
    ASSERT_TRUE(session.Color_Trajectory(orange) || session.Trajectory_Color() == orange);
    if (c.reference) {
      ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Spiral(100, 14))));
      Test_State(session).Main_Frame.Standard_Graph = 1;
    }
    if (c.flight) {
      ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(70, 9))));
    }
    Scale_Again();
    const std::vector<QImage> before = Pictures();
    const int changes = flight_changes;
    EXPECT_FALSE(session.Show_Trajectory(true)) << "shown already";
    ASSERT_TRUE(session.Show_Trajectory(false));
    EXPECT_FALSE(session.Show_Trajectory(false));
    EXPECT_EQ(flight_changes, changes + 1);
    Scale_Again();
    const std::vector<QImage> hidden = Pictures();
    ASSERT_EQ(hidden.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_GT(Count_Color(before[k], orange), 20);
      EXPECT_EQ(Count_Color(hidden[k], orange), 0) << "none of flight 1's segments";
      if (c.reference) {
        // The larger, it keeps the scales; no longer drawn over, it keeps at least its pixels.
        EXPECT_GT(Count_Color(hidden[k], Test_State(session).Color_Standard), 20);
        if (!c.flight) {
          EXPECT_GE(Count_Color(hidden[k], Test_State(session).Color_Standard),
                    Count_Color(before[k], Test_State(session).Color_Standard));
        }
      }
      if (c.flight) {
        EXPECT_GT(Count_Color(hidden[k], cyan), 20);
      }
    }
    ASSERT_TRUE(session.Show_Trajectory(true));
    Scale_Again();
    EXPECT_TRUE(Pictures() == before) << "shown again, byte for byte";
    session.Drop_Reference();
    Test_State(session).Main_Frame.Standard_Graph = 0;
  }
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// The scales come from what is shown: a flight shown alone beside flight 1 hidden is scaled, and
// drawn, exactly as the same file loaded as the trajectory in its colour; the reference alone
// gets the ranges it would have as the trajectory; with nothing shown the scales stay flight 1's.
TEST_F(Trajectory_Hidden, The_Scales_Are_Those_Of_What_Is_Shown) {
  const QByteArray small = Spiral(60, 3), large = Spiral(90, 40);
  const int32_t cyan = Flight_Palette[1];
  Trajectory_Session alone;
  alone.Form_Load(folder.filePath(QStringLiteral("absent.ini")));

  const QString one = Write(QStringLiteral("one.csv"), large);
  const QString two = Write(QStringLiteral("two.csv"), small);
  ASSERT_TRUE(session.Open_Trajectory(one));
  const int32_t orange = Flight_Palette[3];
  ASSERT_TRUE(session.Color_Trajectory(orange));
  const Limits_Record own = Test_State(session).Limits;
  ASSERT_TRUE(session.Add_Flight(two, 0, 1000));
  ASSERT_TRUE(session.Show_Trajectory(false));
  Scale_Again();
  const std::vector<QImage> flight_only = Overview();

  ASSERT_TRUE(alone.Open_Trajectory(two));
  ASSERT_TRUE(alone.Color_Trajectory(cyan));
  Test_State(alone).Color_Segment = cyan;  // a flight has no marked range of its own
  alone.Refresh_2D(7);
  EXPECT_TRUE(Same_Ranges(Test_State(session).Limits, Test_State(alone).Limits));
  EXPECT_FALSE(Same_Ranges(Test_State(session).Limits, own)) << "a smaller path, finer scales";
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(flight_only[size_t(k)] == Test_State(alone).Pictures[size_t(k)].Picture());
  }

  // The reference alone: the ranges of the same file as a trajectory.
  const QString reference = Write(QStringLiteral("ref.csv"), Spiral(75, 17));
  ASSERT_TRUE(session.Show_Flight(0, false));
  ASSERT_TRUE(session.Open_Reference(reference));
  Test_State(session).Main_Frame.Standard_Graph = 1;
  Scale_Again();
  ASSERT_TRUE(alone.Open_Trajectory(reference));
  EXPECT_TRUE(Same_Ranges(Test_State(session).Limits, Test_State(alone).Limits));

  // Nothing shown: flight 1's scales, empty plots (no path in any colour drawn).
  Test_State(session).Main_Frame.Standard_Graph = 0;
  Scale_Again();
  EXPECT_TRUE(Same_Ranges(Test_State(session).Limits, own));
  const std::vector<QImage> empty = Overview();
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    for (const int32_t color : {orange, Test_State(session).Color_Standard, cyan})
      EXPECT_EQ(Count_Color(empty[size_t(k)], color), 0);
  }
  // Another trajectory loaded is shown, and drawn.
  ASSERT_TRUE(session.Open_Trajectory(two));
  EXPECT_TRUE(session.Trajectory_Shown());
  EXPECT_GT(Count_Color(Overview()[0], orange), 20);
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// Colours: a flight added takes the first palette colour nobody is drawn in (flight 1 in the
// settings' colour or its own, the reference); a colour another one has, chosen, is swapped with
// it; the reference's is refused with a word and changes nothing.
TEST_F(Session_Flights, Colours_Stay_Apart) {
  const int32_t cyan = Flight_Palette[1], magenta = Flight_Palette[2], orange = Flight_Palette[3],
                blue = Flight_Palette[4], pink = Flight_Palette[5], violet = Flight_Palette[6];
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(50, 10))));
  ASSERT_TRUE(session.Open_Reference(Write(QStringLiteral("ref.csv"), Spiral(50, 11))));
  Test_State(session).Color_Graph = cyan;        // the settings draw flight 1 in cyan
  Test_State(session).Color_Standard = magenta;  // and the reference in magenta
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(40, 12))));
  EXPECT_EQ(session.Flights().Entries[0].Color, orange) << "past flight 1's and the reference's";
  ASSERT_TRUE(session.Remove_Flight(0));
  ASSERT_TRUE(session.Color_Trajectory(orange));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(40, 12))));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("three.csv"), Spiral(30, 8))));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("four.csv"), Spiral(30, 9))));
  const Flight_Set& flights = session.Flights();
  EXPECT_EQ(flights.Entries[0].Color, cyan) << "free once flight 1 is orange";
  EXPECT_EQ(flights.Entries[1].Color, blue);
  EXPECT_EQ(flights.Entries[2].Color, pink);

  const struct {
    const char* name;
    int flight;  // 0 flight 1, k flight k + 1
    int32_t chosen;
    bool changed;
    std::array<int32_t, 4> after;  // flights 1 to 4
    bool said;
  } cases[] = {
      {"a free colour", 1, violet, true, {orange, violet, blue, pink}, false},
      {"another flight's: swapped", 1, blue, true, {orange, blue, violet, pink}, false},
      {"flight 1's: swapped", 3, orange, true, {pink, blue, violet, orange}, false},
      {"a flight's, for flight 1: swapped", 0, blue, true, {blue, pink, violet, orange}, false},
      {"the reference's: refused", 2, magenta, false, {blue, pink, violet, orange}, true},
      {"for flight 1 too", 0, magenta, false, {blue, pink, violet, orange}, true},
      {"its own: nothing", 2, violet, false, {blue, pink, violet, orange}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    said.clear();
    const int changes = flight_changes;
    const bool changed = c.flight == 0 ? session.Color_Trajectory(c.chosen)
                                       : session.Color_Flight(size_t(c.flight - 1), c.chosen);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(flight_changes, changes + (c.changed ? 1 : 0));
    EXPECT_EQ(session.Trajectory_Color(), c.after[0]);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(flights.Entries[i].Color, c.after[i + 1]) << i;
    EXPECT_EQ(said.contains(QStringLiteral("Этим цветом рисуется эталон")), c.said)
        << said.toStdString();
  }
  // Flight 1 given the settings' colour back by a swap follows the settings again.
  ASSERT_TRUE(session.Color_Flight(2, cyan));
  ASSERT_TRUE(session.Color_Trajectory(cyan));
  EXPECT_FALSE(flights.Trajectory_Color.has_value());
  EXPECT_EQ(flights.Entries[2].Color, blue);
}

// A flight is read as the trajectory is: a header and a time column load, and are kept beside its
// samples; a geographic flight counts its East, North and Up from the trajectory's origin, so the
// later half of the trajectory's own file lies on the trajectory's samples; a flight in the other
// kind of coordinates, or whose time goes backwards, is refused with a word.
namespace {
// Samples from to to - 1 of one geographic recording, a second apart, with a decimal comma.
QByteArray Geographic_Samples(int from, int to) {
  QByteArray file = "time_s;lat;lon;alt\n";
  for (int i = from; i < to; ++i)
    file += QByteArray::number(i) + ";" + QByteArray::number(55.75 + i * 1e-4, 'f', 7) + ";" +
            QByteArray::number(37.6 + 2e-4 * std::sin(i * 0.2), 'f', 7) + ";" +
            QByteArray::number(150.0 + i, 'f', 2) + "\n";
  return file.replace('.', ',');
}
}  // namespace

TEST_F(Session_Flights, A_Flight_Is_Read_As_The_Trajectory_Is) {
  const auto geographic = Geographic_Samples;
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("geo.csv"), geographic(0, 40))))
      << said.toStdString();
  ASSERT_TRUE(session.Recording().Flight.Origin.has_value());
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("later.csv"), geographic(10, 40)), 0, 1000))
      << said.toStdString();
  const Flight_Series& later = *session.Flights().Samples[0];
  ASSERT_EQ(later.X.size(), 30u);
  ASSERT_TRUE(later.Track.Origin.has_value());
  EXPECT_EQ(later.Track.Origin->Latitude, session.Recording().Flight.Origin->Latitude);
  EXPECT_EQ(later.Track.Layout->Kind, Position_Kind::Geographic);
  ASSERT_EQ(later.Track.T.size(), 30u);
  EXPECT_EQ(later.Track.T[0], 10);
  EXPECT_GT(later.Y[0], 100) << "a thousandth of a degree north of the trajectory's start";
  for (size_t j = 0; j < later.X.size(); ++j) {
    EXPECT_NEAR(later.X[j], Test_State(session).Data_X[j + 10], 1e-6) << j;
    EXPECT_NEAR(later.Y[j], Test_State(session).Data_Y[j + 10], 1e-6) << j;
    EXPECT_NEAR(later.Z[j], Test_State(session).Data_Z[j + 10], 1e-6) << j;
  }

  const QByteArray backwards =
      "time;lat;lon;alt\n0;55,75;37,6;150\n2;55,75;37,6;151\n1;55,75;37,6;152\n";
  const struct {
    const char* name;
    QString trajectory, flight, said_part;
  } refused[] = {
      {"plain beside geographic", QStringLiteral("geo.csv"), QStringLiteral("plain.csv"),
       QStringLiteral("Траектория записана в географических координатах, а полет «plain.csv»")},
      {"geographic beside plain", QStringLiteral("plain.csv"), QStringLiteral("later.csv"),
       QStringLiteral("Полет «later.csv» записан в географических координатах")},
      {"time backwards", QStringLiteral("geo.csv"), QStringLiteral("backwards.csv"),
       QStringLiteral("идет назад в строке 4")},
  };
  Write(QStringLiteral("plain.csv"), Spiral(30, 10));
  Write(QStringLiteral("backwards.csv"), backwards);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    while (!session.Flights().Empty()) session.Remove_Flight(0);
    ASSERT_TRUE(session.Open_Trajectory(folder.filePath(c.trajectory)));
    said.clear();
    EXPECT_FALSE(session.Add_Flight(folder.filePath(c.flight), 0, 1000));
    EXPECT_TRUE(said.contains(c.said_part)) << said.toStdString();
    EXPECT_TRUE(session.Flights().Empty());
  }

  // A plain file's header and time column, read as the trajectory's would be.
  ASSERT_TRUE(session.Open_Trajectory(folder.filePath(QStringLiteral("plain.csv"))));
  QByteArray timed = "t;x;y;z\n";
  for (int i = 0; i < 20; ++i)
    timed += QByteArray::number(i * 0.5) + ";" + QByteArray::number(i) + ";" +
             QByteArray::number(2 * i) + ";" + QByteArray::number(3 * i) + "\n";
  said.clear();
  ASSERT_TRUE(
      session.Add_Flight(Write(QStringLiteral("timed.csv"), timed.replace('.', ',')), 0, 500))
      << said.toStdString();
  const Flight_Series& t = *session.Flights().Samples[0];
  ASSERT_EQ(t.X.size(), 20u);
  EXPECT_EQ(t.Z[19], 57);
  ASSERT_EQ(t.Track.T.size(), 20u);
  EXPECT_EQ(t.Track.T[19], 9.5);
  EXPECT_FALSE(t.Track.Origin.has_value());
}

// The sample under the pointer on an overview plot, named with its flight only while two or more
// are shown.
TEST_F(Session_Flights, The_Sample_Under_The_Pointer_Names_Its_Flight) {
  ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("one.csv"), Spiral(60, 10))));
  const int height = Test_State(session).Pictures[0].Scale_Height();
  const auto under = [&](double x, double y) {
    return session.Flight_Sample_Under_Pointer(0, x, y, height, 1000, 6);
  };
  const Pick_Point inner =
      session.Overview_Position(0,
                                {Test_State(session).Data_X[40], Test_State(session).Data_Y[40],
                                 Test_State(session).Data_Z[40]},
                                40, height);
  EXPECT_FALSE(under(inner.x, inner.y)) << "flight 1 alone: nothing more to say";
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("two.csv"), Spiral(60, 30)), 0, 1000));
  ASSERT_TRUE(session.Add_Flight(Write(QStringLiteral("three.csv"), Spiral(60, 60)), 0, 1000));
  ASSERT_TRUE(session.Show_Flight(1, false));
  bool was_started = false;
  session.Auto_Scale(was_started);
  const Pick_Point trajectory_at =
      session.Overview_Position(0,
                                {Test_State(session).Data_X[40], Test_State(session).Data_Y[40],
                                 Test_State(session).Data_Z[40]},
                                40, height);
  const Pick_Point two_at = session.Flight_Overview_Position(0, 0, 59, 1000, height);
  const Pick_Point three_at = session.Flight_Overview_Position(1, 0, 59, 1000, height);
  const Flight_Series& two = *session.Flights().Samples[0];
  const struct {
    const char* name;
    bool trajectory_shown, three_shown;
    Pick_Point at;
    double dx;
    size_t flight;  // 0 none
    int64_t sample;
    QString title;
  } cases[] = {
      {"on flight 2", true, false, two_at, 2, 2, 59, QStringLiteral("Полет 2 (two.csv)")},
      {"on flight 1", true, false, trajectory_at, 0, 1, 40, QStringLiteral("Полет 1 (one.csv)")},
      {"too far", true, false, two_at, 7, 0, 0, {}},
      {"flight 2 alone shown", false, false, two_at, 0, 0, 0, {}},
      {"flight 3 hidden", true, false, three_at, 0, 0, 0, {}},
      {"on flight 3", false, true, three_at, 0, 3, 59, QStringLiteral("Полет 3 (three.csv)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session.Show_Trajectory(c.trajectory_shown);
    session.Show_Flight(1, c.three_shown);
    const std::optional<Pointed_Flight_Sample> found = under(c.at.x + c.dx, c.at.y);
    ASSERT_EQ(found.has_value(), c.flight != 0);
    if (!found) continue;
    EXPECT_EQ(found->Flight, c.flight);
    EXPECT_EQ(found->Sample, c.sample);
    EXPECT_EQ(found->Name, c.title);
  }
  session.Show_Trajectory(true);
  session.Show_Flight(1, false);
  const std::optional<Pointed_Flight_Sample> found = under(two_at.x, two_at.y);
  ASSERT_TRUE(found);
  EXPECT_EQ(session.Flight_Read_Out(*found), QStringLiteral("Полет 2 (two.csv)\nX: ") +
                                                 Real_To_Text(two.X[59]) + QStringLiteral("\nY: ") +
                                                 Real_To_Text(two.Y[59]) + QStringLiteral("\nZ: ") +
                                                 Real_To_Text(two.Z[59]));
}

// A run adds its flights before it loads the trajectory (so that the load draws them all): a
// geographic flight is then put about the trajectory's origin when the trajectory comes, exactly
// as one added after it; a flight in the other kind of coordinates is named and taken away then.
TEST_F(Session_Flights, Flights_Added_Before_The_Trajectory_Are_Framed_When_It_Comes) {
  const QString trajectory = Write(QStringLiteral("geo.csv"), Geographic_Samples(0, 40));
  const QString later = Write(QStringLiteral("later.csv"), Geographic_Samples(10, 40));
  const QString plain = Write(QStringLiteral("plain.csv"), Spiral(30, 10));

  ASSERT_TRUE(session.Open_Trajectory(trajectory));
  ASSERT_TRUE(session.Add_Flight(later, 0, 1000)) << said.toStdString();
  const Flight_Series after = *session.Flights().Samples[0];

  Trajectory_Session before;
  before.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
  ASSERT_TRUE(before.Add_Flight(later, 0, 1000)) << said.toStdString();
  ASSERT_TRUE(before.Add_Flight(plain, 0, 1000)) << said.toStdString();
  said.clear();
  ASSERT_TRUE(before.Open_Trajectory(trajectory));
  EXPECT_TRUE(said.contains(
      QStringLiteral("Траектория записана в географических координатах, а полет «plain.csv»")))
      << said.toStdString();
  ASSERT_EQ(before.Flights().Size(), 1u);
  const Flight_Series& framed = *before.Flights().Samples[0];
  ASSERT_TRUE(framed.Track.Origin.has_value());
  EXPECT_EQ(framed.Track.Origin->Latitude, before.Recording().Flight.Origin->Latitude);
  EXPECT_EQ(framed.X, after.X);
  EXPECT_EQ(framed.Y, after.Y);
  EXPECT_EQ(framed.Z, after.Z);
  for (size_t j = 0; j < framed.X.size(); ++j)
    EXPECT_NEAR(framed.Y[j], Test_State(before).Data_Y[j + 10], 1e-6) << j;
}
