// Following the loaded file as it grows, the trajectories loaded last, and the format the saves
// write: controls in the free strip between the settings frame and the commands, so that no
// designed control moves.
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>

#include "app/Main_Form.h"
#include "platform/Error_Guard.h"
#include "desktop/Twips.h"
#include "platform/File_System.h"
#include "session/File_Watch.h"
#include "session/Trajectory_Session.h"

namespace {
const QString Follow_Caption = QStringLiteral("Следить за файлом");
const QString Recent_Caption = QStringLiteral("Недавние файлы ▾");
const QString No_Recent_Files = QStringLiteral("(нет недавних файлов)");
const QString Format_Caption = QStringLiteral("Формат картинок:");
const QString Awaited_Notice = QStringLiteral(" (ожидание появления файла)");
}  // namespace

void Main_Form::Build_Live_Controls(QWidget* area) {
  Command_Recent_Files = new QPushButton(Recent_Caption, area);
  Command_Recent_Files->setObjectName(QStringLiteral("Command_Recent_Files"));
  Place(Command_Recent_Files, 5160, 11865, 1695, 315);
  recent_menu_ = new QMenu(this);
  connect(Command_Recent_Files, &QPushButton::clicked, this,
          [this] { Command_Recent_Files_Click(); });

  Check_Follow_File = new QCheckBox(Follow_Caption, area);
  Check_Follow_File->setObjectName(QStringLiteral("Check_Follow_File"));
  Place(Check_Follow_File, 7020, 11880, 2055, 285);
  connect(Check_Follow_File, &QCheckBox::stateChanged, this, [this] { Check_Follow_File_Click(); });

  Label_Picture_Format = new QLabel(Format_Caption, area);
  Place(Label_Picture_Format, 9240, 11925, 1395, 255);
  Combo_Picture_Format = new QComboBox(area);
  Combo_Picture_Format->setObjectName(QStringLiteral("Combo_Picture_Format"));
  // In the order of Picture_Format.
  Combo_Picture_Format->addItems(
      {QStringLiteral("BMP"), QStringLiteral("PNG"), QStringLiteral("SVG"), QStringLiteral("PDF")});
  Place(Combo_Picture_Format, 10680, 11865, 960, 315);
  connect(Combo_Picture_Format, &QComboBox::currentIndexChanged, this,
          [this] { Combo_Picture_Format_Click(); });

  file_watch_ = std::make_unique<File_Watch>([this] { Follow_File_Changed(); });
}

void Main_Form::Combo_Picture_Format_Click() {
  Guarded(QStringLiteral("Combo_Picture_Format_Click"), [&] {
    const int index = Combo_Picture_Format->currentIndex();
    if (index < 0 || index > 3) return;
    const auto format = static_cast<Picture_Format>(index);
    if (format != State().Save_Format) Session().Choose_Save_Format(format);
  });
}

void Main_Form::Command_Recent_Files_Click() {
  Guarded(QStringLiteral("Command_Recent_Files_Click"), [&] {
    recent_menu_->clear();
    for (const QString& path : State().Recent_Files) {
      QAction* entry = recent_menu_->addAction(path);
      // An entry is a file name, not a caption: no "&" becomes a shortcut.
      entry->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
      connect(entry, &QAction::triggered, this, [this, path] { Recent_File_Click(path); });
    }
    if (State().Recent_Files.isEmpty()) recent_menu_->addAction(No_Recent_Files)->setEnabled(false);
    recent_menu_->popup(
        Command_Recent_Files->mapToGlobal(QPoint(0, Command_Recent_Files->height())));
  });
}

void Main_Form::Recent_File_Click(const QString& path) {
  Guarded(QStringLiteral("Recent_File_Click"), [&] {
    if (!Session().Recent_File_Present(path)) return;
    Open_Trajectory(path);
  });
}

void Main_Form::Follow_File(bool on) { Check_Follow_File->setChecked(on); }

void Main_Form::Open_From_Command_Line(const QString& file, bool follow) {
  const QString path = File_System::Absolute_Path(file);
  if (follow && !path.isEmpty() && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
    Follow_File(true);
    awaited_file_ = path;
    setWindowTitle(State().Program_Title + QStringLiteral(" - ") + path + Awaited_Notice);
    file_watch_->Watch(path);
    return;
  }
  if (!file.isEmpty()) Open_Trajectory(file);
  if (follow) Follow_File(true);
}

void Main_Form::Check_Follow_File_Click() {
  Guarded(QStringLiteral("Check_Follow_File_Click"), [&] {
    file_watch_->Stop();
    Session().Stop_Following();
    if (!awaited_file_.isEmpty()) {
      // No longer waited for: the window shows nothing loaded, as before.
      awaited_file_.clear();
      setWindowTitle(State().Program_Title);
    }
    // Checked with nothing shown: the next load is followed. Checked again later: what was
    // added meanwhile is read now.
    if (!Check_Follow_File->isChecked() || followed_file_.isEmpty()) return;
    if (!Session().Start_Following(followed_file_)) {
      Check_Follow_File->setChecked(false);
      return;
    }
    file_watch_->Watch(followed_file_);
    // What was added between the load and now.
    Follow_File_Changed();
  });
}

void Main_Form::After_Load(const QString& file) {
  followed_file_ = file;
  awaited_file_.clear();  // a file loaded meanwhile is what is shown and followed now
  if (!file.isEmpty()) Session().Remember_Recent_File(file);
  if (Check_Follow_File->isChecked())
    Check_Follow_File_Click();
  else
    Session().Stop_Following();
}

void Main_Form::Follow_File_Changed() {
  // A look that reads the file again from the start waits with the windows alive: a notice
  // then is taken up by the look under way.
  if (follow_busy_ || loading_) return;
  if (!awaited_file_.isEmpty()) {
    // Loaded once it is there and holds something; followed from there on.
    const QFileInfo awaited(awaited_file_);
    if (!awaited.exists() || (awaited.isFile() && awaited.size() == 0)) return;
    const QString path = awaited_file_;
    awaited_file_.clear();
    file_watch_->Stop();
    Open_Trajectory(path);
    return;
  }
  const Load_Scope busy(follow_busy_);
  const bool looked = Guarded(QStringLiteral("Follow_File_Changed"), [&] {
    if (!Session().Following()) return;
    const Trajectory_Session::Follow_Step step = Session().Follow_Read();
    if (step.Kind != Trajectory_Session::Follow_Step::Step_Kind::Nothing &&
        !State().Data_X.empty()) {
      setWindowTitle(State().Program_Title + QStringLiteral(" - ") + followed_file_ + step.Notice);
      if (step.Rescale) {
        bool was_started = false;
        Auto_Scale(was_started);
      } else {
        Refresh_2D(7);
      }
      Redraw_Other_Windows();
      Full_Form_Follows(step.Notice);
    }
  });
  // A look that failed (memory run out while drawing) said so once: the next would say it again.
  if (!looked) Session().Stop_Following();
  if (!Session().Following() && Check_Follow_File->isChecked()) {
    file_watch_->Stop();
    const QSignalBlocker quiet(Check_Follow_File);  // stopped already, with its message
    Check_Follow_File->setChecked(false);
  }
}
