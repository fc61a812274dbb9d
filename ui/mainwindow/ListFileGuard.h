#pragma once

// The program-wide lists kept in files of their own (heat pumps, probe
// types) are read once and written back later. A file that is there but
// cannot be read still holds the user's entries: the list starts empty, the
// user is told, and the file is kept. It is written over only when the user
// says so, asked the first time the list would be saved; a "No" keeps it for
// the rest of the session, and changes to the list then last until the
// program ends. A kept file the user removed, or a setting that names
// another file, ends the protection.
//
// Another running copy of the program may change the same file: a save
// takes a lock and merges with what the other copy saved (ListFileSync.h);
// the list in memory then holds the other copy's entries too, and a change
// both copies made to one entry is shown.
//
// Use:
//   guard.Load(file, [&]() -> const TMVObjectList& { list.LoadXML(file); return list; });
//   guard.Save(file, list);

#include <QString>

#include "model/base/ListFileSync.h"

#include <functional>

class TMVObjectList;

class TListFileGuard
{
public:
    // What the messages call the list, with its article ("Die Sondentypenliste"),
    // and how its file is read and written.
    TListFileGuard(QString ListName, TListFileFormat Format);

    // Runs Load, which returns the list it read; an error is shown. When
    // FileName exists then, it is kept from now on. False when Load failed.
    bool Load(const QString& FileName, const std::function<const TMVObjectList&()>& Load);
    // Writes List to FileName unless it is a kept file that the user does not
    // want to replace; what another copy saved there since is merged into
    // List first. False when nothing was written; errors propagate.
    bool Save(const QString& FileName, TMVObjectList& List);
    // FileName is a kept file, still there.
    bool Keeps(const QString& FileName) const;

private:
    QString FListName;
    TListFileSync FSync;
    QString FKeptFile;
    // The user answered the question about the kept file with "No".
    bool FDeclined = false;
};
