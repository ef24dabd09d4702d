#pragma once
// The 24-bit BMP file of an opaque 32-bit picture, byte for byte what Qt's BMP writer makes of it
// (its header, its rows bottom up, blue green red, each padded to four bytes), written in one pass
// into a buffer of the final size: Qt's writer goes through a stream a row at a time, and at six
// pictures a run its conversion was the largest part of a short run after the loader and fonts.
#include <QByteArray>
#include <QImage>

// image: QImage::Format_RGB32, not empty.
QByteArray Rgb32_Bmp_Bytes(const QImage& image);

// The BMP of image with every pixel exclusive-or'ed with exclusive_or, at the given resolution
// (dots a metre): the picture a copy exclusive-or onto a plain canvas of that value would give,
// without the copy.
QByteArray Rgb32_Bmp_Bytes(const QImage& image, quint32 exclusive_or, int dots_x, int dots_y);
