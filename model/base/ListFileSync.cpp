/*
 * Keeps a list file in step with other running copies of the program by a three-way merge. Loaded
 * and Write record the base: the object, name and content of each entry as last read or written.
 * Save takes the file lock and reads the file. When the file differs from the base, Save merges it
 * into this copy's list, then writes the list and records the new base. Merge pairs base entries
 * with this copy's entries by object and with the file's entries by name, then rebuilds Ours and
 * fills a report that Message turns into text.
 */
#include "model/base/ListFileSync.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "model/base/KPError.h"
#include "model/base/ListFileLock.h"
#include "model/base/MVStreamList.h"

#include <algorithm>
#include <utility>

namespace {

QString Quoted(QStringList Names)
{
    // The same name may be reported for several entries, so each is quoted once.
    Names.removeDuplicates();
    QStringList q;
    for (const QString& n : Names) q << QStringLiteral("„%1“").arg(n);
    return q.join(QStringLiteral(", "));
}

// What this copy did with a base entry.
enum class TOurs { Kept, Changed, Removed };

} // namespace

TListFileSync::TListFileSync(QString ListName, TListFileFormat Format)
    : FListName(std::move(ListName)), FFormat(std::move(Format))
{
}

std::vector<TListFileSync::TEntry> TListFileSync::Entries(const TMVObjectList& List) const
{
    std::vector<TEntry> entries;
    entries.reserve(size_t(List.Count()));
    for (int i = 0; i < List.Count(); ++i) {
        const TObject& item = *List.Items(i);
        // The object's address is kept so that Merge can recognise this copy's entries after they
        // were edited.
        entries.push_back({&item, FFormat.Name(item), FFormat.Content(item)});
    }
    return entries;
}

void TListFileSync::Loaded(const TMVObjectList& List)
{
    FBase = Entries(List);
}

bool TListFileSync::Unsaved(const TMVObjectList& List) const
{
    const std::vector<TEntry> now = Entries(List);
    // The comparison is in order and ignores the objects. A different count or order counts as
    // unsaved, while a list freshly read from the file (new objects) compares equal when every
    // name and content matches.
    return !std::equal(now.begin(), now.end(), FBase.begin(), FBase.end(), [](const TEntry& A, const TEntry& B) {
        return A.Name == B.Name && A.Content == B.Content;
    });
}

