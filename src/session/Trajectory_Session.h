#pragma once
// The program's working state and its operations: the loaded series, their ranges, scales and
// origins, the values the drawing takes, and what makes pictures of them. The main window owns one
// and hands it to the windows it opens; a run without windows and every test make their own.
// Single-threaded: nothing is locked.
//
// The operations carry the names of the window handlers they stand for, and report their errors
// under those names, so a run without windows says what the windows would say.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <optional>

#include "compute/Limits_Record.h"
#include "compute/Trail_Span.h"
#include "platform/Picture_Format_Kind.h"
#include "platform/Colors.h"
#include "platform/Raster.h"
#include "platform/Series.h"
#include "session/Cursor_Playback.h"
#include "session/Pointer_Index.h"
#include "session/Flight_Set.h"
#include "session/Frame_Values.h"
#include "session/Interval_Marks.h"
#include "session/Kept_Window_Views.h"
#include "session/Overview_Target.h"
#include "session/Session_State.h"

// What the operations take and give, declared only: a file that calls one includes the header of
// what it uses, so that a change to the drawing, the reader, the picture files or the analysis
// recompiles only the files that use it.
struct Aproximation_Step;
class Appended_Lines;
struct Flight_Analysis;
struct Interval_Figures;
class Interval_Index;
struct Event_Segment;
struct Flight_Input;
struct Full_Picture_Description;
struct Liner_Frame;
struct Output_Sources;
struct Overview_Description;
struct Held_Pictures;
class Picture_Batch;
struct Picture_Description;
class Plot_Series;
class Raster_Layer;
class Overview_Segments;
struct Prepared_Picture;
struct Projection_Description;
struct Projection_Series;
struct Projection_Tables;
struct Pick_Point;
struct Plot_Pixel_Map;
struct Time_Gap;
struct Sample_Times;
struct View_3D_Drawing;
struct View_3D_Values;
struct Scroll_State;
struct Full_View_Values;
struct Main_View_Values;
struct Full_Target;
enum class View_3D_Angle;
class QImage;
struct Offset;
class Segment_Colouring;
struct Loaded_Recording;
struct Recording_State;
struct Column_Question;
struct Session_Values;
struct Session_Read;
std::shared_ptr<Recording_State> Make_Recording_State();
namespace Full_View {
struct Fitting_Limits;
}
enum class Colour_Quantity;

// The overview plots' captions, which name their picture files too.
extern const std::array<QString, 6> Overview_Tags;
// The plots' sizes in pixels, as the windows place them.
constexpr int Overview_Width = 400, Overview_Height = 300;
constexpr int Full_Width = 1244, Full_Height = 895;
// The full-screen window's picture files carry this after the plot's caption.
extern const QString Full_Picture_Suffix;
// The full-screen plot's picture as a new full-screen window has it.
Raster Fresh_Full_Picture();
// The scale lists' entries (the time lists' in tenths).
QStringList Scale_List_Entries(bool time_list);
inline bool Is_Time_List(int i) { return i == 7 || i == 9 || i == 11; }

// The picture files the saves write for a trajectory (at its absolute path): the overview's, or
// the full-screen window's.
QStringList Picture_Names(const QString& trajectory, bool full,
                          Picture_Format format = Picture_Format::Bmp);

// What an operation of the session changed, for the windows that show it.
enum class Change : unsigned {
  Pictures = 1 << 0,  // the pictures drawn from the state
  Lists = 1 << 1,     // the scale lists' choices
  Fields = 1 << 2,    // the frame's fields and boxes
  Counts = 1 << 3,    // the loaded sizes (Last_Index, Count_Max, Time_Max)
  Title = 1 << 4,     // the window's title
  Commands = 1 << 5,  // which commands can run
  Cursor = 1 << 6,    // the shown sample
  Flights = 1 << 7,   // the further flights: added, removed, shown, coloured, their clocks
  Marks = 1 << 8      // markers A and B, or the events
};
using Changes = unsigned;
constexpr Changes operator|(Change a, Change b) {
  return static_cast<Changes>(a) | static_cast<Changes>(b);
}
constexpr bool Has(Changes what, Change one) { return (what & static_cast<Changes>(one)) != 0; }

// The state is private: a window or a run reads it through State() and the plain values below,
// and changes it only through the operations.
struct Trajectory_Session : private Session_State {
  friend struct Session_Test_Access;  // tests/support: fixtures that set a state up by hand

public:
  // The state as plain values, read only.
  const Session_State& State() const { return *this; }

  // ---- Descriptions: what the drawing routines take, gathered from the state and a frame.
  Picture_Description Picture_Description_For(const Frame_Values& frame, bool has_marker) const;
  // Keeps what the preparation found.
  void Keep_Prepared(const Prepared_Picture& prepared);
  // Prepares a picture for the frame as Prepare_Picture does and keeps what it found, also what
  // an error leaves half done. Returns the side of the picture's marker, once reached.
  std::optional<int> Prepare(Raster& picture, const Frame_Values& frame, bool has_marker);
  // The series the full-screen plot Index draws across and up (a time axis counts sample steps
  // from the shift), and the reference's beside them when it is shown.
  void Full_Series_For(int16_t Index, bool copies, Plot_Series& across, Plot_Series& up,
                       Plot_Series& reference_across, Plot_Series& reference_up) const;
  Overview_Description Overview_Description_Now() const;
  // The full-screen plot Index at the full-screen scales, with the main window's thickness.
  Full_Picture_Description Full_Description_For(int16_t Index, const Frame_Values& frame,
                                                double scale_across, double scale_up,
                                                const QString& main_thickness) const;
  Projection_Description Projection_Description_For(double scale, int32_t shift_left,
                                                    int32_t shift_top,
                                                    const std::array<int32_t, 3>& axis_colors,
                                                    Liner_Frame liner) const;
  Projection_Series Loaded_Series() const;
  // The 3D window's two projections of the loaded series into a picture: spherical angles G and
  // V, or the isometry Nos with its angles (radians). False when the segment routine failed.
  bool Draw_GV(Raster& picture, const Projection_Description& d, Projection_Tables tables, double G,
               double V) const;
  bool Draw_IZO(Raster& picture, const Projection_Description& d, Projection_Tables tables,
                int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z) const;
  // The filter step on a frame's boxes: sets the coefficient and returns what the boxes get.
  Aproximation_Step Aproximation_Step_For_Frame(Frame_Values& frame);
  // The first sample drawn for the frame's shift and period (Deviation_Points_Calculation), by
  // the file's times for a recording with a time column; false only when the shift was set back
  // to 0.
  bool Deviation_Points_For(Frame_Values& frame, bool new_file, bool& reset);

