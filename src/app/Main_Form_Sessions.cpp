// Session files: "Сохранить сеанс" and "Открыть сеанс", below the flights' commands. The session
// gathers and restores the work; the window shows what it restored through its listeners.
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>

#include "analysis/Analysis_Form.h"
#include "app/Flight_List_Form.h"
#include "app/Main_Form.h"
#include "desktop/Twips.h"
#include "desktop/Window_Places.h"
#include "frame/Playback_Bar.h"
#include "frame/Speed_Box.h"
#include "fullview/Full_Form.h"
#include "view3d/Form_3D.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "session/Trajectory_Session.h"

namespace {
const QString Save_Caption = QStringLiteral("Сохранить сеанс");
const QString Open_Caption = QStringLiteral("Открыть сеанс");
const QString Session_Filter = QStringLiteral("Сеансы Trajelo (*.session)");
const QString Session_Suffix = QStringLiteral("session");
}  // namespace

void Main_Form::Build_Session_Controls(QWidget* area) {
  Command_Save_Session = new QPushButton(Save_Caption, area);
  Command_Save_Session->setObjectName(QStringLiteral("Command_Save_Session"));
  Place(Command_Save_Session, 19230, 11595, 1755, 375);
  Command_Open_Session = new QPushButton(Open_Caption, area);
  Command_Open_Session->setObjectName(QStringLiteral("Command_Open_Session"));
  Place(Command_Open_Session, 21075, 11595, 1755, 375);
  connect(Command_Save_Session, &QPushButton::clicked, this,
          [this] { Command_Save_Session_Click(); });
  connect(Command_Open_Session, &QPushButton::clicked, this,
          [this] { Command_Open_Session_Click(); });
  Choose_Session_Save_Path = [this]() -> std::optional<QString> {
    QString path =
        QFileDialog::getSaveFileName(this, Save_Caption, State().Init_Dir, Session_Filter);
    if (path.isEmpty()) return std::nullopt;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + Session_Suffix;
    return path;
  };
  Choose_Session_Open_Path = [this]() -> std::optional<QString> {
    const QString path =
        QFileDialog::getOpenFileName(this, Open_Caption, State().Init_Dir, Session_Filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
}

void Main_Form::Command_Save_Session_Click() {
  Guarded(QStringLiteral("Save_Session"), [&] {
    Take_Frame();
    const std::optional<QString> path = Choose_Session_Save_Path();
    if (!path) return;
    // Where the windows are, and which are open.
    Session().Keep_Window_Place(Placed_Window::Main, Place_Of(this));
    Session().Keep_Window_Place(Placed_Window::Full, Place_Of(The_Full_Form()));
    Session().Keep_Window_Place(Placed_Window::View_3D, Place_Of(The_Form_3D()));
    Session().Keep_Window_Place(Placed_Window::Analysis, Place_Of(Analysis_Window()));
    Session().Keep_Window_Place(Placed_Window::Flight_List, Place_Of(Flight_List_Window()));
    Session().Save_Session(File_System::Absolute_Path(*path));
  });
}

void Main_Form::Command_Open_Session_Click() {
  Guarded(QStringLiteral("Open_Session"), [&] {
    const std::optional<QString> path = Choose_Session_Open_Path();
    if (path) Open_Session(*path);
  });
}

bool Main_Form::Open_Session(const QString& path) {
  bool opened = false;
  Guarded(QStringLiteral("Open_Session"), [&] {
    const auto load = [this](const QString& file) {
      // A trajectory that does not read is refused and the work on show stays.
      Open_Trajectory(file, Failed_Load::Keeps_Shown);
      return State().Count_Max > 0 && State().File_Name == file;
    };
    opened = Session().Open_Session(File_System::Absolute_Path(path), load);
    if (!opened) return;
    // The controls the session's listeners do not show: the format and the colouring.
    {
      const QSignalBlocker quiet(Combo_Picture_Format);
      Combo_Picture_Format->setCurrentIndex(static_cast<int>(State().Save_Format));
    }
    Show_Colouring_Settings();
    {
      const QSignalBlocker quiet(Check_Skip_Bad_Lines);
      Check_Skip_Bad_Lines->setChecked(Session().Skipping_Bad_Lines());
    }
    if (Playback_Controls) {
      const QSignalBlocker quiet(Playback_Controls->Spin_Speed);
      Playback_Controls->Spin_Speed->setValue(Session().State().Playback.Speed);
    }
    if (const auto place = Session().Kept_Window_Place(Placed_Window::Main))
      Put_In_Place(this, *place);
    // The other windows as the session had them: each opened afresh takes its kept view.
    Close_Full_Form();
    Close_Form_3D();
    // The 3D window first: its activation from another window of the program sets the spherical
    // angles back to 45 degrees, as it always does.
    if (Session().Window_Open_In_Session(Placed_Window::View_3D)) {
      Open_Form_3D();
      const auto place = Session().Kept_Window_Place(Placed_Window::View_3D);
      if (Form_3D* view = The_Form_3D(); view && place) Put_In_Place(view, *place);
    }
    if (Session().Window_Open_In_Session(Placed_Window::Full)) {
      Open_Full_Form();
      const auto place = Session().Kept_Window_Place(Placed_Window::Full);
      if (Full_Form* full = The_Full_Form(); full && place) Put_In_Place(full, *place);
    }
    // The analysis and the flight list last, each afresh where it was (or shut, as it was).
    Close_Analysis_Form();
    if (flight_list_) flight_list_->hide();
    if (Session().Window_Open_In_Session(Placed_Window::Analysis)) {
      Command_Analysis_Click();
      const auto place = Session().Kept_Window_Place(Placed_Window::Analysis);
      if (Analysis_Form* analysis = Analysis_Window(); analysis && place)
        Put_In_Place(analysis, *place);
    }
    if (Session().Window_Open_In_Session(Placed_Window::Flight_List)) {
      Command_Flight_List_Click();
      const auto place = Session().Kept_Window_Place(Placed_Window::Flight_List);
      if (Flight_List_Form* list = Flight_List_Window(); list && place) Put_In_Place(list, *place);
    }
  });
  return opened;
}
