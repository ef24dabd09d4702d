#pragma once
// What the analysis window takes from the main window that opens it: the session it reads, and
// the main window's choice as it stands when the analysis runs.
#include <QString>
#include <functional>

struct Trajectory_Session;

struct Analysis_Choice {
  QString Trajectory;   // the loaded file's path
  QString Period_Text;  // the period field as typed, ms
  bool Reference = false;  // "Отображать эталонный график" checked with a reference loaded
};

struct Analysis_Links {
  Trajectory_Session* Session = nullptr;
  std::function<Analysis_Choice()> Choice;
};
