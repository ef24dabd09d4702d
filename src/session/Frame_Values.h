#pragma once
// A plot window's settings frame as plain values: the six numeric fields as typed, the two
// accepted texts (tags) of the shift and the period, and the check boxes. The windows read theirs
// from the controls; a run without windows keeps them here.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct Trajectory_Session;

enum class Frame_Field { Deviation_Time, Period, Thickness, View_Value, Color_Begin, Color_End };

struct Frame_Values {
  // The designed values of the main window's frame.
  QString Deviation_Time = QStringLiteral("0");
  QString Period = QStringLiteral("1000");
  QString Thickness = QStringLiteral("1");
  QString View_Value = QStringLiteral("1");
  QString Color_Begin = QStringLiteral("0");
  QString Color_End = QStringLiteral("10");
  QString Deviation_Time_Tag = QStringLiteral("0");
  QString Period_Tag = QStringLiteral("1000");

  int16_t Full_Axes = 0, Fine_Axes = 1;
  int16_t Aproximation_Delete = 0, Aproximation_Average = 0;
  int16_t Standard_Graph = 0, Shape_Visible = 0, Thickness_Axes = 0;
  // The two filter boxes can be disabled (and cleared) by the filter step.
  bool Aproximation_Enabled = true;

  bool operator==(const Frame_Values&) const = default;

  QString& Text(Frame_Field field);
  const QString& Text(Frame_Field field) const;

  // The paired boxes as their click handlers keep them: at most one grid and one filter.
  void Set_Full_Axes(int16_t value);
  void Set_Fine_Axes(int16_t value);
  void Set_Aproximation_Delete(int16_t value);
  void Set_Aproximation_Average(int16_t value);
};

// A field's limits for the trajectory and the frame as they stand; nothing when one could not be
// read (that is reported under "Numeric" and the field is left alone).
struct Field_Limits {
  std::optional<double> low, high;
};
std::optional<Field_Limits> Limits_Of(Frame_Field field, const Frame_Values& frame,
                                      const Trajectory_Session& session);

// What losing the focus does to a field: forces it into its limits. False when it had to be
// corrected (unless a redraw is re-reading the fields: then silently, and true). Errors are
// reported under name.
bool Force_Field(Frame_Values& frame, Frame_Field field, const Trajectory_Session& session,
                 const char* name);
// What a redraw runs first: every field forced into its limits, in the drawing's order.
void Force_Fields(Frame_Values& frame, const Trajectory_Session& session);

// A frame's value by the name of the control that shows it ("Text_Period", "Check_Full_Axes"):
// a field's text as typed, a box's value; none for a name the frame keeps no value under.
const QString* Frame_Text_Named(const Frame_Values& frame, const QString& control);
const int16_t* Frame_Box_Named(const Frame_Values& frame, const QString& control);
// Whether the box of that name is one of the two filter boxes, which the filter step disables.
bool Is_Filter_Box_Name(const QString& control);
