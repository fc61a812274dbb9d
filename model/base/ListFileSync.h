#pragma once

// A program-wide list kept in a file of its own (heat pumps, probe types) is
// read at start and written whole when it changes. Two running copies of the
// program that both change it would each write their whole list, and the one
// that wrote last would drop what the other had added. Here a save takes a
// lock beside the file (QLockFile, a stale lock is taken over) and, when the
// file was changed since this copy read or wrote it, merges entry by entry
// against the list as it was then (the base).
//
// Names do not tell entries apart: a list may hold several of one name. This
// copy's entries are known by the object that was read or written (an entry
// edited in place stays the entry it was); the other copy's entries are known
// only by what it wrote, so an entry there is the base entry it equals, else
// the base entry of its name it most likely is a change of. Then:
//   - an entry only one side added, changed or removed takes that side's
//     change, so nothing the other copy added is lost; entries both added
//     under one name are both kept (one only when they are equal);
//   - an entry both changed differently keeps this copy's version, and the
//     conflict is reported;
//   - an entry one side removed and the other changed stays, changed, and is
//     reported: a change is never lost to a removal.
// The merged list becomes the list in memory as well as the file.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TMVObjectList;
class TObject;

// How a list's entries are named and compared, and how the list is read
// from and written to its file.
struct TListFileFormat {
    std::function<QString(const TObject&)> Name;
    // Equal exactly for entries that are the same to the user.
    std::function<QByteArray(const TObject&)> Content;
    // A fresh list read from the file; raises as the list's loader does.
    std::function<std::unique_ptr<TMVObjectList>(const QString&)> Read;
    std::function<void(TMVObjectList&, const QString&)> Write;
};

// What a merge did that the user should know, by entry name.
struct TListMergeReport {
    // Added by both copies under one name, differently: both are kept.
    QStringList AddedBoth;
    // Changed by both copies: this copy's version was saved.
    QStringList BothChanged;
    // Changed here, removed by the other copy: kept with this copy's change.
    QStringList RemovedThere;
    // Removed here, changed by the other copy: kept with its change.
    QStringList RemovedHere;
    bool Empty() const
    {
        return AddedBoth.isEmpty() && BothChanged.isEmpty() && RemovedThere.isEmpty() && RemovedHere.isEmpty();
    }
};

class TListFileSync
{
public:
    // ListName with its article, as the messages name it ("Die Wärmepumpenliste").
    TListFileSync(QString ListName, TListFileFormat Format);

    // List is what its file holds now (just read or written). Until this is
    // called the file is taken to have held nothing, so that whatever another
    // copy wrote there in the meantime is kept as its additions.
    void Loaded(const TMVObjectList& List);

    // List differs from what this copy last read from or wrote to the file:
    // a change is still to be saved.
    bool Unsaved(const TMVObjectList& List) const;

    // Writes List to FileName under the lock, merged first with the changes
    // another copy saved there since. EFileError when the lock cannot be had
    // (the message names the program that holds it), or when the changed file
    // cannot be read; then nothing is written, List is unchanged and stays
    // unsaved. The file is written by the one writer (SafeFile), which also
    // removes what interrupted saves of it left behind.
    TListMergeReport Save(const QString& FileName, TMVObjectList& List);

    // Writes List over FileName under the lock without reading it (the file
    // is damaged and the user agreed to replace it).
    void Replace(const QString& FileName, TMVObjectList& List);

    // The German message for a report ("" for an empty one).
    QString Message(const TListMergeReport& Report) const;

private:
    struct TEntry {
        const TObject* Object;
        QString Name;
        QByteArray Content;
    };
    std::vector<TEntry> Entries(const TMVObjectList& List) const;
    TListMergeReport Merge(TMVObjectList& Ours, TMVObjectList& Theirs) const;
    void Write(const QString& FileName, TMVObjectList& List);

    QString FListName;
    TListFileFormat FFormat;
    // The file's entries when this copy last read or wrote it.
    std::vector<TEntry> FBase;
};