TListMergeReport TListFileSync::Merge(TMVObjectList& Ours, TMVObjectList& Theirs) const
{
    const std::vector<TEntry> ours = Entries(Ours);
    const std::vector<TEntry> theirs = Entries(Theirs);
    const size_t nb = FBase.size();

    // This copy's entries by their object. An object that lost both the name
    // and the content it had is taken for a new entry: it may be one made
    // where a removed one lived.
    std::vector<int> ourOf(nb, -1), baseOfOurs(ours.size(), -1);
    QHash<const TObject*, int> baseByObject;
    for (size_t k = 0; k < nb; ++k) baseByObject.insert(FBase[k].Object, int(k));
    for (size_t i = 0; i < ours.size(); ++i) {
        const int k = baseByObject.value(ours[i].Object, -1);
        // A base entry that is already claimed keeps its first list entry. A second appearance of
        // the same object is treated as new.
        if (k < 0 || ourOf[size_t(k)] >= 0) continue;
        const TEntry& b = FBase[size_t(k)];
        // A rename alone (same content) or an edit alone (same name) still pairs with its base
        // entry.
        if (b.Name != ours[i].Name && b.Content != ours[i].Content) continue;
        ourOf[size_t(k)] = int(i);
        baseOfOurs[i] = k;
    }
    const auto ourFate = [&](size_t K) {
        if (ourOf[K] < 0) return TOurs::Removed;
        // The fate looks only at the content, so an entry renamed here with its content unchanged
        // counts as Kept.
        return ours[size_t(ourOf[K])].Content == FBase[K].Content ? TOurs::Kept : TOurs::Changed;
    };

    // The other copy's entries by what it wrote: first the base entries it
    // left as they were, then those it changed, by name. Where equal or
    // same-named entries leave a choice, the reading without a conflict is
    // taken: an unchanged entry of the other copy is first the one this copy
    // changed, a changed one first one this copy left alone.
    std::vector<int> theirOf(nb, -1), baseOfTheirs(theirs.size(), -1);
    // In the order of fates given, each unpaired base entry takes the first unpaired entry of
    // theirs with the base name. With SameContent, that entry must also hold the base content.
    const auto pairIn = [&](std::initializer_list<TOurs> Order, bool SameContent) {
        for (const TOurs fate : Order)
            for (size_t k = 0; k < nb; ++k) {
                if (theirOf[k] >= 0 || ourFate(k) != fate) continue;
                for (size_t j = 0; j < theirs.size(); ++j) {
                    if (baseOfTheirs[j] >= 0 || theirs[j].Name != FBase[k].Name) continue;
                    if (SameContent && theirs[j].Content != FBase[k].Content) continue;
                    theirOf[k] = int(j);
                    baseOfTheirs[j] = int(k);
                    break;
                }
            }
    };
    pairIn({TOurs::Changed, TOurs::Kept, TOurs::Removed}, true);
    // Theirs are matched only by the base name. An entry renamed there therefore stays unpaired
    // and is handled below like one they added.
    pairIn({TOurs::Kept, TOurs::Removed, TOurs::Changed}, false);

    TListMergeReport report;
    // The merged list: this copy's entries in its order, then the entries
    // only the other copy has, in its order.
    std::vector<TObject*> merged;
    std::vector<TObject*> taken;   // from Theirs
    std::vector<TObject*> dropped; // from Ours
    std::vector<bool> consumed(theirs.size(), false);
    const auto take = [&](size_t J) {
        taken.push_back(Theirs.Items(int(J)));
        merged.push_back(taken.back());
    };
    for (size_t i = 0; i < ours.size(); ++i) {
        const TEntry& o = ours[i];
        TObject* mine = Ours.Items(int(i));
        const int k = baseOfOurs[i];
        if (k < 0) {
            // Added here; the same entry added there is one entry.
            bool named = false;
            for (size_t j = 0; j < theirs.size(); ++j) {
                if (baseOfTheirs[j] >= 0 || consumed[j] || theirs[j].Name != o.Name) continue;
                // An identical entry there is the same addition. It is marked consumed so that the
                // loop over theirs does not append it again.
                if (theirs[j].Content == o.Content) {
                    consumed[j] = true;
                    // An identical match wins even after a same-named entry with other content was
                    // seen, so that earlier hit is forgotten.
                    named = false;
                    break;
                }
                named = true;
            }
            if (named) report.AddedBoth << o.Name;
            merged.push_back(mine);
            continue;
        }
        const TEntry& b = FBase[size_t(k)];
        const int j = theirOf[size_t(k)];
        const bool oursChanged = o.Content != b.Content;
        if (j < 0) {
            // Removed there and untouched here: the removal wins, and this object is deleted at
            // the end.
            if (!oursChanged) {
                dropped.push_back(mine);
                continue;
            }
            // Removed there but changed here: this copy's version survives and is reported.
            report.RemovedThere << o.Name;
            merged.push_back(mine);
            continue;
        }
        const TEntry& t = theirs[size_t(j)];
        const bool theirsChanged = t.Content != b.Content;
        // Only they changed: their object takes this entry's place in this copy's order.
        if (theirsChanged && !oursChanged) {
            dropped.push_back(mine);
            take(size_t(j));
            continue;
        }
        // Both changed to the same content is no conflict. Different contents keep this copy's
        // version and are reported, and so does an entry neither side changed.
        if (theirsChanged && t.Content != o.Content) report.BothChanged << o.Name;
        merged.push_back(mine);
    }
    // Entries of theirs not placed above are appended in their order.
    for (size_t j = 0; j < theirs.size(); ++j) {
        const int k = baseOfTheirs[j];
        if (k < 0) {
            // New there, or renamed there, and not matched by an identical addition here.
            if (!consumed[j]) take(j);
            continue;
        }
        // A base entry still held here was handled in the first loop. One removed here and
        // unchanged there stays removed.
        if (ourOf[size_t(k)] >= 0 || theirs[j].Content == FBase[size_t(k)].Content) continue;
        // Removed here but changed there: their version comes back.
        report.RemovedHere << theirs[j].Name;
        take(j);
    }

    // Taken objects leave Theirs, and every object leaves Ours, before the dropped ones are
    // deleted and the merged list is added back.
    for (TObject* o : taken) Theirs.Extract(o);
    // Backwards, so that each index still names an item while items are removed.
    for (int i = Ours.Count() - 1; i >= 0; --i) Ours.Extract(Ours.Items(i));
    // Dropped objects are in no list any more, so they are deleted here.
    for (TObject* o : dropped) delete o;
    for (TObject* o : merged) Ours.Add(o);
    return report;
}

