#include "platform/Font_Warm_Up.h"

#include <QFontMetrics>
#include <system_error>

Font_Warm_Up::Font_Warm_Up(const QFont& font) {
  try {
    // Qt's font database is shared by every thread and guarded by its own lock; the engine this
    // thread loads is its own, but the font list and the family's fallbacks stay for the others.
    thread_ = std::thread([font] { static_cast<void>(QFontMetrics(font).ascent()); });
  } catch (const std::system_error&) {
    // No thread to spare: the first text loads the fonts itself, as without a warm-up.
  }
}

Font_Warm_Up::~Font_Warm_Up() {
  if (thread_.joinable()) thread_.join();
}
