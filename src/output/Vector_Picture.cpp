#include "output/Vector_Picture.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <variant>
#include <vector>

#include "platform/Drawing_Record.h"
#include "platform/Run_Error.h"

namespace {
// The raster pictures' text is laid out at 96 dots an inch (QImage's default): the vector
// devices take the same, so a caption keeps its size and place.
constexpr int Pixels_An_Inch = 96;
// A run of strokes of one pen with more points than this is weighed against the pixels it lights.
constexpr size_t Dense_Points = 4096;

void Paint(QPaintDevice& device, Drawing_Record& record, QRgb invert_mask) {
  QPainter painter;
  if (!painter.begin(&device)) Raise(Error_Number::Out_Of_Memory);
  record.Replay(painter, invert_mask);
  if (!painter.end()) Raise(Error_Number::Out_Of_Memory);
}

QByteArray Color(QRgb color, QRgb mask) {
  return '#' + QByteArray::number((color ^ mask) & 0xFFFFFFu, 16).rightJustified(6, '0');
}

QByteArray Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

QByteArray Number(double value) { return QByteArray::number(value, 'g', 10); }

// Strokes of one pen drawn one after another, written as one element.
struct Stroke_Run {
  QRgb color = 0;
  int width = 1;
  bool dotted = false;
  std::vector<const Recorded_Stroke*> strokes;
  size_t points = 0;
};

// The pen the replay draws the run with.
QPen Replay_Pen(const Stroke_Run& run) {
  QPen pen(Qt::white);
  pen.setWidth(run.width > 1 ? run.width : 0);
  pen.setCapStyle(run.width > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(run.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  return pen;
}

class Svg_Writer {
public:
  Svg_Writer(QRgb mask, QSize size) : mask_(mask), size_(size) {}
  QByteArray out;

  void Fill(const Recorded_Fill& fill) {
    const QRect area = fill.area.intersected(QRect(QPoint(0, 0), size_));
    if (area.isEmpty()) return;
    out += "<rect x=\"" + QByteArray::number(area.x()) + "\" y=\"" + QByteArray::number(area.y()) +
           "\" width=\"" + QByteArray::number(area.width()) + "\" height=\"" +
           QByteArray::number(area.height()) + "\" fill=\"" + Color(fill.color, mask_) + "\"/>\n";
  }

  void Text(const Recorded_Text& text) {
    const QFontInfo drawn(text.font);
    const QString family = drawn.family();
    const bool serif =
        text.font.family() == QStringLiteral("Times New Roman") ||
        (family.contains(QStringLiteral("Serif")) && !family.contains(QStringLiteral("Sans")));
    const int pixels = text.font.pixelSize() > 0 ? text.font.pixelSize() : drawn.pixelSize();
    out += "<text x=\"" + Number(text.baseline.x()) + "\" y=\"" + Number(text.baseline.y()) +
           "\" font-family=\"'" + Escaped(family) + "', " + (serif ? "serif" : "sans-serif") +
           "\" font-size=\"" + QByteArray::number(pixels) + "px\"";
    if (text.font.bold()) out += " font-weight=\"bold\"";
    if (text.font.italic()) out += " font-style=\"italic\"";
    out += " fill=\"" + Color(text.color, mask_) + "\" xml:space=\"preserve\">" +
           Escaped(text.text) + "</text>\n";
  }

  void Strokes(const Stroke_Run& run) {
    if (run.strokes.empty()) return;
    if (!run.dotted && run.points > Dense_Points && Pixels(run)) return;
    out += "<path fill=\"none\" stroke=\"" + Color(run.color, mask_) + "\" stroke-width=\"" +
           QByteArray::number(std::max(1, run.width)) + "\"";
    if (run.dotted) {
      // The raster's dots: one width on, two off, round ends.
      const int w = std::max(1, run.width);
      out += " stroke-dasharray=\"" + QByteArray::number(w) + ' ' + QByteArray::number(2 * w) +
             "\" stroke-linecap=\"round\"";
    } else if (run.width > 1) {
      out += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    } else {
      out += " stroke-linecap=\"square\"";
    }
    out += " d=\"";
    // Pixel positions name pixels: lines run through their centres, half a unit in. After the
    // first point of each stroke, the steps are relative: a few bytes each.
    for (const Recorded_Stroke* stroke : run.strokes) {
      const std::vector<QPoint>& points = stroke->points;
      out += 'M' + Number(points[0].x() + 0.5) + ' ' + Number(points[0].y() + 0.5);
      if (points.size() == 1) out += "h0";
      if (points.size() > 1) out += 'l';
      for (size_t i = 1; i < points.size(); ++i) {
        const QPoint step = points[i] - points[i - 1];
        if (i > 1 && step.x() >= 0) out += ' ';
        out += QByteArray::number(step.x());
        if (step.y() >= 0) out += ' ';
        out += QByteArray::number(step.y());
      }
    }
    out += "\"/>\n";
  }

private:
  QRgb mask_;
  QSize size_;

  // The run as the pixels the replay would light, in runs of pixels, when those are fewer than
  // half its points: a dense scribble of a million samples lights far fewer pixels than
  // it has steps, and a reader draws filled rows at once.
  bool Pixels(const Stroke_Run& run) {
    QImage lit(size_, QImage::Format_Grayscale8);
    if (lit.isNull()) return false;
    lit.fill(0);
    {
      QPainter painter(&lit);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.translate(0.5, 0.5);
      painter.setPen(Replay_Pen(run));
      painter.setBrush(Qt::NoBrush);
      QPainterPath path;
      for (const Recorded_Stroke* stroke : run.strokes) {
        path.moveTo(stroke->points[0]);
        if (stroke->points.size() == 1) path.lineTo(stroke->points[0]);
        for (size_t i = 1; i < stroke->points.size(); ++i) path.lineTo(stroke->points[i]);
      }
      painter.drawPath(path);
    }
    // Runs along the rows or down the columns, whichever are fewer: a scribble back and forth
    // along the time axis lights whole stretches of each column.
    const auto runs = [&](bool down, size_t most, QByteArray* data) {
      const int lines = down ? lit.width() : lit.height();
      const int length = down ? lit.height() : lit.width();
      const auto on = [&](int line, int at) {
        return down ? lit.constScanLine(at)[line] != 0 : lit.constScanLine(line)[at] != 0;
      };
      size_t pieces = 0;
      QPoint last(0, 0);
      for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length;) {
          if (!on(line, at)) {
            ++at;
            continue;
          }
          int end = at;
          while (end < length && on(line, end)) ++end;
          if (++pieces > most) return pieces;
          if (data) {
            const QPoint start = down ? QPoint(line, at) : QPoint(at, line);
            const QByteArray n = QByteArray::number(end - at);
            *data += 'm' + QByteArray::number(start.x() - last.x()) + ' ' +
                     QByteArray::number(start.y() - last.y()) +
                     (down ? 'v' + n + "h1v-" + n : 'h' + n + "v1h-" + n) + 'z';
            last = start;
          }
          at = end;
        }
      }
      return pieces;
    };
    const size_t most = run.points / 2;
    const size_t across = runs(false, most, nullptr);
    const size_t down = runs(true, std::min(most, across), nullptr);
    if (std::min(across, down) > most) return false;
    QByteArray data;
    runs(down < across, most, &data);
    out += "<path fill=\"" + Color(run.color, mask_) + "\" shape-rendering=\"crispEdges\" d=\"" +
           data + "\"/>\n";
    return true;
  }
};
}  // namespace

