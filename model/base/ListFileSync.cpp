#include "model/base/ListFileSync.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

#include "model/base/KPError.h"
#include "model/base/MVStreamList.h"
#include "model/base/SafeFile.h"

#include <utility>

namespace {

// A copy that crashed while saving leaves its lock behind; a save takes far
// less than this, so an older lock is taken over.
constexpr int StaleLockMs = 30 * 1000;
// How long a save waits for another copy's save to end.
constexpr int LockWaitMs = 5 * 1000;

QString Quoted(const QStringList& Names)
{
    QStringList q;
    for (const QString& n : Names) q << QStringLiteral("„%1“").arg(n);
    return q.join(QStringLiteral(", "));
}

// The lock beside FileName, held while the object lives.
class TListLock
{
public:
    TListLock(const QString& ListName, const QString& FileName) : FLock(FileName + QStringLiteral(".lock"))
    {
        // The lock needs the folder; only the program's own folder is made.
        CheckFileFolder(FileName);
        FLock.setStaleLockTime(StaleLockMs);
        if (FLock.tryLock(LockWaitMs)) return;
        const QString file = QDir::toNativeSeparators(FileName);
        if (FLock.error() == QLockFile::LockFailedError)
            throw EFileError(QStringLiteral("%1 \"%2\" wird gerade von einem anderen Programm gespeichert und wurde "
                                            "nicht gespeichert. Bitte versuchen Sie es gleich noch einmal.")
                                 .arg(ListName, file));
        throw EFileError(QStringLiteral("%1 \"%2\" kann nicht gesperrt werden (die Sperrdatei \"%3\" lässt sich "
                                        "nicht anlegen) und wurde nicht gespeichert.")
                             .arg(ListName, file, QDir::toNativeSeparators(FileName + QStringLiteral(".lock"))));
    }

private:
    QLockFile FLock;
};

} // namespace

TListFileSync::TListFileSync(QString ListName, TListFileFormat Format)
    : FListName(std::move(ListName)), FFormat(std::move(Format))
{
}

std::vector<TListFileSync::TEntry> TListFileSync::Entries(const TMVObjectList& List) const
{
    std::vector<TEntry> entries;
    QHash<QString, int> seen;
    for (int i = 0; i < List.Count(); ++i) {
        const TObject& item = *List.Items(i);
        const QString name = FFormat.Name(item);
        const int n = seen[name]++;
        entries.push_back({name + QLatin1Char('\n') + QString::number(n), name, FFormat.Content(item)});
    }
    return entries;
}

void TListFileSync::Loaded(const TMVObjectList& List)
{
    FBase = Entries(List);
}

TListMergeReport TListFileSync::Merge(TMVObjectList& Ours, TMVObjectList& Theirs) const
{
    QHash<QString, QByteArray> base;
    for (const TEntry& e : FBase) base.insert(e.Key, e.Content);
    const std::vector<TEntry> ours = Entries(Ours);
    const std::vector<TEntry> theirs = Entries(Theirs);
    QHash<QString, int> theirIndex;
    for (int j = 0; j < int(theirs.size()); ++j) theirIndex.insert(theirs[size_t(j)].Key, j);
    QHash<QString, int> ourIndex;
    for (int i = 0; i < int(ours.size()); ++i) ourIndex.insert(ours[size_t(i)].Key, i);

    TListMergeReport report;
    // The merged list: this copy's entries in its order, then the entries
    // only the other copy has, in its order.
    std::vector<TObject*> merged;
    std::vector<TObject*> taken;   // from Theirs
    std::vector<TObject*> dropped; // from Ours
    for (int i = 0; i < int(ours.size()); ++i) {
        const TEntry& o = ours[size_t(i)];
        TObject* mine = Ours.Items(i);
        const bool inBase = base.contains(o.Key);
        const bool oursChanged = !inBase || base.value(o.Key) != o.Content;
        const int j = theirIndex.value(o.Key, -1);
        if (j < 0) {
            if (inBase && !oursChanged) {
                dropped.push_back(mine); // removed there
                continue;
            }
            if (inBase) report.KeptChanged << o.Name;
            merged.push_back(mine);
            continue;
        }
        const TEntry& t = theirs[size_t(j)];
        const bool theirsChanged = !inBase || base.value(o.Key) != t.Content;
        if (theirsChanged && t.Content != o.Content) {
            if (oursChanged) {
                report.BothChanged << o.Name;
            } else {
                taken.push_back(Theirs.Items(j));
                dropped.push_back(mine);
                merged.push_back(taken.back());
                continue;
            }
        }
        merged.push_back(mine);
    }
    for (int j = 0; j < int(theirs.size()); ++j) {
        const TEntry& t = theirs[size_t(j)];
        if (ourIndex.contains(t.Key)) continue;
        if (base.contains(t.Key)) {
            if (base.value(t.Key) == t.Content) continue; // removed here
            report.KeptChanged << t.Name;
        }
        taken.push_back(Theirs.Items(j));
        merged.push_back(taken.back());
    }

    for (TObject* o : taken) Theirs.Extract(o);
    for (int i = Ours.Count() - 1; i >= 0; --i) Ours.Extract(Ours.Items(i));
    for (TObject* o : dropped) delete o;
    for (TObject* o : merged) Ours.Add(o);
    return report;
}

TListMergeReport TListFileSync::Save(const QString& FileName, TMVObjectList& List)
{
    TListLock lock(FListName, FileName);
    TListMergeReport report;
    if (QFileInfo::exists(FileName)) {
        std::unique_ptr<TMVObjectList> theirs;
        try {
            theirs = FFormat.Read(FileName);
        } catch (const EKPError& e) {
            throw EFileError(QStringLiteral("%1 \"%2\" wurde nicht gespeichert: die Datei, mit der sie "
                                            "zusammengeführt werden müsste, ist nicht lesbar.\n%3")
                                 .arg(FListName, QDir::toNativeSeparators(FileName), e.Message()));
        }
        const std::vector<TEntry> now = Entries(*theirs);
        const bool changedThere =
            now.size() != FBase.size() ||
            !std::equal(now.begin(), now.end(), FBase.begin(), [](const TEntry& A, const TEntry& B) {
                return A.Key == B.Key && A.Content == B.Content;
            });
        if (changedThere) report = Merge(List, *theirs);
    }
    FFormat.Write(List, FileName);
    FBase = Entries(List);
    return report;
}

void TListFileSync::Replace(const QString& FileName, TMVObjectList& List)
{
    TListLock lock(FListName, FileName);
    FFormat.Write(List, FileName);
    FBase = Entries(List);
}

QString TListFileSync::Message(const TListMergeReport& Report) const
{
    if (Report.Empty()) return QString();
    QString text = QStringLiteral("%1 wurde inzwischen von einem anderen laufenden Programm geändert. Seine "
                                  "Änderungen sind übernommen und mit Ihren gespeichert.")
                       .arg(FListName);
    if (!Report.BothChanged.isEmpty())
        text += QStringLiteral("\n\nBeide Programme haben %1 geändert: gespeichert ist Ihre Fassung, die des "
                               "anderen Programms ist ersetzt.")
                    .arg(Quoted(Report.BothChanged));
    if (!Report.KeptChanged.isEmpty())
        text += QStringLiteral("\n\nIn einem Programm gelöscht und im anderen geändert: %1. Diese Einträge "
                               "bleiben mit der Änderung erhalten.")
                    .arg(Quoted(Report.KeptChanged));
    return text;
}
