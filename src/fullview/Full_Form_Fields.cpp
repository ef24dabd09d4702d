// What Enter applies in the full-screen window's fields: this window's "Обновить". A new shift or
// period here does not re-scale: it takes effect in this view at its redraw.
#include "fullview/Full_Form.h"

void Full_Form::Enter_Action(Numeric_Field*) { Command_Refresh_Click(); }
