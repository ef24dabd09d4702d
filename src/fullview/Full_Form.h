#pragma once
// The full-screen window: one overview plot on a large canvas with its own scales, numbers along
// both axes, panning by the scroll bars and by dragging, and a command that brings the plot back
// into view. Handlers carry the names of the controls and events they serve; each traps its own
// errors.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <memory>
#include <functional>
#include <vector>

#include "frame/Plot_Form.h"
#include "session/Full_View_Values.h"
#include "desktop/Canvas.h"
#include "desktop/Marker_Shape.h"

struct Output_Sources;
class Client_Area;
class Trail_Follower;
class QLineEdit;

// What the full-screen window takes from the main window it belongs to: its settings frame (read
// by control name, and its thickness written back), the overview plots and their scale lists, the
// samples' count field, and where saving and printing compose.
struct Full_Form_Links {
  Plot_Form* Main_Frame = nullptr;
  std::array<const Canvas*, 6> Overview{};
  std::array<const QComboBox*, 13> Combo_Scale{};  // 1 to 12
  const QLineEdit* Count_Max = nullptr;
  std::function<Output_Sources()> Output;
};

class Full_Form : public Plot_Form {
  Q_OBJECT
public:
  explicit Full_Form(const Full_Form_Links& links);
  ~Full_Form() override;

  bool Is_Main_Form() const override { return false; }
  Marker_Shape* Shape_For(int canvas_index) override;

  // Start-up and shut-down.
  void Form_Load();
  void Form_Unload();
  bool Unloaded() const { return unloaded_; }
  // The plot the start-up copied its scale lists and tag for.
  int Loaded_Index() const { return loaded_index_; }

  // Check boxes (they keep the pairs exclusive; none redraws).

  // Commands.
  void Command_Refresh_Click();
  void Command_Find_Click();
  void Command_Save_Picture_Click();
  void Command_Print_Picture_Click();
  // The save that start-up makes while "Сохранить полноэкранные графики" runs.
  void Save_Full_Picture();

  // Drawing, scales, panning and fitting.
  void Refresh_2D_Full(int16_t Index);
  // The followed file grew or was read again (notice: what the title then adds): the count and
  // the title as the main window shows them.
  void Follow_Growth(const QString& notice);
  // redraw false: the window set the list or bar itself, with its signals blocked; the handler
  // takes the scale or the pan and draws nothing.
  void Combo_Scale_Click(int Index, bool redraw = true);
  void Scroll_X_Change(bool redraw = true);
  void Scroll_Y_Change(bool redraw = true);
  void Picture_2d_Full_MouseDown(int Index, int Button, int Shift, float X, float Y);
  void Picture_2d_Full_MouseUp(int Index, int Button, int Shift, float X, float Y);
  void Tailoring(int32_t Point);

  // The wheel over the picture steps the vertical scale list, with Shift (or a sideways wheel) the
  // horizontal one, as choosing the next entry does; Delta in eighths of a degree, forward
  // positive.
  void Picture_2d_Full_MouseWheel(int Delta, bool Across);
  // The read-out of the values under the pointer, in canvas pixels; Leave empties it.
  void Picture_2d_Full_MouseMove(float X, float Y);
  void Picture_2d_Full_Leave();
  // The arrow keys pan one division as the scroll bars' arrows do; true when the key panned.
  bool Form_KeyDown(int Key_Code);

  // The shared cursor (Full_Form_Cursor.cpp): the marker and coordinates moved without drawing
  // again, the sample a Ctrl+click at canvas pixels picks (-1 none), and the pick.
  void Show_Cursor(int32_t sample);
  int64_t Full_Sample_At(double X, double Y) const;
  void Pick_Full(double X, double Y);
  // Window-level state.
  std::array<double, 3> Full_Scale_Factor{};  // 1 and 2

  // Controls, under the names every routine uses.
  Canvas* Picture_2d_Full = nullptr;  // index 6
  Marker_Shape* Shape = nullptr;
  QScrollBar* Scroll_X = nullptr;
  QScrollBar* Scroll_Y = nullptr;
  QLabel* Label_Height_Picture = nullptr;
  QLabel* Label_Width_Picture = nullptr;
  std::array<QComboBox*, 3> Combo_Scale{};  // 1 horizontal, 2 vertical
  QLabel* Label_Count_Max = nullptr;
  Numeric_Field* Text_Count_Max = nullptr;
  QPushButton* Command_Find = nullptr;
  QPushButton* Command_Save_Picture = nullptr;
  QPushButton* Command_Print_Picture = nullptr;
  QFrame* Frame_Settings = nullptr;

  QPushButton* Command_Refresh = nullptr;
  // The values under the pointer, in the free space right of the picture.
  QLabel* Label_Cursor = nullptr;

  // The area the controls sit on; it scrolls on a screen too small for them.
  Client_Area* Client() const { return client_; }

  // The main window's settings frame (error 5 once that window is gone).
  Plot_Form& Main() const;

  // The marker check of "Обновить": a left edge outside 0 .. 1235 or a top edge outside 0 .. 900
  // pixels counts as off the view.
  static constexpr double Marker_Right_Bound = 1235;
  static constexpr double Marker_Bottom_Bound = 900;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build_Controls();
  // The trail over the plot, on the screen only (Full_Form_Trail.cpp).
  void Build_Trail();
  void Build_Mark_Overlay();
  // A Shift+Ctrl press sets or moves a marker there, which then follows the pointer until the
  // release instead of the plot panning (Full_Form_Marks.cpp); true when they took the event.
  bool Start_Mark_Drag(int button, double x, double y);
  bool End_Mark_Drag(int button, double x, double y);
  int dragged_mark_ = -1;  // 0 A, 1 B while a Shift+Ctrl drag moves it
  std::unique_ptr<Trail_Follower> trail_;
  void Build_Settings_Frame();
  void Connect_Handlers();
  void Enter_Action(Numeric_Field* field) override;
  // What a change of a bar's value by the user does once the value is set: the redraw waits for
  // the next turn of the event loop, so a burst of changes draws once.
  void Redraw_After_User_Scroll();
  // The session's lists, scale factors and bars shown, the controls' signals blocked (its change
  // listener, on Change::Lists).
  void Show_View(const Full_View_Values& view);

  QPointer<Plot_Form> main_;
  Full_Form_Links links_;
  int cursor_listener_ = 0;
  Client_Area* client_ = nullptr;
  bool unloaded_ = false;
  int loaded_index_ = -1;
  // Set while the marker check of "Обновить" runs a fitting: the refresh that ends it does not
  // check again.
  bool fitting_from_marker_check_ = false;
  bool user_scroll_ = false;
  bool redraw_pending_ = false;
  // Turns of a fine wheel that have not yet made a notch, per list (1 and 2).
  std::array<int, 3> wheel_rest_{};
};
