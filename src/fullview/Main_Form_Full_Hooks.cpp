// How the main window reaches the full-screen window.
#include "app/Main_Form.h"

void Main_Form::Open_Full_Form() {}
void Main_Form::Close_Full_Form() {}
void Main_Form::Blink_Full_Form_Shape() {}
bool Main_Form::Whiten_Full_Form_Fields() { return false; }
