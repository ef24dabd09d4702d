// The 3D window's controls, their places and wiring, and the window's life: load, activation,
// opening from the main window. The view's values and its drawing are the session's
// (session/Session_3D.cpp); the window shows them.
#include "frame/Trail_Follower.h"
#include "session/Trajectory_Session.h"
#include "view3d/Form_3D.h"

#include "desktop/Maximised.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QWheelEvent>
#include <cstdlib>

#include "frame/Cursor_Keys.h"
#include "frame/Plot_Drawing.h"
#include "frame/Numeric_Input.h"
#include "desktop/Twips.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "desktop/Client_Area.h"
#include "platform/Colors.h"
#include "desktop/Command_Keys.h"
#include "platform/Error_Guard.h"
#include "platform/Fonts.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "view3d/Wrapping_Check_Box.h"
#include "view3d/Wrapping_Push_Button.h"

const QString Form_3D_Caption = QStringLiteral("3D-вид (обзорный)");
const QString Form_3D_Caption_Prefix = QStringLiteral("3D-вид - ");
const QString Caption_GV = QStringLiteral("Сферические углы");
const QString Caption_IZO = QStringLiteral("Изометрия");
const QString Overflow_Message =
    QStringLiteral("Не могу прорисовать график из-за предельного масштаба. Уменьшаю масштаб.");
const QString Overflow_Stop_Message =
    QStringLiteral("Не могу прорисовать график: масштаб уменьшить нельзя или слишком велик сдвиг.");

namespace {

// The low byte is red and the third one blue, so 0x0000C0 is a dark red and 0xFF0000 a full blue.
const int32_t Label_Red = 0x0000C0;
const int32_t Label_Green = 0x00C000;
const int32_t Label_Blue = 0xFF0000;

void Set_Text_Color(QWidget* widget, int32_t color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, To_QColor(color));
  palette.setColor(QPalette::ButtonText, To_QColor(color));
  widget->setPalette(palette);
}

}  // namespace

Form_3D::Form_3D(Plot_Form* owner, std::function<Output_Sources()> output)
    : owner_(owner), output_(std::move(output)) {
  if (!owner) Raise(Error_Number::Object_Not_Set);
  Attach(owner->Session(), owner->Dialogs());
  Session().Open_3D();
  setObjectName(QStringLiteral("Form_3D"));
  setAttribute(Qt::WA_DeleteOnClose);
  Build_Controls();
  Connect_Handlers();
  Build_Cursor_Marker();
  Build_Trail();
  qApp->installEventFilter(this);
}

Form_3D::~Form_3D() {
  Session().Unsubscribe_Changes(cursor_listener_);
  Disconnect_Children(this);
}

