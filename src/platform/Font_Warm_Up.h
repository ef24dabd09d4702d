#pragma once
// Loads the system's font list and one font on a thread of its own while the caller goes on (a
// trajectory being read), so that the first text drawn does not wait for fontconfig's start, which
// alone costs as much as reading a million samples. Only a warm-up: what is drawn is the same with
// or without it. Joined when it goes out of scope, before the application it needs is gone.
#include <QFont>
#include <thread>

class Font_Warm_Up {
public:
  // Needs the application object (the font database is the platform's) and the font
  // substitutions already in place.
  explicit Font_Warm_Up(const QFont& font);
  ~Font_Warm_Up();
  Font_Warm_Up(const Font_Warm_Up&) = delete;
  Font_Warm_Up& operator=(const Font_Warm_Up&) = delete;

private:
  std::thread thread_;
};
