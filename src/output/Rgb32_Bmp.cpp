#include "output/Rgb32_Bmp.h"

#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace {
constexpr int File_Header_Size = 14;
constexpr int Info_Header_Size = 40;
// Qt's writer's resolution when the picture has none: 72 dots an inch.
constexpr int Default_Dots_Per_Meter = 2834;

unsigned char* Put_16(unsigned char* at, uint16_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
  return at + 2;
}

unsigned char* Put_32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  return at + 4;
}
}  // namespace

QByteArray Rgb32_Bmp_Bytes(const QImage& image, quint32 exclusive_or, int x_dots, int y_dots) {
  const int width = image.width();
  const int height = image.height();
  const qsizetype row_bytes = (static_cast<qsizetype>(width) * 3 + 3) & ~qsizetype(3);
  const qsizetype offset = File_Header_Size + Info_Header_Size;
  const qsizetype size = offset + row_bytes * height;
  QByteArray bytes(size, Qt::Uninitialized);
  auto* at = reinterpret_cast<unsigned char*>(bytes.data());
  // The file header: "BM", the size, two reserved words, where the pixels start.
  *at++ = 'B';
  *at++ = 'M';
  at = Put_32(at, static_cast<uint32_t>(size));
  at = Put_16(at, 0);
  at = Put_16(at, 0);
  at = Put_32(at, static_cast<uint32_t>(offset));
  // The information header: no compression, no colour table.
  at = Put_32(at, Info_Header_Size);
  at = Put_32(at, static_cast<uint32_t>(width));
  at = Put_32(at, static_cast<uint32_t>(height));
  at = Put_16(at, 1);   // planes
  at = Put_16(at, 24);  // bits a pixel
  at = Put_32(at, 0);   // no compression
  at = Put_32(at, static_cast<uint32_t>(row_bytes * height));
  at = Put_32(at, static_cast<uint32_t>(x_dots ? x_dots : Default_Dots_Per_Meter));
  at = Put_32(at, static_cast<uint32_t>(y_dots ? y_dots : Default_Dots_Per_Meter));
  at = Put_32(at, 0);  // colours used
  at = Put_32(at, 0);  // colours important
  const qsizetype padding = row_bytes - static_cast<qsizetype>(width) * 3;
  for (int y = height - 1; y >= 0; --y) {
    const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = 0;
    // Four pixels (0xAARRGGBB) make three little-endian words of blue, green, red bytes.
    for (; x + 4 <= width; x += 4) {
      const uint32_t p0 = pixel[x] ^ exclusive_or, p1 = pixel[x + 1] ^ exclusive_or,
                     p2 = pixel[x + 2] ^ exclusive_or, p3 = pixel[x + 3] ^ exclusive_or;
      // Stored straight from registers: words put in memory and read back as one would stall.
      const uint64_t first = qToLittleEndian(uint64_t((p0 & 0xFFFFFFu) | (p1 << 24)) |
                                             uint64_t(((p1 >> 8) & 0xFFFFu) | (p2 << 16)) << 32);
      const uint32_t last = qToLittleEndian(((p2 >> 16) & 0xFFu) | (p3 << 8));
      std::memcpy(at, &first, sizeof first);
      std::memcpy(at + sizeof first, &last, sizeof last);
      at += sizeof first + sizeof last;
    }
    for (; x < width; ++x) {
      const QRgb value = pixel[x] ^ exclusive_or;
      at[0] = static_cast<unsigned char>(qBlue(value));
      at[1] = static_cast<unsigned char>(qGreen(value));
      at[2] = static_cast<unsigned char>(qRed(value));
      at += 3;
    }
    std::memset(at, 0, static_cast<size_t>(padding));
    at += padding;
  }
  return bytes;
}
