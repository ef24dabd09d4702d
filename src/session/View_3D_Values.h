#pragma once
// The 3D window's view as plain values: the projection chosen, its angles, scale and shift, as
// the window's fields show them. The session keeps them (session/Session_3D.cpp) and the window
// shows them.
#include <array>
#include <cstdint>
#include <functional>

struct Frame_Values;

struct View_3D_Values {
  bool Isometry = false;  // "Изометрия" chosen; otherwise "Сферические углы"
  // The spherical angles G and V, and the isometry's angle, in degrees as their fields hold them.
  double G = 45, V = 45, XYZ = 0;
  // The isometry's axis chosen (1 X, 2 Y, 3 Z), and the one its last refresh turned about (0
  // before the window's load).
  int16_t Axis_Option = 1;
  int16_t Rotation_Axis = 0;
  // Each axis's angle as its last refresh left it, in radians: a return to an axis starts there.
  std::array<double, 3> Axis_Angles{};
  // "Масштаб, %" as its field holds it; the drawing takes Scale_Percent / 1000 pixels a unit.
  double Scale_Percent = 0;
  // The two shift fields as they hold them (up is positive), and the pixels the picture's centre
  // moves by (Shift_Top down the picture).
  double Shift_Across = 0, Shift_Up = 0;
  int32_t Shift_Left = 0, Shift_Top = 0;
  std::array<int32_t, 3> Axis_Colors{};
  // Where a drag of the picture began.
  int16_t Drag_X = 0, Drag_Y = 0;

  double Scale() const { return Scale_Percent / 1000; }
};

// An angle field's degrees in the radians the projections take.
double View_3D_Radians(double degrees);

// The 3D window's angle fields.
enum class View_3D_Angle { G, V, XYZ };

// What one drawing of the 3D picture takes: the projection with its angles (radians), the
// window's filter boxes (the filter step sets them), what an overflow of the segment routine does
// instead of its message, and a drag's thinning (every preview_step-th sample drawn).
struct View_3D_Drawing {
  bool isometry = false;
  double G = 0, V = 0;
  int16_t Nos = 0;
  double Ang_X = 0, Ang_Y = 0, Ang_Z = 0;
  Frame_Values* boxes = nullptr;
  std::function<void()> overflow;
  int64_t preview_step = 1;
};