  // ---- The run without windows: the main window's controls as plain values, its pictures, and
  // the handlers that change them.
  // A run's own choices (session/Session_Run_Options.cpp): whether a load draws (Draws_Pictures),
  // whether a save writes its files together (Write_Pictures_Together), what the path is coloured
  // by for this run alone (Settings.ini untouched, the colouring made afresh when next drawn), and
  // the period as typed and accepted at once.
  void Set_Draws_Pictures(bool draws);
  // While set, the overview's redraws lay out their pictures and prove their lines without
  // drawing them, and tell no Pictures change: for a run's drawing that a later one replaces.
  void Set_Overview_Lines_Unseen(bool unseen);
  void Set_Write_Pictures_Together(bool together);
  void Use_Colour_By(Colour_Quantity quantity);
  void Use_Period(const QString& period_text);
  // A run of several saves: from now on the files written together are kept whole but not yet in
  // place, until Put_Held_Pictures_In_Place puts them all there; should the session go first, they
  // are let go and every target stays as it was.
  void Hold_Pictures_Until_Placed();
  // In order, each reported under "Save_Picture" should it fail (the rest are let go then); the
  // paths put in place.
  QStringList Put_Held_Pictures_In_Place();

  Trajectory_Session();
  // Form_Load: the settings frame from Settings.ini (none: the designed values), the scale lists,
  // the colours and constants.
  void Form_Load(const QString& settings_file);
  // The designed constants every start takes: the division's pixels, the plots' colours, the
  // filters' base and the plots' margin.
  void Take_Designed_Values();
  // Open_Trajectory: reads the file and, when it is whole, scales and draws it. False when
  // nothing was loaded.
  bool Open_Trajectory(const QString& path);
  // The load's read of file (absolute) and what it takes (session/Session_Load.cpp), for every
  // caller alike (file_loaded_so_far by value: it may be File_Name, which the read changes).
  // Cancelled (the read was): nothing changed. Refused (only with keep_shown, the
  // way a dropped file is taken): a failed or damaged read, or a file without a sample, reported
  // and nothing changed. Otherwise the state is cleared for the new file (cleared runs then, for
  // what a window clears with it), and the samples read become the trajectory: Whole, to be
  // counted and shown; Incomplete (a failed or damaged read), the good samples before a bad
  // line kept but never announced.
  enum class Load_Read { Cancelled, Refused, Incomplete, Whole };
  Load_Read Read_For_Load(const QString& file, QString file_loaded_so_far, bool keep_shown,
                          const std::function<void()>& cleared = {});
  // The loaded trajectory's sizes: Last_Index, Count_Max, and Time_Max as long as it; the read's
  // Counter back to 0.
  void Count_Loaded();
  // The samples of a load that did not finish, once nothing counts as loaded: their memory goes
  // back at once, not at the next load.
  void Let_Go_Of_Samples();
  void Clear_Variables();
  // Settings.ini's frame values (session/Session_Settings.cpp): read into frame, each box as its
  // click sets it, returning the open chooser's folder the file keeps (none when it could not be
  // read); written from frame with the folder, every other line of the file kept.
  std::optional<QString> Read_Frame_Settings(const QString& settings_file, Frame_Values& frame);
  void Write_Frame_Settings(const QString& settings_file, const QString& init_dir,
                            const Frame_Values& frame);
  // What clearing the state for a new load resets (the caller reports its errors): the series
  // and their memory, ranges, origins, indexes and counters; the file a refused shift was reset for
  // becomes file_loaded_so_far.
  void Clear_Variables_Of_State(const QString& file_loaded_so_far);
  // A list's choice; a change runs its handler, which draws only with redraw (the session set
  // the list itself otherwise, as a window sets its list with the list's signals blocked).
  void Choose_Scale(int Index, int position, bool redraw = true);
  void Combo_Scale_Click(int Index, bool redraw = true);
  // Pixels a unit (a sample step on the time lists) at a list's entry.
  double Scale_Factor_For(int Index, const QString& entry, const QString& period_text) const;
  // A list's choice of entry: the list's scale factor from now on.
  void Take_Scale(int Index, const QString& entry, const QString& period_text);
  // Once the scales are chosen: the largest distance of a range's end from the origin, which
  // the 3D window's scale starts from.
  void Take_Max_Radius();
  void Auto_Scale(bool& Was_Started);
  // Auto_Scale's choice of scales: the ranges of the samples shown (with the reference when the
  // frame shows it), the plots' axis origins for pictures of these sizes, and for each list the
  // coarsest entry at which its range fits, picked through choose_scale(list, position) as a click
  // on the list picks it.
  void Fit_Scales(const Frame_Values& frame, const std::array<int32_t, 6>& widths,
                  const std::array<int32_t, 6>& heights,
                  const std::function<void(int, int)>& choose_scale);
  void Command_Refresh_Click();
  // Count_Picture 1 to 6 redraws one plot, 7 all six: on the session's own pictures, or on a
  // target's. False when it failed (reported under "Refresh_2D_All").
  void Refresh_2D(int16_t Count_Picture);
  bool Refresh_2D(int16_t Count_Picture, const Overview_Target& target);
  // The six overview pictures and the six full-screen pictures, saved as the windows' commands
  // save them.
  void Command_Save_Pictures_Click();
  void Command_Save_Full_Pictures_Click();
  // A run's last drawing (last_drawing: true when it went through) and then the overview save:
  // for a vector format the drawing keeps its record and the save writes what it drew, without
  // drawing the pictures again (Session_Run_Saves.cpp). False, nothing saved, when it failed.
  bool Save_Pictures_After(const std::function<bool()>& last_drawing);
  Output_Sources Output_Sources_Now();
  // The full-screen plot Index drawn on a target; false when it failed (reported under
  // "Refresh_2D_Full").
  bool Refresh_2D_Full(int16_t Index, const Full_Target& target);
  // The full-screen window's plot drawn on its target with the series, layers and placing the
  // session keeps for it (Session_Full_Picture.cpp); the target's own are not used.
  bool Refresh_2D_Full_Window(int16_t Index, Full_Target target);
  // Where the window's last drawing put sample (1-based); none before a drawing or outside the
  // series drawn. Raises as the series do for a sample beyond them when must_exist.
  std::optional<Pick_Point> Full_Window_Position(int32_t sample, bool must_exist = false) const;
  // The sample (0-based) a Ctrl+click at canvas pixels picks on the window's plot; -1 none.
  int64_t Full_Window_Sample_At(double X, double Y) const;
  // The drawn values of sample index Point (0-based) across and up, for the fitting.
  std::pair<double, double> Full_Window_Values(int32_t Point) const;
  // The trail over the window's plot of width x height pixels, its frame and the main window's
  // thickness and period.
  void Draw_Full_Window_Trail(QImage& frame, const Frame_Values& shown, double scale_across,
                              double scale_up, const QString& thickness, const QString& period_text,
                              int32_t width, int32_t height) const;
  // The window closed: its series forgotten.
  void Forget_Full_Window();
  // What the window's drawing kept, for the tests' look at the placing.
  const Plot_Pixel_Map& Full_Window_Map() const;
  bool Full_Window_Drawn() const;
  const Plot_Series& Full_Window_Series(int axis) const;  // 0 across, 1 up
  // A scroll bar's value (of maximum) as the pan.
  void Pan_Full_X_To_Bar(int value, int maximum);
  void Pan_Full_Y_To_Bar(int value, int maximum);
  // The window's lists, scale factors and bars as the session keeps them (Session_Full_Lists.cpp).
  // Each step below runs on them and tells Change::Lists, also after a failure, as far as it got.
  const Full_View_Values& Full_Window_View() const;
  // Form_Load's lists from the designed bars (Start_Full_Lists).
  void Start_Full_Window_Lists(const QString& period_text);
  // List Index (1 across, 2 up) at position, its step taken (Full_Scale_Step).
  void Full_Window_Scale_Picked(int Index, int position, const QString& period_text);
  // Bar axis (1 across, 2 up) moved to value: kept, and the pan follows. Nothing told: the bar
  // shows it already.
  void Full_Window_Bar(int axis, int value);
  // A drag released at (x, y) (Full_Drag), and the fitting on sample index Point, -1 the point
  // shown (Full_Fit).
  void Full_Window_Drag(double x, double y);
  void Full_Window_Fit(int32_t Point);

