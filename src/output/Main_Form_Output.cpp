// The main window's save and print commands.
#include "app/Main_Form.h"

void Main_Form::Command_Save_Pictures_Click() {}
void Main_Form::Command_Save_Full_Pictures_Click() {}
void Main_Form::Command_Print_Pictures_Click() {}
