#pragma once
// The main window: the six overview plots, their scale lists, the settings frame and the commands.
// Handlers carry the names of the controls and events they serve; each traps its own errors.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>
#include <memory>

#include "frame/Plot_Form.h"
#include "desktop/Canvas.h"
#include "desktop/Marker_Shape.h"
#include "session/File_Watch.h"

#include "dialogs/Help_form.h"

struct Output_Sources;
class Client_Area;
class Trail_Follower;
class Playback_Bar;
class Playback_Driver;
class QCheckBox;
class QMenu;
struct Program_Dialogs;
struct Trajectory_Session;
class Form_3D;
struct Full_Form_Links;
class Analysis_Form;
class Flight_List_Form;
class Marks_Panel;

class Main_Form : public Plot_Form {
  Q_OBJECT
public:
  explicit Main_Form(QWidget* parent = nullptr);
  ~Main_Form() override;

  // Starts the window the way the program does: Form_Load, then shown maximised and activated.
  // (Form_Initialize runs in the constructor, before the controls are built.)
  void Start();

  bool Is_Main_Form() const override { return true; }
  Marker_Shape* Shape_For(int canvas_index) override;

  // Start-up and shut-down.
  void Form_Initialize();
  void Form_Load();
  void Form_Activate();
  void Form_Unload();

  // Loading and refreshing.
  void Clear_Variables();
  void Command_Load_Click();
  // What a load that could not read its file whole leaves: "Загрузить файл" and the command line
  // leave nothing loaded; a drop keeps the trajectory shown.
  enum class Failed_Load { Clears, Keeps_Shown };
  // Loads a file as "Загрузить файл" does once the choice is confirmed (the command line, a drop).
  void Open_Trajectory(const QString& path, Failed_Load failed = Failed_Load::Clears);
  // The load after the chooser: reading, then (unless the read was cancelled) the state cleared,
  // the folder, enabling, title and drawing. file_loaded_so_far: the dialog's file before this
  // choice, which tells the time shift a new file from the same one.
  void Load_Chosen_File(const QString& file, const QString& file_loaded_so_far,
                        Failed_Load failed = Failed_Load::Clears);
  void Command_Refresh_Click();

  // Scales.
  // redraw false: only the list's scale factor is taken.
  void Combo_Scale_Click(int Index, bool redraw = true);
  void Auto_Scale(bool& Was_Started);
  void Command_Auto_Scale_Click();

  // Overview plots: Count_Picture 1 to 6 draws one canvas, 7 all six.
  void Refresh_2D(int16_t Count_Picture);
  // The session draws the overview on this window's canvases (and composes saves on its print
  // picture); the window shows what an operation changed, from the session's values.
  void Show_Overview_On_Canvases();
  void Show_Changes(unsigned what);  // the session's Changes
  // The frame as the controls have it, into the session before an operation reads it.
  void Take_Frame();

  // Commands and check boxes.
  void Check_Standard_Graph_Click();
  void Command_full_Click(int Index);
  void Command_3d_Click();
  void Command_Help_Click();
  void Label_URL_Click();

  // Timers and the mouse.
  void Timer_Color_Timer();
  void Timer_Shape_Timer();
  void Picture_2d_MouseDown(int Index, int Button);

  // The shared cursor (Main_Form_Cursor.cpp): markers and coordinates moved to a sample without
  // drawing the plots again; the sample a Ctrl+click at canvas pixels (X, Y) of plot Index picks
  // (-1 none), and the pick itself.
  void Show_Cursor(int32_t sample);
  int64_t Overview_Sample_At(int Index, double X, double Y) const;
  void Pick_Overview(int Index, double X, double Y);
  // The playback of the cursor, driven for every window of the run, and its controls.
  Playback_Driver* Playback = nullptr;
  Playback_Bar* Playback_Controls = nullptr;

  // Help window: shown with the main window disabled until it closes.
  Help_form* Help_Window() const { return help_window_; }
  void Drop_Window_References();
  // Closes the full-screen, 3D and help windows (at shut-down).
  void Close_Other_Windows();

  // Controls, under the names every routine uses.
  std::array<Canvas*, 6> Picture_2d{};
  std::array<Marker_Shape*, 6> Shape{};
  std::array<QComboBox*, 13> Combo_Scale{};  // 1 to 12
  std::array<QLabel*, 6> Label_Height_Picture{};
  std::array<QLabel*, 6> Label_Height_Text{};
  std::array<QLabel*, 6> Label_Width_Picture{};
  std::array<QLabel*, 6> Label_Width_Text{};
  std::array<QPushButton*, 6> Command_full{};
  QLabel* Label_Count_Max = nullptr;
  Numeric_Field* Text_Count_Max = nullptr;
  QLabel* Label_URL = nullptr;
  QFrame* Frame_Settings = nullptr;
  QPushButton* Command_Load = nullptr;
  QPushButton* Command_3d = nullptr;
  QPushButton* Command_Save_Pictures = nullptr;
  QPushButton* Command_Save_Full_Pictures = nullptr;
  QPushButton* Command_Print_Pictures = nullptr;
  QPushButton* Command_Help = nullptr;
  QPushButton* Command_Analysis = nullptr;
  Canvas* Picture_Print = nullptr;
  QTimer* Timer_Shape = nullptr;
  QTimer* Timer_Color = nullptr;

