// The main window's controls: captions, fonts, places and initial states, and their wiring.
#include "frame/Trail_Follower.h"
#include "app/Main_Form.h"
#include "app/Flight_List_Form.h"
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QStyle>
#include <cmath>

#include "frame/Cursor_Keys.h"
#include "frame/Numeric_Input.h"
#include "desktop/Twips.h"
#include "dialogs/Help_form.h"
#include "platform/Colors.h"
#include "desktop/Command_Keys.h"
#include "platform/Fonts.h"
#include "desktop/Client_Area.h"
#include "desktop/Maximised.h"

// Builds the main window's controls at fixed places, gives them their starting values, wires them
// to their handlers, and runs the window from start to close. The constructor attaches a session
// and a dialog set it owns, then builds controls area by area before connecting them, since
// connecting needs existing objects. Control events then enter through small lambdas that pass on
// the index of the plot or list concerned. On the way out, closing runs the unload step once, and
// the destructor removes what reads the session before the session itself goes.
const QString Maker_Site = QStringLiteral("https://trajelo.github.io");

namespace {

// Values are in twips, 1440 to the inch: a plot 6000 by 4500 is 400 by 300 pixels at 96 dots per
// inch.
struct Twip_Rect {
  int left, top, width, height;
};

// The order is shared by every six-entry table here: plots 0 to 2 are the top row with a
// coordinate across, plots 3 to 5 the bottom row with time across.
const QString Tags[6] = {QStringLiteral("Y от X"), QStringLiteral("Z от X"),
                         QStringLiteral("Z от Y"), QStringLiteral("X от T"),
                         QStringLiteral("Y от T"), QStringLiteral("Z от T")};

// The rows leave a strip for the scale lists: the top row ends at 120 + 4500 = 4620, its lists run
// from about 4710 to 5025, and the next row begins near 5280.
const Twip_Rect Picture_Places[6] = {{120, 120, 6000, 4500},   {6600, 120, 6000, 4500},
                                     {13080, 120, 6000, 4500}, {120, 5280, 6000, 4500},
                                     {6600, 5280, 6000, 4500}, {13080, 5265, 6000, 4500}};

// Entry 0 only fills the place, so that list i uses entry i. Plot k has list 2k + 1 beside its
// horizontal arrow and list 2k + 2 beside its vertical one: plot 3 has list 7 at 3960 and list 8
// at 360.
const int Combo_Places[13][2] = {{0, 0},       {3960, 4710},  {360, 4710},   {10440, 4710},
                                 {6840, 4710}, {16920, 4680}, {13320, 4710}, {3960, 9855},
                                 {360, 9870},  {10440, 9870}, {6840, 9870},  {16920, 9885},
                                 {13320, 9840}};

const int Height_Picture_Places[6][2] = {{120, 4740}, {6600, 4740}, {13080, 4740},
                                         {120, 9885}, {6600, 9885}, {13080, 9885}};
const int Height_Text_Places[6][2] = {{1200, 4800}, {7680, 4800}, {14160, 4800},
                                      {1200, 9960}, {7680, 9960}, {14160, 9960}};
const int Width_Picture_Places[6][2] = {{3720, 4740}, {10200, 4740}, {16680, 4740},
                                        {3720, 9915}, {10200, 9915}, {16680, 9915}};
const int Width_Text_Places[6][2] = {{4800, 4800}, {11280, 4800}, {17760, 4800},
                                     {4800, 9960}, {11280, 9960}, {17760, 9960}};
const int Width_Text_Widths[6] = {1440, 1410, 1455, 1410, 1395, 1410};
// Command_full(0) sits on the window; the others inside the picture of the same number.
const int Full_Button_Places[6][2] = {{5760, 120}, {5640, 0},  {5655, 0},
                                      {5640, 15},  {5655, 15}, {5640, 15}};

// Not owning. Set by the constructor and cleared by the destructor of the same window.
Main_Form* main_form_instance = nullptr;

}  // namespace

Main_Form* The_Main_Form() { return main_form_instance; }

