// Start-up and shut-down of the full-screen window, its check boxes and its commands.
#include <QLineEdit>
#include <QSignalBlocker>

#include "session/Trajectory_Session.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "fullview/Full_Form.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"

namespace {
const QString Title_Head = QStringLiteral("Полный экран - ");
}

void Full_Form::Form_Load() {
  Guarded(QStringLiteral("Form_Load"), [&] {
    static_cast<void>(Main());  // raises once the main window is gone
    const int k = State().Full_Picture_Index;
    if (k < 0 || k > 5) Raise(Error_Number::Subscript_Out_Of_Range);
    loaded_index_ = k;

    // The settings come from the main window's frame as the session holds it, and the read-out
    // from the cursor, by control name in this frame's order.
    const Frame_Values& frame = State().Main_Frame;
    const QStringList read_outs{QStringLiteral("Text_X"), QStringLiteral("Text_Y"),
                                QStringLiteral("Text_Z")};
    for (QObject* child : Frame_Settings->children()) {
      const QString name = child->objectName();
      if (auto* text = qobject_cast<QLineEdit*>(child)) {
        if (const QString* value = Frame_Text_Named(frame, name)) text->setText(*value);
        if (auto read_out = Session().Cursor_Read_Out(int(read_outs.indexOf(name))))
          text->setText(*read_out);
      } else if (auto* box = qobject_cast<QCheckBox*>(child)) {
        if (const int16_t* value = Frame_Box_Named(frame, name)) Set_Value(box, *value);
        box->setEnabled(!Is_Filter_Box_Name(name) || frame.Aproximation_Enabled);
      }
    }

    if (!links_.Overview[k]) Raise(Error_Number::Invalid_Argument);
    const Canvas& overview = *links_.Overview[k];
    Session().Start_Full_View(k, Picture_2d_Full->Scale_Width(), Picture_2d_Full->Scale_Height(),
                              overview.Scale_Width(), overview.Scale_Height());

    // The lists, filled and stepped, come back told as Change::Lists.
    Session().Start_Full_Window_Lists(Text_Period->text());
    // A session opened before this window: its lists, bars and pan of this plot.
    Session().Take_Kept_Full_View(Text_Period->text());

    Picture_2d_Full->Set_Tag(overview.Tag());
    setWindowTitle(Title_Head + Dialogs().Open.FileName());
    if (k < 3) {
      // The period matters to this view only on the time plots; the hidden field still counts in
      // the limits of the others.
      Text_Period->hide();
      Label_Period->hide();
    }

    // As the main window's choice of scales does: a list's choice draws from now on.
    Session().Full_View_Shown();
    Refresh_2D_Full(static_cast<int16_t>(k));
    if (State().Saving_Full_Pictures) Save_Full_Picture();
    Text_Deviation_Time_LostFocus();
    if (links_.Count_Max) Text_Count_Max->setText(links_.Count_Max->text());
  });
}

void Full_Form::Follow_Growth(const QString& notice) {
  Guarded(QStringLiteral("Follow_File_Changed"),
          [&] { setWindowTitle(Title_Head + Dialogs().Open.FileName() + notice); });
}

void Full_Form::Form_Unload() {
  Guarded(QStringLiteral("Form_Unload"), [&] {
    Session().Full_View_Closed();
    Session().Forget_Full_Window();
  });
}

void Full_Form::Command_Refresh_Click() {
  Guarded(QStringLiteral("Command_Refresh_Click"), [&] {
    // The trajectory is drawn with the main window's thickness: this window's goes there first.
    Main().Text_Thickness_Graphics->setText(Text_Thickness_Graphics->text());
    Combo_Scale_Click(1);
    if (fitting_from_marker_check_) return;

    const auto fit_to_shown_sample = [&] {
      const int32_t point = To_Int32(Text_To_Real(Text_View_Value->text()) - 1);
      fitting_from_marker_check_ = true;
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{fitting_from_marker_check_};
      Tailoring(point);
    };
    if (Shape->Left() < 0 || Shape->Left() > Marker_Right_Bound) fit_to_shown_sample();
    if (Shape->Top() < 0 || Shape->Top() > Marker_Bottom_Bound) fit_to_shown_sample();
  });
}

void Full_Form::Command_Find_Click() {
  Guarded(QStringLiteral("Command_Find_Click"), [&] { Tailoring(-1); });
}