// The controls get a parent widget, so Qt deletes them with the window. Places are in twips: at
// the 15 to a pixel that Form_Load uses, the window's 17460 by 11940 is 1164 by 796 pixels.
void Form_3D::Build_Controls() {
  // CustomizeWindowHint drops Qt's default title bar buttons, so just what is named here remains:
  // a title and a close button, without minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(Form_3D_Caption);
  setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 8.25));
  resize(Twips(17460), Twips(11940));

  const QFont axis_font = Designed_Font(QStringLiteral("MS Sans Serif"), 9.6, true);
  const auto label = [](QWidget* parent, const QString& caption, int left, int top, int width,
                        int height) {
    auto* l = new QLabel(caption, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(l, left, top, width, height);
    return l;
  };
  const auto field = [](QWidget* parent, const char* name, const QString& text, int left, int top,
                        int width, int height) {
    auto* f = new Numeric_Field(text, parent);
    f->setObjectName(QString::fromLatin1(name));
    Place(f, left, top, width, height);
    return f;
  };
  const auto button = [](QWidget* parent, const char* name, const QString& caption, int left,
                         int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    Place(b, left, top, width, height);
    return b;
  };
  // One step is one degree and a page ten. The range is set before the value because a scroll bar
  // clamps a value to the range it has at that moment.
  const auto scroll = [](QWidget* parent, const char* name, int left, int top, int value) {
    auto* s = new QScrollBar(Qt::Vertical, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 360);
    s->setSingleStep(1);
    s->setPageStep(10);
    s->setValue(value);
    Place(s, left, top, 255, 2550);
    return s;
  };

  // The controls sit on the client area, which scrolls on a screen too small for them. The
  // picture fills what the screen leaves beside them, so it does not decide that.
  client_ = new Client_Area(this);
  QWidget* area = client_->Holder();

  Option_GV = new QRadioButton(Caption_GV, area);
  Option_GV->setObjectName(QStringLiteral("Option_GV"));
  Place(Option_GV, 120, 120, 1920, 225);
  Option_GV->setChecked(true);
  Option_IZO = new QRadioButton(Caption_IZO, area);
  Option_IZO->setObjectName(QStringLiteral("Option_IZO"));
  Place(Option_IZO, 120, 360, 1320, 225);

  // The spherical frame. Labels first: the fields they touch lie above them.
  Frame_GV = new QGroupBox(Caption_GV, area);
  Frame_GV->setObjectName(QStringLiteral("Frame_GV"));
  Place(Frame_GV, 0, 720, 1875, 3240);
  Label_G_gv = label(Frame_GV, QStringLiteral("G"), 240, 303, 195, 225);
  Label_V_gv = label(Frame_GV, QStringLiteral("V"), 1080, 303, 195, 225);
  Label_X = label(Frame_GV, QStringLiteral("X"), 720, 2160, 255, 255);
  Label1 = label(Frame_GV, QStringLiteral("Y"), 720, 2520, 255, 255);
  Label2 = label(Frame_GV, QStringLiteral("Z"), 720, 2880, 255, 255);
  for (auto [l, color] : {std::pair{Label_X, Label_Red}, std::pair{Label1, Label_Green},
                          std::pair{Label2, Label_Blue}}) {
    l->setFont(axis_font);
    Set_Text_Color(l, color);
  }
  Text_G_GV = field(Frame_GV, "Text_G_GV", QStringLiteral("45"), 360, 240, 600, 288);
  Text_V_GV = field(Frame_GV, "Text_V_GV", QStringLiteral("45"), 1200, 240, 600, 288);
  Scroll_G = scroll(Frame_GV, "Scroll_G", 300, 615, 45);
  Scroll_V = scroll(Frame_GV, "Scroll_V", 1200, 600, 45);

  // The isometric frame, in the same place; the frame of the selected mode shows at opening.
  Frame_IZO = new QGroupBox(Caption_IZO, area);
  Frame_IZO->setObjectName(QStringLiteral("Frame_IZO"));
  Place(Frame_IZO, 0, 720, 1635, 3240);
  Text_XYZ = field(Frame_IZO, "Text_XYZ", QStringLiteral("0"), 360, 240, 600, 288);
  Scroll_XYZ = scroll(Frame_IZO, "Scroll_XYZ", 360, 600, 0);
  // These options have Frame_IZO as parent while the mode options sit on the area. Qt makes radio
  // buttons exclusive among siblings, so choosing an axis leaves the mode as it is.
  const auto axis_option = [&](const char* name, const QString& caption, int top, int32_t color) {
    auto* o = new QRadioButton(caption, Frame_IZO);
    o->setObjectName(QString::fromLatin1(name));
    Place(o, 720, top, 645, 225);
    o->setFont(axis_font);
    Set_Text_Color(o, color);
    return o;
  };
  Option_X = axis_option("Option_X", QStringLiteral("X"), 2160, Label_Red);
  Option_Y = axis_option("Option_Y", QStringLiteral("Y"), 2520, Label_Green);
  Option_Z = axis_option("Option_Z", QStringLiteral("Z"), 2880, Label_Blue);
  Option_X->setChecked(true);
  Frame_IZO->hide();

  Check_Rotate = new QCheckBox(QStringLiteral("Вращать по оси G"), area);
  Check_Rotate->setObjectName(QStringLiteral("Check_Rotate"));
  Place(Check_Rotate, 120, 4080, 1875, 255);
  Command_Refresh =
      button(area, "Command_Refresh", QStringLiteral("Обновить"), 120, 4440, 1635, 420);

  Label_Deviation_Left =
      label(area, QStringLiteral("Горизонтальный сдвиг, пиксели"), 120, 5160, 1665, 435);
  Text_Deviation_Left =
      field(area, "Text_Deviation_Left", QStringLiteral("0"), 120, 5520, 1695, 285);
  Command_Deviation_Left_Minus =
      button(area, "Command_Deviation_Left_Minus", QStringLiteral("-"), 120, 5880, 255, 255);
  Command_Deviation_Left_Plus =
      button(area, "Command_Deviation_Left_Plus", QStringLiteral("+"), 480, 5880, 255, 255);
  Label_Deviation_Top =
      label(area, QStringLiteral("Вертикальный сдвиг, пиксели"), 120, 6360, 1665, 435);
  Text_Deviation_Top = field(area, "Text_Deviation_Top", QStringLiteral("0"), 120, 6720, 1695, 285);
  Command_Deviation_Top_Minus =
      button(area, "Command_Deviation_Top_Minus", QStringLiteral("-"), 120, 7080, 255, 255);
  Command_Deviation_Top_Plus =
      button(area, "Command_Deviation_Top_Plus", QStringLiteral("+"), 480, 7080, 255, 255);
  Label_Scale = label(area, QStringLiteral("Масштаб, %"), 120, 7440, 972, 228);
  Text_Scale = field(area, "Text_Scale", QStringLiteral("0"), 120, 7680, 1095, 285);
  Command_Scale_Minus =
      button(area, "Command_Scale_Minus", QStringLiteral("-"), 120, 8040, 255, 255);
  Command_Scale_Plus = button(area, "Command_Scale_Plus", QStringLiteral("+"), 480, 8040, 255, 255);
  Command_Print_Picture =
      new Wrapping_Push_Button(QStringLiteral("Печать (с препросмотром)"), area);
  Command_Print_Picture->setObjectName(QStringLiteral("Command_Print_Picture"));
  Place(Command_Print_Picture, 120, 8520, 1635, 420);
  Command_Save_Picture =
      button(area, "Command_Save_Picture", QStringLiteral("Сохранить"), 120, 9120, 1635, 420);

  Check_Standard_Graph =
      new Wrapping_Check_Box(QStringLiteral("Отображать эталонный график"), area);
  Check_Standard_Graph->setObjectName(QStringLiteral("Check_Standard_Graph"));
  Place(Check_Standard_Graph, 120, 9720, 1575, 615);
  Check_Standard_Graph->setEnabled(false);
  Check_Aproximation_Delete =
      new Wrapping_Check_Box(QStringLiteral("Исключающая аппроксимация"), area);
  Check_Aproximation_Delete->setObjectName(QStringLiteral("Check_Aproximation_Delete"));
  Place(Check_Aproximation_Delete, 120, 10320, 1575, 615);
  Check_Aproximation_Average = new QCheckBox(
      QStringLiteral("Усредняющая аппроксимация (скрыто, не используется пользователем)"), area);
  Check_Aproximation_Average->setObjectName(QStringLiteral("Check_Aproximation_Average"));
  Place(Check_Aproximation_Average, 1920, 10800, 3375, 375);
  Check_Aproximation_Average->hide();

  Picture_3D = new Canvas(-1, area);
  Picture_3D->setObjectName(QStringLiteral("Picture_3D"));
  Place(Picture_3D, 1920, 0, 12420, 10620);
  Picture_3D->Set_Back_Color(Rgb(0, 0, 0));
  Picture_3D->Set_Fore_Color(Rgb(255, 255, 255));
  Picture_3D->Set_Canvas_Font(Designed_Font(QStringLiteral("MS Sans Serif"), 8.25));
  // The picture's size is set separately from the widget's, so code that resizes the widget has to
  // set both, as Open_From_Main_Window does.
  Picture_3D->Set_Picture_Size(Picture_3D->width(), Picture_3D->height());
  Picture_3D->Cls();
  client_->Follows_Screen(Picture_3D);

  // Neither timer is started here. The precise type holds a period more closely than Qt's default,
  // which allows about 5 percent of drift; the colour timer fires once per start, after a second.
  Timer_Refresh = new QTimer(this);
  Timer_Refresh->setTimerType(Qt::PreciseTimer);
  Timer_Refresh->setInterval(Rotation_Tick_Ms);
  Timer_Color = new QTimer(this);
  Timer_Color->setSingleShot(true);
  Timer_Color->setInterval(1000);
}

