// The path coloured by a quantity, its colour bar and the trail of the last seconds, on the
// overview plots, the full-screen plot and the two 3D projections.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "compute/Colour_Quantity.h"
#include "compute/Trail_Span.h"
#include "platform/Colors.h"
#include "platform/Drawing_Record.h"
#include "platform/Raster.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Colour_Bar.h"
#include "plot2d/Colour_Map.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Projection_Pictures.h"
#include "plot2d/Segment_Colouring.h"
#include "plot2d/Trail_Drawing.h"
#include "support/Locale_Scope.h"
#include "support/Scripted_Platform.h"

namespace {

struct Track {
  Series x, y, z;
};

// Smooth motion with up to +-0.5 m of noise, as an instrument records it.
Track Noisy_Track(int64_t count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  Track t;
  for (int64_t i = 0; i < count; ++i) {
    const double s = static_cast<double>(i) / static_cast<double>(count);
    t.x.push_back(400 * std::sin(6 * s) + 150 * s + noise(random));
    t.y.push_back(250 * std::cos(4 * s) - 80 * s * s + noise(random));
    t.z.push_back(30 + 200 * s + 15 * std::sin(25 * s) + noise(random));
  }
  return t;
}

QByteArray Digest(const QImage& image) {
  return QCryptographicHash::hash(
             QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
             QCryptographicHash::Sha256)
      .toHex()
      .left(16);
}

// The drawings whose pictures must stay as they are when nothing is coloured and no trail is
// drawn: every path of the three drawings (one thread and many, averaging, thick lines, the
// reference and its tail).
struct Plain_Case {
  const char* name;
  int kind;  // 0 overview, 1 full-screen, 2 spherical, 3 isometric
  int threads = 0;
  int16_t k = 1;
  bool average = false;
  int width = 1;
  int index = 0;  // the full-screen plot
};

constexpr Plain_Case Plain_Cases[] = {
    {"overview", 0},
    {"overview_one_thread", 0, 1},
    {"overview_averaged", 0, 0, 3, true},
    {"overview_thick", 0, 0, 1, false, 3},
    {"full_y_from_x", 1},
    {"full_y_from_t_one_thread", 1, 1, 1, false, 1, 4},
    {"full_averaged", 1, 0, 2, true, 1, 2},
    {"full_thick", 1, 0, 1, false, 2, 3},
    {"spherical", 2},
    {"spherical_one_thread", 2, 1, 2},
    {"isometric", 3},
    {"isometric_thick", 3, 0, 1, false, 2},
};

// The pictures of one case drawn from a 120 000-sample track and a shorter and a longer reference.
std::vector<QImage> Draw_Plain(const Plain_Case& c, const Overview_Description* overview_extra,
                               const Full_Picture_Description* full_extra,
                               const Projection_Description* projection_extra);

struct Plain_Data {
  Track t = Noisy_Track(120000, 5);
  Track s = [] {
    Track r = Noisy_Track(140000, 9);
    for (double& v : r.x) v = -v;
    return r;
  }();
};
const Plain_Data& Data() {
  static const Plain_Data data;
  return data;
}

Overview_Description Plain_Overview(const Plain_Case& c) {
  Overview_Description d;
  for (int k = 0; k < 6; ++k) {
    const bool time = Overview_Horizontal_Of[k] == 3;
    d.Scale_Factor[2 * k + 1] = time ? 400.0 / 120000 : 0.3;
    d.Scale_Factor[2 * k + 2] = 0.45;
    d.Origin_Left[k] = time ? 10 : 200;
    d.Origin_Top[k] = 150;
  }
  d.Picture_Width = 400;
  d.Picture_Height = 300;
  d.Deviation_Points = 7;
  d.Last_Index = 119999;
  d.Standard_Last_Index = 139999;
  d.Standard = true;
  d.Aproximation_Coefficient = c.k;
  d.Average = c.average;
  d.Color_Begin_Index = 7;
  d.Color_End_Index = 9000;
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Threads = c.threads;
  return d;
}

Full_Picture_Description Plain_Full(const Plain_Case& c) {
  Full_Picture_Description d;
  d.Index = c.index;
  d.Division_Pixels = 30;
  d.Origin_Left = 600;
  d.Origin_Top = 400;
  d.Offset_X = 35;
  d.Offset_Y = -20;
  d.Picture_Width = 1000;
  d.Picture_Height = 800;
  d.Scale_Across = c.index > 2 ? 1000.0 / 120000 : 0.9;
  d.Scale_Up = 0.9;
  d.Deviation_Points = 7;
  d.Last_Index = 119999;
  d.Standard_Last_Index = 99999;
  d.Standard = true;
  d.Aproximation_Coefficient = c.k;
  d.Copies = c.average;
  d.Color_Begin_Index = 7;
  d.Color_End_Index = 9000;
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Segment = Rgb(255, 0, 0);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Threads = c.threads;
  return d;
}

Projection_Description Plain_Projection(const Plain_Case& c) {
  Projection_Description d;
  d.Last_Index = 119999;
  d.Standard_Last_Index = 139999;
  d.Deviation_Points = 7;
  d.Standard = true;
  d.Aproximation_Coefficient = c.k;
  d.Scale = 0.6;
  d.Shift_Left = 12;
  d.Shift_Top = -8;
  // Zero limits: the spherical view prints no label (each lies on the centre), so the pictures
  // hold no text whose glyphs depend on the fonts installed.
  d.Color_Graph = Rgb(255, 255, 255);
  d.Color_Standard = Rgb(255, 255, 0);
  d.Color_X = 0xFF;
  d.Color_Y = 0xFF00;
  d.Color_Z = 0xFF0000;
  d.Liner = {800, 600, {}};
  d.Threads = c.threads;
  return d;
}

std::vector<QImage> Draw_Plain(const Plain_Case& c, const Overview_Description* overview_extra,
                               const Full_Picture_Description* full_extra,
                               const Projection_Description* projection_extra) {
  Scripted_Platform_Scope scope;
  const Plain_Data& data = Data();
  std::vector<QImage> out;
  if (c.kind == 0) {
    const Overview_Description d = overview_extra ? *overview_extra : Plain_Overview(c);
    std::array<std::unique_ptr<Raster>, 6> pictures;
    std::array<Raster*, 6> pointers{};
    for (int k = 0; k < 6; ++k) {
      pictures[k] = std::make_unique<Raster>(k);
      pictures[k]->Set_Picture_Size(400, 300);
      pictures[k]->Cls();
      pictures[k]->Set_Draw_Width(c.width);
      pointers[k] = pictures[k].get();
    }
    std::array<bool, 6> marked;
    marked.fill(true);
    Overview_Segments segments(d, data.t.x, data.t.y, data.t.z, data.s.x, data.s.y, data.s.z);
    segments.Draw_Trajectory(pointers, marked);
    segments.Draw_Reference_Tail(pointers, marked);
    for (int k = 0; k < 6; ++k) out.push_back(pictures[k]->Picture().copy());
  } else if (c.kind == 1) {
    const Full_Picture_Description d = full_extra ? *full_extra : Plain_Full(c);
    const Series* data_of[3] = {&data.t.x, &data.t.y, &data.t.z};
    const Series* reference_of[3] = {&data.s.x, &data.s.y, &data.s.z};
    const int across = Overview_Horizontal_Of[c.index], up = Overview_Vertical_Of[c.index];
    Plot_Series h, v, rh, rv;
    const auto fill = [&](Plot_Series& p, const Series* s, int32_t last) {
      if (c.average)
        p.Copy_Of(*s);
      else
        p.Refer_To(*s);
      (void)last;
    };
    if (across == 3) {
      h.Time_Steps(d.Last_Index, d.Deviation_Points, c.average);
      rh.Time_Steps(d.Standard_Last_Index, d.Deviation_Points, c.average);
    } else {
      fill(h, data_of[across], d.Last_Index);
      fill(rh, reference_of[across], d.Standard_Last_Index);
    }
    fill(v, data_of[up], d.Last_Index);
    fill(rv, reference_of[up], d.Standard_Last_Index);
    Raster picture(6);
    picture.Set_Picture_Size(1000, 800);
    picture.Cls();
    picture.Set_Draw_Width(c.width);
    Draw_Full_Trajectory(picture, d, h, v, rh, rv);
    Draw_Full_Reference_Tail(picture, d, rh, rv);
    out.push_back(picture.Picture().copy());
  } else {
    const Projection_Description d = projection_extra ? *projection_extra : Plain_Projection(c);
    Raster picture(0);
    picture.Set_Picture_Size(800, 600);
    picture.Cls();
    picture.Set_Draw_Width(c.width);
    std::vector<Offset> projected, projected_standard;
    std::array<Offset, 6> axis_ends{};
    const Projection_Series series{data.t.x, data.t.y, data.t.z, data.s.x, data.s.y, data.s.z};
    const Projection_Tables tables{projected, projected_standard, axis_ends};
    if (c.kind == 2)
      EXPECT_TRUE(Draw_GV_Picture(picture, d, series, tables, 0.7, 0.4));
    else
      EXPECT_TRUE(Draw_IZO_Picture(picture, d, series, tables, 3, 0, 0, 0.5));
    out.push_back(picture.Picture().copy());
  }
  EXPECT_TRUE(scope.platform.messages.empty()) << c.name;
  return out;
}

// The digests of these pictures as the drawing made them before colouring and trails existed.
const char* const Plain_Digests[][6] = {
    {"b9fabe7fda495a22", "8f4b6e0fef96758b", "bbf63145c7098c44", "7cf65bb3eff71d2e",
     "20db1f785e41a3f8", "b9d53bf341ff8897"},  // overview
    {"b9fabe7fda495a22", "8f4b6e0fef96758b", "bbf63145c7098c44", "7cf65bb3eff71d2e",
     "20db1f785e41a3f8", "b9d53bf341ff8897"},  // overview_one_thread
    {"a415a7b2aef5fa52", "f9e566d37243c841", "f54d1635719555ab", "290a0566f65bfce3",
     "b0d39c1748f021ce", "2cc327ee60b03628"},  // overview_averaged
    {"e070451f04fa1c06", "9cfde603a8f37fe9", "a361c37d993fed40", "351d4913b5a3839b",
     "0369c174e36b19ab", "1d1b569ae33392ba"},  // overview_thick
    {"3182338c54dcb230"},                      // full_y_from_x
    {"6d35edaf8e1d570c"},                      // full_y_from_t_one_thread
    {"92e4428cc795df0a"},                      // full_averaged
    {"645336fa49d8e766"},                      // full_thick
    {"7ca28761eccb7d52"},                      // spherical
    {"11dcd899a20fc4d1"},                      // spherical_one_thread
    {"8ef1d82db2013e54"},                      // isometric
    {"ca1d5f6957510cdd"},                      // isometric_thick
};

TEST(Colour_Off, Every_Picture_As_Before) {
  const bool print = qEnvironmentVariableIsSet("TRAJELO_PRINT_PLAIN_DIGESTS");
  for (size_t n = 0; n < std::size(Plain_Cases); ++n) {
    const Plain_Case& c = Plain_Cases[n];
    const std::vector<QImage> pictures = Draw_Plain(c, nullptr, nullptr, nullptr);
    if (print) {
      std::printf("    {");
      for (size_t p = 0; p < pictures.size(); ++p)
        std::printf("%s\"%s\"", p ? ", " : "", Digest(pictures[p]).constData());
      std::printf("},  // %s\n", c.name);
      continue;
    }
    ASSERT_LT(n, std::size(Plain_Digests));
    for (size_t p = 0; p < pictures.size(); ++p)
      EXPECT_EQ(Digest(pictures[p]), QByteArray(Plain_Digests[n][p])) << c.name << " picture " << p;
  }
}

// ---- The colour map -------------------------------------------------------------------------

double Difference(const Colour_Map::Lab& a, const Colour_Map::Lab& b) {
  return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) +
                   (a.b - b.b) * (a.b - b.b));
}