  // ---- The main window as a view (session/Session_Main_Window.cpp). While a window shows the
  // overview, the redraw, the automatic choice, the saves and the full-screen pictures work on its
  // canvases and print picture instead of the session's own; Main_Frame and Scale_Position are
  // what its frame and lists show, told as Change::Fields and Change::Lists.
  void Show_Overview_On(const Overview_Target& target, Raster* print_picture);
  void Stop_Showing_Overview();
  // The frame's fields and boxes as the window's controls have them, taken before an operation
  // reads them; the two accepted texts stay the session's.
  void Take_Main_Frame(const Frame_Values& shown);
  // The period's and the shift's texts as typed become the accepted ones (told as Change::Fields).
  void Accept_Period();
  void Accept_Shift();
  // Deviation_Points_Calculation on Main_Frame: false only when the shift was set back to 0.
  bool Calculate_Deviation_Points() { return Deviation_Points_Calculation(); }
  // A list's entry picked in the window: its scale factor, and a redraw (with redraw, once the
  // scales are chosen), also when the list stays where it was.
  void Scale_Picked(int Index, int position, bool redraw = true);
  // Every list at its designed entry (Form_Load), the scales chosen from then on.
  void Choose_Designed_Scales();
  // Settings.ini's frame read into Main_Frame (told as Change::Fields); the chooser's folder it
  // keeps, none when it could not be read.
  std::optional<QString> Read_Main_Frame_Settings(const QString& settings_file);
  // Start-up's texts: the settings file used from now on, the program's title and the help.
  void Use_Settings_File(const QString& path);
  void Take_Program_Title(const QString& title);
  void Take_Help_Text(const QString& text);
  // True the first time only: the help is shown once, at a first start.
  bool Help_First_Shown();
  // The full-screen window's plot (0-5) from now on.
  void Choose_Full_Picture(int index);
  // Whether the last overview redraw went through.
  bool Overview_Drawn() const { return overview_drawn_; }
  // What the main window shows, as one value.
  Main_View_Values Main_View() const;
  // The overview picture k (0-5): the shown window's canvas, or the session's own.
  Raster& Overview_Picture(int k);

  // ---- The full-screen view's start, pan and end (session/Session_Full_Window.cpp), for its
  // window and the full-picture save alike.
  // Form_Load's start: unpanned, its origins scaled from overview plot k's to the full picture.
  void Start_Full_View(int k, int32_t full_width, int32_t full_height, int32_t overview_width,
                       int32_t overview_height);
  // Once its lists are set: open, and a list's choice draws from now on.
  void Full_View_Shown();
  // Form_Unload: the overview plots are never drawn panned.
  void Full_View_Closed();
  // The ranges plot k's scroll bars run over, kept in Limits (Full_Min/Max_1/2).
  Full_View::Fitting_Limits Take_Full_Limits(int k);
  // The pan: a bar's change, a drag or a fit.
  void Pan_Full_X(int32_t offset);
  void Pan_Full_Y(int32_t offset);
  // A press on the full-screen plot, and its release: the whole divisions dragged across and up.
  void Full_Mouse_Down(int16_t x, int16_t y);
  std::pair<int16_t, int16_t> Full_Drag_To(double x, double y);
  // Drawn at the scales as they stand (a refresh, a drag, a fit): a list's choice draws from now
  // on.
  void Take_Scales_As_They_Stand();
  // The full-screen list Index's choice on view, as Combo_Scale_Click takes it (the period from
  // its frame): the list's scale factor, and once both lists have one, the bars' ranges over the
  // plot's limits and their values kept in proportion, each change of a bar's value panning as
  // the bar's handler does. Raises on failure, leaving view as far as it got.
  void Full_Scale_Step(Full_View_Values& view, const QString& period_text, int Index);
  // Form_Load's lists: each the entries of the main window's list for its axis, at the next finer
  // entry than that list's, its step taken (a failure reported under "Combo_Scale_Click").
  void Start_Full_Lists(Full_View_Values& view, const QString& period_text);
  // A drag on the full-screen plot released at (x, y): the bars moved back by the whole divisions
  // dragged, held within their ranges, panning as their values change.
  void Full_Drag(Full_View_Values& view, double x, double y);
  // Tailoring: the view put on the sample at (across, up), or with none on the point it shows,
  // held within the plot's limits; the bars follow in whole divisions within their ranges.
  void Full_Fit(Full_View_Values& view, const std::optional<std::pair<double, double>>& sample);

  // ---- What changed. A window subscribes to hear, after an operation, what it changed, and
  // shows the session's values from there (its controls' signals blocked). A listener may
  // unsubscribe itself or another while it is told; one subscribed meanwhile is told next time.
  using Change_Listener = std::function<void(Changes what)>;
  int Subscribe_Changes(Change_Listener listener);  // returns the id to unsubscribe with
  void Unsubscribe_Changes(int id);
  void Tell_Changes(Changes what);
  void Tell_Changes(Change what) { Tell_Changes(static_cast<Changes>(what)); }

