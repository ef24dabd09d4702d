// The BMP of a picture, also exclusive-or'ed as it is encoded, is byte for byte what Qt's BMP
// writer makes of the picture (or of the exclusive-or'ed copy), at every width (the row padding),
// height and resolution, whatever the pixels hold.
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <random>

#include "output/Picture_Files.h"
#include "output/Rgb32_Bmp.h"

namespace {

QByteArray Qt_Bmp(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "BMP"));
  return bytes;
}

struct Bmp_Case {
  int width, height;
  int dots_x, dots_y;  // 0: none set
};

TEST(Rgb32_Bmp, Every_Byte_Equals_Qts_Writer) {
  const Bmp_Case cases[] = {
      {1, 1, 0, 0},           {2, 1, 0, 0},       {3, 2, 0, 0},
      {4, 3, 0, 0},           {5, 7, 3780, 3780}, {401, 9, 2834, 1000},
      {400, 300, 3780, 3780}, {1920, 2, 0, 5000}, {1, 1000, 1, 1},
  };
  std::mt19937 random(31);
  for (const Bmp_Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " " << c.dots_x << "/" << c.dots_y);
    QImage image(c.width, c.height, QImage::Format_RGB32);
    if (c.dots_x) image.setDotsPerMeterX(c.dots_x);
    if (c.dots_y) image.setDotsPerMeterY(c.dots_y);
    // Every bit of every pixel, the unused top byte too.
    for (int y = 0; y < c.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < c.width; ++x) line[x] = random();
    }
    const QByteArray expected = Qt_Bmp(image);
    EXPECT_EQ(Rgb32_Bmp_Bytes(image, 0, image.dotsPerMeterX(), image.dotsPerMeterY()), expected);
    // And through the writer the picture files use.
    EXPECT_EQ(Raster_Picture_Bytes(image, Picture_Format::Bmp), expected);
  }
}

TEST(Rgb32_Bmp, Exclusive_Or_Equals_Qts_Writer_On_The_Copy) {
  std::mt19937 random(7);
  QImage image(13, 4, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = random();
  }
  // White as a canvas holds it, black, and any value; the resolution is the canvas's.
  for (const quint32 value : {0xFFFFFFFFu, 0xFF000000u, 0x12345678u}) {
    SCOPED_TRACE(value);
    QImage copy(image.size(), QImage::Format_RGB32);
    copy.setDotsPerMeterX(1234);
    copy.setDotsPerMeterY(4321);
    for (int y = 0; y < image.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(copy.scanLine(y));
      for (int x = 0; x < image.width(); ++x) out[x] = (in[x] ^ value) | 0xff000000u;
    }
    EXPECT_EQ(Rgb32_Bmp_Bytes(image, value, 1234, 4321), Qt_Bmp(copy));
  }
}

TEST(Rgb32_Bmp, Other_Formats_Go_To_Qts_Writer) {
  QImage image(7, 5, QImage::Format_ARGB32);
  image.fill(qRgba(10, 20, 30, 40));
  EXPECT_EQ(Raster_Picture_Bytes(image, Picture_Format::Bmp), Qt_Bmp(image));
  QImage indexed(9, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
  indexed.fill(1);
  EXPECT_EQ(Raster_Picture_Bytes(indexed, Picture_Format::Bmp), Qt_Bmp(indexed));
}

}  // namespace
