#pragma once
// The samples of the trail: those of the last N seconds before the cursor, the cursor's own
// included. Sample i lies at i * period, so sample i is within N seconds of the cursor c when
// (c - i) * Period_Ms <= N * 1000, computed in double precision.
#include <cstdint>

struct Trail_Request {
  int64_t Cursor = 0;       // the sample the cursor is on
  int64_t First_Drawn = 0;  // the time shift: no sample before it is drawn
  int64_t Last_Index = -1;  // the trajectory's last sample
  double Period_Ms = 0;     // 0: every sample at time 0, all within any trail
  double Seconds = 0;       // the trail's length; 0 (or less, or not a number) is off
};

struct Trail_Span {
  int64_t First = 0, Last = -1;  // none when Last < First
  int64_t Count() const { return Last >= First ? Last - First + 1 : 0; }
};

// Whether sample i is within the trail's seconds of the cursor (i at most the cursor).
bool Within_Trail(const Trail_Request& request, int64_t i);
// The trail's samples: empty when it is off or the cursor lies outside the samples drawn.
Trail_Span Trail_Samples(const Trail_Request& request);