  // ---- The cursor every window shows: the shown sample, 1-based as "Показать отсчет" has it
  // (View_Index + 1). A window hears of each move as Change::Cursor and draws its marker there.
  int32_t Cursor_Sample() const { return View_Index + 1; }
  // The samples the cursor may stand on: the first drawn (after the time shift) to the last; an
  // empty range (First > Last) while nothing is loaded.
  int32_t Cursor_First() const { return Deviation_Points + 1; }
  int32_t Cursor_Last() const { return Count_Max; }
  // Moves the cursor to sample, kept within Cursor_First .. Cursor_Last, and tells every listener
  // Change::Cursor (also when it stays: a window may have drawn another). Returns where it went; 0
  // and nobody told while nothing is loaded.
  int32_t Move_Cursor(int32_t sample);
  // The sample nearest to a time in seconds from the first sample, samples period_ms apart; for
  // a recording with a time column, to that time of the file (the period is not used).
  int32_t Cursor_At_Time(double seconds, double period_ms) const;
  // The cursor's time in seconds from the first sample; the file's own time with a time column.
  double Cursor_Time(double period_ms) const;
  // A period field's text as the playback takes it: 1000 ms when it does not read as at least 1.
  static double Playback_Period_Ms(const QString& period_text);
  // One playback frame: the cursor advanced by elapsed_ms at the playback's speed (as much of
  // the file's time with a time column), the listeners told when it moved; false once playback has
  // stopped (at an end, or never started).
  bool Playback_Frame(double elapsed_ms, double period_ms);
  // Starts or stops playing from the cursor (Session_Playback.cpp); a start at the other end
  // moves the cursor there first.
  void Play_Cursor(bool on);
  void Set_Playback_Backwards(bool backwards);
  void Set_Playback_Speed(double factor);

  // ---- The flight's analysis (Session_Analysis.cpp). The samples taken run from the time shift
  // (Deviation_Points) to Last_Index; the reference, when asked for, to Standard_Last_Index.
  // The analysis input from the state; raises 91 when no trajectory is loaded.
  Flight_Input Analysis_Input(double period_ms, bool with_reference) const;
  // The analysis as long work the user waits for: past half a second the same progress and
  // "Отмена" as a long load. None when it was cancelled or failed (the failure reported under
  // "Analyse_Flight"). trajectory names the file in the progress text. Without keep_samples
  // only the figures are made (no plot, no per-sample file).
  std::optional<Flight_Analysis> Analyse_Trajectory(double period_ms, bool with_reference,
                                                    const QString& trajectory,
                                                    bool keep_samples = true);
  // As a run without windows takes it: Main_Frame's period, the reference while
  // Main_Frame.Standard_Graph is set and one is loaded, File_Name.
  std::optional<Flight_Analysis> Analyse_Trajectory(bool keep_samples = true);

  // ---- The reference (session/Session_Reference.cpp), as "Отображать эталонный график" has it.
  // The box cleared: drops a loaded reference, the time axes back to the trajectory's length.
  // False when none was loaded: nothing changed, there is nothing to scale again.
  bool Drop_Reference();
  // The box set: choose gives the file (none: the choice was cancelled), which is read afresh.
  // Loaded: the reference is there and its length may have lengthened the time axes, to be
  // scaled again. Cancelled (the choice or the read): the box is to be cleared. Not_Loaded (a
  // failed read, a bad line): the message was shown, the box stays set, and the samples before
  // a bad line are kept but never announced.
  enum class Reference_Read { Loaded, Cancelled, Not_Loaded };
  Reference_Read Read_Reference(const std::function<std::optional<QString>()>& choose);
  // Sets the box and reads the reference at path, as a choice of it in the chooser does, and
  // scales again with it; false when none was loaded (a message said why).
  bool Open_Reference(const QString& path);
  // Where the per-sample file of the trajectory at this path goes: beside it.
  static QString Sample_File_Path(const QString& trajectory);
  // Writes the per-sample file of analysis, made from the loaded trajectory, asking before it
  // replaces a file; a long write is waited for as a long load is. True when written; false when
  // the user declined or cancelled, or on an error (reported under "Command_Save_Click").
  bool Save_Analysis_Samples(const Flight_Analysis& analysis, const QString& path);

  // ---- Picture formats (session/Session_Formats.cpp).
  // Runs draw_and_save with the pictures keeping a record of what is drawn on them and every
  // drawing on one thread when the saves write a vector format (draw_and_save draws them again,
  // for the record); otherwise it runs alone. The records are dropped afterwards.
  void Recording_Pictures(const std::vector<Raster*>& pictures,
                          const std::function<void()>& draw_and_save);
  // The format Settings.ini keeps (BMP when it keeps none); a word there that names no format
  // gets one message and BMP.
  void Read_Save_Format();
  // A format chosen in the window: used from now on and kept in Settings.ini.
  void Choose_Save_Format(Picture_Format format);
  // A format named on a run's command line ("bmp", "png" ...): used by this run only, Settings.ini
  // untouched; false, and nothing changed, when the word names none.
  bool Use_Format_Named(const QString& word);

  // ---- Following a file that grows (session/Session_Follow.cpp).
  struct Follow_Step {
    enum class Step_Kind { Nothing, Grew, Read_Again, Stopped };
    Step_Kind Kind = Step_Kind::Nothing;
    // A new sample falls outside the ranges the scales were chosen for: choose them again.
    bool Rescale = false;
    // For the title after a read from the start ("" otherwise).
    QString Notice;
  };
  // Notes where the trajectory just loaded from path ends in its file, so that following it,
  // later too, takes up every line added after the load.
  // unfinished_in_series false: an unfinished last line was left out of the series.
  void Note_Loaded(const QString& path, bool unfinished_in_series = true);
  // From here on Follow_Read reads what is added to path after the samples held (from where the
  // load, or the last following, left off). False, said in a message, when the file cannot be
  // looked at.
  bool Start_Following(const QString& path);
  // Pauses: what is added meanwhile is read when the following starts again.
  void Stop_Following() { following_ = false; }
  bool Following() const;
  // Looks at the followed file once: new complete lines join the series (counts, Last_Index,
  // Count_Max, Time_Max follow); a file that shrank or was replaced is read again from the start,
  // once; one that is gone, or a damaged new line, stops the following with one message, keeping
  // what was read.
  Follow_Step Follow_Read();

  // ---- Recent files (session/Session_Recent.cpp), newest first, as Settings.ini keeps them.
  void Read_Recent_Files_List();
  // After a load of path: first in the list, which Settings.ini keeps at once (once there is
  // one: a first start writes it when the window closes, through Save_Recent_Files).
  void Remember_Recent_File(const QString& path);
  void Save_Recent_Files();
  // An entry chosen from the list: false when its file is gone, which is said once and the
  // entry dropped.
  bool Recent_File_Present(const QString& path);

  // ---- Colour by a quantity, and the trail (session/Session_Colouring.cpp).
  // A choice in the window: used from now on, kept in Settings.ini, the colouring made afresh at
  // the next drawing.
  void Choose_Colour_By(Colour_Quantity quantity);
  void Choose_Trail_Seconds(double seconds);
  // A word on a run's command line ("none", "speed" ...): this run only; false when it names none.
  bool Use_Colour_By_Named(const QString& word);
  // Settings.ini's choice and trail (none and 0 when it keeps none); a word there that names no
  // quantity gets one message and none.
  void Read_Colouring_Settings();
  // Before a drawing: the colouring for the loaded samples, made from their analysis when the
  // choice or the samples changed since it was made; none for "нет", or when it cannot be made
  // (a deviation without a reference is said once in a message). The descriptions point to it.
  void Update_Colouring(double period_ms);
  const Segment_Colouring* Colouring_Now() const;
  // Samples the colouring's last making analysed (0 before any).
  int64_t Colouring_Analysed() const;
  // The samples of the trail before the cursor (none while it is off or nothing is drawn); by
  // the file's times for a recording with a time column.
  Trail_Span Trail_Now(double period_ms) const;

