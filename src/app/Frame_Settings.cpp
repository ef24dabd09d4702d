#include "app/Frame_Settings.h"

#include "dialogs/CommonDialog.h"
#include "frame/Plot_Form.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

void Settings(int mode, Plot_Form& form, const QString& settings_file, CommonDialog& open_dialog) {
  Guarded(QStringLiteral("Settings"), [&] {
    if (mode == 0) {
      // The frame is the session's, which the window shows as it hears of the change.
      form.Session().Take_Main_Frame(form.Frame_Values_Now());
      const std::optional<QString> folder = form.Session().Read_Main_Frame_Settings(settings_file);
      if (!folder) return;
      open_dialog.Set_InitDir(*folder);
    } else if (mode == 1) {
      form.Session().Write_Frame_Settings(settings_file, open_dialog.InitDir(),
                                          form.Frame_Values_Now());
    }
  });
}
