#pragma once
// The session's own implementation files: the session with everything its operations draw, read,
// write and analyse with. Windows and runs include Trajectory_Session.h and the headers of what
// they use themselves.
#include "compute/Flight_Analysis.h"
#include "output/Picture_Files.h"
#include "plot2d/Full_Picture.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Series.h"
#include "plot2d/Projection_Pictures.h"
#include "plot2d/Public_Functions.h"
#include "reader/Appended_Lines.h"
#include "session/Session_Views.h"