QByteArray Svg_Bytes(Drawing_Record& record, QRgb invert_mask, QSize size, const QString& title) {
  Svg_Writer svg(invert_mask, size);
  const QByteArray w = QByteArray::number(size.width()), h = QByteArray::number(size.height());
  svg.out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n<title>" + Escaped(title) +
      "</title>\n";
  Stroke_Run run;
  const auto flush = [&] {
    svg.Strokes(run);
    run = Stroke_Run{};
  };
  for (const Drawing_Record::Item& item : record.Items()) {
    if (const auto* fill = std::get_if<Recorded_Fill>(&item)) {
      flush();
      svg.Fill(*fill);
    } else if (const auto* stroke = std::get_if<Recorded_Stroke>(&item)) {
      if (stroke->points.empty()) continue;
      if (run.strokes.empty() || stroke->dotted || run.dotted || stroke->color != run.color ||
          stroke->width != run.width) {
        flush();
        run.color = stroke->color;
        run.width = stroke->width;
        run.dotted = stroke->dotted;
      }
      run.strokes.push_back(stroke);
      run.points += stroke->points.size();
    } else {
      flush();
      svg.Text(std::get<Recorded_Text>(item));
    }
  }
  flush();
  svg.out += "</svg>\n";
  return svg.out;
}

QByteArray Pdf_Bytes(Drawing_Record& record, QRgb invert_mask, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(Pixels_An_Inch);
  pdf.setCreator(QStringLiteral("Trajelo"));
  const QSizeF points(size.width() * 72.0 / Pixels_An_Inch, size.height() * 72.0 / Pixels_An_Inch);
  pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
  Paint(pdf, record, invert_mask);
  // The writer gives the page whole points: a picture whose side is no multiple of four pixels
  // may come out a row or a column larger than its BMP. Its boxes are then set to the picture's
  // exact size in place, padded to the same length so that no offset in the file moves.
  const QByteArray exact_width = QByteArray::number(points.width(), 'f', 2);
  for (const QByteArray& box :
       {QByteArrayLiteral("/MediaBox ["), QByteArrayLiteral("/TrimBox [")}) {
    const qsizetype at = bytes.indexOf(box);
    const qsizetype end = at < 0 ? -1 : bytes.indexOf(']', at);
    if (end < 0) continue;
    const qsizetype from = at + box.size();
    const QList<QByteArray> numbers = bytes.mid(from, end - from).simplified().split(' ');
    if (numbers.size() != 4) continue;
    // The page's content hangs from its top edge: that edge stays, the bottom one moves.
    const double top = numbers[3].toDouble();
    const QByteArray exact = "0 " + QByteArray::number(top - points.height(), 'f', 2) + ' ' +
                             exact_width + ' ' + numbers[3];
    // Only a page rounded up shows an extra row or column; one rounded down a part of a pixel
    // is drawn at the BMP's size already, and stays as it was.
    if (exact.size() > end - from ||
        (numbers[2].toDouble() <= points.width() && top <= points.height()))
      continue;
    bytes.replace(from, end - from, exact.leftJustified(end - from, ' '));
  }
  return bytes;
}
