#pragma once
// The session with the plain values its windows' operations take and give, for the session's
// own files that make and read them (a window includes only the values it uses).
#include "session/Full_Target.h"
#include "session/Full_View_Values.h"
#include "session/Main_View_Values.h"
#include "session/Overview_Target.h"
#include "session/Trajectory_Session.h"