void Form_3D::Connect_Handlers() {
  const auto on_select = [this](QRadioButton* option, void (Form_3D::*handler)()) {
    connect(option, &QRadioButton::toggled, this, [this, handler](bool on) {
      if (on) (this->*handler)();
    });
  };
  on_select(Option_GV, &Form_3D::Option_GV_Click);
  on_select(Option_IZO, &Form_3D::Option_IZO_Click);
  on_select(Option_X, &Form_3D::Option_X_Click);
  on_select(Option_Y, &Form_3D::Option_Y_Click);
  on_select(Option_Z, &Form_3D::Option_Z_Click);
  connect(Check_Rotate, &QCheckBox::stateChanged, this, [this] { Check_Rotate_Click(); });

  const auto on_click = [this](QPushButton* b, void (Form_3D::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on_click(Command_Refresh, &Form_3D::Command_Refresh_Click);
  on_click(Command_Scale_Minus, &Form_3D::Command_Scale_Minus_Click);
  on_click(Command_Scale_Plus, &Form_3D::Command_Scale_Plus_Click);
  on_click(Command_Deviation_Left_Minus, &Form_3D::Command_Deviation_Left_Minus_Click);
  on_click(Command_Deviation_Left_Plus, &Form_3D::Command_Deviation_Left_Plus_Click);
  on_click(Command_Deviation_Top_Minus, &Form_3D::Command_Deviation_Top_Minus_Click);
  on_click(Command_Deviation_Top_Plus, &Form_3D::Command_Deviation_Top_Plus_Click);
  on_click(Command_Save_Picture, &Form_3D::Command_Save_Picture_Click);
  on_click(Command_Print_Picture, &Form_3D::Command_Print_Picture_Click);

  connect(Scroll_G, &QScrollBar::valueChanged, this, [this] { Scroll_G_Change(); });
  connect(Scroll_V, &QScrollBar::valueChanged, this, [this] { Scroll_V_Change(); });
  connect(Scroll_XYZ, &QScrollBar::valueChanged, this, [this] { Scroll_XYZ_Change(); });

  struct Field_Wiring {
    Numeric_Field* field;
    void (Form_3D::*change)();
    void (Form_3D::*key_press)(int16_t);
  };
  const Field_Wiring fields[] = {
      {Text_G_GV, &Form_3D::Text_G_GV_Change, &Form_3D::Text_G_GV_KeyPress},
      {Text_V_GV, &Form_3D::Text_V_GV_Change, &Form_3D::Text_V_GV_KeyPress},
      {Text_XYZ, &Form_3D::Text_XYZ_Change, &Form_3D::Text_XYZ_KeyPress},
      {Text_Scale, &Form_3D::Text_Scale_Change, &Form_3D::Text_Scale_KeyPress},
      {Text_Deviation_Left, &Form_3D::Text_Deviation_Left_Change,
       &Form_3D::Text_Deviation_Left_KeyPress},
      {Text_Deviation_Top, &Form_3D::Text_Deviation_Top_Change,
       &Form_3D::Text_Deviation_Top_KeyPress},
  };
  for (const Field_Wiring& w : fields) {
    Numeric_Field* f = w.field;
    connect(f, &QLineEdit::textChanged, this, [this, change = w.change] { (this->*change)(); });
    connect(f, &Numeric_Field::Got_Focus, this, [f] { Select_Text(f); });
    connect(f, &Numeric_Field::Enter_Pressed, this,
            [this, key_press = w.key_press] { (this->*key_press)(13); });
  }

  // The right button turns the view; the others move the picture, and Ctrl with the left one
  // also picks the sample under the pointer.
  connect(Picture_3D, &Canvas::Mouse_Down, this, [this](int b, double x, double y) {
    if (Start_Mark_Drag(b, x, y)) return;  // a marker follows the pointer, not the picture
    if (b == 2) {
      Rotate_Start(x, y);
      return;
    }
    Picture_3D_MouseDown(b, x, y);
  });
  connect(Picture_3D, &Canvas::Mouse_Up, this, [this](int b, double x, double y) {
    if (End_Mark_Drag(b, x, y)) return;
    if (b == 2) {
      Rotate_End();
      return;
    }
    Picture_3D_MouseUp(b, x, y);
    if (Picks_Sample(b)) Pick_3D(x, y);
  });
  connect(Timer_Refresh, &QTimer::timeout, this, [this] { Timer_Refresh_Timer(); });
  connect(Timer_Color, &QTimer::timeout, this, [this] { Timer_Color_Timer(); });

  Add_Command_Key(this, QKeySequence(Qt::Key_F5), Command_Refresh);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_S), Command_Save_Picture);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_P), Command_Print_Picture);
  Add_Close_Key(this, QKeySequence(Qt::Key_Escape));
}