void TListFileSync::Write(const QString& FileName, TMVObjectList& List)
{
    FFormat.Write(List, FileName);
    // The base becomes what was written, so the next Save merges only the changes made after this.
    FBase = Entries(List);
}

TListMergeReport TListFileSync::Save(const QString& FileName, TMVObjectList& List)
{
    // The lock is held across reading, merging and writing, so another copy that saves through the
    // same lock cannot write in between.
    TListFileLock lock(FListName, FileName);
    TListMergeReport report;
    // A missing file is simply written, with nothing to merge.
    if (QFileInfo::exists(FileName)) {
        std::unique_ptr<TMVObjectList> theirs;
        try {
            // A file that cannot be read is not overwritten: the save fails instead of losing the
            // file's content.
            theirs = FFormat.Read(FileName);
        } catch (const EKPError& e) {
            throw EFileError(QStringLiteral("%1 \"%2\" wurde nicht gespeichert: die Datei, mit der sie "
                                            "zusammengeführt werden müsste, ist nicht lesbar.\n%3")
                                 .arg(FListName, QDir::toNativeSeparators(FileName), e.Message()));
        }
        // Merge runs only when the file differs from the base. Otherwise this copy's list is
        // written as it is.
        if (Unsaved(*theirs)) report = Merge(List, *theirs);
    }
    Write(FileName, List);
    return report;
}

void TListFileSync::Replace(const QString& FileName, TMVObjectList& List)
{
    TListFileLock lock(FListName, FileName);
    // Nothing is read first, so any change another copy made since the base is overwritten.
    Write(FileName, List);
}

QString TListFileSync::Message(const TListMergeReport& Report) const
{
    if (Report.Empty()) return QString();
    QString text = QStringLiteral("%1 wurde inzwischen von einem anderen laufenden Programm geändert. Seine "
                                  "Änderungen sind übernommen und mit Ihren gespeichert.")
                       .arg(FListName);
    // Counts distinct names, since a name may be reported more than once, to choose between the
    // singular and the plural sentence.
    const auto one = [](const QStringList& Names) {
        QStringList n = Names;
        n.removeDuplicates();
        return n.size() == 1;
    };
    if (!Report.AddedBoth.isEmpty())
        text += (one(Report.AddedBoth) ? QStringLiteral("\n\nBeide Programme haben einen Eintrag %1 hinzugefügt, "
                                                        "mit verschiedenen Werten: Beide Einträge sind erhalten.")
                                       : QStringLiteral("\n\nBeide Programme haben Einträge %1 hinzugefügt, mit "
                                                        "verschiedenen Werten: Alle Einträge sind erhalten."))
                    .arg(Quoted(Report.AddedBoth));
    // No singular form is needed here: the sentence reads the same for one name or several.
    if (!Report.BothChanged.isEmpty())
        text += QStringLiteral("\n\nBeide Programme haben %1 geändert: gespeichert ist Ihre Fassung, die des "
                               "anderen Programms ist ersetzt.")
                    .arg(Quoted(Report.BothChanged));
    if (!Report.RemovedThere.isEmpty())
        text += (one(Report.RemovedThere)
                     ? QStringLiteral("\n\nSie haben %1 geändert, das andere Programm hat den Eintrag gelöscht: "
                                      "Er bleibt mit Ihrer Änderung erhalten.")
                     : QStringLiteral("\n\nSie haben %1 geändert, das andere Programm hat die Einträge gelöscht: "
                                      "Sie bleiben mit Ihren Änderungen erhalten."))
                    .arg(Quoted(Report.RemovedThere));
    if (!Report.RemovedHere.isEmpty())
        text += (one(Report.RemovedHere)
                     ? QStringLiteral("\n\nSie haben %1 gelöscht, das andere Programm hat den Eintrag geändert: "
                                      "Er bleibt mit dessen Änderung erhalten.")
                     : QStringLiteral("\n\nSie haben %1 gelöscht, das andere Programm hat die Einträge geändert: "
                                      "Sie bleiben mit dessen Änderungen erhalten."))
                    .arg(Quoted(Report.RemovedHere));
    return text;
}
