/*
 * Lays out the legend completely before it draws anything, since the box's width depends on the
 * widest text and its height on the rows that fit. Too little room therefore leaves the picture
 * untouched. Drawing then goes from back to front: fill, border, and for each row a square and its
 * text. The pen and text position are saved before the first change and restored at the end.
 */
#include "plot2d/Flight_Legend.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int Padding = 4;  // inside the box, and between a square and its name
const QString More_Mark = QStringLiteral("+");

// A filled rectangle as rows of one-pixel lines.
void Fill(Raster& picture, const QRect& area, int32_t color) {
  // QRect's bottom and right are the last pixels inside it, hence the inclusive loop.
  for (int y = area.top(); y <= area.bottom(); ++y)
    picture.Line(area.left(), y, area.right(), y, color);
}

}  // namespace

QRect Draw_Flight_Legend(Raster& picture, std::span<const Legend_Entry> entries,
                         const Legend_Style& style) {
  if (entries.empty()) return {};
  const QFontMetrics metrics(picture.Canvas_Font());
  const int row = metrics.height();
  const int side = std::max(4, metrics.ascent() - 2);
  const int room_width = picture.Scale_Width() - 2 * style.Margin;
  const int room_height = picture.Scale_Height() - 2 * style.Margin;
  // The box must at least hold one square and its padding.
  const int least_width = 3 * Padding + side + metrics.horizontalAdvance(QStringLiteral("…"));
  // Past this test at least one row fits, and name_room below is never narrower than the ellipsis.
  if (room_width < least_width || room_height < row + 2 * Padding) return {};

  // The rows that fit; when not all do, the last of them says how many are left out.
  const int fitting = std::max(1, (room_height - 2 * Padding) / row);
  int shown = int(entries.size());
  QString more;
  // The "+N" row takes one of the fitting rows: 10 entries with room for 4 show 3 names and "+7";
  // with room for 1, no name and "+10".
  if (shown > fitting) {
    shown = fitting - 1;
    more = More_Mark + QString::number(qsizetype(entries.size()) - shown);
  }
  const int name_room = room_width - 3 * Padding - side;
  int widest = more.isEmpty() ? 0 : metrics.horizontalAdvance(more);
  QStringList names;
  for (int k = 0; k < shown; ++k) {
    names.push_back(metrics.elidedText(entries[size_t(k)].Name, Qt::ElideMiddle, name_room));
    widest = std::max(widest, metrics.horizontalAdvance(names.back()));
  }
  // The three paddings lie left of the square, between square and text, and right of the text.
  const int width = 3 * Padding + side + widest;
  const int height = 2 * Padding + row * (shown + (more.isEmpty() ? 0 : 1));
  const QRect box(picture.Scale_Width() - style.Margin - width, style.Margin, width, height);

  const int old_width = picture.Draw_Width();
  const Line_Style old_style = picture.Draw_Style();
  const int32_t old_fore = picture.Fore_Color();
  const double old_x = picture.Current_X(), old_y = picture.Current_Y();
  picture.Set_Draw_Width(1);
  picture.Set_Draw_Style(Line_Style::Solid);
  // The fill covers the box's edge pixels too, so the border has to come after it.
  Fill(picture, box, style.Back);
  picture.Line(box.left(), box.top(), box.right(), box.top(), style.Frame);
  picture.Line(box.right(), box.top(), box.right(), box.bottom(), style.Frame);
  picture.Line(box.right(), box.bottom(), box.left(), box.bottom(), style.Frame);
  picture.Line(box.left(), box.bottom(), box.left(), box.top(), style.Frame);
  picture.Set_Fore_Color(style.Text);
  const int text_left = box.left() + 2 * Padding + side;
  for (int k = 0; k < shown; ++k) {
    const int top = box.top() + Padding + k * row;
    // Centres the square in its row: a row of 16 and a side of 11 leave 2 pixels above and 3
    // below.
    const int square_top = top + (row - side) / 2;
    Fill(picture, QRect(box.left() + Padding, square_top, side, side), entries[size_t(k)].Color);
    picture.Set_Current(text_left, top);
    picture.Print(names[k]);
  }
  if (!more.isEmpty()) {
    // Row number shown is the first one after the names, the one counted in the box's height when
    // more is not empty.
    picture.Set_Current(text_left, box.top() + Padding + shown * row);
    picture.Print(more);
  }
  picture.Set_Fore_Color(old_fore);
  picture.Set_Current(old_x, old_y);
  picture.Set_Draw_Width(old_width);
  picture.Set_Draw_Style(old_style);
  return box;
}
