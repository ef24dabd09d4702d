#pragma once
// Trajectories for the benchmarks, written as files and read back by the program's own reader: a
// smooth flight path, and the same path as an instrument records it, with measurement noise of
// up to +-0.5 m on every coordinate; both span kilometres, so a sample barely moves a pixel on an
// overview plot. The third is a vehicle holding station within some 50 m, recorded as noisily:
// there every sample jumps a few pixels, and the drawing lights far more pixels per sample.
// Russian format (decimal comma), CR LF, four decimals.
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <utility>

#include "platform/Series.h"
#include "reader/Trajectory_Reader.h"

enum class Recording_Kind { Smooth, Noisy, Loiter };

constexpr Recording_Kind All_Recording_Kinds[] = {Recording_Kind::Noisy, Recording_Kind::Smooth,
                                                  Recording_Kind::Loiter};

inline const char* Recording_Name(Recording_Kind kind) {
  switch (kind) {
    case Recording_Kind::Noisy: return "noisy";
    case Recording_Kind::Loiter: return "loiter";
    default: return "smooth";
  }
}

// The kind a name gives (Recording_Name's inverse), none for an unknown name.
inline std::optional<Recording_Kind> Recording_Kind_Named(const char* name) {
  for (const Recording_Kind kind : All_Recording_Kinds)
    if (std::strcmp(name, Recording_Name(kind)) == 0) return kind;
  return std::nullopt;
}

// Writes value with four decimals and a decimal comma at out; returns the bytes written.
inline int Write_Four_Decimals(char* out, double value) {
  const int64_t units = std::llround(value * 10000.0);
  uint64_t magnitude = units < 0 ? uint64_t(-units) : uint64_t(units);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0 || n < 5);
  int length = 0;
  if (units < 0) out[length++] = '-';
  while (n > 4) out[length++] = digits[--n];
  out[length++] = ',';
  while (n > 0) out[length++] = digits[--n];
  return length;
}

// The motion of sample i of a flight of `lines` samples: a climbing, turning path of a few km.
inline void Flight_Position(int64_t i, int64_t lines, double& x, double& y, double& z) {
  const double t = static_cast<double>(i) / static_cast<double>(lines);
  x = 4000.0 * std::sin(6.0 * t) + 1500.0 * t;
  y = 2500.0 * std::cos(4.0 * t) - 800.0 * t * t;
  z = 300.0 + 2000.0 * t + 150.0 * std::sin(25.0 * t);
}

// Sample i of the station-keeping vehicle: two slow circlings of some 40 m and 10 m laid over each
// other at about one turn per 5000 samples, a climb of 100 m over the first 10 million samples and
// a slow bob; the rate does not depend on the length, as an instrument's would not.
inline void Loiter_Position(int64_t i, double& x, double& y, double& z) {
  const double a = static_cast<double>(i) * 1.25e-3;
  x = 38.0 * std::cos(a) + 11.0 * std::sin(2.9 * a + 0.4);
  y = 26.0 * std::sin(a) - 9.0 * std::cos(3.3 * a);
  z = 40.0 + 1e-5 * static_cast<double>(i) + 3.0 * std::sin(0.05 * a);
}

// Writes a recording to file in pieces, so that even a long one costs the writing process no
// memory of its own; the bytes written, or -1 when the file could not take them. With a time
// column: "t;x;y;z" under a header, the time in seconds 10 ms apart, the same positions.
inline qint64 Write_Recording(Recording_Kind kind, int64_t lines, QIODevice& file,
                              bool with_time = false) {
  std::mt19937_64 random(kind == Recording_Kind::Loiter ? 1961 : 2013);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  QByteArray piece(with_time ? "t [s];x [m];y [m];z [m]\r\n" : "");
  piece.reserve(1 << 21);
  qint64 written = 0;
  char line[128];
  for (int64_t i = 0; i < lines; ++i) {
    double v[3];
    if (kind == Recording_Kind::Loiter)
      Loiter_Position(i, v[0], v[1], v[2]);
    else
      Flight_Position(i, lines, v[0], v[1], v[2]);
    int n = 0;
    if (with_time) {
      n = Write_Four_Decimals(line, static_cast<double>(i) * 0.01);
      line[n++] = ';';
    }
    for (int k = 0; k < 3; ++k) {
      if (kind != Recording_Kind::Smooth) v[k] += noise(random);
      n += Write_Four_Decimals(line + n, v[k]);
      line[n++] = k < 2 ? ';' : '\r';
    }
    line[n++] = '\n';
    piece.append(line, n);
    if (piece.size() >= (1 << 20) || i + 1 == lines) {
      if (file.write(piece) != piece.size()) return -1;
      written += piece.size();
      piece.clear();
    }
  }
  return written;
}

// Recordings written once per program run into a private folder, read by every benchmark.
class Bench_Recordings {
public:
  // The file of that kind and length, written on first use.
  const QString& File(Recording_Kind kind, int64_t lines) {
    auto found = files_.find({kind, lines});
    if (found != files_.end()) return found->second;
    const QString path = folder_.filePath(
        QStringLiteral("%1_%2.csv").arg(QString::fromLatin1(Recording_Name(kind))).arg(lines));
    QFile file(path);
    const qint64 size = file.open(QIODevice::WriteOnly) ? Write_Recording(kind, lines, file) : -1;
    if (size < 0) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      std::exit(1);
    }
    sizes_[{kind, lines}] = size;
    return files_.emplace(std::make_pair(kind, lines), path).first->second;
  }
  qint64 Size(Recording_Kind kind, int64_t lines) {
    File(kind, lines);
    return sizes_[{kind, lines}];
  }

private:
  QTemporaryDir folder_;
  std::map<std::pair<Recording_Kind, int64_t>, QString> files_;
  std::map<std::pair<Recording_Kind, int64_t>, qint64> sizes_;
};

// A field of /proc/self/status in bytes.
inline std::optional<double> Status_Bytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field)))
                 .trimmed()
                 .split(' ')[0]
                 .toDouble() *
             1024.0;
  return std::nullopt;
}

// Restarts the kernel's count of the peak resident memory, so that it measures what follows.
inline bool Reset_Peak() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
  const bool done = fd >= 0 && ::write(fd, "5", 1) == 1;
  if (fd >= 0) ::close(fd);
  return done;
}
