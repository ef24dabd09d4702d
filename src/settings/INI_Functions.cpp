#include "settings/INI_Functions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <optional>

#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "platform/Whole_Numbers.h"
#include "settings/Ini_Text.h"
#include "settings/Safe_File.h"

namespace {
const QString Settings_Name = QStringLiteral("Settings.ini");
const QString Program_Section = QStringLiteral("Program_Settings");
const QString Graph_Section = QStringLiteral("Graph_Settings");
const QString Init_Dir_Key = QStringLiteral("InitDir");
constexpr qint64 Ini_File_Limit = qint64(1) << 20;

// A field's limits that hold whatever trajectory is loaded and whatever the other fields say: a
// value outside them is corrected at every reading of the field. The rest (the shown sample up to
// the last, the segment from the shift to the end) is applied at each redraw.
struct Field_Limits {
  std::optional<double> low, high;
  bool (*usable)(double);  // null: any value within the limits
};

bool Fits_Int32(double x) {
  try {
    To_Int32(x);
    return true;
  } catch (const Run_Error&) {
    return false;
  }
}
// The time shift takes the period, and the shift in milliseconds, as 32-bit whole numbers: a value
// beyond them fails every scaling, so one from the file is not taken (a typed one is the user's
// to correct, and is reported when it is used).
bool Usable_Period(double ms) { return Fits_Int32(ms); }
bool Usable_Shift(double s) { return Fits_Int32(s) && Fits_Int32(std::nearbyint(s) * 1000.0); }

// In the order of Settings_Field_Keys.
const Field_Limits Field_Limits_Of[Settings_Field_Count] = {
    {1.0, std::nullopt, Usable_Period},
    {1.0, 10.0, nullptr},
    {1.0, std::nullopt, nullptr},
    // From the shift (0 or more) on; the end a second after it.
    {0.0, std::nullopt, nullptr},
    {1.0, std::nullopt, nullptr},
    {0.0, std::nullopt, Usable_Shift},
};

// What a value from the file is not allowed to be, in the words of the error convention.
constexpr int Invalid_Property_Value = 380;

QString Cut_Value(const QString& value) {
  if (value.size() <= Ini_Value_Limit) return value;
  // Never keep half of a surrogate pair.
  const qsizetype length =
      value.at(Ini_Value_Limit - 1).isHighSurrogate() ? Ini_Value_Limit - 1 : Ini_Value_Limit;
  return value.left(length);
}

// The file's lines, or nullopt when there is no file. A folder, an unreadable file or anything but
// a regular file (a FIFO, a device) is an error.
std::optional<Ini_Text> Load_Ini(const QString& path) {
  QFile file;
  switch (File_System::Open_For_Reading(path, file)) {
    case File_System::Open_Result::Opened: break;
    case File_System::Open_Result::Missing: return std::nullopt;
    case File_System::Open_Result::Folder:
      Raise(Error_Number::Path_File_Access,
            QStringLiteral("На месте файла настроек папка: ") + path);
    case File_System::Open_Result::Refused:
      Raise(Error_Number::Path_File_Access,
            QStringLiteral("Не удалось открыть файл настроек: ") + path);
  }
  // Held line by line, a file takes many times its size; a settings file is a few hundred bytes,
  // so a far larger one is not ours and is left alone rather than read.
  const QByteArray bytes = file.read(Ini_File_Limit + 1);
  if (file.error() != QFile::NoError)
    Raise(Error_Number::Device_Io, QStringLiteral("Не удалось прочитать файл настроек: ") + path);
  if (bytes.size() > Ini_File_Limit)
    Raise(Error_Number::Path_File_Access,
          QStringLiteral("Файл настроек больше 1 МБ и не прочитан: ") + path);
  return Ini_Text(bytes);
}

// Replaces the file as a whole: either the new text is there or the old file is untouched.
void Save_Ini(const QString& path, const QByteArray& bytes) {
  static const File_Texts texts{
      {},
      QStringLiteral("На месте файла настроек папка: "),
      {},
      {},
      {},
      QStringLiteral("Файл настроек является символической ссылкой и не записан: "),
      QStringLiteral("Не удалось записать файл настроек, прежний файл не изменён: ")};
  Write_File_Safely(path, bytes, texts);
}

}  // namespace

std::optional<Settings_Values> Read_Settings_Values(const QString& settings_file) {
  if (!File_System::File_Exists(settings_file)) return std::nullopt;
  std::optional<Ini_Text> ini;
  if (!Guarded(QStringLiteral("Read_Ini"), [&] { ini = Load_Ini(settings_file); }) || !ini)
    return std::nullopt;
  const auto value = [&](const QString& section, const char* key) {
    return Cut_Value(ini->Value(section, QString::fromLatin1(key)).value_or(QString()));
  };

  Settings_Values values;
  values.Init_Dir = value(Program_Section, "InitDir");
  // A missing or empty key keeps the designed value. A bad value leaves that control as it is and
  // the reading goes on: stopping here would leave the later controls at their designed values,
  // which the exit then writes over the user's saved ones. One message says the file is damaged.
  bool reported = false;
  const auto report = [&](const Run_Error& error) {
    if (!reported) Report_Error(QStringLiteral("Settings"), error);
    reported = true;
  };
  for (int i = 0; i < Settings_Check_Count; ++i) {
    const QString text = value(Graph_Section, Settings_Check_Keys[i]);
    if (text.isEmpty()) continue;
    try {
      const int16_t check = To_Int16(Text_To_Real(text));
      // A check box takes only 0 and 1 (the grey state is not used).
      if (check != 0 && check != 1)
        Raise(Invalid_Property_Value, QStringLiteral("Invalid property value"));
      values.Checks[static_cast<size_t>(i)] = check;
    } catch (const Run_Error& error) {
      report(error);
    }
  }
  for (int i = 0; i < Settings_Field_Count; ++i) {
    const QString text = value(Graph_Section, Settings_Field_Keys[i]);
    if (text.isEmpty()) continue;
    const Field_Limits& limits = Field_Limits_Of[i];
    const Restored_Field restored = Restore_Field_Text(text, limits.low, limits.high);
    if (limits.usable && !limits.usable(restored.value)) {
      report(Run_Error(Error_Number::Overflow));
      continue;  // the designed value stays
    }
    values.Fields[static_cast<size_t>(i)] = restored.text;
    if (restored.corrected)
      report(Run_Error(Invalid_Property_Value, QStringLiteral("Invalid property value")));
  }
  return values;
}

