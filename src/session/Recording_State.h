#pragma once
// What the session keeps of a recording beside its three series: the times, the layout, the
// origin of a geographic one and the gaps, for the trajectory and for the reference; and how the
// next loads read (bad lines skipped or not, a choice of columns for one file).
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "compute/Growing_Gaps.h"
#include "compute/Local_Geodesy.h"
#include "compute/Recording_Times.h"
#include "platform/Series.h"
#include "reader/Recording_Layout.h"
#include "reader/Recording_Reader.h"
#include "session/Column_Question.h"

struct Recording_Track {
  Series T;                                // seconds, one a sample; empty without a time column
  std::optional<Recording_Layout> Layout;  // none: the plain layout
  std::optional<Geodetic_Point> Origin;    // a geographic recording: where E, N, U count from
  std::vector<Time_Gap> Gaps;
  std::vector<Skipped_Lines> Skipped;
  // The columns it was read by when they were chosen (the command line, the chooser, a session).
  std::optional<QString> Columns;
  // The whole second a date form's times count from (0 for times in numbers).
  int64_t Time_Origin = 0;
  // While it is followed: its gaps kept up to date as lines arrive (none until the first look).
  std::shared_ptr<Growing_Gaps> Growing;

  bool Timed() const { return !T.empty(); }
};

struct Recording_State {
  Recording_Track Flight, Reference;
  bool Skip_Bad_Lines = false;
  // The columns chosen on the command line ("t,x,y,z"), for the file they were given with only:
  // another file has other columns.
  QString Columns_File;
  std::optional<QString> Columns;
  // The columns a session file gave for its files, by absolute path.
  QHash<QString, QString> Session_Columns;
  // Set (a window): a header whose columns are in doubt is asked about once, the answer kept in
  // Choices_File for that header; unset (the runs): its columns are guessed.
  Column_Asker Ask_Columns;
  QString Choices_File;

  // How path is read.
  Recording_Options Options_For(const QString& path) const;
};

// The question for a file's preview.
Column_Question Question_For(const QString& path, const Recording_Preview& preview);

// The track of a finished read: its times, layout, origin, gaps and skipped lines.
Recording_Track Track_Of(Recording_Result& read, std::optional<Geodetic_Point> origin,
                         std::vector<Time_Gap> gaps);