Colour_Map::Lab Lab_Of_Entry(int n) {
  const int32_t c = Colour_Map::Colours()[static_cast<size_t>(n)];
  return Colour_Map::Srgb_To_Lab(To_QRgb(c));
}

TEST(Colour_Map, Lightness_Rises_Evenly_And_Every_Colour_Is_Shown_As_Designed) {
  // The 8-bit colours stand for the helix: none was clipped at the edge of sRGB.
  for (int n = 0; n < Colour_Map::Size; ++n)
    EXPECT_LT(Difference(Lab_Of_Entry(n), Colour_Map::Lab_At(n)), 1.0) << "entry " << n;
  for (int n = 1; n < Colour_Map::Size; ++n)
    EXPECT_GT(Lab_Of_Entry(n).L, Lab_Of_Entry(n - 1).L - 0.3) << "entry " << n;
  EXPECT_NEAR(Lab_Of_Entry(0).L, 40, 0.5);
  EXPECT_NEAR(Lab_Of_Entry(255).L, 95, 0.5);
  // Equal steps of value are equal steps of colour: over 51 entries the 8-bit rounding is small
  // beside the step.
  double smallest = 1e9, largest = 0;
  for (int n = 0; n + 51 < Colour_Map::Size; n += 51) {
    const double step = Difference(Lab_Of_Entry(n), Lab_Of_Entry(n + 51));
    smallest = std::min(smallest, step);
    largest = std::max(largest, step);
  }
  EXPECT_LT(largest / smallest, 1.1) << smallest << " to " << largest;
  // Apart from the marked range's red and the reference's yellow.
  for (const int32_t marker : {Rgb(255, 0, 0), Rgb(255, 255, 0)}) {
    const Colour_Map::Lab m = Colour_Map::Srgb_To_Lab(To_QRgb(marker));
    for (int n = 0; n < Colour_Map::Size; ++n) EXPECT_GT(Difference(Lab_Of_Entry(n), m), 25);
  }
}

