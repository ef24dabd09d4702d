#pragma once
// The shared 2D drawing routines: canvas preparation, the segment routine and the approximation
// filters. Each traps its own run-time errors by the program's convention.
//
// Nothing here reads a window or the program's state: each routine takes what it draws from, so
// it can be called on any canvas, in a test or on a worker thread.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <source_location>

#include "platform/Colors.h"
#include "platform/Raster.h"
#include "platform/Run_Error.h"
#include "platform/Series.h"
#include "plot2d/Repeated_Segments.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Everything Prepare_Picture draws from. The settings frame's fields come as typed: turning them
// into numbers is part of the preparation and fails the way it does.
struct Picture_Description {
  QString Thickness_Text, Period_Text, Color_Begin_Text, Color_End_Text, View_Value_Text;
  int16_t Full_Axes = 0, Fine_Axes = 0, Thickness_Axes = 0;
  int16_t Aproximation_Average = 0, Aproximation_Delete = 0;
  int16_t Aproximation_Coefficient = 1;
  // Axis origins of the six overview plots and (index 6) the full-screen plot; the canvas's
  // index picks its own. The pan applies to the full-screen plot alone.
  std::array<int32_t, 7> Origin_Left{}, Origin_Top{};
  int32_t Offset_X = 0, Offset_Y = 0;
  int16_t Division_Pixels = 0;
  double Max_Radius = 0;
  std::array<int32_t, 2> Color_Grid{};  // fine grid, axes
  int32_t Color_Axes = 0;               // division marks
  bool Has_Marker = true;               // the window has a marker for this canvas
  QString Caption;                      // drawn instead of the canvas's tag when set
};

// What the preparation found, for the caller to keep: each field is written when the
// preparation reaches it, so after an error the ones before it are already there.
struct Prepared_Picture {
  int32_t Picture_Height = 0, Picture_Width = 0;
  int32_t Color_Begin_Index = 0, Color_End_Index = 0, View_Index = 0;
  std::optional<int> Marker_Size;  // side of the canvas's marker, once reached
};

// Clears the canvas and draws its axes, grid, division marks, caption and frame; leaves the line
// width at the trajectory thickness. Errors are reported under "Prepare_Picture".
void Prepare_Picture(Raster& Picture, const Picture_Description& Description,
                     Prepared_Picture& Prepared);

extern const QString Scale_Limit_Message;

// The picture a segment goes on, as the segment routine tests it: the size last prepared, and
// what an overflow means there.
struct Liner_Frame {
  int32_t Picture_Width = 0, Picture_Height = 0;
  // Set (the 3D picture): an overflow shows Scale_Limit_Message and calls this instead of the
  // standard error message.
  std::function<void()> On_Scale_Limit;
};

// Draws one segment unless it reaches past the right edge, lies wholly below the bottom edge, or
// repeats the last segment drawn on this canvas since it was cleared. -1 after a normal run, 0
// after a trapped error.
int16_t Picture_Liner(Raster& Picture, const Liner_Frame& Frame, int32_t X1, int32_t Y1, int32_t X2,
                      int32_t Y2, int32_t Color);

// What Picture_Liner skips as an exact repeat of the canvas's last segment; callers with many
// segments test it first to spare the call.
inline bool Repeats_Last_Segment(Raster& Picture, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                 int32_t Color) {
  const Liner_Memo_Record& memo = Picture.Memo();
  return memo.valid && Color == memo.Color && X1 == memo.X1 && Y1 == memo.Y1 && X2 == memo.X2 &&
         Y2 == memo.Y2;
}

// Picture_Liner for loops of many segments whose coordinates are already whole 32-bit pixels: the
// same edge tests, the same memory of the last segment, the same pixels, with the scan lines
// looked up once. Nothing it draws can fail. It draws on the picture itself, or on a layer of the
// picture's size that is laid over it afterwards (solid lines only); Memo() is the memory the
// picture keeps afterwards.
class Segment_Writer {
public:
  Segment_Writer(Raster& picture, int32_t picture_width, int32_t picture_height)
      : picture_(&picture),
        record_(picture.Record()),
        lines_(picture.Recorded_Lines()),
        memo_(picture.Memo()),
        pw_(picture_width),
        ph_(picture_height),
        width_(picture.Draw_Width()),
        solid_(picture.Draw_Style() == Line_Style::Solid) {}
  // On a layer, in solid lines of the given width, starting with no memory: a repeat of the
  // segment drawn last before it is drawn again, which changes no pixel.
  Segment_Writer(const Scan_Lines& layer, int32_t picture_width, int32_t picture_height, int width)
      : lines_(layer), pw_(picture_width), ph_(picture_height), width_(width), solid_(true) {}
  Segment_Writer(const Segment_Writer&) = delete;
  Segment_Writer& operator=(const Segment_Writer&) = delete;

  [[gnu::always_inline]] void Draw(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color) {
    if (X1 > pw_ || X2 > pw_) return;
    if (Y1 > ph_ && Y2 > ph_) return;
    if (memo_.valid && Color == memo_.Color && X1 == memo_.X1 && Y1 == memo_.Y1 && X2 == memo_.X2 &&
        Y2 == memo_.Y2)
      return;
    if (repeats_ && repeats_->Seen(X1, Y1, X2, Y2, Color)) {
      memo_ = Liner_Memo_Record{X1, X2, Y1, Y2, Color, true};
      return;
    }
    if (width_ <= 1 && solid_) {
      if (record_) [[unlikely]]
        record_->Segment(X1, Y1, X2, Y2, To_QRgb(Color), 1, false);
      Thin_Line(lines_, X1, Y1, X2, Y2, To_QRgb(Color));
    } else {
      Draw_Other(X1, Y1, X2, Y2, Color);
    }
    memo_ = Liner_Memo_Record{X1, X2, Y1, Y2, Color, true};
  }

