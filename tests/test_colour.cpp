// The path coloured by a quantity, its colour bar and the trail of the last seconds, on the
// overview plots, the full-screen plot and the two 3D projections.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/Colors.h"
#include "platform/Raster.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Projection_Pictures.h"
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

}  // namespace