  QPushButton* Command_Auto_Scale = nullptr;
  QPushButton* Command_Refresh = nullptr;

  // The full-screen window (Main_Form_Full_View.cpp).
  void Open_Full_Form();
  void Close_Full_Form();
  // Deletes the full-screen and 3D windows at once (before the session they draw from goes).
  void Delete_Other_Windows();
  void Blink_Full_Form_Shape();
  // Whitens the full-screen window's fields while it is open; true when it did.
  bool Whiten_Full_Form_Fields();

  // What the full-screen window takes from this one.
  Full_Form_Links Full_Links();

  // The analysis window (Main_Form_Analysis.cpp): opened, or brought up to date, by "Анализ";
  // it follows "Обновить"; a new load closes it.
  void Command_Analysis_Click();
  void Close_Analysis_Form();
  // "Обновить" done: an open analysis window analyses again with the period, shift and reference.
  void Follow_Analysis();
  Analysis_Form* Analysis_Window() const;

  // The 3D window (Main_Form_3D_View.cpp).
  void Open_Form_3D();
  void Close_Form_3D();

  // Saving and printing (Main_Form_Output.cpp); the other windows compose through the same
  // sources.
  Output_Sources Output_Sources_Now() const;
  // The same as the full-screen and 3D windows ask for it at each save or print.
  std::function<Output_Sources()> Output_Source() const;
  void Command_Save_Pictures_Click();
  void Command_Save_Full_Pictures_Click();
  void Command_Print_Pictures_Click();

  // The folder that holds the help text, the Standards folder and Settings.ini: the program's own
  // folder unless a test points elsewhere.
  QString Program_Folder() const;
  static inline QString Program_Folder_Override;
  // Where the help text and Standards are: the program folder or the installed data folder.
  QString Data_Folder() const;
  // Set: the settings file read at start-up instead of the usual one.
  static inline QString Settings_File_Override;

  // Following the loaded file, the recent files and the picture format (Main_Form_Live.cpp),
  // in the free strip between the settings frame and the commands.
  QCheckBox* Check_Follow_File = nullptr;  // "Следить за файлом"
  QCheckBox* Check_Skip_Bad_Lines = nullptr;  // "Пропускать поврежденные строки"
  // Sets the box as a click does (the command line's --skip-bad-lines).
  void Skip_Bad_Lines(bool on);
  QPushButton* Command_Recent_Files = nullptr;  // its menu: the trajectories loaded last
  QLabel* Label_Picture_Format = nullptr;
  QComboBox* Combo_Picture_Format = nullptr;  // BMP, PNG, SVG, PDF
  // Turns following on or off as the check box does (the command line's --follow).
  void Follow_File(bool on);
  // The command line's FILE, followed with --follow: a file not there yet is waited for, the
  // title saying so, and loaded once it holds something.
  void Open_From_Command_Line(const QString& file, bool follow);
  void Check_Follow_File_Click();
  // The followed file may have changed: what was added is read and every window follows.
  void Follow_File_Changed();
  void Combo_Picture_Format_Click();
  // An entry of the recent files' menu: loads it as the command line's FILE does.
  void Recent_File_Click(const QString& path);
  // Opens the recent files' menu below its button.
  void Command_Recent_Files_Click();

  // Colour by a quantity and the trail (Main_Form_Colouring.cpp), in the free strip right of the
  // picture format.
  QLabel* Label_Colour_By = nullptr;
  QComboBox* Combo_Colour_By = nullptr;  // "Цвет по": in the order of All_Colour_Quantities
  QLabel* Label_Trail_Seconds = nullptr;
  Numeric_Field* Text_Trail_Seconds = nullptr;  // "След, с": 0 is off
  void Combo_Colour_By_Click();
  // The field's text taken as the trail's length (Enter or leaving the field).
  void Text_Trail_Seconds_Accept();
  // What Settings.ini holds, shown in the controls without choosing anything.
  void Show_Colouring_Settings();