TEST(Segment_Colouring, A_Place_Takes_The_Entry_Of_Its_Position) {
  for (uint32_t place = 0; place <= Segment_Colouring::Top; ++place)
    ASSERT_EQ(Segment_Colouring::Entry_Of_Place(place),
              static_cast<uint32_t>(Colour_Map::Entry_For(double(place) / Segment_Colouring::Top)))
        << place;
}

TEST(Colour_Map, Entry_For_A_Position) {
  struct Case {
    double t;
    int entry;
  };
  const Case cases[] = {{0, 0},   {1, 255},    {0.5, 128},        {0.125, 32},  {-3, 0},
                        {7, 255}, {0.75, 191}, {std::nan(""), 0}, {1e300, 255}, {-1e300, 0}};
  for (const Case& c : cases) EXPECT_EQ(Colour_Map::Entry_For(c.t), c.entry) << c.t;
}

// ---- The quantity and its colouring -------------------------------------------------------------

TEST(Colour_Quantity, Words_Captions_And_Units) {
  struct Case {
    Colour_Quantity quantity;
    const char* word;
    const char16_t* caption;
    const char16_t* unit;
    bool reference;
  };
  const Case cases[] = {
      {Colour_Quantity::None, "none", u"нет", u"", false},
      {Colour_Quantity::Speed, "speed", u"скорость", u"м/с", false},
      {Colour_Quantity::Acceleration, "acceleration", u"ускорение", u"м/с²", false},
      {Colour_Quantity::Deviation, "deviation", u"отклонение при равном времени", u"м", true},
      {Colour_Quantity::Path_Deviation, "path-deviation", u"отклонение от пути", u"м", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Colour_Quantity_Word(c.quantity), QString::fromLatin1(c.word));
    EXPECT_EQ(Colour_Quantity_Named(QString::fromLatin1(c.word)), c.quantity);
    EXPECT_EQ(Colour_Quantity_Caption(c.quantity), QString::fromUtf16(c.caption));
    EXPECT_EQ(Colour_Quantity_Unit(c.quantity), QString::fromUtf16(c.unit));
    EXPECT_EQ(Needs_Reference(c.quantity), c.reference);
  }
  for (const char* bad : {"", "Speed", "path_deviation", " speed", "скорость"})
    EXPECT_FALSE(Colour_Quantity_Named(QString::fromUtf8(bad)).has_value()) << bad;
}

