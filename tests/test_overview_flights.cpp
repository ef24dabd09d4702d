// Further flights on the overview plots: each drawn exactly as the trajectory would be, on its own
// clock and in its own colour, never in the marked range's red, over what was there.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/Colors.h"
#include "platform/Run_Error.h"
#include "platform/Flight_Palette.h"
#include "plot2d/Overview_Flights.h"

namespace {

constexpr int Width = 320, Height = 240;

struct Track {
  Series x, y, z;
};

Track Wandering(int samples, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-3, 3);
  Track t;
  for (int i = 0; i < samples; ++i) {
    const double s = i / double(samples);
    t.x.push_back(200 * std::sin(6 * s) + noise(random));
    t.y.push_back(150 * std::cos(4 * s) + noise(random));
    t.z.push_back(100 * s + 20 * std::sin(25 * s) + noise(random));
  }
  return t;
}

using Pictures = std::array<std::unique_ptr<Raster>, 6>;

Pictures Blank(int line_width = 1) {
  Pictures p;
  for (int k = 0; k < 6; ++k) {
    p[size_t(k)] = std::make_unique<Raster>(k);
    p[size_t(k)]->Set_Picture_Size(Width, Height);
    p[size_t(k)]->Set_Back_Color(0);
    p[size_t(k)]->Cls();
    p[size_t(k)]->Set_Draw_Width(line_width);
  }
  return p;
}
std::array<Raster*, 6> Pointers(const Pictures& p) {
  std::array<Raster*, 6> out{};
  for (size_t k = 0; k < 6; ++k) out[k] = p[k].get();
  return out;
}

Overview_Description Description(int samples, int threads) {
  Overview_Description d;
  for (int k = 0; k < 6; ++k) {
    const bool time = Overview_Horizontal_Of[k] == 3;
    d.Scale_Factor[size_t(2 * k + 1)] = time ? 280.0 / samples : 0.6;
    d.Scale_Factor[size_t(2 * k + 2)] = 0.6;
    d.Origin_Left[size_t(k)] = time ? 20 : 160;
    d.Origin_Top[size_t(k)] = 120;
  }
  d.Picture_Width = Width;
  d.Picture_Height = Height;
  d.Last_Index = samples - 1;
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Threads = threads;
  return d;
}

const std::array<bool, 6> All{true, true, true, true, true, true};

