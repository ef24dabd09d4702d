#pragma once
// A named moment of a flight as a plain value: its time in seconds from the first sample, and its
// label.
#include <QString>

struct Flight_Event {
  double Time_S = 0;
  QString Label;

  bool operator==(const Flight_Event&) const = default;
};