void Form_3D::Form_Load() {
  Guarded(QStringLiteral("Form_Load"), [&] {
    // The isometry turns about X, and the scale fits the picture's height (the field shows it
    // and checks it as typed text: below 1 % it is 1, and flashes); without a radius the scale
    // stays at 100 %.
    const double height_twips = Picture_3D->height() * 15.0;
    const bool fitted = Session().Load_3D(height_twips);
    if (!fitted) Raise(Error_Number::Division_By_Zero);
  });
}

void Form_3D::Form_Activate() {
  Guarded(QStringLiteral("Form_Activate"), [&] {
    if (owner_) {
      Set_Value(Check_Standard_Graph, Value(owner_->Check_Standard_Graph));
      Set_Value(Check_Aproximation_Delete, Value(owner_->Check_Aproximation_Delete));
    }
    // The window's boxes have taken the main window's; the session takes the reference as the
    // box shows it, the axes' colours, and the spherical angles back to 45 degrees where they
    // are shown. The shifts follow their fields, so the picture stays where the fields say it
    // is (a field too large for a pixel shift is reported here, as it was when it was typed;
    // the two conversions stay on their own lines for that report).
    const auto reference = static_cast<int16_t>(Value(Check_Standard_Graph));
    Session().Activate_3D(reference, To_Int32(Text_To_Real(Text_Deviation_Left->text())),
                          To_Int32(-Text_To_Real(Text_Deviation_Top->text())));
    Take_Kept_View();
    setWindowTitle(Form_3D_Caption_Prefix + Dialogs().Open.FileName());
    // The axes' colour legend names them as the trajectory's columns do.
    QLabel* const legend[3] = {Label_X, Label1, Label2};
    QRadioButton* const options[3] = {Option_X, Option_Y, Option_Z};
    for (int axis = 0; axis < 3; ++axis) {
      legend[axis]->setText(Session().Axis_Name(axis));
      options[axis]->setText(Session().Axis_Name(axis));
    }
    if (Option_GV->isChecked()) {
      Picture_3D->Set_Tag(Caption_GV);
    } else {
      Picture_3D->Set_Tag(Caption_IZO);
    }
    Command_Refresh_Click();
  });
}

