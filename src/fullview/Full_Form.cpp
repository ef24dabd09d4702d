// The full-screen window's controls: captions, fonts, places and initial states, and their wiring.
#include "frame/Trail_Follower.h"
#include "session/Trajectory_Session.h"
#include "fullview/Full_Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>

#include "desktop/Twips.h"
#include "desktop/Client_Area.h"
#include "platform/Colors.h"
#include "desktop/Command_Keys.h"
#include "frame/Cursor_Keys.h"
#include "platform/Fonts.h"
#include "platform/Run_Error.h"

namespace {

// The shift state of the mouse events: 1 Shift, 2 Ctrl, 4 Alt.
int Shift_State() {
  const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}
}  // namespace

Full_Form::Full_Form(const Full_Form_Links& links) : main_(links.Main_Frame), links_(links) {
  if (!links.Main_Frame) Raise(Error_Number::Object_Not_Set);
  Attach(links.Main_Frame->Session(), links.Main_Frame->Dialogs());
  setObjectName(QStringLiteral("Full_Form"));
  // A window of its own; closing the main window closes it, and it never outlives it.
  if (links.Main_Frame)
    connect(links.Main_Frame, &QObject::destroyed, this, [this] { delete this; });
  Build_Controls();
  Build_Settings_Frame();
  Connect_Handlers();
  cursor_listener_ = Session().Subscribe_Changes([this](Changes what) {
    if (unloaded_) return;  // a followed file's count, the lists and bars, the cursor as kept
    if (Has(what, Change::Counts)) Text_Count_Max->setText(QString::number(State().Count_Max));
    if (Has(what, Change::Lists)) Show_View(Session().Full_Window_View());
    if (Has(what, Change::Cursor)) Show_Cursor(Session().Cursor_Sample());
  });
  Build_Trail();
}

Full_Form::~Full_Form() {
  Session().Unsubscribe_Changes(cursor_listener_);
  Disconnect_Children(this);
}

Plot_Form& Full_Form::Main() const {
  if (!main_) Raise(Error_Number::Invalid_Argument, QStringLiteral("The main window is gone"));
  return *main_;
}

Marker_Shape* Full_Form::Shape_For(int) { return Shape; }

void Full_Form::Build_Controls() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Полный экран"));
  resize(Twips(19080), Twips(12120));
  // The controls' own font: every caption was laid out for it.
  setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 8.25));

  // Some controls lie below the designed height; on a screen too small for them the client area
  // scrolls instead of cutting them off.
  client_ = new Client_Area(this);
  QWidget* area = client_->Holder();

  Picture_2d_Full = new Canvas(6, area);
  Picture_2d_Full->setObjectName(QStringLiteral("Picture_2d_Full_6"));
  Place(Picture_2d_Full, 240, 120, 18660, 13425);
  Picture_2d_Full->Set_Back_Color(Rgb(0, 0, 0));
  Picture_2d_Full->Set_Fore_Color(Rgb(255, 255, 255));
  Picture_2d_Full->Set_Canvas_Font(Designed_Font(QStringLiteral("MS Sans Serif"), 9.6, true));
  Picture_2d_Full->Set_Picture_Size(Picture_2d_Full->width(), Picture_2d_Full->height());
  Picture_2d_Full->Cls();
  // The read-out follows the pointer without a button held; a click on the picture takes the
  // focus there, so the arrows pan.
  Picture_2d_Full->setMouseTracking(true);
  Picture_2d_Full->setFocusPolicy(Qt::ClickFocus);

  Shape = new Marker_Shape(Picture_2d_Full);
  Shape->setObjectName(QStringLiteral("Shape"));
  Place(Shape, 0, 0, 120, 120);

  Scroll_X = new QScrollBar(Qt::Horizontal, area);
  Scroll_X->setObjectName(QStringLiteral("Scroll_X"));
  Place(Scroll_X, 240, 13440, 18720, 300);
  Scroll_Y = new QScrollBar(Qt::Vertical, area);
  Scroll_Y->setObjectName(QStringLiteral("Scroll_Y"));
  Place(Scroll_Y, 0, 120, 285, 13335);
  for (QScrollBar* bar : {Scroll_X, Scroll_Y}) {
    bar->setRange(0, 32766);
    bar->setValue(16383);
    // One step of a bar is one division, by the arrows and by the track alike.
    bar->setSingleStep(1);
    bar->setPageStep(1);
  }

  const QFont arrow_font = Designed_Font(QStringLiteral("DejaVu Sans"), 11.4);
  Label_Height_Picture = new QLabel(QStringLiteral("↕"), area);
  Label_Height_Picture->setFont(arrow_font);
  Place(Label_Height_Picture, 240, 13800, 255, 255);
  Label_Width_Picture = new QLabel(QStringLiteral("↔"), area);
  Label_Width_Picture->setFont(arrow_font);
  Place(Label_Width_Picture, 1560, 13845, 255, 255);

  const int combo_left[3] = {0, 1800, 480};
  for (int e = 1; e <= 2; ++e) {
    auto* combo = new QComboBox(area);
    combo->setObjectName(QStringLiteral("Combo_Scale_%1").arg(e));
    combo->setEditable(false);
    Place(combo, combo_left[e], 13800, 855, 315);
    Combo_Scale[e] = combo;
  }

  Label_Count_Max = new QLabel(QStringLiteral("Всего отсчетов"), area);
  Label_Count_Max->setWordWrap(true);
  Place(Label_Count_Max, 2880, 13800, 780, 375);
  Text_Count_Max = new Numeric_Field(QString(), area);
  Text_Count_Max->setObjectName(QStringLiteral("Text_Count_Max"));
  Place(Text_Count_Max, 2760, 14280, 915, 288);
  Text_Count_Max->setReadOnly(true);
  Text_Count_Max->setEnabled(false);
  Text_Count_Max->Set_Back_Color(Menu_Color);

  const auto button = [area](const char* name, const QString& caption, int left, int top,
                             int width) {
    auto* b = new QPushButton(caption, area);
    b->setObjectName(QString::fromLatin1(name));
    Place(b, left, top, width, 300);
    return b;
  };
  Command_Find = button("Command_Find", QStringLiteral("Найти график"), 120, 14280, 1395);
  Command_Save_Picture =
      button("Command_Save_Picture", QStringLiteral("Сохранить"), 1680, 14280, 1035);
  Command_Print_Picture =
      button("Command_Print_Picture", QStringLiteral("Печать (с препросмотром)"), 120, 14640, 2355);

  Frame_Settings = new QFrame(area);
  Frame_Settings->setObjectName(QStringLiteral("Frame_Settings"));
  Frame_Settings->setFrameShape(QFrame::Box);
  Frame_Settings->setFrameShadow(QFrame::Sunken);
  Place(Frame_Settings, 3720, 13800, 15255, 1215);

  // Right of the picture and its bar nothing is placed; on a screen narrower than that column the
  // read-out is cut, and it never makes the window scroll.
  Label_Cursor = new QLabel(area);
  Label_Cursor->setObjectName(QStringLiteral("Label_Cursor"));
  Label_Cursor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(Label_Cursor, 19080, 120, 2400, 600);
  client_->Outside_Design(Label_Cursor);
}

