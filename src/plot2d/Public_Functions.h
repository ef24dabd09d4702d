#pragma once
// The shared 2D drawing routines: canvas preparation, the segment routine and the approximation
// filters. Each traps its own run-time errors by the program's convention.
#include <QCheckBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <source_location>

#include "app/Public_Variables.h"
#include "platform/Canvas.h"
#include "platform/Run_Error.h"

class Plot_Form;

// Clears the canvas and draws its axes, grid, division marks, caption and frame from the owning
// window's settings; sizes that canvas's marker; leaves the line width at the trajectory thickness.
// Sets Vars.Picture_Height/Width, Color_Begin_Index, Color_End_Index and View_Index.
void Prepare_Picture(Canvas& Picture, Plot_Form& Owner_Form);

// Draws one segment unless it reaches past the right edge, lies wholly below the bottom edge, or
// repeats the last segment drawn on this canvas since it was cleared. -1 after a normal run, 0
// after a trapped error.
int16_t Picture_Liner(Canvas& Picture, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                      int32_t Color);

// What Picture_Liner skips as an exact repeat of the canvas's last segment; callers with many
// segments test it first to spare the call.
inline bool Repeats_Last_Segment(Canvas& Picture, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                 int32_t Color) {
  const Liner_Memo_Record& memo = Picture.Memo();
  return memo.valid && Color == memo.Color && X1 == memo.X1 && Y1 == memo.Y1 && X2 == memo.X2 &&
         Y2 == memo.Y2;
}

// The 3D window hooks in here when it is built: an overflow on its picture becomes the scale-limit
// message and a scale step down instead of the standard error message.
struct Liner_3D_Hooks {
  std::function<bool(const Canvas&)> Is_3D_Picture;
  std::function<void()> Command_Scale_Minus_Click;
};
extern Liner_3D_Hooks Liner_3D;
extern const QString Scale_Limit_Message;

// To_Int32 for the drawing loops: halves to even, overflow (error 6) outside 32 bits, without the
// library call. The sum with 1.5 * 2^52 rounds in the processor's default mode, which is to even.
inline int32_t Round_To_Pixel(double value,
                              std::source_location where = std::source_location::current()) {
  if (!(value >= -2147483648.5 && value < 2147483647.5)) Raise(Error_Number::Overflow, where);
  constexpr double Shift = 6755399441055744.0;
  return static_cast<int32_t>((value + Shift) - Shift);
}

// Sets Vars.Aproximation_Coefficient from the lengths of the trajectory and the reference and
// enables, disables or clears the window's two approximation boxes.
void Step_Aproximation_Calculation(Plot_Form& Owner_Form);
// The same on any pair of boxes; with a Caption_Picture (the 3D window's) the coefficient is also
// printed there.
void Step_Aproximation_Calculation(QCheckBox* Average, QCheckBox* Delete,
                                   Canvas* Caption_Picture);

// Replaces the values at Start_Index + K of the arrays by the means of those at Start_Index + 1 to
// Start_Index + K (K = Vars.Aproximation_Coefficient); Arrays_Count 2 leaves Array_3 alone.
void Aproximation_Average_Arrays(Series& Array_1, Series& Array_2, Series& Array_3,
                                 int32_t Start_Index, int16_t Arrays_Count, int32_t Last_Bound);

// Caption texts.
extern const QString Average_Caption;  // ": Коэффициент усредняющей аппроксимации - "
extern const QString Delete_Caption;   // ": Коэффициент исключающей аппроксимации - "
