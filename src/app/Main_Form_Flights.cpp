// Further flights: "Добавить полет", several files dropped, several on the command line, and the
// list of flights, in the free space below the markers' panel.
#include <QFileInfo>
#include <QToolTip>

#include "app/Dropped_Files.h"
#include "app/Flight_List_Form.h"
#include "app/Main_Form.h"
#include "compute/Sample_Picking.h"
#include "desktop/Marker_Shape.h"
#include "desktop/Command_Keys.h"
#include "desktop/Twips.h"
#include "frame/Numeric_Field.h"
#include "frame/Playback_Bar.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

namespace {
const QString Add_Caption = QStringLiteral("Добавить полет");
const QString List_Caption = QStringLiteral("Список полетов");
const QString Add_Title = QStringLiteral("Добавить полет");
// How near the pointer a flight's sample must lie to be named, in pixels.
constexpr double Pointer_Tolerance = 6;
const QString Csv_Filter_Name = QStringLiteral("Текстовые файлы .CSV (Comma-Separated Values)");
}  // namespace

// Needs the plots in Picture_2d and must run once per window, as it also connects their mouse
// moves and subscribes to the session's changes.
void Main_Form::Build_Flight_Controls(QWidget* area) {
  Command_Add_Flight = new QPushButton(Add_Caption, area);
  Command_Add_Flight->setObjectName(QStringLiteral("Command_Add_Flight"));
  Place(Command_Add_Flight, 19230, 11130, 1755, 375);
  Command_Flight_List = new QPushButton(List_Caption, area);
  Command_Flight_List->setObjectName(QStringLiteral("Command_Flight_List"));
  Place(Command_Flight_List, 21075, 11130, 1755, 375);
  connect(Command_Add_Flight, &QPushButton::clicked, this, [this] { Command_Add_Flight_Click(); });
  connect(Command_Flight_List, &QPushButton::clicked, this,
          [this] { Command_Flight_List_Click(); });
  Add_Command_Key(this, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), Command_Add_Flight);
  // With several flights shown, the pointer over a plot says whose sample lies under it.
  for (size_t k = 0; k < Picture_2d.size(); ++k) {
    Canvas* picture = Picture_2d[k];
    // Without tracking, Qt reports moves only while a button is held, and the handler ignores
    // exactly those, so no tip would appear.
    picture->setMouseTracking(true);
    connect(
        picture, &Canvas::Mouse_Move, this, [this, k, picture](int buttons, double x, double y) {
          if (buttons != 0 || !Combo_Scale[1]->isEnabled()) return;
          const std::optional<Pointed_Flight_Sample> under = Session().Flight_Sample_Under_Pointer(
              int(k), x, y, picture->Scale_Height(),
              Trajectory_Session::Playback_Period_Ms(Text_Period->text()), Pointer_Tolerance);
          if (!under) {
            QToolTip::hideText();
            return;
          }
          // The move comes in the plot's own coordinates, while the tip is placed in screen
          // coordinates.
          QToolTip::showText(picture->mapToGlobal(QPoint(int(x), int(y))),
                             Session().Flight_Read_Out(*under), picture);
        });
  }
  Session().Subscribe_Changes([this](Changes what) {
    // Flights first: Flights_Changed scales and draws anew, and the markers are placed by what the
    // last drawing used.
    if (Has(what, Change::Flights)) Flights_Changed();
    if (Has(what, Change::Cursor) || Has(what, Change::Pictures)) Place_Flight_Markers();
  });
}

void Main_Form::Command_Add_Flight_Click() {
  Guarded(QStringLiteral("Command_Add_Flight_Click"), [&] {
    // No flight is added while a load is under way.
    if (loading_) return;
    Open_File_Request request;
    request.filter_pairs = {Csv_Filter_Name, QStringLiteral("*.csv")};
    request.initial_folder = State().Init_Dir;
    request.title = Add_Title;
    const std::optional<QString> chosen = The_Platform().Choose_Open_File(request);
    if (!chosen || chosen->trimmed().isEmpty()) return;
    Add_Flight_Files({chosen->trimmed()});
  });
}

// Takes files from the button and from a drop alike. With nothing loaded, three files give one
// trajectory and two added flights; with a trajectory loaded, all three are added beside it.
void Main_Form::Add_Flight_Files(const QStringList& files) {
  Guarded(QStringLiteral("Command_Add_Flight_Click"), [&] {
    QStringList rest = files;
    // Nothing loaded yet: the first file is the trajectory, flight 1.
    if (!rest.isEmpty() && State().Count_Max == 0) {
      Open_Trajectory(rest.takeFirst());
      // Still no samples means the first file did not load; the rest are then not added, as there
      // is no flight 1 to set them beside.
      if (State().Count_Max == 0) return;
    }
    // Read after flight 1 is opened, so the fields count as that load left them. All the added
    // files get the same shift and period; text that is no number gives a shift of 0 or a period
    // of 1000.
    const std::optional<double> shift = Text_To_Real_Opt(Text_Deviation_Time->text());
    const std::optional<double> period = Text_To_Real_Opt(Text_Period->text());
    for (const QString& file : rest)
      Session().Add_Flight(File_System::Absolute_Path(file), shift.value_or(0),
                           period.value_or(1000));
  });
}

