#pragma once
// A window's place on the desktop as a plain value: its frame when not maximised, and whether it
// is. The session keeps it, the window system's part puts a window there.
struct Window_Place {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool Maximised = false;

  bool operator==(const Window_Place&) const = default;
};
