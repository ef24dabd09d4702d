#pragma once
// The settings file: the user's display settings and the last folder, read once when the main
// window loads and written once when it unloads. The file itself is edited line by line
// (settings/Ini_Text.h), so whatever else a user or another program put into it survives our
// writes.
#include <QString>
#include <optional>
#include <vector>

class CommonDialog;
class Plot_Form;

// Values longer than this come back cut to their first Ini_Value_Limit characters.
constexpr int Ini_Value_Limit = 254;

// Where Settings.ini lives for a copy run from its own folder: beside the executable when that
// folder is writable, else in the user's configuration folder (created when missing). Returns the
// full path. An installed program's is chosen by Find_Settings_File (app/Data_Folder.h).
QString Default_Settings_File();
// The same choice for a given program folder.
QString Settings_File_In(const QString& program_folder);
// Settings.ini in the user's configuration folder (~/.config/trajelo/), the folder created when
// missing; "" when there is none.
QString User_Settings_File();

// The value of the key, or "" when the file, the section or the key is missing. A file that cannot
// be read is reported naming "Read_Ini" and gives "".
QString Read_Ini(const QString& file, const QString& section, const QString& key);

// Sets the key, creating the file, the section or the key as needed and keeping every other line.
// The file is replaced as a whole or not at all; a symbolic link at the path is never written
// through. Failures are reported naming "Write_Ini".
void Write_Ini(const QString& file, const QString& section, const QString& key,
               const QString& value);

struct Ini_Entry {
  QString section;
  QString key;
  QString value;
};
// Sets several keys with one rewrite of the file. An entry that cannot be stored is reported naming
// "Write_Ini" and left out; the others are still written.
void Write_Ini_Entries(const QString& file, const std::vector<Ini_Entry>& entries);

// The text a field takes for a value read from the settings file, and whether it had to be
// corrected into the field's limits (as a typed value would be) to get there.
struct Restored_Field {
  QString text;
  bool corrected = false;
  double value = 0;  // the number the text stands for
};
Restored_Field Restore_Field_Text(const QString& value, std::optional<double> low,
                                  std::optional<double> high);

// Mode 0 reads the settings file into the window's settings frame and the open dialog's folder,
// mode 1 writes them; any other mode does nothing. A missing or empty key keeps the control's
// designed value; a bad value gets one message naming Settings for the whole file.
void Settings(int mode, Plot_Form& form, const QString& settings_file, CommonDialog& open_dialog);
