#include "output/Picture_Files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "output/Rgb32_Bmp.h"
#include "output/Vector_Picture.h"
#include "platform/Drawing_Record.h"
#include "platform/Raster.h"
#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Whole_File.h"

const QString Replace_Question_Title = QStringLiteral("Подтверждение замены файла");
const QString Pictures_Saved_Message = QStringLiteral("Процесс сохранения графиков завершен.");
const QString Full_Pictures_Saved_Message =
    QStringLiteral("Процесс сохранения полноэкранных графиков завершен.");

namespace {
constexpr int Bad_File_Name = 52;
constexpr int Disk_Full = 61;
constexpr int Path_Not_Found = 76;
constexpr qsizetype Longest_File_Name = 255;  // bytes, as Linux file systems allow

// The temporary picture of the last print; replacing it removes the one before.
std::unique_ptr<QTemporaryFile>& Temporary_Picture() {
  static std::unique_ptr<QTemporaryFile> file;
  return file;
}

QByteArray Bmp_Bytes(const QImage& image) {
  return Raster_Picture_Bytes(image, Picture_Format::Bmp);
}

// Why a picture file could not be created in its folder: no such folder, a name too long for
// the file system, a file system with no room for a new file (no blocks, no inodes, no quota),
// or else a folder that takes no new file.
[[noreturn]] void Raise_Open_Error(const QFileInfo& target) {
  if (!QFileInfo(target.absolutePath()).isDir()) Raise(Path_Not_Found);
  if (QFile::encodeName(target.fileName()).size() > Longest_File_Name) Raise(Bad_File_Name);
  if (File_System::Is_Disk_Full(File_System::Creation_Error(target.absolutePath())))
    Raise(Disk_Full);
  Raise(Error_Number::Permission_Denied);
}

// error: the errno the failed write left, read at once.
[[noreturn]] void Raise_Write_Error(const QFileInfo& target, qsizetype size, int error) {
  if (File_System::Is_Disk_Full(error)) Raise(Disk_Full);
  const QStorageInfo storage(target.absolutePath());
  if (storage.isValid() && storage.bytesAvailable() < size) Raise(Disk_Full);
  Raise(Error_Number::Device_Io);
}

// Every byte written and on the disk in a new file beside the target, not yet in its place.
Whole_File Written_Whole(const QByteArray& bytes, const QString& path) {
  Whole_File file(path);
  file.Write(bytes);
  file.Finish();
  return file;
}

// A fresh private file (created exclusively, mode 0600) in the TEMP folder: no other user can
// plant a file or a link under its name.
QString Write_Temporary_Picture(const QImage& image) {
  const QByteArray bytes = Bmp_Bytes(image);
  auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                               QStringLiteral("/Trajelo_Temp_XXXXXX.BMP"));
  if (!file->open()) Raise_Open_Error(QFileInfo(file->fileTemplate()));
  errno = 0;
  if (file->write(bytes) != bytes.size() || !file->flush())
    Raise_Write_Error(QFileInfo(file->fileName()), bytes.size(), errno);
  file->close();
  Temporary_Picture() = std::move(file);
  return Temporary_Picture()->fileName();
}
}  // namespace

QByteArray Raster_Picture_Bytes(const QImage& image, Picture_Format format) {
  if (format == Picture_Format::Bmp && image.format() == QImage::Format_RGB32 && !image.isNull())
    return Rgb32_Bmp_Bytes(image, 0, image.dotsPerMeterX(), image.dotsPerMeterY());
  QByteArray bytes;
  // A 24-bit BMP is the picture's rows of three bytes, each padded to four, after a header:
  // room for it at once spares the buffer's growing copies.
  if (format == Picture_Format::Bmp)
    bytes.reserve(static_cast<qsizetype>(image.height()) * ((image.width() * 3 + 3) & ~3) + 1024);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const char* kind = format == Picture_Format::Png ? "PNG" : "BMP";
  if (!image.save(&buffer, kind)) Raise(Error_Number::Out_Of_Memory);
  return bytes;
}

void Picture_Batch::Add(const QImage& image, const QString& path, Picture_Format format) {
  entries_.push_back(Entry{image, {}, format, path});
}

void Picture_Batch::Add_Bytes(const QByteArray& bytes, const QString& path) {
  entries_.push_back(Entry{{}, bytes, Picture_Format::Bmp, path});
}

