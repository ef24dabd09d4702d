// What the views draw several flights with: the palette of flight colours, read against the plots'
// background and the colours that already mean something there, and the legend drawn into a
// picture.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/Drawing_Record.h"
#include "platform/Fonts.h"
#include "plot2d/Flight_Legend.h"
#include "platform/Flight_Palette.h"

namespace {

struct Lab {
  double l, a, b;
};

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
int Red(int32_t c) { return c & 0xFF; }
int Green(int32_t c) { return (c >> 8) & 0xFF; }
int Blue(int32_t c) { return (c >> 16) & 0xFF; }
int32_t Inverted(int32_t c) { return c ^ 0xFFFFFF; }

double Luminance(int32_t c) {
  return 0.2126 * Linear(Red(c)) + 0.7152 * Linear(Green(c)) + 0.0722 * Linear(Blue(c));
}
double Contrast(int32_t a, int32_t b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
Lab To_Lab(int32_t c) {
  const double r = Linear(Red(c)), g = Linear(Green(c)), b = Linear(Blue(c));
  const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
                         0.2126 * r + 0.7152 * g + 0.0722 * b,
                         (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
  double f[3];
  for (int k = 0; k < 3; ++k)
    f[k] = xyz[k] > 0.008856 ? std::cbrt(xyz[k]) : 7.787 * xyz[k] + 16.0 / 116;
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}
double Distance(int32_t a, int32_t b) {
  const Lab x = To_Lab(a), y = To_Lab(b);
  return std::hypot(x.l - y.l, x.a - y.a, x.b - y.b);
}

TEST(Flight_Palette, Reads_Well_And_Keeps_Clear_Of_The_Plots_Own_Colours) {
  // The first flight is the trajectory as it always was.
  EXPECT_EQ(Flight_Color(0), Rgb(255, 255, 255));
  const int32_t black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
  // The marked range, the reference, the division marks, the two grid colours.
  const int32_t taken[] = {Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(64, 64, 50),
                           Rgb(100, 100, 50)};
  for (size_t k = 0; k < Flight_Palette.size(); ++k) {
    const int32_t c = Flight_Palette[k];
    EXPECT_GE(Contrast(c, black), 7.0) << "on the screen, colour " << k;
    // Every picture file is written colour-inverted: the flight on white.
    EXPECT_GE(Contrast(Inverted(c), white), 3.0) << "in a picture file, colour " << k;
    for (const int32_t t : taken) {
      EXPECT_GE(Distance(c, t), 30.0) << "colour " << k;
    }
    for (size_t j = 0; j < k; ++j) {
      EXPECT_GE(Distance(c, Flight_Palette[j]), 25.0) << "colours " << j << " and " << k;
    }
  }
  EXPECT_EQ(Flight_Color(Flight_Palette.size() + 2), Flight_Palette[2]);
}

struct Legend_Picture {
  Raster picture{0};
  Legend_Picture(int width, int height) {
    picture.Set_Picture_Size(width, height);
    picture.Set_Back_Color(Rgb(0, 0, 0));
    picture.Set_Canvas_Font(Designed_Font(QStringLiteral("Liberation Serif"), 8));
    picture.Start_Recording();
    picture.Cls();
    // Something under the legend, for the box to cover.
    for (int y = 0; y < height; y += 7) picture.Line(0, y, width - 1, y, Rgb(255, 255, 255));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Drawing_Record::Item& item : picture.Record()->Items())
      if (const auto* text = std::get_if<Recorded_Text>(&item))
        texts.push_back(text->text.toStdString());
    return texts;
  }
};

const Legend_Style Style{Rgb(0, 0, 0), Rgb(100, 100, 50), Rgb(255, 255, 255)};

// The mean height of the pixels of one colour inside box, and how many there are.
std::pair<double, int> Rows_Of(const QImage& image, const QRect& box, int32_t color) {
  double sum = 0;
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (image.pixel(x, y) == To_QRgb(color)) sum += y, ++count;
  return {count ? sum / count : -1, count};
}

TEST(Flight_Legend, Names_Each_Flight_Beside_Its_Colour_In_The_Top_Right_Corner) {
  Legend_Picture p(400, 300);
  const QImage before = p.picture.Picture();
  p.picture.Set_Fore_Color(Rgb(1, 2, 3));
  p.picture.Set_Current(17, 19);
  p.picture.Set_Draw_Width(3);
  const std::vector<Legend_Entry> entries = {{QStringLiteral("полет_1.txt"), Flight_Color(1)},
                                             {QStringLiteral("second.csv"), Flight_Color(2)},
                                             {QStringLiteral("третий.txt"), Flight_Color(3)}};
  const QRect box = Draw_Flight_Legend(p.picture, entries, Style);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_EQ(box.right(), 400 - 1 - 4);
  EXPECT_EQ(box.top(), 4);
  const QImage& after = p.picture.Picture();
  // Outside the box nothing changed; its border is drawn in the frame colour.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (!box.contains(x, y)) {
        ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
      }
  for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
    EXPECT_EQ(after.pixel(corner), To_QRgb(Style.Frame));
  // One filled square per flight, top to bottom in their order, and the names in that order.
  double last_row = -1;
  int area = -1;
  for (const Legend_Entry& e : entries) {
    const auto [row, count] = Rows_Of(after, box, e.Color);
    EXPECT_GT(row, last_row);
    EXPECT_GE(count, 16);
    if (area >= 0) {
      EXPECT_EQ(count, area) << "squares of one size";
    }
    area = count, last_row = row;
  }
  EXPECT_EQ(p.Texts(), (std::vector<std::string>{"полет_1.txt", "second.csv", "третий.txt"}));
  // The lines under the box are covered.
  const auto [white_row, white] = Rows_Of(after, box.adjusted(1, 1, -1, -1), Rgb(255, 255, 255));
  EXPECT_LT(white, 40) << "only the names' own pixels may be white at " << white_row;
  // The picture's own settings are as they were.
  EXPECT_EQ(p.picture.Fore_Color(), Rgb(1, 2, 3));
  EXPECT_EQ(p.picture.Current_X(), 17);
  EXPECT_EQ(p.picture.Current_Y(), 19);
  EXPECT_EQ(p.picture.Draw_Width(), 3);
}

TEST(Flight_Legend, Fits_Any_Picture_Without_Losing_Count_Of_The_Flights) {
  // A name wider than the picture is shortened in the middle.
  {
    Legend_Picture p(120, 300);
    const std::vector<Legend_Entry> entries = {
        {QStringLiteral("a_very_long_file_name_of_a_flight_recorded_on_monday.txt"),
         Flight_Color(1)}};
    const QRect box = Draw_Flight_Legend(p.picture, entries, Style);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 4);
    ASSERT_EQ(p.Texts().size(), 1u);
    EXPECT_NE(p.Texts()[0].find("…"), std::string::npos);
  }
  // Twenty flights on a low picture: the rows that fit, the last saying how many are not shown.
  {
    Legend_Picture p(400, 80);
    std::vector<Legend_Entry> entries;
    for (int k = 0; k < 20; ++k)
      entries.push_back({QStringLiteral("f%1.txt").arg(k), Flight_Color(size_t(k))});
    const QRect box = Draw_Flight_Legend(p.picture, entries, Style);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.bottom(), 80 - 1 - 4);
    const std::vector<std::string> texts = p.Texts();
    ASSERT_GE(texts.size(), 2u);
    const size_t shown = texts.size() - 1;
    for (size_t k = 0; k < shown; ++k) EXPECT_EQ(texts[k], "f" + std::to_string(k) + ".txt");
    EXPECT_EQ(texts.back(), "+" + std::to_string(20 - shown));
  }
  // No room at all, or nothing to show: the picture is left alone.
  for (const auto& [width, height, count] : {std::tuple{12, 300, 1}, {400, 8, 1}, {400, 300, 0}}) {
    Legend_Picture p(width, height);
    const QImage before = p.picture.Picture();
    std::vector<Legend_Entry> entries(size_t(count), {QStringLiteral("x.txt"), Flight_Color(1)});
    EXPECT_TRUE(Draw_Flight_Legend(p.picture, entries, Style).isEmpty());
    EXPECT_EQ(p.picture.Picture(), before);
  }
}

}  // namespace