  // ---- Further flights beside the trajectory, flight 1 (session/Session_Flights.cpp). Each
  // operation tells Change::Flights when it changed something; the caller scales and draws again.
  const Flight_Set& Flights() const { return flights_; }
  // Reads path as a load reads it, with its messages, and keeps it as the next flight, in the
  // next free colour, shown, on the clock given (the main fields' shift and period). False,
  // nothing added, when the file was not read whole, holds no sample, or the clock is refused.
  bool Add_Flight(const QString& path, double shift_s, double period_ms);
  // The same on Main_Frame's shift and period, as a run without windows adds its files.
  bool Add_Flight(const QString& path);
  bool Remove_Flight(size_t index);
  bool Show_Flight(size_t index, bool shown);
  bool Color_Flight(size_t index, int32_t color);
  // Flight 1's colour: the trajectory drawn in color on every picture; the settings' colour
  // (Color_Graph) again draws it as it always was. Trajectory_Color gives the one drawn. A colour
  // another flight (or flight 1) has, chosen for one, is swapped between the two; the reference's
  // is refused with a message.
  bool Color_Trajectory(int32_t color);
  int32_t Trajectory_Color() const { return flights_.Trajectory_Color.value_or(Color_Graph); }
  // Flight 1 shown or hidden (its box in the list); false when nothing changed.
  bool Show_Trajectory(bool shown);
  bool Trajectory_Shown() const { return flights_.Trajectory_Shown; }
  // What the flights are compared with: the trajectory, or the loaded reference.
  bool Compare_Flights_To_Trajectory(bool to_trajectory);
  // Compares them with flight (0 the trajectory, k the k-th further flight) instead; false for
  // a flight beyond the list or when nothing changes.
  bool Compare_Flights_To_Flight(size_t flight);
  // The position in Analyse_All_Flights's order of the flight compared with, or none when the
  // flights are compared with the reference.
  std::optional<size_t> Compared_Analysis_Index() const;
  // A flight's own clock; false, and a message, for a period below 1 ms or a shift below 0 or
  // past the flight's end.
  bool Set_Flight_Clock(size_t index, double shift_s, double period_ms);
  // The shown flights on the overview's pictures, after the trajectory, with the legend once more
  // than one flight is shown; frame gives the trajectory's period.
  void Draw_Shown_Flights(const std::array<Raster*, 6>& pictures, const std::array<bool, 6>& marked,
                          const Frame_Values& frame);
  // The trajectory's segments, and when nothing is drawn between them (no reference beyond its
  // end) the shown flights' with the legend, all in one pass: true when the flights were drawn,
  // otherwise Draw_Shown_Flights draws them after the reference.
  bool Draw_Trajectory_With_Flights(Overview_Segments& segments,
                                    const std::array<Raster*, 6>& pictures,
                                    const std::array<bool, 6>& marked, const Frame_Values& frame);
  // The same on the full-screen plot Index (copies: with the averaging filter) and on the 3D
  // projections (izo: the isometry Nos at angles a, b, c; otherwise spherical angles G = a,
  // V = b), each flight over its own tables. False when a segment routine failed.
  void Draw_Shown_Flights_Full(Raster& picture, const Full_Picture_Description& d, int16_t Index,
                               bool copies, const QString& main_period) const;
  bool Draw_Shown_Flights_3D(Raster& picture, const Projection_Description& d,
                             std::vector<std::unique_ptr<Raster_Layer>>* layers, bool izo,
                             int16_t Nos, double a, double b, double c,
                             std::vector<std::vector<Offset>>* kept = nullptr) const;
  // The analysis of every flight (session/Session_Flights_Analysis.cpp): the trajectory first,
  // then each shown flight in order, each on its own clock, against the loaded reference (while
  // with_reference) or, with reference_flight, against that one of them (which gets its motion
  // figures only). Waited for as the trajectory's analysis; none when cancelled or failed
  // (reported under "Analyse_Flights").
  std::optional<std::vector<Flight_Analysis>> Analyse_All_Flights(
      double period_ms, bool with_reference, std::optional<size_t> reference_flight = {},
      bool keep_samples = false);
  // "Выровнять по времени": each shown flight's time offset against the loaded reference, or
  // against the trajectory when none is loaded or to_trajectory; where one is found the flight's
  // shift is set to put it at equal time, and one message names every flight for which none was
  // (and why). Returns the verdicts, a flight each (hidden ones: none).
  std::vector<std::optional<struct Time_Alignment>> Align_Flights_In_Time(double period_ms,
                                                                          bool to_trajectory);
  // The time offsets alone, nothing changed and nothing said: the trajectory's against the
  // loaded reference (none without one), then each shown flight's against the reference or,
  // without one, against the trajectory. Empty when failed (reported under "Align_Flights").
  std::vector<std::optional<struct Time_Alignment>> Find_Time_Offsets(double period_ms);
  // The file name of the flight whose samples on full-screen plot Index lie nearest a point
  // (across, up in the plot's units, a sample step from the first drawn along a time axis),
  // within tolerance pixels at these scales; "" when the trajectory is shown alone or no flight
  // is that near.
  QString Flight_Name_Near(int16_t Index, double across, double up, double scale_across,
                           double scale_up, double tolerance, double period_ms) const;
  // With two or more flights shown (flight 1 among them when shown): the sample of one nearest
  // (x, y) on overview plot k within tolerance pixels, as the plot last placed them; none else.
  // session/Session_Flights_Pointer.cpp.
  std::optional<Pointed_Flight_Sample> Flight_Sample_Under_Pointer(int k, double x, double y,
                                                                   int picture_height,
                                                                   double period_ms,
                                                                   double tolerance) const;
  // Its read-out: the title, then X, Y, Z (or E, N, U) as the main window's fields show them.
  QString Flight_Read_Out(const Pointed_Flight_Sample& under) const;
  // Widens the ranges to the shown flights; returns the time plots' extent in the trajectory's
  // sample steps (time_max, or a longer flight's).
  double Widen_Limits_By_Flights(Limits_Record& limits, double period_ms, double time_max) const;
  // Whether the scales take the trajectory's ranges: when it is shown, and when nothing else is
  // (flight 1 hidden with every flight and the reference, the plots stay at its scales, empty).
  bool Trajectory_Ranged(bool reference_shown) const;
  // The sample of each flight (in Flights' order) that stands at the cursor's time; -1 for a
  // flight hidden or without a sample there.
  std::vector<int32_t> Flight_Samples_At_Cursor(double period_ms) const;
  // With flight 1 hidden (session/Session_Hidden_Trajectory.cpp) it takes no clicks and its
  // samples are not the cursor's figures. The cursor's sample (1-based, kept within Cursor_First ..
  // Cursor_Last) that stands at the time of sample j of flight i; 0 when there is none.
  int32_t Cursor_At_Flight_Sample(size_t i, int64_t j, double period_ms) const;
  // The cursor's sample a Ctrl+click at pixel (x, y) on overview plot k means: with flight 1 shown
  // its nearest drawn sample, as ever; hidden, a time plot's time as ever and elsewhere the time of
  // the nearest sample of a shown flight; 0 when no shown flight has one.
  int32_t Overview_Cursor_Pick(int k, double x, double y, int picture_height,
                               double period_ms) const;
  // What the X, Y and Z fields show at the cursor: flight 1's sample, or with it hidden that of the
  // first shown flight with a sample at the cursor's time; none when no shown flight has one.
  std::optional<std::array<double, 3>> Cursor_Field_Values(double period_ms) const;
  // The cursor's sample a Ctrl+click at canvas pixels (x, y) on the full-screen plot means: with
  // flight 1 shown or on a time plot, the sample it picks as ever; hidden, elsewhere the time of
  // the nearest sample of a shown flight, as drawn there; 0 when there is none.
  int32_t Full_Window_Cursor_Pick(double x, double y, double period_ms) const;
  // The sample of a shown flight nearest (x, y) on overview plot k within tolerance pixels (flight
  // 1 among them while with_trajectory and shown), as the plot last placed them; none else.
  std::optional<Pointed_Flight_Sample> Nearest_Shown_Sample(int k, double x, double y,
                                                            int picture_height, double period_ms,
                                                            double tolerance,
                                                            bool with_trajectory) const;