  const Liner_Memo_Record& Memo() const { return memo_; }

  // From now on a segment drawn again in the same colour as one since the colour last changed is
  // left out (its pixels hold that colour already), for a writer that alone draws on its lines
  // while it is in use. Not when a record is kept, which holds every segment, nor for dotted
  // lines.
  void Leave_Out_Repeats() {
    if (!record_ && solid_ && !repeats_) repeats_ = std::make_unique<Repeated_Segments>();
  }

private:
  [[gnu::noinline]] void Draw_Other(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color) {
    if (solid_) {
      if (record_) record_->Segment(X1, Y1, X2, Y2, To_QRgb(Color), width_, false);
      Wide_Line(lines_, width_, X1, Y1, X2, Y2, To_QRgb(Color));
    } else
      picture_->Line(X1, Y1, X2, Y2, Color);  // dotted: through the painter
  }

  Raster* picture_ = nullptr;
  Drawing_Record* record_ = nullptr;  // the picture's, when it keeps one
  Scan_Lines lines_;
  Liner_Memo_Record memo_;
  std::unique_ptr<Repeated_Segments> repeats_;
  int32_t pw_, ph_;
  int width_;
  bool solid_;
};

// A layer of a picture's size for one part of a drawing split by samples: the pixels its part
// drew, the rest zero (no colour drawn is: they are all opaque). Laid over the picture in the
// order of the parts, the layers give what drawing the parts one after another gives. A layer
// knows the rows it was drawn on, and laying it over clears them, so it can be used again.
class Raster_Layer {
public:
  Raster_Layer(int32_t width, int32_t height)
      : pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)),
        width_(width),
        height_(height) {}
  bool Sized(int32_t width, int32_t height) const { return width == width_ && height == height_; }
  Scan_Lines Lines() { return {pixels_.data(), width_, width_, height_}; }
  // Rows from y1 to y2 (either order, clipped to the layer) may have been drawn on.
  void Touch(int64_t y1, int64_t y2) {
    if (y1 > y2) std::swap(y1, y2);
    if (y2 < 0 || y1 >= height_) return;
    touched_low_ = std::min<int64_t>(touched_low_, std::max<int64_t>(y1, 0));
    touched_high_ = std::max<int64_t>(touched_high_, std::min<int64_t>(y2, height_ - 1));
  }
  void Touch_All() { Touch(0, height_ - 1); }
  // Lays rows from `from` to `to` - 1 over lines (of the same size) and clears them in the layer.
  void Lay_Over(const Scan_Lines& lines, int32_t from, int32_t to);
  void Lay_Over(const Scan_Lines& lines) { Lay_Over(lines, 0, height_); }
  // After every row was laid over.
  void Forget_Touched() {
    touched_low_ = INT64_MAX;
    touched_high_ = -1;
  }

private:
  std::vector<QRgb> pixels_;
  int32_t width_, height_;
  int64_t touched_low_ = INT64_MAX, touched_high_ = -1;
};

// To_Int32 for the drawing loops: halves to even, overflow (error 6) outside 32 bits, without the
// library call. The sum with 1.5 * 2^52 rounds in the processor's default mode, which is to even.
inline int32_t Round_To_Pixel(double value,
                              std::source_location where = std::source_location::current()) {
  if (!(value >= -2147483648.5 && value < 2147483647.5)) Raise(Error_Number::Overflow, where);
  constexpr double Shift = 6755399441055744.0;
  return static_cast<int32_t>((value + Shift) - Shift);
}

// Round_To_Pixel for a value already known to lie within 32 bits, without the test: where the
// processor converts in its rounding mode (the default one, halves to even) in one instruction,
// that; otherwise the same sum.
inline int32_t Whole_Pixel(double value) {
#ifdef __SSE2__
  return _mm_cvtsd_si32(_mm_set_sd(value));
#else
  constexpr double Shift = 6755399441055744.0;
  return static_cast<int32_t>((value + Shift) - Shift);
#endif
}

// The filter coefficient K from the lengths of the trajectory and the reference (last indices)
// and the approximation base B, and what becomes of the window's two approximation boxes. Each
// field is set when the step reaches it, so after a reported error the earlier ones stand.
struct Aproximation_Step {
  bool Enable_Boxes = false;           // both boxes enabled
  bool Clear_Boxes = false;            // then both cleared and disabled
  std::optional<int16_t> Coefficient;  // the new K
  bool Caption = false;                // the step ran to the end: K may be printed
};
Aproximation_Step Aproximation_Step_For(int32_t Base, int32_t Last_Index,
                                        int32_t Standard_Last_Index, int16_t Average_Checked,
                                        int16_t Delete_Checked);

// The 3D caption of the coefficient K for the checked filter ("" when none is checked).
extern const QString Average_3D_Caption;  // "     Коэффициент усредняющей аппроксимации - "
extern const QString Delete_3D_Caption;  // "     Коэффициент исключающей аппроксимации - "

// Replaces the values at Start_Index + K of the arrays by the means of those at Start_Index + 1 to
// Start_Index + K (K = Coefficient); Arrays_Count 2 leaves Array_3 alone.
void Aproximation_Average_Arrays(Series& Array_1, Series& Array_2, Series& Array_3,
                                 int32_t Start_Index, int16_t Arrays_Count, int32_t Last_Bound,
                                 int16_t Coefficient);

// Caption texts.
extern const QString Average_Caption;  // ": Коэффициент усредняющей аппроксимации - "
extern const QString Delete_Caption;  // ": Коэффициент исключающей аппроксимации - "
