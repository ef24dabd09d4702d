#pragma once
// A noisy loop for the vector pictures' test and benchmark: X = 50 cos t + u, Y = 30 sin t + u',
// Z = 0.1 t for t = i / 1000, the noise uniform in [-0.5, 0.5]; four decimals, a decimal comma,
// CR LF. Each sample moves a few pixels from the last.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <random>

// Writes the loop of `samples` samples at path; false when the file could not take it.
inline bool Write_Noisy_Loop(const QString& path, int samples) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  std::mt19937 random(1);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  QByteArray text;
  text.reserve(samples * 28);
  for (int i = 0; i < samples; ++i) {
    const double t = i / 1000.0;
    text += QByteArray::number(50 * std::cos(t) + noise(random), 'f', 4) + ';' +
            QByteArray::number(30 * std::sin(t) + noise(random), 'f', 4) + ';' +
            QByteArray::number(0.1 * t, 'f', 4) + "\r\n";
  }
  return file.write(text.replace('.', ',')) == text.size();
}