// The order matters: Connect_Handlers uses buttons that Build_Settings_Frame makes, so it must
// follow it, and the starting values set there come before the handlers connected here can hear
// them. The_Main_Form answers from before Form_Initialize, when the window has no controls yet.
Main_Form::Main_Form(QWidget* parent)
    : Plot_Form(parent),
      session_(std::make_unique<Trajectory_Session>()),
      dialogs_(std::make_unique<Program_Dialogs>()) {
  Attach(*session_, *dialogs_);
  main_form_instance = this;
  Form_Initialize();  // before any control is built
  setObjectName(QStringLiteral("Main_Form"));
  Build_Controls();
  // A timer already running keeps its tick: several corrections share one.
  Set_Bad_Number_Follow_Up([this] {
    // Starting a running QTimer begins its interval again, so without the check corrections less
    // than 1000 ms apart would keep putting the tick off.
    if (!Timer_Color->isActive()) Timer_Color->start();
  });
  Build_Settings_Frame();
  Connect_Handlers();
  Build_Cursor_Controls();
  Build_Marks_Controls();
  setAcceptDrops(true);  // a trajectory file dropped from a file manager
}

// Members are destroyed before the QWidget base deletes its children, so anything that reads the
// session has to be removed in this body. First the session is cut off from the controls, then the
// other windows go, then the controls.
Main_Form::~Main_Form() {
  // Nothing the session does from here on reaches this window's controls.
  session_->Unsubscribe_Changes(changes_listener_);
  session_->Stop_Showing_Overview();
  Disconnect_Children(this);
  if (help_window_) delete help_window_.data();
  // They draw from this window's session, which goes with it: also those closed and waiting for
  // their deletion.
  Delete_Other_Windows();
  // Finds windows no pointer here may hold any longer. Comparing session addresses leaves alone a
  // plot window that draws from another session.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* plot_window = qobject_cast<Plot_Form*>(window);
    if (plot_window && plot_window != this && &plot_window->Session() == session_.get())
      delete plot_window;
  }
  // So do this window's own controls (the playback bar listens to the session's cursor): they go
  // now, before the session, rather than after it with the widget's children.
  const QObjectList controls = children();
  // Goes through a copy, because each delete takes the child out of the list children() refers to.
  for (QObject* control : controls) delete control;
  if (main_form_instance == this) {
    main_form_instance = nullptr;
    // The follow-up holds this window's pointer and its Timer_Color, already deleted above. If
    // another main window has registered since, the test leaves that window's follow-up in place.
    Set_Bad_Number_Follow_Up({});
  }
}

// Index -1, which Picture_Print is built with, gets null like any other index outside 0 to 5, so
// callers must be ready for no marker.
Marker_Shape* Main_Form::Shape_For(int canvas_index) {
  if (canvas_index < 0 || canvas_index > 5) return nullptr;
  return Shape[canvas_index];
}

