#pragma once
// What the drawing routines read from a window that owns a 2D plot: the settings-frame controls,
// which the main window and the full-screen window both carry under the same names.
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "frame/Numeric_Field.h"

class Marker_Shape;
struct Frame_Values;
struct Program_Dialogs;
struct Session_State;
struct Trajectory_Session;

// Where a window puts the controls of its settings frame: left, top and width in twips, inside the
// frame; heights are those of a check box, a label and a field.
struct Settings_Frame_Layout {
  struct At {
    int left, top, width;
  };
  At full_axes, fine_axes, aproximation_delete, aproximation_average, standard_graph, shape_visible,
      thickness_axes;
  At label_deviation_time, deviation_time, label_period, period, label_thickness, thickness,
      label_view_value, view_value, label_color_values, color_values_begin, color_values_end;
  At text_x, text_y, text_z;
  QString color_values_caption;
};

class Plot_Form : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;

  virtual bool Is_Main_Form() const = 0;
  // The session every window of the run draws from, and the choosers they share; the main window
  // owns both and hands them to each window it opens.
  Trajectory_Session& Session() const { return *session_; }
  Program_Dialogs& Dialogs() const { return *dialogs_; }
  // The session's state as plain values, read only.
  const Session_State& State() const;
  // The settings frame's controls as plain values, and shown from them: each control takes its
  // value with its signals blocked, so that no handler runs (the values already are what the
  // handlers would make them); a control the window lacks is passed over.
  Frame_Values Frame_Values_Now() const;
  void Show_Frame(const Frame_Values& frame);
  // The marker of canvas index (0 to 5 on the main window; the single one elsewhere).
  virtual Marker_Shape* Shape_For(int canvas_index) = 0;

  // The six numeric fields of the settings frame behave alike in both windows: focus selects,
  // losing the focus forces the field into its limits, Enter does the same and, when nothing had
  // to be corrected, runs the window's Enter_Action for that field.
  void Text_Deviation_Time_LostFocus();
  void Text_Period_LostFocus();
  void Text_Thickness_Graphics_LostFocus();
  void Text_View_Value_LostFocus();
  void Text_Color_Values_Begin_LostFocus();
  void Text_Color_Values_End_LostFocus();
  void Text_Deviation_Time_KeyPress();
  void Text_Period_KeyPress();
  void Text_Thickness_Graphics_KeyPress();
  void Text_View_Value_KeyPress();
  void Text_Color_Values_Begin_KeyPress();
  void Text_Color_Values_End_KeyPress();
  // What a redraw runs first: the focus-loss handlers of the six fields, in the drawing's order.
  void Run_Field_Lost_Focus_Handlers();

  // The paired check boxes: at most one grid kind and one approximation. None of them redraws.
  void Check_Aproximation_Average_Click();
  void Check_Aproximation_Delete_Click();
  void Check_Full_Axes_Click();
  void Check_Fine_Axes_Click();

  QCheckBox* Check_Full_Axes = nullptr;
  QCheckBox* Check_Fine_Axes = nullptr;
  QCheckBox* Check_Aproximation_Delete = nullptr;
  QCheckBox* Check_Aproximation_Average = nullptr;
  QCheckBox* Check_Standard_Graph = nullptr;
  QCheckBox* Check_Shape_Visible = nullptr;
  QCheckBox* Check_Thickness_Graphics_Axes = nullptr;

  Numeric_Field* Text_Deviation_Time = nullptr;
  Numeric_Field* Text_Period = nullptr;
  Numeric_Field* Text_Thickness_Graphics = nullptr;
  Numeric_Field* Text_View_Value = nullptr;
  Numeric_Field* Text_Color_Values_Begin = nullptr;
  Numeric_Field* Text_Color_Values_End = nullptr;

  QLabel* Label_Deviation_Time = nullptr;
  QLabel* Label_Period = nullptr;
  QLabel* Label_Thickness_Graphics = nullptr;
  QLabel* Label_View_Value = nullptr;
  QLabel* Label_Color_Values = nullptr;
  // The shown sample's coordinates (read-only).
  Numeric_Field* Text_X = nullptr;
  Numeric_Field* Text_Y = nullptr;
  Numeric_Field* Text_Z = nullptr;

protected:
  void Attach(Trajectory_Session& session, Program_Dialogs& dialogs) {
    session_ = &session;
    dialogs_ = &dialogs;
  }
  // Builds the check boxes, labels and fields of the settings frame at the window's places; the
  // fields start empty.
  void Build_Settings_Controls(QWidget* frame, const Settings_Frame_Layout& layout);
  // Connects the six fields and the paired boxes to the handlers above; windows call it once
  // their settings frame exists.
  void Connect_Field_Handlers();
  // What Enter in a field applies once its value is within its limits.
  virtual void Enter_Action(Numeric_Field* field);

private:
  Trajectory_Session* session_ = nullptr;
  Program_Dialogs* dialogs_ = nullptr;
  void Field_Key_Press(const char* name, Numeric_Field* field);
};

// Called first in a window's destructor: taking its controls apart moves the focus out of a
// field, whose handler would otherwise run on a window already half destroyed.
void Disconnect_Children(QWidget* window);

// A check box's value: 0 clear, 1 set.
inline int16_t Value(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
// Sets a check box's value; a change runs its click handler, as a click by the user would.
void Set_Value(QCheckBox* box, int value);