void Picture_Batch::Add_Exclusive_Or_Bmp(const QImage& image, quint32 exclusive_or, int dots_x,
                                         int dots_y, const QString& path) {
  entries_.push_back(
      Entry{image, {}, Picture_Format::Bmp, path, true, exclusive_or, dots_x, dots_y});
}

void Picture_Batch::Write_All() {
  std::vector<std::exception_ptr> failures(entries_.size());
  std::vector<std::optional<Whole_File>> files(entries_.size());
  Run_Tasks(static_cast<int>(entries_.size()), Usable_Processors(), [&](int i) {
    const Entry& entry = entries_[static_cast<size_t>(i)];
    try {
      Whole_File file = Written_Whole(
          entry.exclusive_or_bmp
              ? Rgb32_Bmp_Bytes(entry.image, entry.exclusive_or, entry.dots_x, entry.dots_y)
          : entry.image.isNull() ? entry.bytes
                                 : Raster_Picture_Bytes(entry.image, entry.format),
          entry.path);
      if (Hold)
        files[static_cast<size_t>(i)] = std::move(file);
      else
        file.Put_In_Place();
    } catch (...) {
      failures[static_cast<size_t>(i)] = std::current_exception();
    }
  });
  entries_.clear();
  if (Hold)
    for (std::optional<Whole_File>& file : files)
      if (file) Hold->Files.push_back(std::move(*file));
  for (const std::exception_ptr& failure : failures)
    if (failure) Guarded(QStringLiteral("Save_Picture"), [&] { std::rethrow_exception(failure); });
}

QStringList Held_Pictures::Put_In_Place() {
  QStringList placed;
  for (Whole_File& file : Files) {
    if (!Guarded(QStringLiteral("Save_Picture"), [&] { file.Put_In_Place(); })) break;
    placed << file.Path();
  }
  Files.clear();
  return placed;
}

bool Target_Taken(const QFileInfo& target) { return target.exists() || target.isSymLink(); }

QString Picture_File_Name(const QString& trajectory_path, const QString& trajectory_title,
                          const QString& tag, const QString& bracketed_suffix,
                          Picture_Format format) {
  const QString folder = File_System::Get_Parent_Folder_Name(trajectory_path);
  if (folder.isEmpty()) Raise(Path_Not_Found);
  const QString name =
      trajectory_title.isEmpty() ? QFileInfo(trajectory_path).fileName() : trajectory_title;
  return File_System::Join(folder, name + QStringLiteral(" - ") + tag + bracketed_suffix +
                                       QLatin1Char('.') + Format_Extension(format));
}

void Copy_Xor(const Raster& from, Raster& onto, int x, int y) {
  const QImage& source = from.Picture();
  QImage& target = onto.Picture();
  if (source.format() != QImage::Format_RGB32 || target.format() != QImage::Format_RGB32) {
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(x, y, source);
    return;
  }
  // The painter's exclusive-or, pixel by pixel (an opaque result), on this thread: the painter
  // hands a picture this size to a pool of threads it starts for the purpose.
  const int left = std::max(0, x), right = std::min(target.width(), x + source.width());
  const int top = std::max(0, y), bottom = std::min(target.height(), y + source.height());
  // Four pixels at a time, as one vector operation (the compiler's vector type: plain loops over
  // pixels are not vectorised at this optimisation level).
  using Four_Pixels = quint32 __attribute__((vector_size(16)));
  constexpr int Block = 4;
  for (int row = top; row < bottom; ++row) {
    const quint32* in =
        reinterpret_cast<const quint32*>(source.constScanLine(row - y)) + (left - x);
    quint32* out = reinterpret_cast<quint32*>(target.scanLine(row)) + left;
    const int count = right - left;
    int column = 0;
    for (; column + Block <= count; column += Block) {
      Four_Pixels from_pixels, onto_pixels;
      std::memcpy(&from_pixels, in + column, sizeof from_pixels);
      std::memcpy(&onto_pixels, out + column, sizeof onto_pixels);
      onto_pixels = (from_pixels ^ onto_pixels) | 0xff000000u;
      std::memcpy(out + column, &onto_pixels, sizeof onto_pixels);
    }
    for (; column < count; ++column) out[column] = (in[column] ^ out[column]) | 0xff000000u;
  }
}

namespace {
[[noreturn]] void Raise_Not_Set() { Raise(Error_Number::Object_Not_Set); }
}  // namespace

Raster& Main_Picture_Print(const Output_Sources& Sources) {
  if (!Sources.Picture_Print) Raise_Not_Set();
  return *Sources.Picture_Print;
}

