#pragma once
// The open-file and printer dialog class. Each instance keeps what the last call left in it; the
// choosers themselves are the Platform's.
#include <QString>
#include <cstdint>

class CommonDialog {
public:
  // -1 when the user cancelled (or the chooser failed), 0 when a file was chosen.
  int16_t ShowOpen();
  // The printer chooser, offered the program's printer as it stands. -1 when the user cancelled
  // (or the chooser failed), 0 when a printer was confirmed: it is then the program's printer,
  // with the chosen copies, duplex, orientation, paper size, quality, colour mode and paper bin.
  int16_t ShowPrinter();

  QString InitDir() const { return init_dir_; }
  void Set_InitDir(const QString& New_Path) { init_dir_ = New_Path; }
  QString DialogTitle() const { return dialog_title_; }
  void Set_DialogTitle(const QString& Dialog) { dialog_title_ = Dialog; }
  // The listed name of the file FileName names; empty when it names no existing visible file.
  QString FileTitle() const;
  QString FileName() const { return file_name_; }
  void Set_FileName(const QString& New_File_Name) { file_name_ = New_File_Name; }
  QString Tag() const { return tag_; }
  void Set_Tag(const QString& tag_in) { tag_ = tag_in; }
  QString Filter() const { return filter_; }
  void Set_Filter(const QString& Filter_Text_in) { filter_ = Filter_Text_in; }

  // The filter text split into description and pattern pairs (an odd item left over is dropped).
  static QStringList Filter_Pairs(const QString& filter);

  static constexpr int File_Buffer_Length = 255;

private:
  QString init_dir_;
  QString dialog_title_;
  QString file_name_;
  QString tag_;
  QString filter_;
};
