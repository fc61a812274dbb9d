#pragma once

// The work folder (the setting TempDir) holds files under fixed names: the
// initial temperatures, the help page and the mesh work folders. A folder
// that another user owns or may write into would let that user put files or
// links there under those names, so the program works only in a folder of
// the user's own: by default a private folder below the user's cache
// location, made with mode 0700; a chosen folder is checked before each use.

#include <QString>

// <cache location>/Arbeitsordner; below the temporary folder, with the
// user's id in its name, when there is no cache location.
QString DefaultWorkFolder();

// The former default: one folder below the temporary folder shared by every
// user of the machine. A stored setting that names it means the default.
QString SharedWorkFolder();

// Folder, made (mode 0700) when missing, once it is known to be the user's
// own: owned by the effective user and writable by no one else (the group
// only when no other account can be in it), inside folders up to the root
// that no one else can change it in: each owned by root or the user and
// writable by no one else, or with the sticky bit (as the temporary folder
// is). EFileError naming the folder, the folder above that is the cause and
// what to change otherwise.
QString MakeWorkFolder(const QString& Folder);

// FileName, a fixed name inside the work folder, is free to be written or
// read: nothing stands there, or a regular file. A link is never followed:
// one in its place is removed (the folder is the user's own, so it was
// left by the user's own programs); anything else there raises EFileError.
void ClearWorkFileName(const QString& FileName);