QString Temporary_Picture_Path() {
  const auto& file = Temporary_Picture();
  return file ? file->fileName() : QString();
}

QString Save_Picture(Raster& Picture, const Output_Sources& Sources, QString& Suffix_Text,
                     bool To_Temp) {
  QString path;
  const bool completed = Guarded(QStringLiteral("Save_Picture"), [&] {
    if (!Suffix_Text.isEmpty()) Suffix_Text = QStringLiteral(" (") + Suffix_Text + QLatin1Char(')');
    Raster& print = Main_Picture_Print(Sources);
    const Picture_Format format = To_Temp ? Picture_Format::Bmp : Sources.Format;
    // A vector file is drawn from what the picture recorded; without the whole record there is no
    // such file to write, and saying so beats writing a different picture.
    Drawing_Record* record = Picture.Record();
    if (Is_Vector(format) && (!record || !record->Complete()))
      Raise(Error_Number::Invalid_Argument,
            QStringLiteral("Векторный рисунок графика не записан: ") + Picture.Tag());
    // A BMP of a run's batch is made from the picture itself, exclusive-or'ed as it is encoded on
    // the writing threads, when the canvas would be all of it (the same size, plain).
    bool exclusive_or_later = false;
    if (&Picture != &print) {
      // Exclusive-or onto white inverts every colour: the black plot becomes white paper.
      print.Cls();
      print.Set_Picture_Size(Picture.Scale_Width(), Picture.Scale_Height());
      exclusive_or_later = Sources.Batch && !To_Temp && format == Picture_Format::Bmp &&
                           Picture.Picture().format() == QImage::Format_RGB32 &&
                           print.Picture().format() == QImage::Format_RGB32 &&
                           Picture.Picture().size() == print.Picture().size();
      if (!exclusive_or_later) Copy_Xor(Picture, print, 0, 0);
    }
    if (To_Temp) {
      path = Write_Temporary_Picture(print.Picture());
      return;
    }
    if (!Sources.Trajectory) Raise_Not_Set();
    const Trajectory_Name& trajectory = *Sources.Trajectory;
    path = Picture_File_Name(trajectory.Path, trajectory.Title, Picture.Tag(), Suffix_Text, format);
    const QFileInfo target(path);
    // Refused before any question: a name too long for the file system, or a folder in the way.
    if (QFile::encodeName(target.fileName()).size() > Longest_File_Name) Raise(Bad_File_Name);
    if (target.isDir() && !target.isSymLink()) Raise(Error_Number::Path_File_Access);
    if (Target_Taken(target)) {
      const QString question =
          QStringLiteral("Файл ") + path + QStringLiteral(" существует, заменить?");
      if (The_Platform().Message_Box(question, Message_Buttons::Yes_No, Replace_Question_Title) !=
          Message_Answer::Yes)
        return;
    }
    if (Is_Vector(format)) {
      // Exclusive-or onto white inverts every colour, as for the BMP; a picture composed on the
      // canvas itself keeps its colours.
      const QRgb mask = &Picture != &print ? 0xFFFFFFu : 0u;
      // The BMP's size: a picture composed on the canvas takes the canvas's.
      const QSize size = print.Picture().size();
      const QByteArray bytes = format == Picture_Format::Svg
                                   ? Svg_Bytes(*record, mask, size, target.completeBaseName())
                                   : Pdf_Bytes(*record, mask, size);
      if (Sources.Batch)
        Sources.Batch->Add_Bytes(bytes, path);
      else
        Written_Whole(bytes, path).Put_In_Place();
    } else if (exclusive_or_later) {
      // The canvas is plain: its first pixel is every pixel; Copy_Xor would make it opaque, which
      // a BMP of 24 bits is anyway.
      const QImage& canvas = print.Picture();
      Sources.Batch->Add_Exclusive_Or_Bmp(
          Picture.Picture(), reinterpret_cast<const quint32*>(canvas.constScanLine(0))[0],
          canvas.dotsPerMeterX(), canvas.dotsPerMeterY(), path);
    } else if (Sources.Batch) {
      Sources.Batch->Add(print.Picture().copy(), path, format);
    } else {
      Written_Whole(Raster_Picture_Bytes(print.Picture(), format), path).Put_In_Place();
    }
  });
  return completed ? path : QString();
}

QString Save_Picture(Raster& Picture, const Output_Sources& Sources, const QString& Suffix_Text,
                     bool To_Temp) {
  QString suffix = Suffix_Text;
  return Save_Picture(Picture, Sources, suffix, To_Temp);
}
