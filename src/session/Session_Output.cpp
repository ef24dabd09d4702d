// The picture saves on plain pictures, named as the windows name them.
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"
#include "session/Session_Drawing.h"

// Picture saves run from here: the sources of a save are gathered afresh for each picture, and
// Saving_Together lends them a batch that is written once all pictures are in it. A caller that
// wants the files held back calls Hold_Pictures_Until_Placed before saving and
// Put_Held_Pictures_In_Place after it.
Output_Sources Trajectory_Session::Output_Sources_Now() {
  Output_Sources sources;
  sources.Picture_Print = shown_print_ ? shown_print_ : &Print_Picture;
  QString title;
  // As the open chooser gives the listed name of its file.
  Guarded_In_Class(QStringLiteral("Get FileTitle"), QStringLiteral("CommonDialog"),
                   [&] { title = File_System::File_Title_Of(File_Name); });
  sources.Trajectory = Trajectory_Name{File_Name, title};
  for (int k = 0; k < 6; ++k) sources.Overview[static_cast<size_t>(k)] = &Overview_Picture(k);
  sources.Division_Pixels = Division_Pixels;
  sources.Batch = batch_;
  sources.Format = Save_Format;
  sources.Caption_Of = [this](const QString& tag) { return Shown_Caption(tag); };
  return sources;
}

void Trajectory_Session::Hold_Pictures_Until_Placed() { held_ = std::make_shared<Held_Pictures>(); }

QStringList Trajectory_Session::Put_Held_Pictures_In_Place() {
  // With no hold begun, the list is empty. The reset further down ends the hold, so each one
  // serves a single placing.
  if (!held_) return {};
  const QStringList placed = held_->Put_In_Place();
  held_.reset();
  return placed;
}

void Trajectory_Session::Saving_Together(const std::function<void()>& save) {
  if (!Write_Pictures_Together) {
    save();
    return;
  }
  Picture_Batch batch;
  batch.Hold = held_.get();
  batch_ = &batch;
  // The batch is a local, so batch_ must not outlive it: if save throws, this destructor clears
  // the pointer and nothing is written.
  struct Done {
    Picture_Batch*& batch;
    ~Done() { batch = nullptr; }
  } done{batch_};
  save();
  // Cleared before writing, so sources gathered from now on no longer carry this batch.
  batch_ = nullptr;
  batch.Write_All();
}

void Trajectory_Session::Command_Save_Pictures_Click() {
  Guarded(QStringLiteral("Command_Save_Pictures_Click"), [&] {
    // Each plot reports its own failure; the others are saved all the same.
    std::vector<Raster*> pictures;
    for (int k = 0; k < 6; ++k) pictures.push_back(&Overview_Picture(k));
    Recording_Pictures(pictures, [&] {
      // A vector format needs the drawing itself, so the plots are drawn again while the recording
      // is on.
      if (Is_Vector(Save_Format)) Refresh_2D(7);
      Save_Overview_Files();
    });
    Msg_Box(Pictures_Saved_Message);
  });
}

void Trajectory_Session::Save_Overview_Files() {
  Saving_Together([&] {
    // The sources are taken inside the callback because batch_ is set only while it runs.
    for (size_t k = 0; k < 6; ++k)
      Save_Picture(Overview_Picture(static_cast<int>(k)), Output_Sources_Now(), QString(), false);
  });
}

QStringList Picture_Names(const QString& trajectory, bool full, Picture_Format format) {
  QStringList names;
  const QString title = File_System::File_Title_Of(trajectory);
  const QString suffix =
      full ? QStringLiteral(" (") + Full_Picture_Suffix + QLatin1Char(')') : QString();
  for (const QString& tag : Overview_Tags)
    names << Picture_File_Name(trajectory, title, tag, suffix, format);
  return names;
}
