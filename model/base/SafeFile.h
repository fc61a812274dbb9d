#pragma once

// The one way the program writes a file. The whole content is made in
// memory first, then written to a temporary file beside the target, synced
// to the disk and only then renamed over the target; then the folder is
// synced, so that after a power loss the new file is there, not the old one
// or none. A failure before the rename (no folder, no permission, a full
// disk, a writer that raises) leaves the previous file byte for byte and
// raises EFileError naming the file and the system's reason. A failed sync
// of the folder after the rename raises EFileError naming the folder: the
// new file stays in place, but a power loss may still undo the save, so it
// is not reported as done.
//
// A save cut off between naming its temporary file and the rename (a kill,
// a crash) leaves that file beside the target. The next save of the target
// removes such files of its own, hidden and named ".<file>.kp-temp-" and six
// capitals or digits, unless a save still running holds them; every other
// file beside the target stays, whatever its name.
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

// The system calls of a save that tests must watch or change. Each sync
// returns 0 or the errno of its failure.
struct TSaveSystem {
    // Syncs the written data before the temporary file is renamed (fdatasync).
    std::function<int(int Fd)> SyncData;
    // Syncs the folder after the rename, so that the new name is on the disk
    // too (fsync of the folder).
    std::function<int(int Fd)> SyncFolder;
    // Acts as a file system that refuses an unnamed temporary file
    // (O_TMPFILE), as some network and FUSE file systems do.
    bool RefuseUnnamed = false;
};

// The system calls of the program's saves (the real ones unless changed).
TSaveSystem RealSaveSystem();

// The saves from now on use System; the one used so far is returned. Only
// tests change it.
TSaveSystem SetSaveSystem(TSaveSystem System);