Flight_Samples Samples_With(std::vector<double> speed, int64_t first = 0) {
  Flight_Samples samples;
  samples.First = first;
  samples.Speed.Reset(speed.size());
  for (size_t k = 0; k < speed.size(); ++k) samples.Speed[k] = speed[k];
  return samples;
}

TEST(Segment_Colouring, Range_Over_The_Finite_Values_And_Colours_Of_Segments) {
  const double nan = std::nan("");
  const Flight_Samples samples =
      Samples_With({nan, 4, 2, std::numeric_limits<double>::infinity(), 12, nan}, 10);
  for (const int threads : {1, 4}) {
    const std::optional<Segment_Colouring> c =
        Colouring_For(samples, Colour_Quantity::Speed, threads);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Low, 2);
    EXPECT_EQ(c->High, 12);
    const auto& map = Colour_Map::Colours();
    EXPECT_EQ(c->Colour_Of(11, 12), map[Colour_Map::Entry_For(0.1)]);  // mean 3
    EXPECT_EQ(c->Colour_Of(12, 14), map[Colour_Map::Entry_For(0.5)]);  // mean 7
    EXPECT_EQ(c->Colour_Of(10, 11), map[Colour_Map::Entry_For(0.2)]);  // only the end: 4
    EXPECT_EQ(c->Colour_Of(14, 15), map[255]);
    EXPECT_EQ(c->Colour_Of(10, 15), c->Absent_Colour);  // neither end has a value
    EXPECT_EQ(c->Colour_Of(3, 9), c->Absent_Colour);    // before the samples taken
    EXPECT_EQ(c->Colour_Of(16, 17), c->Absent_Colour);  // beyond them
  }
  // Nothing to colour by.
  EXPECT_FALSE(Colouring_For(samples, Colour_Quantity::None, 1).has_value());
  EXPECT_FALSE(Colouring_For(samples, Colour_Quantity::Deviation, 1).has_value());
  EXPECT_FALSE(Colouring_For(Samples_With({nan, nan}), Colour_Quantity::Speed, 1).has_value());
  // One value only: the middle of the map.
  const auto flat = Colouring_For(Samples_With({5, 5, 5}), Colour_Quantity::Speed, 1);
  ASSERT_TRUE(flat.has_value());
  EXPECT_EQ(flat->Colour_Of(0, 1), Colour_Map::Colours()[128]);
}

// Each quantity's colouring from a real analysis: a flight along X at x = i * i metres, one
// sample a second, beside a reference 4 m ahead and 3 m aside.
TEST(Segment_Colouring, Each_Quantity_From_The_Analysis) {
  std::vector<double> x, y(10, 0.0), z(10, 0.0), rx, ry(10, 3.0), rz(10, 0.0);
  for (int i = 0; i < 10; ++i) {
    x.push_back(double(i) * i);
    rx.push_back(double(i) * i + 4);
  }
  Flight_Input input;
  input.Trajectory = {x, y, z};
  input.Reference = Flight_Track{rx, ry, rz};
  input.Period_Ms = 1000;
  const Flight_Analysis analysis = Analyse_Flight(input);
  struct Case {
    Colour_Quantity quantity;
    double low, high;
  };
  // Speed 2i inside and one-sided at the ends (1 and 17); acceleration 2 throughout; 5 m apart
  // at equal times; 3 m from the reference's path except before its start, 5 m from it.
  const Case cases[] = {{Colour_Quantity::Speed, 1, 17},
                        {Colour_Quantity::Acceleration, 2, 2},
                        {Colour_Quantity::Deviation, 5, 5},
                        {Colour_Quantity::Path_Deviation, 3, 5}};
  for (const Case& c : cases) {
    const auto colouring = Colouring_For(analysis.Samples, c.quantity, 2);
    ASSERT_TRUE(colouring.has_value()) << Colour_Quantity_Word(c.quantity).toStdString();
    EXPECT_NEAR(colouring->Low, c.low, 1e-9) << Colour_Quantity_Word(c.quantity).toStdString();
    EXPECT_NEAR(colouring->High, c.high, 1e-9) << Colour_Quantity_Word(c.quantity).toStdString();
    EXPECT_EQ(colouring->Quantity, c.quantity);
  }
  // The speed's segment from sample 4 to 5: speeds 8 and 10, at 8/16 of the range.
  EXPECT_EQ(Colouring_For(analysis.Samples, Colour_Quantity::Speed, 1)->Colour_Of(4, 5),
            Colour_Map::Colours()[128]);
  // Without a reference there is nothing to colour the deviations by.
  input.Reference.reset();
  const Flight_Analysis alone = Analyse_Flight(input);
  EXPECT_FALSE(Colouring_For(alone.Samples, Colour_Quantity::Deviation, 1).has_value());
  EXPECT_FALSE(Colouring_For(alone.Samples, Colour_Quantity::Path_Deviation, 1).has_value());
}

