#pragma once
// The 3D view: the trajectory and the reference in spherical angles or in isometry, with a scale,
// a shift, continuous rotation and dragging. Handlers carry the names of the controls and events
// they serve; each traps its own errors.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "frame/Numeric_Field.h"
#include "frame/Numeric_Input.h"
#include "frame/Plot_Form.h"
#include "compute/Sample_Picking.h"
#include "desktop/Canvas.h"

struct Output_Sources;
struct View_3D_Drawing;
struct Frame_Values;
class Client_Area;
class Trail_Follower;
class Marker_Shape;

// Texts of the window.
extern const QString Form_3D_Caption;         // "3D-вид (обзорный)"
extern const QString Form_3D_Caption_Prefix;  // "3D-вид - "
extern const QString Caption_GV;              // "Сферические углы"
extern const QString Caption_IZO;             // "Изометрия"
extern const QString Overflow_Message;        // the scale-limit message of the projections
// Shown once when an overflow cannot be cured by a smaller scale (the scale is already 1, or the
// shift alone puts the picture beyond the coordinate range); the picture is left as far as it got.
extern const QString Overflow_Stop_Message;

// The rotation timer's period. The window was designed for a 1 ms timer on a platform whose timers
// tick at most every 15.6 ms, so the view turned about 64 degrees a second; a true 1 ms timer
// would spin it at up to 1000 degrees a second, faster than the eye follows. One tick per display
// frame keeps the designed pace.
constexpr int Rotation_Tick_Ms = 16;

class Form_3D : public Plot_Form {
  Q_OBJECT
public:
  // owner: the main window, whose reference and filter boxes the window takes on activation;
  // output: where saving and printing compose.
  Form_3D(Plot_Form* owner, std::function<Output_Sources()> output);
  ~Form_3D() override;

  bool Is_Main_Form() const override { return false; }
  Marker_Shape* Shape_For(int) override { return nullptr; }

  // Life of the window.
  void Form_Load();
  void Form_Activate();
  // Sizes the picture as the main window's "3D-вид" does, shows the window and stops rotation.
  void Open_From_Main_Window();

  // What an overflow of the segment routine does while the picture is drawn: the scale steps
  // down.
  std::function<void()> Overflow_Hook();

  // Projections (the picture's whole drawing); angles in radians.
  void PX3D_GV(double G, double V);
  void PX3D_IZO(int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z);

  // Handlers. A refresh draws only while the window is shown (not minimised); one asked for
  // meanwhile draws when it shows again.
  void Option_GV_Click();
  void Option_IZO_Click();
  void Option_X_Click();
  void Option_Y_Click();
  void Option_Z_Click();
  void Check_Rotate_Click();
  void Command_Refresh_Click();
  void Command_Scale_Minus_Click();
  void Command_Scale_Plus_Click();
  void Command_Deviation_Left_Minus_Click();
  void Command_Deviation_Left_Plus_Click();
  void Command_Deviation_Top_Minus_Click();
  void Command_Deviation_Top_Plus_Click();
  void Command_Save_Picture_Click();
  void Command_Print_Picture_Click();
  void Scroll_G_Change();
  void Scroll_V_Change();
  void Scroll_XYZ_Change();
  void Timer_Refresh_Timer();
  void Picture_3D_MouseDown(int Button, double X, double Y);
  void Picture_3D_MouseUp(int Button, double X, double Y);
  // The wheel over the picture: each notch forward is a click of the scale's "+", back of its
  // "-"; Delta in eighths of a degree.
  void Picture_3D_MouseWheel(int Delta);

  void Text_G_GV_Change();
  void Text_V_GV_Change();
  void Text_XYZ_Change();
  void Text_Scale_Change();
  void Text_Deviation_Left_Change();
  void Text_Deviation_Top_Change();
  // Enter (13) refreshes; other keys pass unchanged.
  void Text_G_GV_KeyPress(int16_t KeyAscii);
  void Text_V_GV_KeyPress(int16_t KeyAscii);
  void Text_XYZ_KeyPress(int16_t KeyAscii);
  void Text_Scale_KeyPress(int16_t KeyAscii);
  void Text_Deviation_Left_KeyPress(int16_t KeyAscii);
  void Text_Deviation_Top_KeyPress(int16_t KeyAscii);
  // Ends the red flash of the window's own fields (the main window's colour timer does not).
  void Timer_Color_Timer();

  // Controls, under the names every routine uses. The inherited check boxes Check_Standard_Graph,
  // Check_Aproximation_Delete and Check_Aproximation_Average exist here; the other Plot_Form
  // members stay null.
  QRadioButton* Option_GV = nullptr;
  QRadioButton* Option_IZO = nullptr;
  QGroupBox* Frame_GV = nullptr;
  Numeric_Field* Text_G_GV = nullptr;
  Numeric_Field* Text_V_GV = nullptr;
  QLabel* Label_G_gv = nullptr;
  QLabel* Label_V_gv = nullptr;
  QScrollBar* Scroll_G = nullptr;
  QScrollBar* Scroll_V = nullptr;
  QLabel* Label_X = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* Frame_IZO = nullptr;
  Numeric_Field* Text_XYZ = nullptr;
  QScrollBar* Scroll_XYZ = nullptr;
  QRadioButton* Option_X = nullptr;
  QRadioButton* Option_Y = nullptr;
  QRadioButton* Option_Z = nullptr;
  QCheckBox* Check_Rotate = nullptr;
  QPushButton* Command_Refresh = nullptr;
  QLabel* Label_Deviation_Left = nullptr;
  Numeric_Field* Text_Deviation_Left = nullptr;
  QPushButton* Command_Deviation_Left_Minus = nullptr;
  QPushButton* Command_Deviation_Left_Plus = nullptr;
  QLabel* Label_Deviation_Top = nullptr;
  Numeric_Field* Text_Deviation_Top = nullptr;
  QPushButton* Command_Deviation_Top_Minus = nullptr;
  QPushButton* Command_Deviation_Top_Plus = nullptr;
  QLabel* Label_Scale = nullptr;
  Numeric_Field* Text_Scale = nullptr;
  QPushButton* Command_Scale_Minus = nullptr;
  QPushButton* Command_Scale_Plus = nullptr;
  QPushButton* Command_Print_Picture = nullptr;
  QPushButton* Command_Save_Picture = nullptr;
  Canvas* Picture_3D = nullptr;
  QTimer* Timer_Refresh = nullptr;
  QTimer* Timer_Color = nullptr;

