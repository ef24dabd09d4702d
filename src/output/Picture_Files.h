#pragma once
// Plot pictures as colour-inverted BMP files beside the trajectory file, and the private temporary
// picture that printing previews.
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QImage>

#include "output/Picture_Format.h"
#include "platform/Whole_File.h"

class Raster;

// The trajectory whose name the picture files and printed headings carry: its path, and its listed
// name (empty when the path names no existing visible file).
struct Trajectory_Name {
  QString Path;
  QString Title;
};

// Picture files written whole but not yet in their places: a run of several saves puts them all
// in place at its end, or, when anything failed, lets them go and leaves every target as it was.
struct Held_Pictures {
  std::vector<Whole_File> Files;
  // In order, each reported under "Save_Picture" should it fail (the rest are let go then);
  // the paths put in place.
  QStringList Put_In_Place();
};

// Picture files written together: each save queues its file, and Write_All encodes and writes the
// queued files at once on several threads, each through the crash-safe writer, so that the six
// waits for the disk overlap. Failures are reported afterwards, in the order of the saves, under
// "Save_Picture" as a save reports them.
class Picture_Batch {
public:
  // Set: the files written whole are kept there, not yet in place.
  Held_Pictures* Hold = nullptr;
  // A raster picture, encoded in the format when written.
  void Add(const QImage& image, const QString& path, Picture_Format format = Picture_Format::Bmp);
  // A file already encoded.
  void Add_Bytes(const QByteArray& bytes, const QString& path);
  // The BMP of image (Format_RGB32) exclusive-or'ed with a value, at a resolution: what a copy
  // exclusive-or onto a plain canvas would give, made when written.
  void Add_Exclusive_Or_Bmp(const QImage& image, quint32 exclusive_or, int dots_x, int dots_y,
                            const QString& path);
  void Write_All();

private:
  struct Entry {
    QImage image;
    QByteArray bytes;  // when encoded already
    Picture_Format format = Picture_Format::Bmp;
    QString path;
    bool exclusive_or_bmp = false;
    quint32 exclusive_or = 0;
    int dots_x = 0, dots_y = 0;
  };
  std::vector<Entry> entries_;
};

// What saving and printing compose from, handed over by the window that asks: the main window's
// hidden composing canvas, the trajectory whose name the files and headings carry, and the six
// overview plots with the gap between them on a printed page.
struct Output_Sources {
  Raster* Picture_Print = nullptr;            // null: error 91, as with no main window
  std::optional<Trajectory_Name> Trajectory;  // none: error 91
  std::array<const Raster*, 6> Overview{};
  int16_t Division_Pixels = 0;
  // Set: the saves queue their files there instead of writing them at once.
  Picture_Batch* Batch = nullptr;
  // The kind of file the saves write. SVG and PDF are drawn from the picture's record
  // (Raster::Record), which must hold the whole picture.
  Picture_Format Format = Picture_Format::Bmp;
  // The caption a picture of this tag is printed under, with the axes' shown names ("N от E" for
  // "Y от X"); none: the tag, which names the picture's file either way.
  std::function<QString(const QString& tag)> Caption_Of;
};

// The sources a window's source function gives; none (error 91 when used) without a function.
inline Output_Sources Sources_Of(const std::function<Output_Sources()>& source) {
  return source ? source() : Output_Sources{};
}

// Saves Picture through the sources' Picture_Print: the canvas is copied onto the cleared
// white Picture_Print by exclusive-or (so every colour is inverted) unless Picture is Picture_Print
// itself. To_Temp writes the temporary picture without asking; otherwise the file is named after
// the trajectory and the canvas's tag, and an existing one is replaced only after the user says
// Yes. Returns the path that was to be written (also when the user said No), empty after an
// error. A non-empty Suffix_Text is left in its bracketed form " (text)".
QString Save_Picture(Raster& Picture, const Output_Sources& Sources, QString& Suffix_Text,
                     bool To_Temp);
QString Save_Picture(Raster& Picture, const Output_Sources& Sources, const QString& Suffix_Text,
                     bool To_Temp);

// "<folder>/<trajectory name with extension> - <tag><bracketed suffix>.bmp" (or the format's
// extension). The name is the
// listed name of the trajectory file, or the last part of its path when it is no longer listed.
QString Picture_File_Name(const QString& trajectory_path, const QString& trajectory_title,
                          const QString& tag, const QString& bracketed_suffix,
                          Picture_Format format = Picture_Format::Bmp);

// The file's bytes for a composed (already colour-inverted) raster picture in a raster format.
QByteArray Raster_Picture_Bytes(const QImage& image, Picture_Format format);

// Whether a picture would replace something at its path. A symbolic link counts as taken even
// when it dangles: it is never written through unasked.
bool Target_Taken(const QFileInfo& target);

// Combines from's picture onto onto's at (x, y) by exclusive-or; what does not fit is cut off.
void Copy_Xor(const Raster& from, Raster& onto, int x, int y);

// The sources' composing canvas (error 91 when there is none).
Raster& Main_Picture_Print(const Output_Sources& Sources);

// The temporary picture last written (empty before the first), kept until the next one replaces
// it or the program ends.
QString Temporary_Picture_Path();

extern const QString Replace_Question_Title;  // "Подтверждение замены файла"
extern const QString Pictures_Saved_Message;  // "Процесс сохранения графиков завершен."
extern const QString Full_Pictures_Saved_Message;  // "... полноэкранных графиков завершен."