// ---- Coloured pictures, pixel by pixel --------------------------------------------------------

// A straight path of four samples 20 pixels apart, its speed 0, 10, 20 and 40: the segments'
// means 5, 15 and 30 lie at 1/8, 3/8 and 3/4 of the range, entries 32, 96 and 191 of the map.
const Flight_Samples& Known_Speeds() {
  static const Flight_Samples samples = Samples_With({0, 10, 20, 40});
  return samples;
}
constexpr int Known_Entries[3] = {32, 96, 191};

QRgb Map_Colour(int entry) {
  return Colour_Map::Lab_To_Srgb(Colour_Map::Lab_At(entry)) | 0xFF000000u;
}

struct Small_Path {
  Series x{-30, -10, 10, 30}, y{20, 20, 20, 20}, z{0, 0, 0, 0};
  Series none;
};

// The middles of the three segments, where no other segment or end cap reaches.
void Expect_Known_Colours(const QImage& image, const int xs[3], int y, int32_t first_colour,
                          const char* what) {
  for (int s = 0; s < 3; ++s) {
    const QRgb expected =
        s == 0 && first_colour != -1 ? To_QRgb(first_colour) : Map_Colour(Known_Entries[s]);
    EXPECT_EQ(image.pixel(xs[s], y), expected) << what << ", segment " << s;
    EXPECT_EQ(image.pixel(xs[s] + 3, y), expected) << what << ", segment " << s;
    EXPECT_EQ(image.pixel(xs[s], y + 1), qRgb(0, 0, 0)) << what << ": one pixel wide";
  }
}

TEST(Coloured_Pictures, Each_Segment_Takes_The_Map_At_Its_Mean) {
  Scripted_Platform_Scope scope;
  const Small_Path p;
  const std::optional<Segment_Colouring> colouring =
      Colouring_For(Known_Speeds(), Colour_Quantity::Speed, 1);
  ASSERT_TRUE(colouring.has_value());
  for (const int threads : {0, 1}) {
    for (const bool marked_first : {false, true}) {
      // Overview "Y от X", one pixel per metre, the origin at (100, 50).
      Overview_Description o;
      o.Scale_Factor.fill(1);
      o.Origin_Left.fill(100);
      o.Origin_Top.fill(30);
      o.Picture_Width = 200;
      o.Picture_Height = 100;
      o.Last_Index = 3;
      o.Color_Graph = Rgb(255, 255, 255);
      o.Color_Segment = Rgb(255, 0, 0);
      o.Color_End_Index = marked_first ? 1 : 0;
      o.Colouring = &*colouring;
      o.Threads = threads;
      std::array<std::unique_ptr<Raster>, 6> pictures;
      std::array<Raster*, 6> pointers{};
      for (int k = 0; k < 6; ++k) {
        pictures[k] = std::make_unique<Raster>(k);
        pictures[k]->Set_Picture_Size(200, 100);
        pictures[k]->Cls();
        pointers[k] = pictures[k].get();
      }
      Overview_Segments segments(o, p.x, p.y, p.z, p.none, p.none, p.none);
      segments.Draw_Trajectory(pointers, {true, false, false, false, false, false});
      const int xs[3] = {78, 98, 118};
      Expect_Known_Colours(pictures[0]->Picture(), xs, 50, marked_first ? o.Color_Segment : -1,
                           "overview");

      // The full-screen "Y от X", panned by (5, -5).
      Full_Picture_Description f;
      f.Index = 0;
      f.Origin_Left = 105;
      f.Origin_Top = 35;
      f.Offset_X = 5;
      f.Offset_Y = -5;
      f.Picture_Width = 200;
      f.Picture_Height = 100;
      f.Scale_Across = f.Scale_Up = 1;
      f.Last_Index = 3;
      f.Color_Graph = Rgb(255, 255, 255);
      f.Color_Segment = Rgb(255, 0, 0);
      f.Color_End_Index = marked_first ? 1 : 0;
      f.Colouring = &*colouring;
      f.Threads = threads;
      Plot_Series h, v, rh, rv;
      h.Refer_To(p.x);
      v.Refer_To(p.y);
      Raster full(6);
      full.Set_Picture_Size(200, 100);
      full.Cls();
      Draw_Full_Trajectory(full, f, h, v, rh, rv);
      Expect_Known_Colours(full.Picture(), xs, 50, marked_first ? f.Color_Segment : -1,
                           "full-screen");
    }
    // The spherical view from the front: X to the right, Y up, the centre at (100, 50).
    Projection_Description d;
    d.Last_Index = 3;
    d.Scale = 1;
    d.Color_Graph = Rgb(255, 255, 255);
    d.Liner = {200, 100, {}};
    d.Colouring = &*colouring;
    d.Threads = threads;
    Raster picture(0);
    picture.Set_Picture_Size(200, 100);
    picture.Cls();
    std::vector<Offset> projected, projected_standard;
    std::array<Offset, 6> axis_ends{};
    ASSERT_TRUE(Draw_GV_Picture(picture, d, {p.x, p.y, p.z, p.none, p.none, p.none},
                                {projected, projected_standard, axis_ends}, 0, 0));
    const int xs[3] = {78, 98, 118};
    Expect_Known_Colours(picture.Picture(), xs, 30, -1, "spherical");
  }
  EXPECT_TRUE(scope.platform.messages.empty());
}

