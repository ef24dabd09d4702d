#pragma once
// The window that asks which columns of a recording hold the time and the position, when its
// header does not tell them for certain: the first lines shown, a list for each of the four.
#include <QDialog>
#include <optional>

#include "session/Column_Question.h"

class QComboBox;
class QDialogButtonBox;

class Column_Chooser : public QDialog {
public:
  Column_Chooser(QWidget* parent, const Column_Question& question);
  // "t,x,y,z" or "x,y,z" (numbers from 1) as the lists stand.
  QString Choice() const;

  QComboBox* Combo_Time = nullptr;  // "нет" first, then the columns
  QComboBox* Combo_X = nullptr;
  QComboBox* Combo_Y = nullptr;
  QComboBox* Combo_Z = nullptr;
  QDialogButtonBox* Buttons = nullptr;

private:
  // OK only while no column is chosen twice.
  void Check_Choice();
};

// Shows the chooser, modal to the program and kept above over's window, until the user answers;
// none when cancelled.
std::optional<QString> Choose_Columns(QWidget* over, const Column_Question& question);
