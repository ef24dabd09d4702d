#pragma once
// The settings file: the user's display settings and the last folder, read once when the main
// window loads and written once when it unloads. The file itself is edited line by line
// (settings/Ini_Text.h), so whatever else a user or another program put into it survives our
// writes.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Values longer than this come back cut to their first Ini_Value_Limit characters.
constexpr int Ini_Value_Limit = 254;

// Where Settings.ini lives for a copy run from its own folder: beside the executable when that
// folder is writable, else in the user's configuration folder (created when missing). Returns the
// full path. An installed program's is chosen by Find_Settings_File (session/Data_Folder.h).
QString Default_Settings_File();
// The same choice for a given program folder.
QString Settings_File_In(const QString& program_folder);
// Settings.ini in the user's configuration folder (~/.config/trajelo/), the folder created when
// missing; "" when there is none.
QString User_Settings_File();

// The value of the key, or "" when the file, the section or the key is missing. A file that cannot
// be read is reported naming "Read_Ini" and gives "".
QString Read_Ini(const QString& file, const QString& section, const QString& key);

// The values of several keys of one section, read with one look at the file; "" for each key
// that is missing, or for all of them when the file is (reported as Read_Ini reports it).
QStringList Read_Ini_Values(const QString& file, const QString& section, const QStringList& keys);
// The same for values that are file names, which this program writes in UTF-8: one whose bytes
// are not UTF-8 is empty, since its text in the ANSI code page would name another file than
// those bytes do.
QStringList Read_Ini_File_Names(const QString& file, const QString& section,
                                const QStringList& keys);

// Sets the key, creating the file, the section or the key as needed and keeping every other line.
// The file is replaced as a whole or not at all; a symbolic link at the path is never written
// through. Failures are reported naming "Write_Ini".
void Write_Ini(const QString& file, const QString& section, const QString& key,
               const QString& value);

struct Ini_Entry {
  QString section;
  QString key;
  QString value;
  bool utf8 = false;  // written in UTF-8 whatever the file's encoding (Ini_Text::Set_Value)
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

// The check boxes and fields of the settings frame the file keeps, under their controls' names, in
// the order they are read and written: a set full grid is read before the fine grid, so the pair
// of grid boxes ends up the way the file has it.
constexpr int Settings_Check_Count = 6;
constexpr const char* Settings_Check_Keys[Settings_Check_Count] = {
    "Check_Full_Axes",           "Check_Fine_Axes",
    "Check_Aproximation_Delete", "Check_Aproximation_Average",
    "Check_Shape_Visible",       "Check_Thickness_Graphics_Axes"};
constexpr int Settings_Field_Count = 6;
constexpr const char* Settings_Field_Keys[Settings_Field_Count] = {
    "Text_Period",           "Text_Thickness_Graphics",
    "Text_View_Value",       "Text_Color_Values_Begin",
    "Text_Color_Values_End", "Text_Deviation_Time"};

// What the file holds for the settings frame and the last folder; an absent entry keeps the
// control's designed value. Check boxes are 0 or 1; the fields' texts are already brought into
// their limits.
struct Settings_Values {
  QString Init_Dir;
  std::array<std::optional<int16_t>, Settings_Check_Count> Checks{};
  std::array<std::optional<QString>, Settings_Field_Count> Fields{};
};

// Reads the file; nothing when there is none or it cannot be read ("Read_Ini" reports that). A bad
// value gets one message naming Settings for the whole file, and the others are still read.
std::optional<Settings_Values> Read_Settings_Values(const QString& settings_file);
// Writes the frame's values and the folder, keeping every other line of the file.
void Write_Settings_Values(const QString& settings_file, const QString& init_dir,
                           const std::array<int16_t, Settings_Check_Count>& checks,
                           const std::array<QString, Settings_Field_Count>& fields);
