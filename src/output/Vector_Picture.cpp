/*
 * Replays a drawing record onto an SVG or PDF device that writes into memory, and returns the
 * finished bytes. Both functions set size and resolution first and then share Paint, which turns a
 * painter that fails to begin or end into a run-time error.
 */
#include "output/Vector_Picture.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/Drawing_Record.h"
#include "platform/Run_Error.h"

namespace {
// The raster pictures' text is laid out at 96 dots an inch (QImage's default): the vector
// devices take the same, so a caption keeps its size and place.
constexpr int Pixels_An_Inch = 96;

void Paint(QPaintDevice& device, Drawing_Record& record, QRgb invert_mask) {
  QPainter painter;
  if (!painter.begin(&device)) Raise(Error_Number::Out_Of_Memory);
  record.Replay(painter, invert_mask);
  // Ending the painter makes the device write the closing part of its document, so the callers'
  // bytes are complete once Paint returns.
  if (!painter.end()) Raise(Error_Number::Out_Of_Memory);
}
}  // namespace

QByteArray Svg_Bytes(Drawing_Record& record, QRgb invert_mask) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(Pixels_An_Inch);
  svg.setSize(QSize(record.Width(), record.Height()));
  svg.setViewBox(QRect(0, 0, record.Width(), record.Height()));
  Paint(svg, record, invert_mask);
  return bytes;
}

QByteArray Pdf_Bytes(Drawing_Record& record, QRgb invert_mask) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(Pixels_An_Inch);
  pdf.setCreator(QStringLiteral("Trajelo"));
  // A point is 1/72 inch, so a picture 960 pixels wide gives a page 720 points wide.
  const QSizeF points(record.Width() * 72.0 / Pixels_An_Inch,
                      record.Height() * 72.0 / Pixels_An_Inch);
  // The layout must be set before painting starts, as it shapes the first page; zero margins let
  // the picture cover it entirely.
  pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
  Paint(pdf, record, invert_mask);
  return bytes;
}
