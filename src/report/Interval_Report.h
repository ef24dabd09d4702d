#pragma once
// The report's blocks for a stretch of the flight and for the segments between events, in the
// report's format: one figure a line, "name<TAB>value<TAB>unit", and "<TAB>time" after a least or
// largest value; numbers with a decimal point, as short as reads back to the same double; an
// undefined figure has an empty value (and time).
//
// A stretch's block: Duration, Delta_X, Delta_Y, Delta_Z, Straight_Distance, Path_Length,
// Mean_Speed (the path over the duration), then for each of X, Y, Z, Speed, Acceleration,
// Deviation and Path_Deviation its Min_, Max_, Mean_, RMS_ and SD_ lines (Min_X ... SD_X; the mean
// of the samples' speeds is Mean_Sample_Speed, so that Mean_Speed keeps its meaning), and Samples,
// the number of samples in the stretch.
//
// A segment's block: every line starts with the segment's name, "Segment_<k>" (k from 1, in time
// order), and a tab; its first two lines are "From" and "To" with the bounding event's time in
// seconds and its label ("Segment_2<TAB>From<TAB>12.5<TAB>s<TAB>Запуск двигателя"; a tab in a
// label becomes a blank), then the stretch's lines.
#include <QString>
#include <span>
#include <vector>

#include "compute/Event_Segments.h"
#include "compute/Interval_Figures.h"
#include "settings/Event_File.h"

// The names of a stretch's lines, in order, for the manual page and the tests.
std::vector<QString> Interval_Report_Keys();

QString Interval_Report_Text(const Interval_Figures& figures);

// segments from Segments_Between_Events over the times of events.
QString Segment_Report_Text(std::span<const Event_Segment> segments,
                            std::span<const Flight_Event> events);
