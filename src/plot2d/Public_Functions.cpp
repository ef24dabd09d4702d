// The segment routine through which every trajectory segment of every plot is drawn.
#include "plot2d/Public_Functions.h"

#include <algorithm>

#include "platform/Error_Guard.h"
#include "platform/Platform.h"

const QString Scale_Limit_Message = QStringLiteral(
    "Достигнут предел масштаба для данного графика. Восстановлено предыдущее значение масштаба.");

int16_t Picture_Liner(Raster& Picture, const Liner_Frame& Frame, int32_t X1, int32_t Y1, int32_t X2,
                      int32_t Y2, int32_t Color) {
  // The memory of the last segment belongs to the canvas and is forgotten when it is cleared, so a
  // repeat is skipped only where it really is already drawn.
  try {
    if (X1 > Frame.Picture_Width || X2 > Frame.Picture_Width) return -1;
    if (Y1 > Frame.Picture_Height && Y2 > Frame.Picture_Height) return -1;
    if (Repeats_Last_Segment(Picture, X1, Y1, X2, Y2, Color)) return -1;
    Picture.Line(X1, Y1, X2, Y2, Color);
    Picture.Memo() = Liner_Memo_Record{X1, X2, Y1, Y2, Color, true};
    return -1;
  } catch (const Run_Error& error) {
    if (error.number() == Error_Number::Overflow && Frame.On_Scale_Limit) {
      Msg_Box(Scale_Limit_Message, Message_Buttons::Ok);
      Frame.On_Scale_Limit();
    } else {
      Report_Error(QStringLiteral("Picture_Liner"), error);
    }
  } catch (...) {
    // Anything else (out of memory) takes the standard message through the convention.
    Guarded(QStringLiteral("Picture_Liner"), [] { throw; });
  }
  return 0;
}

void Raster_Layer::Lay_Over(const Scan_Lines& lines, int32_t from, int32_t to) {
  const int64_t w = std::min(width_, lines.width);
  const int64_t low = std::max<int64_t>(from, touched_low_);
  const int64_t high = std::min<int64_t>({to - 1, touched_high_, lines.height - 1});
  for (int64_t y = low; y <= high; ++y) {
    QRgb* layer = pixels_.data() + y * width_;
    QRgb* to_row = lines.bits + y * lines.stride;
    for (int64_t x = 0; x < w; ++x)
      if (layer[x]) {
        to_row[x] = layer[x];
        layer[x] = 0;
      }
  }
}
