#pragma once
// Settings.ini and the main window's settings frame: read into its controls at start-up, written
// from them at exit.
#include <QString>

class CommonDialog;
class Plot_Form;

// Mode 0 reads the settings file into the window's settings frame and the open dialog's folder,
// mode 1 writes them; any other mode does nothing. A missing or empty key keeps the control's
// designed value; a bad value gets one message naming Settings for the whole file.
void Settings(int mode, Plot_Form& form, const QString& settings_file, CommonDialog& open_dialog);
