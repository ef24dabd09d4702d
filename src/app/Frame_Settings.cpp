/*
 * Moves values between the settings file and the controls of the settings frame, in the direction
 * the mode gives. Controls and stored values are paired by array index alone, and reading and
 * writing share the same two lists, so both directions agree on the order. The open dialog's
 * folder travels with them.
 */
#include "app/Frame_Settings.h"

#include "dialogs/CommonDialog.h"
#include "frame/Plot_Form.h"
#include "platform/Error_Guard.h"
#include "settings/INI_Functions.h"

namespace {
// The frame's controls in the order of the file's keys.
std::array<QCheckBox*, Settings_Check_Count> Checks_Of(Plot_Form& form) {
  // Moving an entry here would attach a stored value to another control, for writing as well as
  // reading.
  return {form.Check_Full_Axes,           form.Check_Fine_Axes,
          form.Check_Aproximation_Delete, form.Check_Aproximation_Average,
          form.Check_Shape_Visible,       form.Check_Thickness_Graphics_Axes};
}
std::array<Numeric_Field*, Settings_Field_Count> Fields_Of(Plot_Form& form) {
  return {form.Text_Period,           form.Text_Thickness_Graphics,
          form.Text_View_Value,       form.Text_Color_Values_Begin,
          form.Text_Color_Values_End, form.Text_Deviation_Time};
}

void Read_Into(Plot_Form& form, const QString& settings_file, CommonDialog& open_dialog) {
  // The whole file is read before the first control changes, so an error raised here leaves the
  // window as it was. No result leaves the dialog's folder alone too.
  const std::optional<Settings_Values> values = Read_Settings_Values(settings_file);
  if (!values) return;
  open_dialog.Set_InitDir(values->Init_Dir);
  // Each box as a click would set it: a set grid box clears the other one of its pair.
  const auto checks = Checks_Of(form);
  for (size_t i = 0; i < checks.size(); ++i)
    if (values->Checks[i]) Set_Value(checks[i], *values->Checks[i]);
  const auto fields = Fields_Of(form);
  for (size_t i = 0; i < fields.size(); ++i)
    if (values->Fields[i]) fields[i]->setText(*values->Fields[i]);
  // The restored shift and period count as already accepted.
  form.Text_Deviation_Time->Set_Tag(form.Text_Deviation_Time->text());
  // Must follow the setText loop: the tag copies the text now shown, whether restored or designed.
  form.Text_Period->Set_Tag(form.Text_Period->text());
}

void Write_From(Plot_Form& form, const QString& settings_file, const CommonDialog& open_dialog) {
  std::array<int16_t, Settings_Check_Count> checks{};
  const auto boxes = Checks_Of(form);
  for (size_t i = 0; i < boxes.size(); ++i) checks[i] = Value(boxes[i]);
  std::array<QString, Settings_Field_Count> texts;
  const auto fields = Fields_Of(form);
  for (size_t i = 0; i < fields.size(); ++i) texts[i] = fields[i]->text();
  Write_Settings_Values(settings_file, open_dialog.InitDir(), checks, texts);
}
}  // namespace

void Settings(int mode, Plot_Form& form, const QString& settings_file, CommonDialog& open_dialog) {
  Guarded(QStringLiteral("Settings"), [&] {
    if (mode == 0)
      Read_Into(form, settings_file, open_dialog);
    else if (mode == 1)
      Write_From(form, settings_file, open_dialog);
  });
}