// Creation order counts: a widget made later lies in front of its earlier siblings, and by default
// comes after them in the Tab order.
void Main_Form::Build_Controls() {
  // A title bar with the close button only: the window has no minimise or maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  resize(Twips(19104), Twips(13344));
  // The controls' own font: every caption was laid out for it.
  setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 8.25));

  // The controls sit on the client area, which scrolls on a screen too small for them.
  client_ = new Client_Area(this);
  // Parent of the controls placed on the window. A control given this window as its parent instead
  // would not scroll with the rest.
  QWidget* area = client_->Holder();

  const QFont plot_font = Designed_Font(QStringLiteral("Times New Roman"), 9.6);
  const QFont arrow_font = Designed_Font(QStringLiteral("DejaVu Sans"), 11.4);
  const QFont bold_font = Designed_Font(QStringLiteral("MS Sans Serif"), 7.8, true);

  for (int k = 0; k < 6; ++k) {
    auto* picture = new Canvas(k, area);
    picture->setObjectName(QStringLiteral("Picture_2d_%1").arg(k));
    Place(picture, Picture_Places[k].left, Picture_Places[k].top, Picture_Places[k].width,
          Picture_Places[k].height);
    picture->Set_Back_Color(Rgb(0, 0, 0));
    picture->Set_Fore_Color(Rgb(255, 255, 255));
    picture->Set_Canvas_Font(plot_font);
    picture->Set_Tag(Tags[k]);
    // Read after Place, so that the picture takes the placed size and not the default size of a
    // new widget.
    picture->Set_Picture_Size(picture->width(), picture->height());
    picture->Cls();
    Picture_2d[k] = picture;

    // A child of its plot, so its position counts from the plot's corner and it is cut off at the
    // plot's edge. It stays hidden until a position is shown.
    auto* marker = new Marker_Shape(picture);
    Place(marker, 0, 0, 120, 120);
    marker->hide();
    Shape[k] = marker;
  }

  // Combo_Scale[0] stays null; a loop over the array has to start at 1.
  for (int i = 1; i <= 12; ++i) {
    auto* combo = new QComboBox(area);
    combo->setObjectName(QStringLiteral("Combo_Scale_%1").arg(i));
    combo->setEditable(false);
    Place(combo, Combo_Places[i][0], Combo_Places[i][1], 840, 315);
    combo->setEnabled(false);
    Combo_Scale[i] = combo;
  }

  for (int k = 0; k < 6; ++k) {
    auto* up_down = new QLabel(QStringLiteral("↕"), area);
    up_down->setFont(arrow_font);
    Place(up_down, Height_Picture_Places[k][0], Height_Picture_Places[k][1],
          (k == 0 || k == 3) ? 315 : 225, 240);
    Label_Height_Picture[k] = up_down;

    auto* height_text = new QLabel(QStringLiteral("метров/деление"), area);
    Place(height_text, Height_Text_Places[k][0], Height_Text_Places[k][1], k == 3 ? 1515 : 1410,
          225);
    Label_Height_Text[k] = height_text;

    auto* left_right = new QLabel(QStringLiteral("↔"), area);
    left_right->setFont(arrow_font);
    Place(left_right, Width_Picture_Places[k][0], Width_Picture_Places[k][1], 315, 240);
    Label_Width_Picture[k] = left_right;

    // Plots 3 to 5 have time across, so their horizontal scale is in seconds; every vertical scale
    // is in metres.
    auto* width_text = new QLabel(
        k < 3 ? QStringLiteral("метров/деление") : QStringLiteral("секунд/деление"), area);
    Place(width_text, Width_Text_Places[k][0], Width_Text_Places[k][1], Width_Text_Widths[k], 225);
    Label_Width_Text[k] = width_text;

    // Button 0 is a sibling of its plot and shows over its corner only because it is made after
    // it; the others are children of their plots, with places counted from the plot's corner. Thus
    // 5760 on the window is 5640 inside plot 0, which starts at 120.
    auto* full = new QPushButton(k == 0 ? area : static_cast<QWidget*>(Picture_2d[k]));
    full->setObjectName(QStringLiteral("Command_full_%1").arg(k));
    full->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    full->setToolTip(QStringLiteral("Во весь экран"));
    Place(full, Full_Button_Places[k][0], Full_Button_Places[k][1], 300, 315);
    full->setEnabled(false);
    Command_full[k] = full;
  }

  Label_Count_Max = new QLabel(QStringLiteral("Всего отсчетов"), area);
  Place(Label_Count_Max, 120, 11640, 1380, 255);
  Text_Count_Max = new Numeric_Field(QString(), area);
  Text_Count_Max->setObjectName(QStringLiteral("Text_Count_Max"));
  Place(Text_Count_Max, 120, 11880, 1395, 288);
  Text_Count_Max->setReadOnly(true);
  Text_Count_Max->setEnabled(false);
  Text_Count_Max->Set_Back_Color(Menu_Color);

  Label_URL = new QLabel(QStringLiteral("Обновления: ") + Maker_Site, area);
  Label_URL->setFont(Designed_Font(QStringLiteral("MS Sans Serif"), 9.6));
  Label_URL->setStyleSheet(QStringLiteral("color: #3a6ea5;"));
  Label_URL->setCursor(Qt::PointingHandCursor);
  Place(Label_URL, 1680, 11880, 3255, 255);
  // A QLabel has no clicked signal, so the press is caught in eventFilter.
  Label_URL->installEventFilter(this);

  Frame_Settings = new QFrame(area);
  Frame_Settings->setObjectName(QStringLiteral("Frame_Settings"));
  Frame_Settings->setFrameShape(QFrame::Box);
  Frame_Settings->setFrameShadow(QFrame::Sunken);
  Place(Frame_Settings, 120, 10440, 18975, 1215);
  // A disabled parent disables its children, including those Build_Settings_Frame adds later, so
  // enabling the frame is enough to free them all.
  Frame_Settings->setEnabled(false);

  // Of the buttons made with this, only loading and help start enabled, as they need no
  // trajectory.
  const auto button = [area](const QString& caption, int left, int top, int width, int height,
                             bool enabled) {
    auto* b = new QPushButton(caption, area);
    Place(b, left, top, width, height);
    b->setEnabled(enabled);
    return b;
  };
  Command_Load = button(QStringLiteral("Загрузить файл"), 120, 12360, 1455, 375, true);
  Command_3d = button(QStringLiteral("3D-вид"), 1680, 12360, 975, 375, false);
  Command_3d->setFont(bold_font);
  Command_Save_Pictures =
      button(QStringLiteral("Сохранить графики"), 2760, 12360, 1815, 375, false);
  Command_Save_Full_Pictures =
      button(QStringLiteral("Сохранить полноэкранные графики"), 4680, 12360, 3015, 375, false);
  Command_Print_Pictures = button(QStringLiteral("Печать графиков"), 7800, 12360, 1575, 375, false);
  Command_Help = button(QStringLiteral("Справка"), 11160, 12360, 975, 375, true);
  // In the free row right of "Справка".
  Command_Analysis = button(QStringLiteral("Анализ"), 12240, 12360, 975, 375, false);
  Command_Analysis->setObjectName(QStringLiteral("Command_Analysis"));

  // A hidden surface with the plots' font but the opposite colours, black on white.
  Picture_Print = new Canvas(-1, area);
  Picture_Print->setObjectName(QStringLiteral("Picture_Print"));
  Place(Picture_Print, 0, 0, 480, 225);
  Picture_Print->Set_Back_Color(Rgb(255, 255, 255));
  Picture_Print->Set_Fore_Color(Rgb(0, 0, 0));
  Picture_Print->Set_Canvas_Font(plot_font);
  Picture_Print->hide();

  // Only the intervals are set here. Start runs Timer_Shape, while Timer_Color waits for a
  // corrected number.
  Timer_Shape = new QTimer(this);
  Timer_Shape->setInterval(200);
  Timer_Color = new QTimer(this);
  Timer_Color->setInterval(1000);
  // These builders run before Build_Settings_Frame, so the settings fields do not exist yet and
  // must not be used in them.
  Build_Live_Controls(area);
  Build_Colouring_Controls(area);
  Build_Flight_Controls(area);
  Build_Session_Controls(area);
  Build_Recording_Controls(area);
}

