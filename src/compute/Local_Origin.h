#pragma once
// East, North, Up metres about one origin re-expressed about another, so that two geographic
// recordings converted each about its own first sample can be drawn and compared together.
#include <span>

#include "compute/Local_Geodesy.h"

// In place: every sample (e, n, u about from) becomes the same position about to; on threads.
void Move_Local_Origin(std::span<double> east, std::span<double> north, std::span<double> up,
                       const Geodetic_Point& from, const Geodetic_Point& to, int threads = 1);
