// A segment writer that leaves out segments drawn again in the same colour must leave every pixel
// and its memory of the last segment as a writer that draws them all; with a record kept it must
// hand the record every segment as before.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/Colors.h"
#include "platform/Raster.h"
#include "plot2d/Public_Functions.h"
#include "plot2d/Repeated_Segments.h"

namespace {

constexpr int Width = 60, Height = 40;

struct Segment {
  int32_t x1, y1, x2, y2, colour;
};

struct Case {
  const char* name;
  int width;          // line width
  bool dotted;        // drawn through the painter: never left out
  int32_t left, top;  // the box the ends fall in
  int32_t size;       // its side
  int colours;        // how many colours the segments take
  double change;      // the chance a segment takes another colour than the one before
  int count;
};

const Case Cases[] = {
    // A noisy recording: few pixels, one colour; most segments repeat.
    {"one_colour_few_pixels", 1, false, 20, 15, 4, 1, 0, 20000},
    // A reference beside the line: the colour changes every few segments.
    {"two_colours_changing_often", 1, false, 20, 15, 4, 2, 0.3, 20000},
    {"many_colours_changing_rarely", 1, false, 10, 10, 8, 5, 0.01, 20000},
    // Ends beyond every edge: the writer's edge tests and the clipping come first.
    {"ends_beyond_the_edges", 1, false, -5, -5, Width + 10, 2, 0.05, 20000},
    {"wide_lines", 3, false, 20, 15, 5, 2, 0.02, 5000},
    {"dotted_lines", 1, true, 20, 15, 5, 1, 0, 2000},
};

std::vector<Segment> Segments(const Case& c, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int32_t> place(0, c.size - 1);
  std::uniform_int_distribution<int> colour(0, c.colours - 1);
  std::bernoulli_distribution change(c.change);
  const int32_t palette[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0x00FFFF};
  std::vector<Segment> segments;
  int32_t x = c.left + place(random), y = c.top + place(random);
  int now = 0;
  for (int n = 0; n < c.count; ++n) {
    const int32_t x2 = c.left + place(random), y2 = c.top + place(random);
    if (change(random)) now = colour(random);
    segments.push_back({x, y, x2, y2, palette[now]});
    x = x2;
    y = y2;
  }
  return segments;
}

std::unique_ptr<Raster> Picture(const Case& c, bool recorded) {
  auto picture = std::make_unique<Raster>(0);
  picture->Set_Picture_Size(Width, Height);
  picture->Set_Back_Color(0);
  if (recorded) picture->Start_Recording();
  picture->Cls();
  picture->Set_Draw_Width(c.width);
  picture->Set_Draw_Style(c.dotted ? Line_Style::Dot : Line_Style::Solid);
  return picture;
}

// Draws the segments, half of them on the picture itself and the rest on a layer of its size,
// as the parts of a drawing do.
void Draw(Raster& picture, Raster_Layer& layer, const std::vector<Segment>& segments,
          bool leave_out, Liner_Memo_Record& picture_memo, Liner_Memo_Record& layer_memo) {
  const size_t half = segments.size() / 2;
  {
    Segment_Writer writer(picture, Width, Height);
    if (leave_out) writer.Leave_Out_Repeats();
    for (size_t n = 0; n < half; ++n) {
      const Segment& s = segments[n];
      writer.Draw(s.x1, s.y1, s.x2, s.y2, s.colour);
    }
    picture_memo = writer.Memo();
  }
  if (picture.Draw_Style() != Line_Style::Solid) return;
  Segment_Writer writer(layer.Lines(), Width, Height, picture.Draw_Width());
  if (leave_out) writer.Leave_Out_Repeats();
  for (size_t n = half; n < segments.size(); ++n) {
    const Segment& s = segments[n];
    writer.Draw(s.x1, s.y1, s.x2, s.y2, s.colour);
  }
  layer_memo = writer.Memo();
}

bool Same_Memo(const Liner_Memo_Record& a, const Liner_Memo_Record& b) {
  return a.valid == b.valid && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
         a.Color == b.Color;
}

class Repeated_Segments_Left_Out : public testing::TestWithParam<Case> {};

TEST_P(Repeated_Segments_Left_Out, Every_Pixel_And_The_Memory_Stay_As_When_All_Are_Drawn) {
  const Case& c = GetParam();
  for (const uint64_t seed : {1u, 2u, 3u}) {
    const std::vector<Segment> segments = Segments(c, seed);
    auto all = Picture(c, false), some = Picture(c, false);
    Raster_Layer all_layer(Width, Height), some_layer(Width, Height);
    all_layer.Touch_All();
    some_layer.Touch_All();
    Liner_Memo_Record all_memo, all_layer_memo, some_memo, some_layer_memo;
    Draw(*all, all_layer, segments, false, all_memo, all_layer_memo);
    Draw(*some, some_layer, segments, true, some_memo, some_layer_memo);
    all_layer.Lay_Over(all->Lines());
    some_layer.Lay_Over(some->Lines());
    EXPECT_EQ(all->Picture(), some->Picture()) << "seed " << seed;
    EXPECT_TRUE(Same_Memo(all_memo, some_memo)) << "seed " << seed;
    EXPECT_TRUE(Same_Memo(all_layer_memo, some_layer_memo)) << "seed " << seed;
  }
}

// A record holds every segment the picture received: nothing is left out of it.
TEST_P(Repeated_Segments_Left_Out, A_Record_Kept_Receives_Every_Segment) {
  const Case& c = GetParam();
  const std::vector<Segment> segments = Segments(c, 7);
  auto all = Picture(c, true), some = Picture(c, true);
  Liner_Memo_Record a, b;
  for (auto* picture : {all.get(), some.get()}) {
    Segment_Writer writer(*picture, Width, Height);
    if (picture == some.get()) writer.Leave_Out_Repeats();
    for (const Segment& s : segments) writer.Draw(s.x1, s.y1, s.x2, s.y2, s.colour);
    (picture == all.get() ? a : b) = writer.Memo();
  }
  ASSERT_NE(all->Record(), nullptr);
  EXPECT_EQ(all->Record()->Points(), some->Record()->Points());
  EXPECT_EQ(all->Record()->Items().size(), some->Record()->Items().size());
  EXPECT_EQ(all->Picture(), some->Picture());
  EXPECT_TRUE(Same_Memo(a, b));
}

// A writer taking over a picture takes over its memory of the last segment drawn there, which
// another drawing may have covered since: a first segment repeating it is left out as before,
// and what covers it stays.
TEST(Repeated_Segments_Left_Out_After_Another_Writer, The_Picture_Memory_Counts_As_Before) {
  const Segment s{10, 10, 20, 14, 0x00FF00}, t{20, 14, 12, 30, 0x00FF00};
  QImage pictures[2];
  Liner_Memo_Record memos[2];
  for (const bool leave_out : {false, true}) {
    auto picture = std::make_unique<Raster>(0);
    picture->Set_Picture_Size(Width, Height);
    picture->Set_Back_Color(0);
    picture->Cls();
    {
      Segment_Writer earlier(*picture, Width, Height);
      earlier.Draw(s.x1, s.y1, s.x2, s.y2, s.colour);
      picture->Memo() = earlier.Memo();
    }
    // Something else covers the segment: the memory does not know.
    picture->Line(s.x1, s.y1, s.x2, s.y2, 0xFF0000);
    Segment_Writer writer(*picture, Width, Height);
    if (leave_out) writer.Leave_Out_Repeats();
    for (const Segment& each : {s, s, t, t})
      writer.Draw(each.x1, each.y1, each.x2, each.y2, each.colour);
    pictures[leave_out] = picture->Picture();
    memos[leave_out] = writer.Memo();
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_EQ(pictures[1].pixel(15, 12), To_QRgb(0xFF0000));  // the covering line stays
  EXPECT_TRUE(Same_Memo(memos[0], memos[1]));
}

INSTANTIATE_TEST_SUITE_P(Segments, Repeated_Segments_Left_Out, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The table itself: a repeat is found only in the same colour since the colour last changed, and
// only with the same ends in the same order.
TEST(Repeated_Segments_Table, A_Repeat_Counts_Only_In_One_Colour_Run_With_The_Same_Ends) {
  Repeated_Segments table;
  EXPECT_FALSE(table.Seen(1, 2, 3, 4, 0xFF));
  EXPECT_TRUE(table.Seen(1, 2, 3, 4, 0xFF));
  EXPECT_FALSE(table.Seen(3, 4, 1, 2, 0xFF));  // reversed: other pixels may light
  EXPECT_TRUE(table.Seen(1, 2, 3, 4, 0xFF));
  EXPECT_FALSE(table.Seen(1, 2, 3, 4, 0xFF00));  // another colour drew over it
  EXPECT_FALSE(table.Seen(1, 2, 3, 4, 0xFF));    // and back: the earlier run is forgotten
  EXPECT_TRUE(table.Seen(1, 2, 3, 4, 0xFF));
  // A colour of 0 at the very start is a colour like any other.
  Repeated_Segments black;
  EXPECT_FALSE(black.Seen(0, 0, 0, 0, 0));
  EXPECT_TRUE(black.Seen(0, 0, 0, 0, 0));
}

}  // namespace