// Serves both the first opening and a later call on a window already open. The picture gets the
// screen's width less its own left offset: it starts at 1920 twips, or 128 pixels, so an available
// width of 1920 pixels leaves it 1792.
void Form_3D::Open_From_Main_Window() {
  const QRect area = Available_Geometry(this);
  const int width = area.width() - Picture_3D->x();
  const int height = area.height() - Twips(400);
  Picture_3D->resize(width, height);
  Picture_3D->Set_Picture_Size(width, height);
  client_->Fit();
  // Read before showing, which would make the answer false in every case.
  const bool first_showing = !isVisible();
  Show_Maximised(this);
  // Bring it in front of the main window when it was already open behind it (a headless
  // platform has no stacking to change).
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
  // The first showing activates the window at once; the platform's own activation of the new
  // window follows later and must not draw a second time.
  if (first_showing) {
    // Makes Activation_Starts_Form_Activate see this window as the last active one, so the
    // activation event still to come is refused.
    last_active_ = this;
    Form_Activate();
  }
  // Rotation stops, and the box says so.
  Timer_Refresh->stop();
  // When the box was checked, stateChanged runs Check_Rotate_Click here as well; an unchecked box
  // sends nothing.
  Check_Rotate->setChecked(false);
}

// last_active is null when no window has been recorded yet or the recorded one is destroyed. It
// equals self after a visit to another program, because only this program's windows are recorded.
// A message box counts as a dialog, since QMessageBox derives from QDialog.
bool Form_3D::Activation_Starts_Form_Activate(const QWidget* last_active, const QWidget* self) {
  if (!last_active || last_active == self) return false;
  return !qobject_cast<const QDialog*>(last_active);
}