  // ---- The 3D window's view (session/Session_3D.cpp): its projection, angles, scale and shift
  // as plain values, what its last drawing projected, and the operations its handlers call. An
  // operation that changes a value the window did not just type into its field tells
  // Change::Fields; the window shows View_3D() from there.
  const View_3D_Values& View_3D() const;
  // A new 3D window: its designed values, nothing drawn.
  void Open_3D();
  // Form_Load: the isometry turns about X, a list's choice draws from now on, and the scale puts
  // the largest radius at half a picture this high (twips); false, the scale left at 100 %, when
  // there is no radius.
  bool Load_3D(double picture_height_twips);
  // Form_Activate: the reference shown or not, the axes' colours, the shifts in pixels; the
  // spherical angles back to 45 degrees.
  void Activate_3D(int16_t reference_shown, int32_t shift_left, int32_t shift_top);
  // A field typed in, as the window read it: an angle in degrees, the scale in percent, a shift
  // (the field's value and the pixels it moves the picture by).
  void Set_3D_Angle(View_3D_Angle which, double degrees);
  void Set_3D_Scale(double percent);
  void Set_3D_Shift_Across(double value, int32_t pixels);
  void Set_3D_Shift_Up(double value, int32_t pixels);
  void Choose_3D_Projection(bool isometry);
  // An isometric axis's angle (1 X, 2 Y, 3 Z) as a refresh about it would leave it, radians.
  void Set_3D_Axis_Angle(int16_t axis, double radians);
  // An axis of the isometry chosen (1 X, 2 Y, 3 Z), and the angle in degrees it last turned to.
  void Choose_3D_Axis(int16_t axis);
  double View_3D_Axis_Degrees(int16_t axis) const;
  // A refresh of the isometry: it turns about the chosen axis to its field's angle.
  void Turn_3D_To_Fields();
  // A rotation tick: the shown angle one degree on, 359 wrapping to 0.
  void Turn_3D_Tick();
  // A drag with the right button: the spherical angles by whole degrees across and up, or the
  // isometry's across (up when across is 0), kept within 0 .. 359.
  void Turn_3D_By(int across, int up);
  // The scale's "+" and "-": half the scale on (at least 2 %) or off.
  void Step_3D_Scale(bool up);
  // A shift's "+" or "-": the horizontal (across) or vertical field moved by amount.
  void Move_3D_Shift(bool across, double amount);
  // Dragging the picture: the press, and the release that moves it by release - press pixels.
  void Start_3D_Drag(int16_t x, int16_t y);
  void End_3D_Drag(double x, double y);
  // Draws the 3D picture: cleared, the filter step on the boxes (for the window to show) with its
  // caption, and the projection how asks for; false when the segment routine failed.
  bool Draw_3D(Raster& picture, const View_3D_Drawing& how);
  // Whether the shift puts the centre of a picture this size beyond 32-bit pixels, where no
  // smaller scale can bring the picture back.
  bool View_3D_Centre_Beyond_Range(double width, double height) const;
  // After a drawing: whether one stands, where it drew a sample, the drawn sample nearest to a
  // pixel (-1 none), and the trail over a copy of the picture on show.
  bool View_3D_Drawn() const;
  std::optional<Pick_Point> View_3D_Position(int64_t index) const;
  int64_t View_3D_Sample_At(double x, double y) const;
  // The cursor's sample a Ctrl+click there means: with flight 1 shown its sample as above; hidden,
  // the time of the nearest drawn sample of a shown flight; 0 when there is none.
  int32_t View_3D_Cursor_Pick(double x, double y, double period_ms) const;
  // Where the last drawing put sample j of further flight i, kept while flight 1 is hidden.
  std::optional<Pick_Point> View_3D_Flight_Position(size_t i, int64_t j) const;
  void Draw_3D_Trail(QImage& frame, double period_ms, const QString& thickness_text) const;
  // ---- The overview plots' places (session/Session_Overview_Places.cpp), as their last drawing
  // put them: where plot k (0 to 5, its picture this high) shows the sample of this index at this
  // position, and the drawn sample a click at pixel (x, y) means (-1 none).
  Pick_Point Overview_Position(int k, const std::array<double, 3>& position, int64_t index,
                               int picture_height) const;
  int64_t Overview_Sample_At(int k, double x, double y, int picture_height) const;
  // Whether overview plot k runs along time (its horizontal axis).
  static bool Overview_Time_Plot(int k);
  // Where plot k shows sample j of flight i (its own first sample and period against the
  // trajectory's period_ms along the time axes).
  Pick_Point Flight_Overview_Position(size_t i, int k, int32_t j, double period_ms,
                                      int picture_height) const;
  // The trail over a copy of overview plot k on show, placed as that plot is (width x height:
  // the session's picture size may be another window's).
  void Draw_Overview_Trail(QImage& frame, int k, int width, int height, double period_ms,
                           const QString& thickness_text) const;
  // ---- The time plots of a recording with a time column (session/Session_Time_Plots.cpp): where
  // they put the trajectory's or the reference's samples and gaps (none for a plain trajectory),
  // sample i's place in steps of the period from the first sample drawn (i - Deviation_Points for
  // a plain one), and the steps the time plots reach.
  std::optional<Sample_Times> Time_Plot_Times(bool reference) const;  // at the main period
  std::optional<Sample_Times> Time_Plot_Times(bool reference, double period_ms) const;
  // The file time a time axis counts from (its first drawn sample's), none without a time column.
  std::optional<double> Time_Axis_Origin(double period_ms) const;
  double Time_Plot_Steps(int64_t i) const;
  std::optional<double> Timed_Time_Max(double period_ms) const;