  // Further flights (Main_Form_Flights.cpp), below the markers' panel: "Добавить полет"
  // (Ctrl+Shift+O) and the list of flights. With nothing loaded the first file chosen, dropped or
  // named becomes the trajectory, as "Загрузить файл" takes it.
  QPushButton* Command_Add_Flight = nullptr;
  QPushButton* Command_Flight_List = nullptr;
  void Command_Add_Flight_Click();
  void Command_Flight_List_Click();
  void Add_Flight_Files(const QStringList& files);
  void Drop_Flights(const QList<QUrl>& urls);
  Flight_List_Form* Flight_List_Window() const { return flight_list_.get(); }
  // Each shown flight's marker on each plot, in its colour, at its own sample for the cursor's
  // time (hidden where the flight has none); [flight][plot].
  const std::vector<std::array<Marker_Shape*, 6>>& Flight_Markers() const {
    return flight_markers_;
  }
  void Place_Flight_Markers();
  // Markers A and B and the events (Main_Form_Marks.cpp), below the playback controls.
  Marks_Panel* Marks_Controls = nullptr;
  // --events: the events of the file, as "Загрузить события" loads them.
  void Open_Events_From_Command_Line(const QString& path);
  // Session files (Main_Form_Sessions.cpp), below the flights' commands: "Сохранить сеанс" and
  // "Открыть сеанс"; the choosers are replaceable (a test answers them).
  QPushButton* Command_Save_Session = nullptr;
  QPushButton* Command_Open_Session = nullptr;
  std::function<std::optional<QString>()> Choose_Session_Save_Path, Choose_Session_Open_Path;
  void Command_Save_Session_Click();
  void Command_Open_Session_Click();
  // --session: the session opened at start, as "Открыть сеанс" opens it; false when it was not.
  bool Open_Session(const QString& path);
  void Build_Session_Controls(QWidget* area);

  // The area the controls sit on; it scrolls on a screen too small for them.
  Client_Area* Client() const { return client_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A dropped file loads as "Загрузить файл" loads it (Main_Form_Drop.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  int changes_listener_ = 0;  // the session's id of this window's listener
  void Build_Controls();
  void Build_Settings_Frame();
  void Connect_Handlers();
  void Enter_Action(Numeric_Field* field) override;
  void Clear_State(const QString& file_loaded_so_far);
  // What the window clears with the state for a new file: the windows showing the old one, and
  // the chooser's note of the file loaded so far.
  void Forget_Shown_File(const QString& file_loaded_so_far);
  void Show_Loaded(const QString& file);
  void Show_Nothing_Loaded();
  void Set_Trajectory_Controls_Enabled(bool enabled);
  void Build_Cursor_Controls();
  bool Cursor_Needs_Redraw() const;
  void Build_Live_Controls(QWidget* area);
  void Build_Colouring_Controls(QWidget* area);
  void Build_Flight_Controls(QWidget* area);
  // A flight added, removed, shown, recoloured or re-timed: scaled and drawn again.
  void Flights_Changed();
  // "Пропускать поврежденные строки" (Main_Form_Recording.cpp): the loads from now on leave out
  // the lines that do not read, and say so once.
  void Build_Recording_Controls(QWidget* area);
  void Check_Skip_Bad_Lines_Click();
  void Build_Marks_Controls();
  void Draw_Overview_Marks(int k, QImage& frame) const;
  int dragged_mark_ = -1;      // 0 A, 1 B while a Shift+Ctrl drag moves it
  uint64_t events_drawn_ = 0;  // the session's Events_Version the pictures show
  // After a load that showed its file: remembered, and followed while the box is checked.
  void After_Load(const QString& file);
  // Redraws the full-screen and 3D windows that are open, keeping their pan and angles.
  void Redraw_Other_Windows();
  // The full-screen window, if open, shows the grown count and the title with notice.
  void Full_Form_Follows(const QString& notice);
  std::unique_ptr<File_Watch> file_watch_;
  QMenu* recent_menu_ = nullptr;
  // The file the window shows, as the last load left it ("" when nothing is shown).
  QString followed_file_;
  bool follow_busy_ = false;
  QString awaited_file_;  // --follow of a file not there yet

  Client_Area* client_ = nullptr;
  // Set while a file loads: the windows stay alive meanwhile, and a second load must wait.
  struct Load_Scope {
    explicit Load_Scope(bool& flag) : flag_(flag) { flag_ = true; }
    ~Load_Scope() { flag_ = false; }
    bool& flag_;
  };
  bool loading_ = false;
  QPointer<Help_form> help_window_;
  bool unloaded_ = false;
  // Declared last: the windows built on them are gone before they are.
  std::unique_ptr<Trajectory_Session> session_;
  std::unique_ptr<Program_Dialogs> dialogs_;
  // After the session: it unsubscribes from it first.
  std::unique_ptr<Trail_Follower> trail_;
  std::unique_ptr<Flight_List_Form> flight_list_;
  std::vector<std::array<Marker_Shape*, 6>> flight_markers_;
};

// The one main window of the run (null before it is built).
Main_Form* The_Main_Form();
// The main window's 3D window, null while it is not loaded.
Form_3D* The_Form_3D();
// The full-screen window while it is loaded.
class Full_Form;
Full_Form* The_Full_Form();

// The maker's web site, shown in the label and opened by it.
extern const QString Maker_Site;
