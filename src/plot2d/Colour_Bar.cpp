/*
 * Paints a vertical colour strip row by row, then prints the two end values beside it and the unit
 * above. Draw_Colour_Bar measures the canvas font first, because the strip's place and all three
 * texts depend on the line height. It borrows the picture's pen and text position, so it reads
 * them before its first change and puts them back last.
 */
#include "plot2d/Colour_Bar.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Regional_Numbers.h"

namespace {
constexpr int32_t Text_Colour = Rgb(255, 255, 255);
constexpr int32_t Margin = 8, Strip_Width = 10, Gap = 4;
}  // namespace

Colour_Bar_Place Colour_Bar_Place_For(int32_t picture_width, int32_t picture_height,
                                      int32_t line_height) {
  // At least two text lines, so the end values do not overlap: with 16-pixel lines, picture
  // heights 60, 480 and 900 give 32, 160 and 200.
  const int32_t height = std::clamp(picture_height / 3, 2 * line_height, 200);
  return {picture_width - Margin - Strip_Width, Margin + line_height + 2, Strip_Width, height};
}

QString Colour_Bar_Number(double value) {
  if (!std::isfinite(value)) return Real_To_Text(value);
  // Rounded through text in the C locale, whatever the process's own locale says.
  return Real_To_Text(QString::number(value, 'g', 3).toDouble());
}

void Draw_Colour_Bar(Raster& picture, const Segment_Colouring& colouring) {
  const QFontMetrics metrics(picture.Canvas_Font());
  const Colour_Bar_Place place =
      Colour_Bar_Place_For(picture.Scale_Width(), picture.Scale_Height(), metrics.height());
  const int width = picture.Draw_Width();
  const Line_Style style = picture.Draw_Style();
  const int32_t fore = picture.Fore_Color();
  const double current_x = picture.Current_X(), current_y = picture.Current_Y();
  picture.Set_Draw_Width(1);
  picture.Set_Draw_Style(Line_Style::Solid);
  const auto& colours = Colour_Map::Colours();
  // With 160 rows, t falls from 1 at row 0 to 0 at row 159; a single row takes 0.5, which avoids
  // dividing by zero.
  for (int32_t row = 0; row < place.Height; ++row) {
    // The top row is the high end.
    const double t = place.Height > 1 ? 1.0 - static_cast<double>(row) / (place.Height - 1) : 0.5;
    const int32_t y = place.Top + row;
    picture.Line(place.Left, y, place.Left + place.Width - 1, y,
                 colours[static_cast<size_t>(Colour_Map::Entry_For(t))]);
  }
  picture.Set_Fore_Color(Text_Colour);
  const auto print_left_of_strip = [&](const QString& text, double y) {
    picture.Set_Current(place.Left - Gap - metrics.horizontalAdvance(text), y);
    picture.Print(text);
  };
  print_left_of_strip(Colour_Bar_Number(colouring.High), place.Top);
  print_left_of_strip(Colour_Bar_Number(colouring.Low),
                      place.Top + place.Height - metrics.height());
  // The strip's top left room for this line: Margin + height + 2, less height + 2, starts the unit
  // at Margin.
  const QString unit = Colour_Quantity_Unit(colouring.Quantity);
  picture.Set_Current(place.Left + place.Width - metrics.horizontalAdvance(unit),
                      place.Top - metrics.height() - 2);
  picture.Print(unit);
  picture.Set_Draw_Width(width);
  picture.Set_Draw_Style(style);
  picture.Set_Fore_Color(fore);
  picture.Set_Current(current_x, current_y);
}
