#pragma once
// The file-system object: existence, parent folder, a file's listed name, the program folder.
#include <QString>

class QFile;

namespace File_System {
bool File_Exists(const QString& path);
// The folder part of a path, without the trailing separator ("/data/run.csv" -> "/data").
QString Get_Parent_Folder_Name(const QString& path);
// The name with extension of an existing, visible regular file; empty otherwise.
QString File_Title_Of(const QString& path);
// The folder that holds the executable.
QString Program_Folder();
// The absolute path that names what the system opens for path. A relative path is taken from the
// current folder, and "." and doubled separators go. ".." is never removed as text: after a
// symbolic link it leads elsewhere than the text says. The folder of such a path is resolved by the
// system instead; one the system cannot resolve is left as given, so that opening it fails as the
// system fails.
QString Absolute_Path(const QString& path);
// True when the bytes of a name the system gave come back unchanged from the program's text of
// it: a name that is not valid UTF-8 does not, and would name another file.
bool Name_Round_Trips(const QByteArray& native_name);
// Joins a folder and a name with the platform's separator.
QString Join(const QString& folder, const QString& name);

// How opening a file for reading went.
enum class Open_Result { Opened, Missing, Folder, Refused };
// Opens path for reading without ever waiting: the open does not block, and what was opened must
// be a regular file. A FIFO or a device put at the path, even between a caller's checks and this
// open, is Refused like a file that cannot be read, instead of hanging the program on the open or
// the read. On Opened, file is open and owns the descriptor.
Open_Result Open_For_Reading(const QString& path, QFile& file);

// Why a new file cannot be made in folder, found by making (and at once removing) one: the errno
// of the failure, or 0 when a file can be made there. Qt's own failures do not keep errno, and a
// folder out of inodes must be told from one that refuses the user.
int Creation_Error(const QString& folder);
// A file system with no room left: no blocks (ENOSPC, also the out-of-inodes case) or the user's
// quota spent (EDQUOT).
bool Is_Disk_Full(int error);
}  // namespace File_System