void Form_3D::Picture_3D_MouseWheel(int Delta) {
  // One notch (120) is one click of "+" (forward) or "-"; a fine wheel's fractions add up to
  // notches.
  wheel_rest_ += Delta;
  // Division truncates toward zero, so the rest keeps its sign: three turns of 50 make 150, one
  // notch with 30 left over, and three of -50 make one notch back with -30 left.
  const int notches = wheel_rest_ / 120;
  wheel_rest_ -= notches * 120;
  QPushButton* step = notches > 0 ? Command_Scale_Plus : Command_Scale_Minus;
  // With zero notches the loop does not run, so the button chosen above does not matter. A
  // disabled button ignores click().
  for (int i = 0; i < std::abs(notches); ++i) step->click();
}

// The window watches the application's events (its activation, below), the picture's wheel too.
bool Form_3D::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture_3D && Cursor_Mouse_Event(event)) return true;
  if (watched == Picture_3D && event->type() == QEvent::Wheel) {
    const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
    // A wheel turned sideways has no vertical part, so its horizontal part is used; on some
    // platforms holding Alt turns a plain wheel into that.
    Picture_3D_MouseWheel(delta.y() != 0 ? delta.y() : delta.x());
    return true;  // the picture's wheel is the scale's, not the client area's
  }
  // The filter sees events of objects that are not widgets too, so the cast below needs this test
  // first.
  if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    // Qt passes WindowActivate on to child widgets too; only the window itself counts.
    if (window->isWindow()) {
      // Compared before last_active_ changes: the other way round, the last window would equal
      // this one at each activation and Form_Activate would not run from here.
      if (window == this && Activation_Starts_Form_Activate(last_active_, this)) Form_Activate();
      last_active_ = window;
    }
  }
  return Plot_Form::eventFilter(watched, event);
}

void Form_3D::closeEvent(QCloseEvent* event) {
  // The timer stops now because WA_DeleteOnClose destroys the window only later, from the event
  // loop, and a tick could still fire in between.
  Timer_Refresh->stop();
  event->accept();
}

// Saving and printing are in Form_3D_Output.cpp.