// Coloured, the pictures drawn in parts on many threads are those drawn one segment after
// another.
TEST(Coloured_Pictures, In_Parallel_As_In_Order) {
  const Plain_Data& data = Data();
  Flight_Samples samples;
  samples.First = 7;
  samples.Speed.Reset(data.t.x.size() - 7);
  for (size_t k = 0; k < samples.Speed.size(); ++k)
    samples.Speed[k] = std::fabs(data.t.x[k + 7] - data.t.x[k + 6]) + (k % 97 == 0 ? NAN : 0);
  const std::optional<Segment_Colouring> colouring =
      Colouring_For(samples, Colour_Quantity::Speed, 4);
  ASSERT_TRUE(colouring.has_value());
  for (const Plain_Case& c : Plain_Cases) {
    Plain_Case serial = c, parallel = c;
    serial.threads = 1;
    parallel.threads = 0;
    const auto draw = [&](const Plain_Case& one) {
      Overview_Description o = Plain_Overview(one);
      Full_Picture_Description f = Plain_Full(one);
      Projection_Description p = Plain_Projection(one);
      o.Colouring = f.Colouring = p.Colouring = &*colouring;
      return Draw_Plain(one, &o, &f, &p);
    };
    const std::vector<QImage> a = draw(serial), b = draw(parallel);
    const std::vector<QImage> plain = Draw_Plain(c, nullptr, nullptr, nullptr);
    ASSERT_EQ(a.size(), b.size());
    for (size_t n = 0; n < a.size(); ++n) {
      EXPECT_TRUE(a[n] == b[n]) << c.name << " picture " << n;
      EXPECT_FALSE(a[n] == plain[n]) << c.name << " picture " << n << " is not coloured";
    }
  }
}

// ---- The colour bar
// -------------------------------------------------------------------------------

