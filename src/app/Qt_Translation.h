#pragma once
// Qt's own dialogs (the file chooser, the question buttons, printing) in the interface's language.
class QCoreApplication;

// Installs Qt's Russian translation of its own texts into the application, once; true when the
// translation was found and installed (without it Qt's dialogs stay in English).
bool Install_Qt_Translation(QCoreApplication& application);
