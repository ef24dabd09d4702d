#pragma once
// The analysis window's values at the shared cursor as texts: the shown sample, its time, its
// position and the per-sample quantities the analysis found there (the reference's two only when
// one was analysed), with the digits the data carry as the figures are shown. A value the
// analysis has not there (outside the samples taken, NaN, undefined for the flight) is empty.
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/Analysis_Table.h"
#include "compute/Flight_Analysis.h"

extern const QStringList Analysis_Cursor_Headers;  // "У курсора", "Значение", "Единица"

// The rows for the sample of index `index` (0-based, as the series count; the cursor's sample
// minus one); track is the trajectory analysed. A row's Time is unused.
std::vector<Analysis_Table_Row> Analysis_Cursor_Rows(const Flight_Analysis& analysis,
                                                     const Flight_Track& track, int64_t index,
                                                     bool with_reference,
                                                     std::optional<Shown_Precision> precision);