  // Each scroll bar's value at the last refresh, as text.
  QString Scroll_G_Tag = QStringLiteral("45");
  QString Scroll_V_Tag = QStringLiteral("45");
  QString Scroll_XYZ_Tag = QStringLiteral("0");

  // Whether a window that has just become active, after last_active was, starts Form_Activate:
  // only when the user comes from another of the program's windows, not back from a message box,
  // a dialog or another program.
  static bool Activation_Starts_Form_Activate(const QWidget* last_active, const QWidget* self);

  // The area the controls sit on; it scrolls on a screen too small for them.
  Client_Area* Client() const { return client_; }

  // The shared cursor (Form_3D_Cursor.cpp): a marker over the picture at the cursor's sample as
  // the last drawing projected it, blinking with the main window's markers and shown when its
  // "Подсвечивать текущий отсчет" is; the drawn sample nearest to canvas pixels (X, Y) (-1 none)
  // and a Ctrl+click's pick of it.
  Marker_Shape* Shape_3D = nullptr;
  void Show_Cursor(int32_t sample);
  void Blink_Shape(bool visible);
  int64_t Sample_At(double X, double Y) const;
  void Pick_3D(double X, double Y);
  std::optional<Pick_Point> Drawn_Position(int64_t index) const;
  // The session's values of the view shown in the fields, their signals blocked, each changed one
  // then checked as typed text is.
  void Show_View_Values();
  // The view a session opened before this window kept, taken at its first activation: the
  // projection and axis shown, the fields through Show_View_Values (Form_3D_Session.cpp).
  void Take_Kept_View();
  // Turning by dragging with the right button; while the button is down a frame slower than
  // Drag_Frame_Ms makes the next ones draw every Preview_Step-th sample only, and the release
  // draws the full picture.
  static constexpr double Degrees_Per_Drag_Pixel = 0.5;
  static constexpr double Drag_Frame_Ms = 16;
  void Rotate_Start(double X, double Y);
  void Rotate_Move(double X, double Y);
  void Rotate_End();
  bool Rotating() const { return rotating_; }
  int64_t Preview_Step = 1;

  // True when the last drawing ended in an error message or an overflow it could not cure.
  bool Last_Drawing_Failed() const { return drawing_failed_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void Build_Controls();
  // The refresh's drawing, shown or not (a save draws what it saves).
  void Refresh_Picture();
  void Refresh_Now();
  bool Picture_Shown() const;
  bool redraw_when_shown_ = false;
  void Connect_Handlers();

  // The common parts of the handlers.
  void Scroll_Change(QScrollBar* bar, QString& tag, Numeric_Field* partner);
  void Angle_Field_Change(Numeric_Field* field);
  void Field_KeyPress(int16_t KeyAscii);
  void Shift_Field_Add(bool across, double amount);
  void Numeric_3D(Numeric_Field* field, Limit low, Limit high);
  void Set_Axis_Option(int16_t axis);

  // The drawing bodies and their common error and overflow handling.
  template <typename Body>
  void Run_Drawing(const QString& name, Body&& body);
  // Draws through the session and shows what the filter step set the boxes to.
  void Draw_3D(View_3D_Drawing how);
  void Show_Filter_Boxes(const Frame_Values& boxes, bool was_enabled);
  void Overflow_In_Drawing(bool message_shown);
  void Stop_After_Overflow();
  bool Scale_Can_Shrink() const;
  bool Shift_Beyond_Range() const;

  void Build_Cursor_Marker();
  // The trail over the picture, on the screen only (Form_3D_Trail.cpp).
  void Build_Trail();
  void Build_Mark_Overlay();
  // A Shift+Ctrl press on a sample sets or moves a marker, which follows the pointer until the
  // left button is released; true while the press or release was the marker's.
  bool Start_Mark_Drag(int button, double x, double y);
  bool End_Mark_Drag(int button, double x, double y);
  int dragged_mark_ = -1;  // 0 A, 1 B while a Shift+Ctrl drag moves it
  std::unique_ptr<Trail_Follower> trail_;
  void Adapt_Preview(double frame_ms);
  bool Cursor_Mouse_Event(QEvent* event);
  bool marker_placed_ = false;
  int cursor_listener_ = 0;
  bool rotating_ = false;
  Pick_Point rotate_last_, rotate_rest_;

  Client_Area* client_ = nullptr;
  int wheel_rest_ = 0;  // a fine wheel's turn that has not yet made a notch
  QPointer<Plot_Form> owner_;
  std::function<Output_Sources()> output_;
  QPointer<QWidget> last_active_;
  bool drawing_failed_ = false;
  int busy_ = 0;                   // handlers of this window under way (timer ticks wait)
  bool overflow_cascade_ = false;  // the scale is being stepped down after an overflow
  bool overflow_again_ = false;
  bool overflow_quiet_ = false;  // the stop message was shown for the present scale and shift
};
