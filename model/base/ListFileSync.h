#pragma once

// A program-wide list kept in a file of its own (heat pumps, probe types) is
// read at start and written whole when it changes. Two running copies of the
// program that both change it would each write their whole list, and the one
// that wrote last would drop what the other had added. Here a save takes a
// lock beside the file (QLockFile, a stale lock is taken over) and, when the
// file was changed since this copy read or wrote it, merges entry by entry
// (by name; the n-th entry of a name with the n-th) against the list as it
// was then:
//   - an entry only one side added, changed or removed takes that side's
//     change, so nothing the other copy added is lost;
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

// What a merge did that the user should know.
struct TListMergeReport {
    // Changed by both copies: this copy's version was saved.
    QStringList BothChanged;
    // Removed by one copy, changed by the other: kept, changed.
    QStringList KeptChanged;
    bool Empty() const { return BothChanged.isEmpty() && KeptChanged.isEmpty(); }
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

    // Writes List to FileName under the lock, merged first with the changes
    // another copy saved there since. EFileError when the lock cannot be had
    // within a few seconds, or when the changed file cannot be read; then
    // nothing is written and List is unchanged.
    TListMergeReport Save(const QString& FileName, TMVObjectList& List);

    // Writes List over FileName under the lock without reading it (the file
    // is damaged and the user agreed to replace it).
    void Replace(const QString& FileName, TMVObjectList& List);

    // The German message for a report ("" for an empty one).
    QString Message(const TListMergeReport& Report) const;

private:
    struct TEntry {
        QString Key;
        QString Name;
        QByteArray Content;
    };
    std::vector<TEntry> Entries(const TMVObjectList& List) const;
    TListMergeReport Merge(TMVObjectList& Ours, TMVObjectList& Theirs) const;

    QString FListName;
    TListFileFormat FFormat;
    // The file's entries when this copy last read or wrote it.
    std::vector<TEntry> FBase;
};
