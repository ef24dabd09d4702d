/*
 * Answers with the picture-saving code's own check and message texts, keeping no copies.
 */
#include "session/Run_Files.h"

#include <QFileInfo>

#include "output/Picture_Files.h"

bool File_Taken(const QString& path) { return Target_Taken(QFileInfo(path)); }

QStringList Save_Done_Messages() { return {Pictures_Saved_Message, Full_Pictures_Saved_Message}; }