// Called by dropEvent for more than one file. A refusal applies to the whole drop: its reason is
// shown and none of the files is added.
void Main_Form::Drop_Flights(const QList<QUrl>& urls) {
  const Flights_Drop_Verdict verdict = Judge_Flights_Drop(urls);
  if (!verdict.refusal.isEmpty()) {
    Msg_Box(verdict.refusal);
    return;
  }
  Add_Flight_Files(verdict.files);
}

void Main_Form::Command_Flight_List_Click() {
  Guarded(QStringLiteral("Command_Flight_List_Click"), [&] {
    // Built at the first click and kept for later ones. The function hands over the shift and
    // period texts as they stand when the list asks for them.
    if (!flight_list_)
      flight_list_ = std::make_unique<Flight_List_Form>(Session(), [this] {
        return std::pair{Text_Deviation_Time->text(), Text_Period->text()};
      });
    flight_list_->Show_Flights();
    flight_list_->show();
    flight_list_->raise();
    flight_list_->activateWindow();
  });
}

// Answers a change in the set of flights or in which are shown: the main plots are rescaled first,
// then the full-screen and 3D windows redraw.
void Main_Form::Flights_Changed() {
  Guarded(QStringLiteral("Auto_Scale"), [&] {
    if (State().Count_Max == 0) return;
    bool was_started = false;
    Auto_Scale(was_started);
    Redraw_Other_Windows();
    // Flight 1 shown or hidden changes whose sample the X, Y and Z fields show.
    const int64_t view = State().View_Index;
    // With averaging on, Show_Cursor would only draw all the plots a second time. The range test
    // keeps it from reading a sample that is not there, which raises an error.
    if (!Cursor_Needs_Redraw() && view >= 0 && size_t(view) < State().Data_X.size())
      Show_Cursor(Session().Cursor_Sample());
  });
}

// Brings the number of marker sets in line with the added flights, one marker per plot in each
// set, then places them at the cursor's time. Flight 1 is not among them; its markers are in
// Shape.
void Main_Form::Place_Flight_Markers() {
  Guarded(QStringLiteral("Move_Cursor"), [&] {
    const Trajectory_Session& s = Session();
    const Flight_Set& flights = s.Flights();
    // Sets are dropped from the end whichever flight was removed, because a set belongs to a
    // position and not to a flight. If the second of three goes, the third set is deleted and the
    // second takes the colour and place of the flight that moved up.
    while (flight_markers_.size() > flights.Size()) {
      for (Marker_Shape* marker : flight_markers_.back()) delete marker;
      flight_markers_.pop_back();
    }
    while (flight_markers_.size() < flights.Size()) {
      std::array<Marker_Shape*, 6> markers{};
      for (size_t k = 0; k < 6; ++k) {
        markers[k] = new Marker_Shape(Picture_2d[k]);
        // Hidden until it has a place, since its flight may have no sample at the cursor.
        markers[k]->hide();
      }
      flight_markers_.push_back(markers);
    }
    const double period = Trajectory_Session::Playback_Period_Ms(Text_Period->text());
    const std::vector<int32_t> at = s.Flight_Samples_At_Cursor(period);
    const bool loaded = Combo_Scale[1]->isEnabled();
    // Flight 1 hidden takes its markers with it.
    const bool own = loaded && s.Trajectory_Shown() && Value(Check_Shape_Visible) != 0;
    // Set here too, so that hiding flight 1 shows at once and not at the next tick of
    // Timer_Shape_Timer.
    for (Marker_Shape* marker : Shape) marker->setVisible(own);
    for (size_t i = 0; i < flights.Size(); ++i) {
      const int32_t j = at[i];
      for (size_t k = 0; k < 6; ++k) {
        Marker_Shape* marker = flight_markers_[i][k];
        // A negative sample number means this flight has none at the cursor's time.
        if (!loaded || j < 0) {
          marker->hide();
          continue;
        }
        const Pick_Point p = s.Flight_Overview_Position(i, static_cast<int>(k), j, period,
                                                        Picture_2d[k]->Scale_Height());
        marker->resize(Shape[k]->size());
        marker->Set_Fill_Color(flights.Entries[i].Color);
        // The marker is placed by its corner, 4 left of and 4 above the sample, as Show_Cursor
        // does for flight 1: a sample at (100, 60) puts it at (96, 56).
        marker->Move_To(static_cast<float>(p.x - 4), static_cast<float>(p.y - 4));
        // Shown last, so it does not appear for a moment at its old place or in its old colour.
        marker->show();
      }
    }
  });
}