void Main_Form::Build_Settings_Frame() {
  QWidget* frame = Frame_Settings;
  const QFont bold_font = Designed_Font(QStringLiteral("MS Sans Serif"), 7.8, true);
  // Each entry is left, top and width in twips from the frame's corner. The fields of a pair must
  // not overlap: the first colouring field ends at 16560 + 1155 = 17715, just before the second at
  // 17760.
  Settings_Frame_Layout layout;
  layout.full_axes = {120, 120, 1575};
  layout.fine_axes = {120, 360, 1455};
  layout.aproximation_delete = {120, 600, 3615};
  layout.aproximation_average = {120, 840, 3375};
  layout.standard_graph = {2880, 120, 2895};
  layout.shape_visible = {2880, 360, 3015};
  layout.thickness_axes = {2880, 600, 3252};
  layout.label_deviation_time = {8640, 120, 1740};
  layout.deviation_time = {8640, 360, 1515};
  layout.label_period = {10320, 120, 1980};
  layout.period = {10320, 360, 1875};
  layout.label_thickness = {12360, 120, 1500};
  layout.thickness = {12360, 360, 1515};
  layout.label_view_value = {14040, 120, 1500};
  layout.view_value = {14040, 360, 1275};
  layout.label_color_values = {16560, 600, 1935};
  layout.color_values_begin = {16560, 840, 1155};
  layout.color_values_end = {17760, 840, 1155};
  layout.text_x = {12360, 840, 1335};
  layout.text_y = {13680, 840, 1335};
  layout.text_z = {15000, 840, 1335};
  layout.color_values_caption = QStringLiteral("Подкрасить отрезок,с");
  Build_Settings_Controls(frame, layout);

  // These values stand where the settings file has no key for a control. The shift and the period
  // hold theirs both as text and as tag, so a new default goes into both calls.
  Check_Fine_Axes->setChecked(true);
  Text_Deviation_Time->setText(QStringLiteral("0"));
  Text_Deviation_Time->Set_Tag(QStringLiteral("0"));
  Text_Period->setText(QStringLiteral("1000"));
  Text_Period->Set_Tag(QStringLiteral("1000"));
  Text_Thickness_Graphics->setText(QStringLiteral("1"));
  Text_View_Value->setText(QStringLiteral("1"));
  Text_Color_Values_Begin->setText(QStringLiteral("0"));
  Text_Color_Values_End->setText(QStringLiteral("10"));

  Command_Auto_Scale = new QPushButton(QStringLiteral("Автомасштаб"), frame);
  Command_Auto_Scale->setFont(bold_font);
  Place(Command_Auto_Scale, 15600, 240, 1572, 288);
  Command_Refresh = new QPushButton(QStringLiteral("Обновить"), frame);
  Command_Refresh->setFont(bold_font);
  Place(Command_Refresh, 17280, 240, 1572, 288);
}