TEST(Colour_Bar, Map_From_Low_To_High_With_Its_Values) {
  for (const QLocale::Language language : {QLocale::Russian, QLocale::English}) {
    const Locale_Scope locale(language);
    const QString point = language == QLocale::Russian ? QStringLiteral(",") : QStringLiteral(".");
    EXPECT_EQ(Colour_Bar_Number(12.345), QStringLiteral("12") + point + QStringLiteral("3"));
    EXPECT_EQ(Colour_Bar_Number(0.0012345), QStringLiteral("0") + point + QStringLiteral("00123"));
    EXPECT_EQ(Colour_Bar_Number(40), QStringLiteral("40"));
    EXPECT_EQ(Colour_Bar_Number(-1234.5), QStringLiteral("-1230"));
  }
  Raster picture(6);
  picture.Set_Picture_Size(300, 240);
  picture.Cls();
  picture.Set_Draw_Width(3);
  picture.Set_Fore_Color(Rgb(1, 2, 3));
  picture.Set_Current(17, 19);
  const std::optional<Segment_Colouring> colouring =
      Colouring_For(Known_Speeds(), Colour_Quantity::Speed, 1);
  Draw_Colour_Bar(picture, *colouring);
  const Colour_Bar_Place place =
      Colour_Bar_Place_For(300, 240, QFontMetrics(picture.Canvas_Font()).height());
  EXPECT_EQ(place.Height, 80);
  EXPECT_LE(place.Left + place.Width, 300);
  const QImage& image = picture.Picture();
  for (int x = place.Left; x < place.Left + place.Width; ++x) {
    EXPECT_EQ(image.pixel(x, place.Top), Map_Colour(255));
    EXPECT_EQ(image.pixel(x, place.Top + place.Height - 1), Map_Colour(0));
    EXPECT_EQ(
        image.pixel(x, place.Top + (place.Height - 1) / 2),
        Map_Colour(Colour_Map::Entry_For(1 - double((place.Height - 1) / 2) / (place.Height - 1))));
  }
  EXPECT_EQ(image.pixel(place.Left - 1, place.Top + 5), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(place.Left + place.Width, place.Top + 5), qRgb(0, 0, 0));
  // The values and the unit are written left of and above the strip.
  int lit = 0;
  for (int y = 0; y < place.Top + place.Height; ++y)
    for (int x = 0; x < place.Left; ++x) lit += image.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_GT(lit, 20);
  // The pen as it was.
  EXPECT_EQ(picture.Draw_Width(), 3);
  EXPECT_EQ(picture.Fore_Color(), Rgb(1, 2, 3));
  EXPECT_EQ(picture.Current_X(), 17);
  EXPECT_EQ(picture.Current_Y(), 19);

  // The vector copy (SVG, PDF) holds the bar too: its replay has the strip's pixels, and the texts
  // are the two values and the unit.
  Raster recorded(6);
  recorded.Set_Picture_Size(300, 240);
  recorded.Start_Recording();
  recorded.Cls();
  Draw_Colour_Bar(recorded, *colouring);
  Drawing_Record* record = recorded.Record();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->Complete());
  QStringList texts;
  for (const Drawing_Record::Item& item : record->Items())
    if (const auto* text = std::get_if<Recorded_Text>(&item)) texts << text->text;
  EXPECT_EQ(texts,
            (QStringList{QStringLiteral("40"), QStringLiteral("0"), QString::fromUtf16(u"м/с")}));
  QImage replayed(300, 240, QImage::Format_RGB32);
  replayed.fill(Qt::black);
  {
    QPainter painter(&replayed);
    record->Replay(painter, 0);
  }
  for (int y = place.Top; y < place.Top + place.Height; ++y)
    for (int x = place.Left; x < place.Left + place.Width; ++x)
      ASSERT_EQ(replayed.pixel(x, y), image.pixel(x, y)) << x << ", " << y;
}

// ---- The trail
// ------------------------------------------------------------------------------------

TEST(Trail_Samples, Exactly_Those_Within_The_Seconds) {
  struct Case {
    Trail_Request r;
    int64_t first, last;  // last < first: none
  };
  const Case cases[] = {
      {{50, 0, 100, 1000, 10}, 40, 50},         // 10 s at 1 s: ten samples back and the cursor's
      {{50, 0, 100, 1000, 9.5}, 41, 50},        // not a whole step
      {{50, 45, 100, 1000, 10}, 45, 50},        // nothing before the time shift
      {{50, 0, 100, 1000, 0}, 0, -1},           // off
      {{50, 0, 100, 1000, -2}, 0, -1},          // off
      {{50, 0, 100, 1000, NAN}, 0, -1},         // off
      {{40, 45, 100, 1000, 10}, 0, -1},         // the cursor before the samples drawn
      {{101, 0, 100, 1000, 10}, 0, -1},         // beyond the last
      {{50, 0, 100, 0, 10}, 0, 50},             // no period: every sample at time 0
      {{7, 0, 100, 1, 1e300}, 0, 7},            // longer than the recording
      {{1000, 0, 2000, 0.1, 0.03}, 700, 1000},  // 300 steps of 0.1 ms
      {{3, 0, 3, 1000, 1}, 2, 3},
  };
  for (const Case& c : cases) {
    const Trail_Span span = Trail_Samples(c.r);
    EXPECT_EQ(span.Count(), c.last >= c.first ? c.last - c.first + 1 : 0)
        << c.r.Cursor << " " << c.r.Seconds;
    if (c.last >= c.first) {
      EXPECT_EQ(span.First, c.first) << c.r.Cursor << " " << c.r.Seconds;
      EXPECT_EQ(span.Last, c.last);
    }
  }
  // Against the test itself, sample by sample, for periods and lengths whose products round.
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int64_t> index(0, 3000);
  const double periods[] = {0.1, 0.3, 1, 3.7, 10, 33.3333, 1000};
  const double seconds[] = {0.0003, 0.01, 0.07, 0.3, 1, 2.5, 10, 33.3};
  for (int n = 0; n < 3000; ++n) {
    Trail_Request r;
    r.Last_Index = 3000;
    r.First_Drawn = index(random) / 4;
    r.Cursor = index(random);
    r.Period_Ms = periods[n % std::size(periods)];
    r.Seconds = seconds[(n / 7) % std::size(seconds)];
    const Trail_Span span = Trail_Samples(r);
    for (int64_t i = 0; i <= r.Last_Index; ++i) {
      const bool within = i >= r.First_Drawn && i <= r.Cursor &&
                          static_cast<double>(r.Cursor - i) * r.Period_Ms <= r.Seconds * 1000;
      ASSERT_EQ(within, i >= span.First && i <= span.Last)
          << "sample " << i << ", cursor " << r.Cursor << ", period " << r.Period_Ms << ", "
          << r.Seconds << " s";
    }
  }
}

