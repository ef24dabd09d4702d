/*
 * Composes the text of a per-sample analysis table in memory and puts it on disk as one new file.
 * Write_Sample_File checks its input and the target first, then works in waves: each task fills
 * its own string through Append_Sample_Lines, and the calling thread writes the strings in block
 * order. Nothing takes the target's place until Commit, the last step.
 */
#include "output/Sample_File.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/File_System.h"
#include "platform/Parallel.h"
#include "platform/Run_Error.h"
#include "platform/Whole_File.h"

const QString Sample_File_Suffix = QStringLiteral(" - анализ.csv");

namespace {
constexpr int Bad_File_Name = 52;
constexpr int Path_Not_Found = 76;
constexpr qsizetype Longest_File_Name = 255;  // bytes, as Linux file systems allow
// Samples composed per task; a wave of one block per thread is written before the next starts,
// so memory stays a few megabytes whatever the length.
constexpr int64_t Lines_Per_Block = 1 << 14;

void Append_Optional(double value, char decimal, std::string& out) {
  if (std::isfinite(value)) Append_Real(value, decimal, out);
}

// An array left empty reads as NaN, which Append_Optional turns into an empty field, so the
// columns after it keep their places.
double Element(const Sample_Array& array, int64_t k) {
  return array.empty() ? std::nan("") : array[static_cast<size_t>(k)];
}

}  // namespace

QString Sample_File_Name(const QString& trajectory_path, const QString& trajectory_title) {
  const QString folder = File_System::Get_Parent_Folder_Name(trajectory_path);
  if (folder.isEmpty()) Raise(Path_Not_Found);
  const QString name =
      trajectory_title.isEmpty() ? QFileInfo(trajectory_path).fileName() : trajectory_title;
  return File_System::Join(folder, name + Sample_File_Suffix);
}

void Append_Real(double value, char decimal, std::string& out) {
  // The same steps as Real_To_Text, on bytes: the file may hold tens of millions of numbers.
  if (value == 0.0) {
    // Negative zero compares equal too, so it comes out as "0" and not "-0".
    out += '0';
    return;
  }
  // The largest double, 1.7976931348623157e308, would round up at fifteen digits to
  // 1.79769313486232e308, which no double can hold. Larger magnitudes, infinity included, are
  // brought down to this value with their sign kept.
  constexpr double Largest_Fifteen_Digits = 1.79769313486231e308;
  if (std::fabs(value) > Largest_Fifteen_Digits)
    value = std::copysign(Largest_Fifteen_Digits, value);
  // Fifteen digits with sign, point and exponent take at most 22 characters, so the conversion's
  // error code is not looked at.
  char buffer[40];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  for (char* c = buffer; c < written.ptr; ++c) {
    if (*c == '.')
      *c = decimal;
    else if (*c == 'e')
      *c = 'E';
  }
  out.append(buffer, written.ptr);
}

void Append_Sample_Lines(const Flight_Analysis& analysis, const Flight_Track& track, int64_t begin,
                         int64_t end, char decimal, std::string& out) {
  const Flight_Samples& s = analysis.Samples;
  for (int64_t k = begin; k < end; ++k) {
    // The track is indexed from the trajectory's start, the analysis arrays from First: with First
    // = 100, element 5 pairs track.X[105] with Speed[5].
    const auto i = static_cast<size_t>(analysis.First + k);
    if (const std::optional<double> t = s.Time(k)) Append_Real(*t, decimal, out);
    for (const double coordinate : {track.X[i], track.Y[i], track.Z[i]}) {
      out += ';';
      Append_Real(coordinate, decimal, out);
    }
    for (const Sample_Array* array : {&s.Speed, &s.Acceleration, &s.Deviation, &s.Path_Deviation}) {
      out += ';';
      Append_Optional(Element(*array, k), decimal, out);
    }
    out += "\r\n";
  }
}

bool Write_Sample_File(const Flight_Analysis& analysis, const Flight_Track& track,
                       const QString& path, char decimal, const Sample_File_Control* control) {
  const int64_t count = analysis.Count();
  // Checked before any file is made, because the tasks index the track without bounds checks.
  const size_t needed = static_cast<size_t>(analysis.First + count);
  if (count > 0 && (track.X.size() < needed || track.Y.size() < needed || track.Z.size() < needed))
    Raise(Error_Number::Subscript_Out_Of_Range);
  const auto cancelled = [&] {
    return control && control->cancel && control->cancel->load(std::memory_order_relaxed);
  };

  const QFileInfo target(path);
  // The limit is on encoded bytes, not characters: in UTF-8 the 13-character suffix alone takes
  // 19.
  if (QFile::encodeName(target.fileName()).size() > Longest_File_Name) Raise(Bad_File_Name);
  if (target.isDir() && !target.isSymLink()) Raise(Error_Number::Path_File_Access);
  // Let go unfinished (a failure, a cancel), the new file goes and the old one stays.
  Whole_File file(path);
  const auto write = [&](const std::string& bytes) { file.Write(bytes.data(), bytes.size()); };
  write("t;X;Y;Z;v;a;d;e\r\n");

  const int threads = std::max(1, Usable_Processors());
  // Rounded up: 16385 samples make two blocks, the second of one line; no samples make none,
  // leaving just the header.
  const int64_t blocks = (count + Lines_Per_Block - 1) / Lines_Per_Block;
  std::vector<std::string> texts(static_cast<size_t>(threads));
  for (int64_t wave = 0; wave < blocks; wave += threads) {
    if (cancelled()) return false;
    const int in_wave = static_cast<int>(std::min<int64_t>(threads, blocks - wave));
    Run_Tasks(in_wave, threads, [&](int b) {
      std::string& text = texts[size_t(b)];
      text.clear();
      const int64_t begin = (wave + b) * Lines_Per_Block;
      Append_Sample_Lines(analysis, track, begin, std::min(count, begin + Lines_Per_Block), decimal,
                          text);
    });
    for (int b = 0; b < in_wave; ++b) write(texts[size_t(b)]);
    if (control && control->progress)
      control->progress(double(std::min(blocks, wave + in_wave)) / double(blocks));
  }
  // Catches a cancel made during the last wave, while the old file can still be kept.
  if (cancelled()) return false;
  file.Commit();
  return true;
}
