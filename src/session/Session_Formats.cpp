// The picture formats: the records the vector saves are drawn from.
#include "session/Session_Drawing.h"

#include <QFileInfo>

#include "platform/Platform.h"
#include "settings/INI_Functions.h"

void Trajectory_Session::Recording_Pictures(const std::vector<Raster*>& pictures,
                                            const std::function<void()>& draw_and_save) {
  if (!Is_Vector(Save_Format)) {
    draw_and_save();
    return;
  }
  // Back to the usual drawing, without records, also when an error ends the work.
  struct Recording_Scope {
    Trajectory_Session& session;
    const std::vector<Raster*>& pictures;
    const bool was_serial;
    ~Recording_Scope() {
      session.Drawing_Serially = was_serial;
      for (Raster* picture : pictures) picture->Stop_Recording();
    }
  } scope{*this, pictures, Drawing_Serially};
  Drawing_Serially = true;
  for (Raster* picture : pictures) picture->Start_Recording();
  draw_and_save();
}

bool Trajectory_Session::Settings_Readable() const {
  const QFileInfo info(Settings_File);
  return info.isFile() && info.isReadable();
}

namespace {
const QString Picture_Section = QStringLiteral("Picture_Settings");
const QString Format_Key = QStringLiteral("Format");
}  // namespace

void Trajectory_Session::Read_Save_Format() {
  Read_Colouring_Settings();
  Save_Format = Picture_Format::Bmp;
  // A file that cannot be read was reported by the reading of the other settings.
  if (!Settings_Readable()) return;
  const QString word = Read_Ini(Settings_File, Picture_Section, Format_Key);
  if (word.isEmpty()) return;
  if (const std::optional<Picture_Format> format = Format_Named(word)) {
    Save_Format = *format;
    return;
  }
  Msg_Box(QStringLiteral("Формат рисунков \"") + word +
          QStringLiteral("\" в файле настроек неизвестен; рисунки сохраняются в BMP."));
}

void Trajectory_Session::Choose_Save_Format(Picture_Format format) {
  Save_Format = format;
  if (!Settings_File.isEmpty())
    Write_Ini(Settings_File, Picture_Section, Format_Key, Format_Extension(format));
}

bool Trajectory_Session::Use_Format_Named(const QString& word) {
  const std::optional<Picture_Format> format = Format_Named(word);
  if (format) Save_Format = *format;
  return format.has_value();
}
