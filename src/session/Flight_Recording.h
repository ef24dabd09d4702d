#pragma once
// A further flight read as a recording: its samples with their times and gaps, in the
// trajectory's frame.
#include <optional>

#include "compute/Local_Geodesy.h"
#include "session/Flight_Set.h"
#include "session/Recording_Load.h"

// The flight's samples taken out of what was read. A geographic flight's E, N, U are made about
// the trajectory's origin when the trajectory has one (its own first sample otherwise), so that
// flights recorded apart are drawn and compared in one frame.
Flight_Series Flight_Series_Of(Loaded_Recording& loaded,
                               const std::optional<Geodetic_Point>& trajectory_origin);
