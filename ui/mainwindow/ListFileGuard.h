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
// A save that fails (the list is held by another program, the disk is full)
// loses nothing: the change stays in the list, unsaved, and goes with the
// next save. The user may try again at once; closing the program asks again
// instead of leaving the change behind.
//
// Use:
//   guard.Load(file, [&]() -> const TMVObjectList& { list.LoadXML(file); return list; });
//   guard.SaveOrAsk(file, list, TListSaveMoment::Change);

#include <QString>

#include "model/base/ListFileSync.h"

#include <functional>

class TMVObjectList;

// When a list is saved: right after a change, or as the program closes.
enum class TListSaveMoment { Change, Close };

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
    // List holds changes not yet in FileName, or FileName is not there yet;
    // never for a kept file the user declined to replace.
    bool NeedsSave(const QString& FileName, const TMVObjectList& List) const;
    // Save, with an error shown as a question: "Erneut versuchen" tries
    // again; after a change "Später speichern" leaves the change for the
    // next save, at close "Ohne Speichern beenden" gives it up. At close a
    // list without unsaved changes is not written. False only at close when
    // the question was closed unanswered: the program is not to end then.
    bool SaveOrAsk(const QString& FileName, TMVObjectList& List, TListSaveMoment Moment);

private:
    QString FListName;
    TListFileSync FSync;
    QString FKeptFile;
    // The user answered the question about the kept file with "No".
    bool FDeclined = false;
};
