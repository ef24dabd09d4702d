#pragma once
// How each figure of a flight's analysis is presented: its caption and unit in the window's table,
// its unit in the report a script reads, and whether it is reached at a sample (and so has a time).
#include <QString>

#include "compute/Flight_Figures.h"

struct Figure_Row {
  QString Caption;      // the table's, in Russian
  QString Unit;         // the table's: "м", "м/с", "м/с²", "с"
  QString Report_Unit;  // the report's, plain ASCII SI: "m", "m/s", "m/s^2", "s"
  bool Has_Time = false;
  // From the reference: left out of the window's table when no reference is analysed.
  bool Needs_Reference = false;
};

const Figure_Row& Row_Of(Figure figure);