TEST(Overview_Flights, A_Flight_Is_Drawn_As_The_Trajectory_Would_Be_In_Its_Colour) {
  // The same recording as a further flight over the trajectory covers every pixel the trajectory
  // drew, in the flight's colour: the trajectory drawn in that colour alone.
  const Track t = Wandering(50'000, 1);
  const Series none;
  for (const int threads : {1, 0}) {
    for (const bool average : {false, true}) {
      Overview_Description d = Description(50'000, threads);
      d.Deviation_Points = 17;
      d.Aproximation_Coefficient = 3;
      d.Average = average;
      const Pictures both = Blank(), alone = Blank();
      Overview_Segments(d, t.x, t.y, t.z, none, none, none).Draw_Trajectory(Pointers(both), All);
      const Overview_Flight flight{&t.x, &t.y, &t.z, 17, 1, 0, Flight_Color(1)};
      Draw_Overview_Flights(d, {&flight, 1}, Pointers(both), All);
      Overview_Description coloured = d;
      coloured.Color_Graph = Flight_Color(1);
      Overview_Segments(coloured, t.x, t.y, t.z, none, none, none)
          .Draw_Trajectory(Pointers(alone), All);
      for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(both[k]->Picture(), alone[k]->Picture())
            << "plot " << k << " threads " << threads << " average " << average;
    }
  }
}

TEST(Overview_Flights, A_Flight_Keeps_Its_Own_Clock_Shift_And_Colour) {
  // Eleven trajectory samples over 200 pixels of the time plots (20 pixels a step from 20 on); a
  // flight at 2.5 times the period from its sample 1: its samples 1 to 3 lie at 20, 70 and 120.
  Overview_Description d = Description(11, 1);
  d.Scale_Factor = {};
  for (int k = 0; k < 6; ++k) {
    d.Scale_Factor[size_t(2 * k + 1)] = Overview_Horizontal_Of[k] == 3 ? 20 : 1;
    d.Scale_Factor[size_t(2 * k + 2)] = 1;
  }
  // The trajectory's marked range covers everything: the flight is not red for it.
  d.Color_Begin_Index = 0;
  d.Color_End_Index = 1000;
  Series x, y, z;
  for (int i = 0; i < 4; ++i) x.push_back(10), y.push_back(-5 + i), z.push_back(30);
  const Overview_Flight flight{&x, &y, &z, 1, 2.5, 0, Flight_Color(3)};
  const Pictures p = Blank();
  Draw_Overview_Flights(d, {&flight, 1}, Pointers(p), All);
  // On "X от T" at height PH - 10 - 120: lit from column 20 to 120, in the flight's colour only.
  const QImage& image = p[3]->Picture();
  const int row = Height - 10 - 120;
  int first = -1, last = -1;
  for (int col = 0; col < Width; ++col) {
    const QRgb pixel = image.pixel(col, row);
    if ((pixel & 0xFFFFFF) == 0) continue;
    EXPECT_EQ(pixel, To_QRgb(Flight_Color(3))) << col;
    if (first < 0) first = col;
    last = col;
  }
  EXPECT_EQ(first, 20);
  EXPECT_EQ(last, 120);
  for (size_t k = 0; k < 6; ++k)
    for (int r = 0; r < Height; ++r)
      for (int col = 0; col < Width; ++col) {
        const QRgb pixel = p[k]->Picture().pixel(col, r) & 0xFFFFFF;
        ASSERT_TRUE(pixel == 0 || pixel == (To_QRgb(Flight_Color(3)) & 0xFFFFFF)) << k;
      }
}

TEST(Overview_Flights, No_Flight_Leaves_The_Pictures_As_They_Were_And_Bad_Ones_Are_Refused) {
  const Track t = Wandering(1000, 2);
  const Series none;
  const Overview_Description d = Description(1000, 1);
  const Pictures p = Blank(), before = Blank();
  Overview_Segments(d, t.x, t.y, t.z, none, none, none).Draw_Trajectory(Pointers(p), All);
  Overview_Segments(d, t.x, t.y, t.z, none, none, none).Draw_Trajectory(Pointers(before), All);
  Draw_Overview_Flights(d, {}, Pointers(p), All);
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(p[k]->Picture(), before[k]->Picture());

  const Overview_Flight missing{nullptr, &t.y, &t.z, 0, 1, 0, Flight_Color(1)};
  EXPECT_THROW(Draw_Overview_Flights(d, {&missing, 1}, Pointers(p), All), Run_Error);
  for (const double ratio : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    const Overview_Flight bad{&t.x, &t.y, &t.z, 0, ratio, 0, Flight_Color(1)};
    EXPECT_THROW(Draw_Overview_Flights(d, {&bad, 1}, Pointers(p), All), Run_Error);
  }
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(p[k]->Picture(), before[k]->Picture());
}

TEST(Overview_Flights, Several_Flights_Drawn_Together_As_Each_Drawn_In_Turn_Alone) {
  // The flights share one pass, cut into parts across them: every picture and the segment each
  // remembers come out as drawing the flights one by one on one thread.
  const Track a = Wandering(70'000, 3), b = Wandering(45'000, 4), c = Wandering(90'001, 5);
  Series far = c.z;
  far[size_t(60'000)] = 1e12;  // past 32 bits on the plots of Z
  const Track short_one = Wandering(2, 6);
  struct Case {
    const char* name;
    int threads;
    int line_width;
    Line_Style style;
    bool marked_range;
    bool same_colour_twice;
    bool overflow;
  };
  const Case cases[] = {
      {"one thread", 1, 1, Line_Style::Solid, false, false, false},
      {"all threads", 0, 1, Line_Style::Solid, false, false, false},
      {"four threads, marked range", 4, 1, Line_Style::Solid, true, false, false},
      {"wide lines", 0, 3, Line_Style::Solid, false, false, false},
      {"dotted", 0, 1, Line_Style::Dot, false, false, false},
      {"a one-segment flight twice in one colour", 0, 1, Line_Style::Solid, false, true, false},
      {"a flight past 32 bits", 0, 1, Line_Style::Solid, false, false, true},
  };
  for (const Case& test : cases) {
    Overview_Description d = Description(70'000, test.threads);
    d.Deviation_Points = 5;
    if (test.marked_range) d.Color_Begin_Index = 0, d.Color_End_Index = 30'000;
    std::vector<Overview_Flight> flights{
        {&a.x, &a.y, &a.z, 3, 1, 0, Flight_Color(1)},
        {&b.x, &b.y, &b.z, 0, 2.5, 2, Flight_Color(2)},
        {&c.x, &c.y, test.overflow ? &far : &c.z, 100, 0.5, 0, Flight_Color(3)},
    };
    if (test.same_colour_twice) {
      const Overview_Flight one{&short_one.x, &short_one.y, &short_one.z, 0, 1, 0, Flight_Color(4)};
      flights.insert(flights.begin() + 1, {one, one});
    }
    const auto blank = [&] {
      Pictures p = Blank(test.line_width);
      for (const auto& picture : p) picture->Set_Draw_Style(test.style);
      return p;
    };
    const Pictures together = blank(), in_turn = blank();
    bool together_failed = false, in_turn_failed = false;
    try {
      Draw_Overview_Flights(d, flights, Pointers(together), All);
    } catch (const Run_Error&) {
      together_failed = true;
    }
    Overview_Description serial = d;
    serial.Threads = 1;
    try {
      for (const Overview_Flight& flight : flights)
        Draw_Overview_Flights(serial, {&flight, 1}, Pointers(in_turn), All);
    } catch (const Run_Error&) {
      in_turn_failed = true;
    }
    EXPECT_EQ(together_failed, test.overflow) << test.name;
    EXPECT_EQ(in_turn_failed, test.overflow) << test.name;
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(together[k]->Picture(), in_turn[k]->Picture()) << test.name << ", plot " << k;
      const Liner_Memo_Record m = together[k]->Memo(), n = in_turn[k]->Memo();
      EXPECT_TRUE(m.valid == n.valid && m.X1 == n.X1 && m.Y1 == n.Y1 && m.X2 == n.X2 &&
                  m.Y2 == n.Y2 && m.Color == n.Color)
          << test.name << ", plot " << k;
    }
  }
}

TEST(Overview_Flights, The_Trajectory_And_The_Flights_Drawn_Together_As_One_After_The_Other) {
  // One pass for the trajectory (with the reference beside it, the marked range) and the
  // flights: the pictures and the segment each remembers as the trajectory's drawing followed by
  // the flights' on one thread. A drawing that cannot take the quick way is left undrawn for the
  // caller.
  const Track t = Wandering(80'000, 7), r = Wandering(60'000, 8), f = Wandering(50'000, 9);
  const Series none;
  struct Case {
    const char* name;
    int threads;
    bool reference, marked_range, average;
    bool together;  // drawn in one pass
  };
  const Case cases[] = {
      {"alone, one thread", 1, false, false, false, true},
      {"alone, all threads", 0, false, false, false, true},
      {"with the reference beside it and a marked range", 0, true, true, false, true},
      {"averaged", 0, false, false, true, false},
  };
  for (const Case& test : cases) {
    Overview_Description d = Description(80'000, test.threads);
    d.Aproximation_Coefficient = test.average ? 2 : 1;
    d.Average = test.average;
    if (test.reference) d.Standard = true, d.Standard_Last_Index = 60'000 - 1;
    if (test.marked_range) d.Color_Begin_Index = 100, d.Color_End_Index = 20'000;
    const Series& rx = test.reference ? r.x : none;
    const Series& ry = test.reference ? r.y : none;
    const Series& rz = test.reference ? r.z : none;
    const std::vector<Overview_Flight> flights{{&f.x, &f.y, &f.z, 0, 1.5, 0, Flight_Color(1)},
                                               {&t.x, &t.y, &t.z, 9, 1, 0, Flight_Color(2)}};
    const Pictures together = Blank(), serial = Blank();
    Overview_Segments segments(d, t.x, t.y, t.z, rx, ry, rz);
    EXPECT_FALSE(segments.Reference_Beyond_End()) << test.name;
    const bool drawn = Draw_Trajectory_And_Flights(segments, d, flights, Pointers(together), All);
    EXPECT_EQ(drawn, test.together) << test.name;
    if (!drawn) {
      for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(together[k]->Picture(), Blank()[k]->Picture()) << test.name << ", plot " << k;
      continue;
    }
    Overview_Description one = d;
    one.Threads = 1;
    Overview_Segments(one, t.x, t.y, t.z, rx, ry, rz).Draw_Trajectory(Pointers(serial), All);
    for (const Overview_Flight& flight : flights)
      Draw_Overview_Flights(one, {&flight, 1}, Pointers(serial), All);
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(together[k]->Picture(), serial[k]->Picture()) << test.name << ", plot " << k;
      const Liner_Memo_Record m = together[k]->Memo(), n = serial[k]->Memo();
      EXPECT_TRUE(m.valid == n.valid && m.X1 == n.X1 && m.Y1 == n.Y1 && m.X2 == n.X2 &&
                  m.Y2 == n.Y2 && m.Color == n.Color)
          << test.name << ", plot " << k;
    }
  }
  // A reference longer than the trajectory is drawn between the two: the caller's to see.
  Overview_Description d = Description(50'000, 0);
  d.Standard = true;
  d.Standard_Last_Index = 80'000 - 1;
  EXPECT_TRUE(Overview_Segments(d, f.x, f.y, f.z, t.x, t.y, t.z).Reference_Beyond_End());
}

}  // namespace