  // ---- The recording beside the series (session/Session_Recording.cpp): the times, layout,
  // origin and gaps of the trajectory and the reference; bad lines skipped or not; a choice of
  // columns for one file (none: as the header tells them).
  const Recording_State& Recording() const;
  // The trajectory's gaps in time (none without a time column), for a window's table.
  const std::vector<Time_Gap>& Flight_Gaps() const;
  // The trajectory's own times (s, one a sample) while they stand beside every sample; empty
  // without a time column. The cursor, playback, time shift, markers and events go by them then.
  std::span<const double> Flight_Times() const;
  void Skip_Bad_Lines(bool skip);
  bool Skipping_Bad_Lines() const;
  void Use_Columns_For(const QString& path, const std::optional<QString>& columns);
  // The columns a session file gave, by absolute path, for the loads from now on.
  void Use_Session_Columns(const QHash<QString, QString>& columns);
  // The read-out's head of axis 0-2: "X: ", "Y: ", "Z: "; "E: ", "N: ", "U: " for a trajectory in
  // East, North, Up metres (such columns, or a geographic recording).
  QString Read_Out_Head(int axis) const;
  // The read-out of axis 0-2 at the cursor, as a window shows it beside its plots (head and the
  // sample's coordinate; session/Session_Read_Out.cpp); none while the cursor stands on no sample.
  std::optional<QString> Cursor_Read_Out(int axis) const;
  // Whether the trajectory's axes are East, North, Up (such columns, or a geographic recording).
  bool East_North_Up() const;
  // Axis 0-2's name as shown: "X", "Y", "Z", or "E", "N", "U".
  QString Axis_Name(int axis) const;
  // The caption drawn for a picture of this tag: an overview tag with the axes' names shown
  // ("N от E" for "Y от X"); the tag itself, which names the saved file, never changes.
  QString Shown_Caption(const QString& tag) const;
  // A table's caption ("Наименьший X", "ΔY", "Z мин.") with the axes' names shown: X, Y, Z
  // become E, N, U for such a trajectory; unchanged otherwise.
  QString Shown_Axes(const QString& caption) const;
  // What the period field says of itself: empty for a trajectory without a time column; for one
  // with it, that its times are the file's and the period typed is not used.
  QString Period_Note() const;
  // From now on a header whose columns are in doubt is put to asker once (none: cancel the load),
  // the choice remembered for that header in choices_file.
  void Ask_Columns_With(std::function<std::optional<QString>(const Column_Question&)> asker,
                        const QString& choices_file);

  // ---- Markers A and B and the events (session/Session_Marks.cpp), shared by every window as
  // the cursor is; each change is told as Change::Marks. A load clears the markers and keeps the
  // events (moments in seconds from the first sample, which outlive the samples).
  // A marker's sample, 0 while unset or outside the samples the cursor may stand on.
  int32_t Mark_Sample(Mark which) const;
  // Sets a marker at sample (kept within Cursor_First .. Cursor_Last); 0 and nothing told while
  // nothing is loaded.
  int32_t Set_Mark(Mark which, int32_t sample);
  int32_t Set_Mark_At_Cursor(Mark which) { return Set_Mark(which, Cursor_Sample()); }
  // A Shift+Ctrl+click's marker: A while unset, then B while unset, then the nearer of the two
  // (B on a tie past both, A otherwise); it is set at sample. None while nothing is loaded.
  std::optional<Mark> Mark_To_Move(int32_t sample) const;
  void Clear_Marks();
  // The figures of the stretch between A and B (either order) for the samples period_ms apart,
  // the deviations with the reference when with_reference and one is loaded. None while a marker
  // is unset, or when the analysis failed or was cancelled (said then). The analysis is made once
  // for the samples, period and reference, then every stretch costs microseconds.
  std::optional<Interval_Figures> Marked_Figures(double period_ms, bool with_reference);
  // The events, in time order.
  const std::vector<Flight_Event>& Events() const { return marks_.Events; }
  // The events of a file (times in the regional number format) in place of those held; false,
  // after the file's one message, and nothing changed when it cannot be read.
  bool Load_Events(const QString& path);
  // Written crash-safely; false after a message (the old file stays).
  bool Save_Events(const QString& path);
  // An event at time_s (seconds from the first sample); returns its place in Events(). Raises 5
  // for a time or label an events file cannot hold.
  size_t Add_Event(double time_s, const QString& label);
  void Rename_Event(size_t index, const QString& label);
  void Delete_Event(size_t index);
  // The event nearest to the cursor's time (period_ms apart), none without events.
  std::optional<size_t> Event_Near_Cursor(double period_ms) const;
  // Moves the cursor to the first event after (forward) or before its time; false, the cursor
  // left, when there is none.
  bool Cursor_To_Event(bool forward, double period_ms);
  // The sample an event's time stands at (1-based, as the cursor), 0 outside the samples; with a
  // time column the sample nearest to that time of the file, 0 beyond half an interval past the
  // first or last sample.
  int32_t Event_Sample(size_t index, double period_ms) const;
  // Counts every change of the events: a window that drew them draws again when it moved on.
  uint64_t Events_Version() const { return marks_.Events_Version; }
  // The figures between consecutive events, as Marked_Figures makes them.
  std::optional<std::vector<Event_Segment>> Event_Segment_Figures(double period_ms,
                                                                  bool with_reference);
  // The same for every shown flight at once (session/Session_Flight_Marks.cpp): each flight's
  // own samples at the markers' and events' times, its period and shift applied, the trajectory
  // first, each against the reference or the flight compared with as the flights' table has it.
  // None while no further flight is shown (the figures above are then all), while a marker is
  // unset, or when the analysis failed or was cancelled (said then).
  std::optional<std::vector<Interval_Figures>> Marked_Flights_Figures(double period_ms,
                                                                      bool with_reference);
  std::optional<std::vector<std::vector<Event_Segment>>> Event_Segment_Flights_Figures(
      double period_ms, bool with_reference);

  // ---- Session files (session/Session_Sessions.cpp): the whole work as Session_Values and back.
  // The reference's file while one is loaded ("" otherwise).
  const QString& Reference_File() const { return reference_file_; }
  Session_Values Session_Values_Now() const;
  // Written crash-safely; false after its one message (the old file stays).
  bool Save_Session(const QString& path) const;
  // The session file read; none after its one message naming the file (nothing changed).
  std::optional<Session_Read> Read_Session(const QString& path) const;
  // Opens what was read: the trajectory through load (the window's load or Open_Trajectory),
  // then the further flights, the reference, and every value as the operations set them. False,
  // the work on show left as it was, when the trajectory is missing or is not loaded; a further
  // flight or reference missing or not read is named in one message and the rest opened.
  bool Open_Session(const Session_Read& read, const std::function<bool(const QString&)>& load);
  bool Open_Session(const QString& path);
  // The same on a file read by path, as a window opens it (its own load), and on one a run read
  // beforehand to ask it for its trajectory and format.
  bool Open_Session(const QString& path, const std::function<bool(const QString&)>& load);
  bool Open_Session(const class Session_File_Read& read,
                    const std::function<bool(const QString&)>& load);
  void Restore_Session_Values(const Session_Values& values);
  // The events held from now on, in time order.
  void Replace_Events(std::vector<Flight_Event> events);