// To be called once: lambdas connected a second time would make each click act twice.
void Main_Form::Connect_Handlers() {
  connect(Command_Load, &QPushButton::clicked, this, [this] { Command_Load_Click(); });
  // Qt calls the receivers of a signal in the order they were connected. The second connection to
  // this button must stay after this one, or the analysis would run on the values from before the
  // refresh.
  connect(Command_Refresh, &QPushButton::clicked, this, [this] { Command_Refresh_Click(); });
  connect(Command_Analysis, &QPushButton::clicked, this, [this] { Command_Analysis_Click(); });
  // After the refresh itself: an open analysis window then follows what it set.
  connect(Command_Refresh, &QPushButton::clicked, this, [this] { Follow_Analysis(); });
  connect(Command_Auto_Scale, &QPushButton::clicked, this, [this] { Command_Auto_Scale_Click(); });
  connect(Command_Help, &QPushButton::clicked, this, [this] { Command_Help_Click(); });
  connect(Command_3d, &QPushButton::clicked, this, [this] { Command_3d_Click(); });
  connect(Command_Save_Pictures, &QPushButton::clicked, this,
          [this] { Command_Save_Pictures_Click(); });
  connect(Command_Save_Full_Pictures, &QPushButton::clicked, this,
          [this] { Command_Save_Full_Pictures_Click(); });
  connect(Command_Print_Pictures, &QPushButton::clicked, this,
          [this] { Command_Print_Pictures_Click(); });
  for (int i = 1; i <= 12; ++i)
    connect(Combo_Scale[i], &QComboBox::currentIndexChanged, this, [this, i](int position) {
      // An emptied list reports -1, which is no scale. The signal also comes when code changes the
      // position, as when the first entry goes into an empty list, but not when the user picks the
      // current entry again.
      if (position >= 0) Combo_Scale_Click(i);
    });
  for (int k = 0; k < 6; ++k) {
    connect(Command_full[k], &QPushButton::clicked, this, [this, k] { Command_full_Click(k); });
    // One press may do both: the plot's own mouse handling comes first, then the pick if the
    // button and keys ask for it. The index is captured by value, since the loop variable is gone
    // by the time of the press.
    connect(Picture_2d[k], &Canvas::Mouse_Down, this, [this, k](int button, double x, double y) {
      Picture_2d_MouseDown(k, button);
      if (Picks_Sample(button)) Pick_Overview(k, x, y);
    });
  }
  // Unlike a click signal, this one also comes when code changes the box, and not when the state
  // is set to what it already was.
  connect(Check_Standard_Graph, &QCheckBox::stateChanged, this,
          [this] { Check_Standard_Graph_Click(); });
  connect(Timer_Shape, &QTimer::timeout, this, [this] { Timer_Shape_Timer(); });
  connect(Timer_Color, &QTimer::timeout, this, [this] { Timer_Color_Timer(); });
  Connect_Field_Handlers();

  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_O), Command_Load);
  Add_Command_Key(this, QKeySequence(Qt::Key_F1), Command_Help);
  Add_Command_Key(this, QKeySequence(Qt::Key_F5), Command_Refresh);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_S), Command_Save_Pictures);
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::Key_P), Command_Print_Pictures);
}

// Form_Load comes before the window is shown. The delayed activation runs only once the event loop
// does, and may follow one the window system has already sent, so Form_Activate has to bear being
// called twice.
void Main_Form::Start() {
  Form_Load();
  Timer_Shape->start();
  Show_Maximised(this);
  // The first activation also happens where no window manager activates windows.
  QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// Returning true ends the event here, so the label does not see the press. Any mouse button
// counts; everything else goes to the base class.
bool Main_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label_URL && event->type() == QEvent::MouseButtonPress) {
    Label_URL_Click();
    return true;
  }
  return Plot_Form::eventFilter(watched, event);
}

// Form_Activate runs at each activation, not only the first. Activation is then handed to the help
// only if no modal dialog is open, which would otherwise lose the keys to it.
bool Main_Form::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  // The window disabled under the help hears no keys: the help takes them, Escape closing it.
  if (event->type() == QEvent::WindowActivate && !isEnabled() && help_window_ &&
      help_window_->isVisible() && !QApplication::activeModalWidget())
    help_window_->activateWindow();
  return Plot_Form::event(event);
}

void Main_Form::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    // Set before the call, so that a close event arriving while Form_Unload runs, or after it,
    // does not unload again.
    unloaded_ = true;
    Form_Unload();
  }
  // The close is accepted whatever Form_Unload did; nothing here lets the window refuse it.
  event->accept();
}
