// The axes' names as shown: X, Y, Z, or E, N, U for a trajectory in East, North, Up metres.
// Only what is drawn and shown changes: the pictures' tags, which also name their saved files,
// stay X/Y/Z, so a file's names never depend on what the file held.
#include <algorithm>

#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"

bool Trajectory_Session::East_North_Up() const {
  const auto& layout = Recording().Flight.Layout;
  return layout && layout->Kind != Position_Kind::Cartesian;
}

QString Trajectory_Session::Axis_Name(int axis) const {
  const char* const letters = East_North_Up() ? "ENU" : "XYZ";
  return QString(QLatin1Char(letters[std::clamp(axis, 0, 2)]));
}

namespace {
// Latin X, Y and Z name only axes in the program's Russian texts.
QString East_North_Up_Letters(QString shown) {
  for (QChar& c : shown) {
    if (c == QLatin1Char('X'))
      c = QLatin1Char('E');
    else if (c == QLatin1Char('Y'))
      c = QLatin1Char('N');
    else if (c == QLatin1Char('Z'))
      c = QLatin1Char('U');
  }
  return shown;
}
}  // namespace

QString Trajectory_Session::Shown_Caption(const QString& tag) const {
  // Only the overview's own tags name axes; any other caption is drawn as it is.
  if (!East_North_Up() ||
      std::find(Overview_Tags.begin(), Overview_Tags.end(), tag) == Overview_Tags.end())
    return tag;
  return East_North_Up_Letters(tag);
}

QString Trajectory_Session::Shown_Axes(const QString& caption) const {
  return East_North_Up() ? East_North_Up_Letters(caption) : caption;
}
