#pragma once

// The one way the program writes a file. The whole content is made in
// memory first, then written to a temporary file beside the target, synced
// to the disk and only then renamed over the target. A failure at any point
// (no folder, no permission, a full disk, a writer that raises) leaves the
// previous file byte for byte and raises EFileError naming the file and the
// system's reason.
//
// QSaveFile is not used: with Qt 6.4 its commit() writes the last buffered
// block inside close(), ignores that write's failure and renames the cut-off
// temporary file over the old one, so a full disk turned a project into a
// truncated file that was reported as saved. Its temporary copies are also
// named like files users keep beside theirs ("<file>.Ab12Cd"), so that what
// a cut-off save left could not be told from a user's file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// Data becomes the content of FileName. The folder must exist: a missing
// one is an error naming it, and nothing is created. The one exception are
// the program's own data folders (SetOwnDataFolders), which a save into them
// makes when they are missing.
void WriteFileBytes(const QString& FileName, const QByteArray& Data);

// The folders the program keeps its own files in (the list files' folder
// below the user's data location); a missing one is made when a file is
// saved into it. Any other folder a file is saved into must exist.
void SetOwnDataFolders(const QStringList& Folders);

// The folder of FileName must be there: a save never leaves folders behind,
// also not when it fails. Only the program's own data folders are made.
// EFileError naming FileName and the folder otherwise.
void CheckFileFolder(const QString& FileName);

// Writer writes the content to the device (an in-memory buffer); an error it
// raises is passed on and nothing is written.
void WriteFileWith(const QString& FileName, const std::function<void(QIODevice&)>& Writer);

// Removes the temporary copies beside FileName that saves of it which were
// cut off (a crash, a kill between naming and renaming) left behind. Only the
// program's own are removed: hidden files with a mark of the program in their
// name, which no user gives a file; every other file stays, whatever its
// name. Only while no one else can be saving FileName (its lock held); what
// cannot be removed stays.
void RemoveLeftoverCopies(const QString& FileName);