void Full_Form::Build_Settings_Frame() {
  QWidget* frame = Frame_Settings;
  Settings_Frame_Layout layout;
  layout.full_axes = {120, 120, 1575};
  layout.fine_axes = {120, 360, 1575};
  layout.aproximation_delete = {120, 600, 3615};
  layout.aproximation_average = {120, 840, 3375};
  layout.standard_graph = {2880, 120, 2895};
  layout.shape_visible = {2880, 360, 2775};
  layout.thickness_axes = {2880, 600, 3135};
  layout.label_deviation_time = {6120, 120, 1740};
  layout.deviation_time = {6120, 360, 1515};
  layout.label_period = {7800, 120, 1980};
  layout.period = {7800, 360, 1875};
  layout.label_thickness = {9840, 120, 1545};
  layout.thickness = {9840, 360, 1395};
  layout.label_view_value = {11400, 120, 1500};
  layout.view_value = {11400, 360, 1275};
  layout.label_color_values = {12720, 120, 1935};
  layout.color_values_begin = {12840, 360, 1155};
  layout.color_values_end = {14040, 360, 1155};
  layout.text_x = {9480, 840, 1335};
  layout.text_y = {10800, 840, 1335};
  layout.text_z = {12120, 840, 1335};
  layout.color_values_caption = QStringLiteral("Подкрасить отрезок, с");
  Build_Settings_Controls(frame, layout);
  Check_Standard_Graph->setEnabled(false);

  Command_Refresh = new QPushButton(QStringLiteral("Обновить"), frame);
  Command_Refresh->setObjectName(QStringLiteral("Command_Refresh"));
  Command_Refresh->setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 7.8, true));
  Place(Command_Refresh, 13560, 840, 1572, 288);
}

void Full_Form::Connect_Handlers() {
  for (int e = 1; e <= 2; ++e)
    connect(Combo_Scale[e], &QComboBox::currentIndexChanged, this, [this, e](int position) {
      if (position >= 0) Combo_Scale_Click(e);
    });

  connect(Scroll_X, &QScrollBar::valueChanged, this, [this] { Scroll_X_Change(); });
  connect(Scroll_Y, &QScrollBar::valueChanged, this, [this] { Scroll_Y_Change(); });
  // Every change the user makes on a bar (arrows, track, thumb, keys) comes through an action
  // just before the value changes; code sets values directly.
  for (QScrollBar* bar : {Scroll_X, Scroll_Y})
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int) {
      user_scroll_ = true;
      QTimer::singleShot(0, this, [this] { user_scroll_ = false; });
    });

  connect(Picture_2d_Full, &Canvas::Mouse_Down, this, [this](int button, double x, double y) {
    if (Start_Mark_Drag(button, x, y)) return;  // a marker follows the pointer, not the plot
    Picture_2d_Full_MouseDown(6, button, Shift_State(), static_cast<float>(x),
                              static_cast<float>(y));
  });
  connect(Picture_2d_Full, &Canvas::Mouse_Up, this, [this](int button, double x, double y) {
    if (End_Mark_Drag(button, x, y)) return;
    Picture_2d_Full_MouseUp(6, button, Shift_State(), static_cast<float>(x), static_cast<float>(y));
    if (Picks_Sample(button)) Pick_Full(x, y);
  });

  connect(Command_Refresh, &QPushButton::clicked, this, [this] { Command_Refresh_Click(); });
  connect(Command_Find, &QPushButton::clicked, this, [this] { Command_Find_Click(); });
  connect(Command_Save_Picture, &QPushButton::clicked, this,
          [this] { Command_Save_Picture_Click(); });
  connect(Command_Print_Picture, &QPushButton::clicked, this,
          [this] { Command_Print_Picture_Click(); });
  Connect_Field_Handlers();

  Add_Command_Key(this, QKeySequence(Qt::Key_F5), Command_Refresh);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_S), Command_Save_Picture);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_P), Command_Print_Picture);
  Add_Close_Key(this, QKeySequence(Qt::Key_Escape));
  // The arrows reach this window from whichever of its controls has the focus (Full_Form_Pointer).
  qApp->installEventFilter(this);
}

void Full_Form::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    Form_Unload();
  }
  event->accept();
}