void Write_Settings_Values(const QString& settings_file, const QString& init_dir,
                           const std::array<int16_t, Settings_Check_Count>& checks,
                           const std::array<QString, Settings_Field_Count>& fields) {
  std::vector<Ini_Entry> entries;
  entries.push_back({Program_Section, Init_Dir_Key, init_dir});
  for (int i = 0; i < Settings_Check_Count; ++i)
    entries.push_back({Graph_Section, QString::fromLatin1(Settings_Check_Keys[i]),
                       QString::number(checks[static_cast<size_t>(i)])});
  for (int i = 0; i < Settings_Field_Count; ++i)
    entries.push_back({Graph_Section, QString::fromLatin1(Settings_Field_Keys[i]),
                       fields[static_cast<size_t>(i)]});
  Write_Ini_Entries(settings_file, entries);
}

Restored_Field Restore_Field_Text(const QString& value, std::optional<double> low,
                                  std::optional<double> high) {
  // The file holds the numbers as the fields showed them, in the regional format: such a number
  // within the limits is taken as it stands, so that a value the user never touched goes back to
  // the file unchanged. Anything else is read and written back as a typed value would be.
  const std::optional<double> regional = Text_To_Real_Opt(value);
  double x = regional ? *regional : Leading_Number(value);
  const bool corrected = Hold_Within(x, low, high);
  if (regional && !corrected) return {value, false, x};
  return {Real_To_Text(x), corrected, x};
}

QString User_Settings_File() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (config.isEmpty() || !QDir().mkpath(config)) return {};
  return File_System::Join(config, Settings_Name);
}

QString Settings_File_In(const QString& program_folder) {
  const QFileInfo folder(program_folder);
  if (!program_folder.isEmpty() && folder.isDir() && folder.isWritable())
    return File_System::Join(program_folder, Settings_Name);
  const QString user = User_Settings_File();
  // Without a configuration folder the write at exit fails and says so.
  return user.isEmpty() ? File_System::Join(program_folder, Settings_Name) : user;
}

QString Default_Settings_File() { return Settings_File_In(File_System::Program_Folder()); }

QString Read_Ini(const QString& file, const QString& section, const QString& key) {
  QString result;
  Guarded(QStringLiteral("Read_Ini"), [&] {
    if (const std::optional<Ini_Text> ini = Load_Ini(file))
      result = Cut_Value(ini->Value(section, key).value_or(QString()));
  });
  return result;
}

QStringList Read_Ini_Values(const QString& file, const QString& section, const QStringList& keys) {
  QStringList values;
  for (qsizetype i = 0; i < keys.size(); ++i) values << QString();
  Guarded(QStringLiteral("Read_Ini"), [&] {
    if (const std::optional<Ini_Text> ini = Load_Ini(file))
      for (qsizetype i = 0; i < keys.size(); ++i)
        values[i] = Cut_Value(ini->Value(section, keys[i]).value_or(QString()));
  });
  return values;
}

QStringList Read_Ini_File_Names(const QString& file, const QString& section,
                                const QStringList& keys) {
  QStringList values;
  for (qsizetype i = 0; i < keys.size(); ++i) values << QString();
  Guarded(QStringLiteral("Read_Ini"), [&] {
    if (const std::optional<Ini_Text> ini = Load_Ini(file))
      for (qsizetype i = 0; i < keys.size(); ++i) {
        const std::optional<QByteArray> bytes = ini->Raw_Value(section, keys[i]);
        if (bytes && File_System::Name_Round_Trips(*bytes))
          values[i] = Cut_Value(ini->Value(section, keys[i]).value_or(QString()));
      }
  });
  return values;
}

void Write_Ini_Entries(const QString& file, const std::vector<Ini_Entry>& entries) {
  Guarded(QStringLiteral("Write_Ini"), [&] {
    // A link is refused before the file is read, as the write would refuse it.
    if (QFileInfo(file).isSymLink())
      Raise(Error_Number::Path_File_Access,
            QStringLiteral("Файл настроек является символической ссылкой и не записан: ") + file);
    const std::optional<Ini_Text> old = Load_Ini(file);
    Ini_Text ini = old.value_or(Ini_Text());
    bool any_set = false;
    for (const Ini_Entry& entry : entries)
      any_set |= Guarded(QStringLiteral("Write_Ini"),
                         [&] { ini.Set_Value(entry.section, entry.key, entry.value, entry.utf8); });
    if (!any_set) return;
    const QByteArray bytes = ini.Bytes();
    if (old && bytes == old->Bytes()) return;  // nothing changed: leave the file alone
    Save_Ini(file, bytes);
  });
}

void Write_Ini(const QString& file, const QString& section, const QString& key,
               const QString& value) {
  Write_Ini_Entries(file, {Ini_Entry{section, key, value}});
}
