#pragma once
// The choosers the windows share: each keeps what its last use left in it (the trajectory's name
// and folder, the reference's, the printer's settings), for the run.
#include "dialogs/CommonDialog.h"

struct Program_Dialogs {
  CommonDialog Open;
  CommonDialog Standard;
  CommonDialog Print;
};