  // ---- What a session file keeps of the full-screen and 3D windows and of the windows' places
  // (session/Session_Window_Views.cpp). A window tells its place before a save (none: it is not
  // open); the views and places a file gave are held until each window takes them as it opens.
  void Keep_Window_Place(Placed_Window window, const std::optional<Window_Place>& place);
  std::optional<Window_Place> Kept_Window_Place(Placed_Window window) const;
  // Whether the session file last opened had the window open.
  bool Window_Open_In_Session(Placed_Window window) const;
  // The full-screen window's start (after its lists are filled): the kept lists, bars and pan of
  // its plot taken, told as Change::Lists; false when none were kept for this plot.
  bool Take_Kept_Full_View(const QString& period_text);
  // The 3D window's first activation: the kept projection, axis, angles, scale and shifts taken,
  // told as Change::Fields; false when none were kept.
  bool Take_Kept_3D_View();
  void Write_Window_Views(Session_Values& values) const;
  void Keep_Window_Views(const Session_Values& values);

private:
  // The read-out under the pointer's boxes of the last drawing (Session_Flights_Pointer.cpp).
  mutable Pointer_Index pointer_index_;
  Kept_Window_Views kept_views_;
  QString reference_file_;
  Flight_Set flights_;
  // The legend's rows: the trajectory, then each flight shown; drawn into a picture once there
  // are two or more.
  std::vector<struct Legend_Entry> Flights_Legend() const;
  // A flight read beside the trajectory: both geographic (the flight then about the trajectory's
  // origin) or neither; otherwise said, and false.
  bool Same_Frame_As_Trajectory(struct Loaded_Recording& flight, const QString& name) const;
  // A trajectory loaded: the geographic flights' East, North and Up moved about its origin; a
  // flight in the other kind of coordinates than it is named and taken away.
  void Frame_Flights_About_Trajectory();
  // The reference's colour asked for a flight while it is loaded: said, and true.
  bool Reference_Color_Refused(int32_t color) const;
  void Set_Trajectory_Color(int32_t color);
  void Draw_Legend_Of_Flights(Raster& picture) const;
  struct View_3D_State;
  std::shared_ptr<View_3D_State> view_3d_;
  View_3D_State& State_3D();
  struct Full_Window_State;
  std::shared_ptr<Full_Window_State> full_window_;
  Full_Window_State& Full_Window();

  std::shared_ptr<Recording_State> recording_ = Make_Recording_State();
  // Reads path as the options say, the lines it left out said once; keeps what it read beside
  // the series of the trajectory (the reference dropped) or of the reference; forgets them.
  Loaded_Recording Load_Recording(const QString& path) const;
  void Keep_Recording(Loaded_Recording& loaded, bool reference);
  void Drop_Recording(bool reference);
  Interval_Marks marks_;
  // The index the markers' and events' figures come from, made once for the samples, period and
  // reference; null after a failed or cancelled analysis (said then).
  const Interval_Index* Marks_Index(double period_ms, bool with_reference);
  const class Flights_Intervals* Marks_Flights(double period_ms, bool with_reference);
  // The figures made for the reference let go with it: a reference read later may come at the
  // same address with the same length, and must not pass for it.
  void Forget_Marks_Figures() {
    marks_.Figures_Cache.reset();
    marks_.Flights_Figures_Cache.reset();
  }
  // The events drawn over the overview plots marked, as labelled lines across the time plots
  // and labelled samples on the projections, with the pictures' own line and text (so files,
  // vector pictures and paper get them too). Nothing at all without events.
  void Draw_Overview_Events(const std::array<Raster*, 6>& pictures,
                            const std::array<bool, 6>& marked, double period_ms);
  // The same on the full-screen plot, placed as its marker is.
  void Draw_Full_Events(Raster& picture, const Full_Picture_Description& d,
                        const Plot_Series& across, const Plot_Series& up, bool time_plot,
                        double period_ms);
  // And on the 3D picture at the samples' projections (Projected, by sample), at the main
  // frame's period.
  void Draw_3D_Events(Raster& picture, const Projection_Description& d,
                      const std::vector<Offset>& projected) const;
  std::vector<int32_t> Event_Samples(double period_ms) const;
  struct Colouring_State;
  std::shared_ptr<Colouring_State> colouring_;
  // The followed file grew, its first `kept` samples as they were: the next colouring analyses
  // only the samples after them.
  void Colouring_Grew(int64_t kept);
  std::shared_ptr<Held_Pictures> held_;
  std::vector<std::pair<int, Change_Listener>> change_listeners_;
  int next_change_listener_ = 1;
  std::shared_ptr<Appended_Lines> follow_;
  bool following_ = false;
  Follow_Step Follow_Look();
  // The followed file is a recording with a header (Session_Follow_Recording.cpp): the lines
  // added are read with its columns; their times join the trajectory's (a time that goes back
  // or repeats ends them there, said as a damaged line is), a geographic one's positions become
  // E, N, U about the same origin, and the gaps are found again. kept: the samples that stay.
  void Follow_Recording_Grew(struct Append_Result& read, int64_t kept);
  // A rewritten recording read again from the start, its times and layout kept beside it.
  struct Read_Result Read_Recording_Again(const QString& path);
  // Whether Settings.ini is there to be read (a file that is not was reported already).
  bool Settings_Readable() const;
  // The files of the save under way, while they are written together.
  Picture_Batch* batch_ = nullptr;
  // Runs the save, its files written together when they are to be.
  void Saving_Together(const std::function<void()>& save);
  // The six overview pictures written as they stand (their records for a vector format).
  void Save_Overview_Files();
  bool Deviation_Points_Calculation();
  // A load that draws nothing (Draws_Pictures cleared) still forces the fields as a redraw does.
  void Force_Fields_Undrawn();
  void Show_Loaded(const QString& file);
  void Clear_State(const QString& file_loaded_so_far, const std::function<void()>& cleared = {});
  // The full-screen window as the full-picture save loads it, for plot Full_Picture_Index.
  struct Full_View_State;
  void Full_Form_Load(Full_View_State& full);
  void Refresh_2D_Full(Full_View_State& full, int16_t Index);
  // The overview a window shows, and its print picture (none: the session's own).
  std::optional<Overview_Target> shown_overview_;
  Raster* shown_print_ = nullptr;
  bool overview_drawn_ = false;
};