// A path along a row, a sample every 10 pixels: the trail lights exactly the stretch between its
// first and last sample, over a copy of the picture.
TEST(Trail_Drawing, Over_A_Copy_Exactly_Its_Samples) {
  Series x, y, z;
  for (int i = 0; i < 20; ++i) {
    x.push_back(i * 10);
    y.push_back(40);
    z.push_back(0);
  }
  const Trail_Span span = Trail_Samples({8, 0, 19, 1000, 3});  // samples 5 to 8
  ASSERT_EQ(span.First, 5);
  const QRgb trail = qRgb(0, 255, 255);
  // The lit stretch of row y: from the trail's first sample's column to its last's.
  const auto expect_stretch = [&](const QImage& frame, int row, int from, int to, int width,
                                  const char* what) {
    for (int col = 0; col < frame.width(); ++col)
      EXPECT_EQ(frame.pixel(col, row) == trail, col >= from - width / 2 && col <= to + width / 2)
          << what << " column " << col;
  };
  Raster shown(0);
  shown.Set_Picture_Size(250, 100);
  shown.Cls();
  shown.Line(0, 60, 249, 60, Rgb(255, 255, 255));
  const QImage before = shown.Picture().copy();
  QImage frame;
  for (const int width : {1, 3}) {
    const Trail_Style style{Rgb(0, 255, 255), width};
    // Overview "Y от X" at a pixel a metre, the origin at (10, 0): row 100 - 40 = 60.
    Overview_Description o;
    o.Scale_Factor.fill(1);
    o.Origin_Left.fill(10);
    o.Picture_Width = 250;
    o.Picture_Height = 100;
    Copy_Shown_Picture(shown.Picture(), frame);
    Draw_Overview_Trail(frame, o, 0, x, y, z, span, style);
    expect_stretch(frame, 60, 60, 90, width, "overview");
    EXPECT_EQ(frame.pixel(30, 60), qRgb(255, 255, 255)) << "the path beside the trail stays";
    // "Y от T" counts steps from the time shift: sample 5 is 3 steps past a shift of 2.
    o.Deviation_Points = 2;
    o.Scale_Factor[9] = 10;
    Copy_Shown_Picture(shown.Picture(), frame);
    Draw_Overview_Trail(frame, o, 4, x, y, z, span, style);
    expect_stretch(frame, 60, 40, 70, width, "overview over time");

    // The full-screen plot panned 5 pixels right.
    Full_Picture_Description f;
    f.Origin_Left = 15;
    f.Offset_X = 5;
    f.Picture_Width = 250;
    f.Picture_Height = 100;
    f.Scale_Across = f.Scale_Up = 1;
    Plot_Series h, v;
    h.Refer_To(x);
    v.Refer_To(y);
    Copy_Shown_Picture(shown.Picture(), frame);
    Draw_Full_Trail(frame, f, h, v, span, style);
    expect_stretch(frame, 60, 60, 90, width, "full-screen");

    // The 3D picture from its projection table: the centre at (125, 50).
    Projection_Description d;
    d.Last_Index = 19;
    d.Liner = {250, 100, {}};
    std::vector<Offset> projected;
    for (int i = 0; i < 20; ++i) projected.push_back({i * 10.0 - 100, -10});
    Copy_Shown_Picture(shown.Picture(), frame);
    Draw_Projection_Trail(frame, d, projected, span, style);
    expect_stretch(frame, 60, 75, 105, width, "3D");
  }
  EXPECT_TRUE(shown.Picture() == before) << "the picture on show is not drawn on";
  // Every sample on one pixel: a dot. A trail that is off draws nothing.
  Series same(20, 40.0);
  Overview_Description o;
  o.Scale_Factor.fill(1);
  o.Origin_Left.fill(10);
  o.Picture_Width = 250;
  o.Picture_Height = 100;
  Copy_Shown_Picture(shown.Picture(), frame);
  Draw_Overview_Trail(frame, o, 0, same, same, same, span, {Rgb(0, 255, 255), 1});
  EXPECT_EQ(frame.pixel(50, 60), trail);
  Copy_Shown_Picture(shown.Picture(), frame);
  Draw_Overview_Trail(frame, o, 0, x, y, z, Trail_Samples({8, 0, 19, 1000, 0}),
                      {Rgb(0, 255, 255), 1});
  EXPECT_TRUE(frame == before);
  // A sample beyond 32-bit pixels breaks the trail there, and nothing fails.
  Series far = x;
  far[6] = 1e12;
  Copy_Shown_Picture(shown.Picture(), frame);
  Draw_Overview_Trail(frame, o, 0, far, y, z, span, {Rgb(0, 255, 255), 1});
  EXPECT_EQ(frame.pixel(65, 60), qRgb(255, 255, 255));  // the path, not the trail
  EXPECT_EQ(frame.pixel(85, 60), trail);
}

}  // namespace
