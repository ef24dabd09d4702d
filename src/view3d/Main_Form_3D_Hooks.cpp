// How the main window reaches the 3D window.
#include "app/Main_Form.h"

void Main_Form::Open_Form_3D() {}
void Main_Form::Close_Form_3D() {}
