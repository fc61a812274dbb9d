/*
 * Keeps a registry of stored classes, keyed by name without regard to letter case, and reads and
 * writes each object as its class name followed by the record that the class's registered loader
 * or storer handles. TMVObjectList holds raw pointers, deletes them when it owns them, and takes a
 * new revision from one shared counter on every change. Reads that nest objects inside objects are
 * counted per thread and capped at MaxObjectNesting. A list read collects its items first and
 * appends them only once the whole record has been read. Files are read whole into memory and
 * written through the safe-write helper.
 */
#include "model/base/MVStreamList.h"

#include "model/base/FileBounds.h"
#include "model/base/KPError.h"
#include "model/base/SafeFile.h"
#include "model/base/StreamStrings.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace {

// Makes "TFoo" and "tfoo" one key, so registration and lookup both ignore letter case.
struct TCaseInsensitiveLess {
    bool operator()(const QString& A, const QString& B) const
    {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    }
};

using TRegistry = std::map<QString, std::unique_ptr<TMyObjItem>, TCaseInsensitiveLess>;

// A function-local static is built on first use, so registrations made during static
// initialisation in any order find it ready.
TRegistry& StreamClassRegistry()
{
    static TRegistry registry;
    return registry;
}

// How many object records are being read, one inside the other, on this thread.
thread_local int ObjectNesting = 0;

// Counts one level of nesting for as long as an object's record is read.
class TNestingGuard {
public:
    // The constructor throws before it counts, so a refused level leaves the count unchanged, and
    // no destructor runs for it.
    explicit TNestingGuard(const TStream& S)
    {
        // With MaxObjectNesting 32, depths 0 to 31 may enter, so 32 nested reads pass and the 33rd
        // raises EReadError.
        if (ObjectNesting >= MaxObjectNesting)
            throw EReadError(QStringLiteral("Die Objekte der Datei sind tiefer als %1 Ebenen ineinander "
                                            "verschachtelt (Position %2).")
                                 .arg(MaxObjectNesting)
                                 .arg(S.Position()));
        ++ObjectNesting;
    }
    // This runs when the read throws too, which keeps the count balanced for the next read on the
    // thread.
    ~TNestingGuard() { --ObjectNesting; }
    // Copying is deleted so that one level can never be counted down twice.
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
};

const TMyObjItem& FindClassOrFail(const QString& AClassName)
{
    const TMyObjItem* item = FindStreamClass(AClassName);
    if (!item) throw EClassNotFound(QStringLiteral("Klasse <%1> ist nicht registriert").arg(AClassName));
    return *item;
}

}  // namespace

TMyObjItem::TMyObjItem(QString AClassName, TFactory AFactory, QString ALoaderName, TMethod ALoader,
                       QString AStorerName, TMethod AStorer)
    : FClassName(std::move(AClassName)),
      FFactory(std::move(AFactory)),
      FLoaderName(std::move(ALoaderName)),
      FLoader(std::move(ALoader)),
      FStorerName(std::move(AStorerName)),
      FStorer(std::move(AStorer))
{
}

// If the loader throws, the unique_ptr frees the half-loaded object.
std::unique_ptr<TObject> TMyObjItem::CreateAndLoad(TStream& S) const
{
    std::unique_ptr<TObject> obj = FFactory();
    FLoader(*obj, S);
    return obj;
}

void TMyObjItem::WriteObject(TObject& AObject, TStream& S) const { FStorer(AObject, S); }

void RegisterStreamClass(const QString& AClassName, TMyObjItem::TFactory Factory, const QString& ALoaderName,
                         TMyObjItem::TMethod Loader, const QString& AStorerName, TMyObjItem::TMethod Storer)
{
    TRegistry& registry = StreamClassRegistry();
    // Under the case-insensitive compare, a second registration of any spelling of a name is
    // dropped, and the first one stays.
    if (registry.count(AClassName)) return;
    registry.emplace(AClassName, std::make_unique<TMyObjItem>(AClassName, std::move(Factory), ALoaderName,
                                                               std::move(Loader), AStorerName, std::move(Storer)));
}

const TMyObjItem* FindStreamClass(const QString& AClassName)
{
    const TRegistry& registry = StreamClassRegistry();
    auto it = registry.find(AClassName);
    return it == registry.end() ? nullptr : it->second.get();
}

// The class name is written first because the reader looks up the loader by it; the storer takes a
// non-const object, hence the const_cast.
void WriteObjectToStream(const TObject* AObject, TStream& S)
{
    if (!AObject) throw EClassNotFound(QStringLiteral("Ein leeres Objekt kann nicht gespeichert werden."));
    const QString name = AObject->ClassName();
    const TMyObjItem* item = FindStreamClass(name);
    if (!item) throw EClassNotFound(QStringLiteral("Klasse <%1> ist nicht registriert").arg(name));
    WriteStringToStream(S, name);
    item->WriteObject(const_cast<TObject&>(*AObject), S);
}

std::unique_ptr<TObject> ReadObjectFromStream(TStream& S)
{
    // The guard lives until the record is fully loaded, so objects read inside this one count as
    // deeper levels.
    const TNestingGuard nesting(S);
    return FindClassOrFail(ReadStringFromStream(S)).CreateAndLoad(S);
}

std::unique_ptr<TObject> ReadObjectFromStream(TStream& S, const TClassCheck& Accept, const char* What)
{
    const TNestingGuard nesting(S);
    const QString name = ReadStringFromStream(S);
    const TMyObjItem& item = FindClassOrFail(name);
    // The check runs before the record is read, so a refused class never gets
    // to read (and nest) anything.
    std::unique_ptr<TObject> obj = item.CreateBlank();
    if (!Accept(*obj)) FailUnexpectedClass(name, What);
    item.Load(*obj, S);
    return obj;
}

void FailUnexpectedClass(const QString& AClassName, const char* What)
{
    throw EReadError(QStringLiteral("Unerwartete Klasse <%1> für %2.").arg(AClassName, QString::fromUtf8(What)));
}

namespace {

// One sequence for every list, so that a list made where another one was
// freed never shows the revision the other had.
std::atomic<std::uint64_t> LastListRevision{0};

} // namespace

// Each constructor draws a fresh revision, so no two lists ever start with the same one.
TMVObjectList::TMVObjectList() { Changed(); }

TMVObjectList::TMVObjectList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) { Changed(); }

TMVObjectList::TMVObjectList(TBlank) : FOwnsObjects(true) { Changed(); }

void TMVObjectList::Changed()
{
    // fetch_add returns the old value, so the first revision drawn is 1. The atomic keeps lists on
    // different threads from drawing the same number, and relaxed order is enough because only
    // uniqueness matters.
    FRevision = LastListRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}

TMVObjectList::~TMVObjectList() { Clear(); }

void TMVObjectList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EKPError(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(Index));
}

TObject* TMVObjectList::Items(int Index) const
{
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)];
}

// Replacing an item with itself returns at once; otherwise an owning list would delete the object
// it goes on holding.
void TMVObjectList::SetItems(int Index, TObject* AObject)
{
    CheckIndex(Index);
    TObject*& slot = FItems[static_cast<size_t>(Index)];
    if (slot == AObject) return;
    if (FOwnsObjects) delete slot;
    slot = AObject;
    Changed();
}

int TMVObjectList::Add(TObject* AObject)
{
    FItems.push_back(AObject);
    Changed();
    return Count() - 1;
}

void TMVObjectList::Insert(int Index, TObject* AObject)
{
    // Unlike CheckIndex, this allows Index equal to Count, which appends at the end.
    if (Index < 0 || Index > Count())
        throw EKPError(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(Index));
    FItems.insert(FItems.begin() + Index, AObject);
    Changed();
}

void TMVObjectList::Delete(int Index)
{
    CheckIndex(Index);
    TObject* obj = FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    // The item leaves the list before it is deleted, so the list never holds a pointer to a
    // deleted object.
    Changed();
    if (FOwnsObjects) delete obj;
}

// Returns the index the object had, or -1. It removes through Delete, so an owning list frees the
// object, unlike Extract.
int TMVObjectList::Remove(TObject* AObject)
{
    const int i = IndexOf(AObject);
    if (i >= 0) Delete(i);
    return i;
}

// Takes the object out without deleting it, so the caller becomes responsible for it; gives
// nullptr when it is absent.
TObject* TMVObjectList::Extract(TObject* AObject)
{
    const int i = IndexOf(AObject);
    if (i < 0) return nullptr;
    FItems.erase(FItems.begin() + i);
    Changed();
    return AObject;
}

int TMVObjectList::IndexOf(const TObject* AObject) const
{
    // Matches by pointer identity, giving the first occurrence.
    auto it = std::find(FItems.begin(), FItems.end(), AObject);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMVObjectList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    Changed();
}

// NewIndex is the position after the move. For [A,B,C], Move(0,2) erases A to give [B,C], then
// inserts at 2 to give [B,C,A].
void TMVObjectList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    TObject* obj = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, obj);
    Changed();
}

void TMVObjectList::Clear()
{
    // The items are swapped out before any is deleted, so the list is already empty while the
    // destructors run.
    std::vector<TObject*> items;
    items.swap(FItems);
    Changed();
    if (FOwnsObjects)
        for (TObject* obj : items) delete obj;
}

void TMVObjectList::Sort(const std::function<bool(const TObject*, const TObject*)>& Less)
{
    // A stable sort keeps items that compare equal in their current order.
    std::stable_sort(FItems.begin(), FItems.end(), Less);
    Changed();
}

void TMVObjectList::LoadFromFile(const QString& FileName)
{
    ReadFileStream(FileName, [this](TStream& S) { ReadData(S); });
}

void TMVObjectList::SaveToFile(const QString& FileName)
{
    WriteFileStream(FileName, [this](TStream& S) { WriteData(S); });
}

void TMVObjectList::ReadData(TStream& S)
{
    S.ReadByte();  // the writer's ownership flag; this list keeps its own
    // Every item needs at least the four bytes of its class name's length.
    const std::int32_t n = S.ReadCount(4, "Objektliste");
    std::vector<std::unique_ptr<TObject>> loaded;
    loaded.reserve(static_cast<size_t>(n));
    // If any item fails to read, the objects read so far are freed with loaded, and the list stays
    // as it was.
    for (std::int32_t i = 0; i < n; ++i) loaded.push_back(ReadObjectFromStream(S));
    // Only a list read completely changes this list.
    for (auto& obj : loaded) FItems.push_back(obj.release());
    Changed();
}

void TMVObjectList::ReadDataOf(TStream& S, const TClassCheck& Accept, const char* What)
{
    // The ownership byte is skipped here just as ReadData skips it.
    S.ReadByte();
    const std::int32_t n = S.ReadCount(4, What);
    std::vector<std::unique_ptr<TObject>> loaded;
    loaded.reserve(static_cast<size_t>(n));
    // Each item's class passes Accept before its record is read.
    for (std::int32_t i = 0; i < n; ++i) loaded.push_back(ReadObjectFromStream(S, Accept, What));
    for (auto& obj : loaded) FItems.push_back(obj.release());
    Changed();
}

void TMVObjectList::WriteData(TStream& S)
{
    S.WriteByte(FOwnsObjects ? 1 : 0);
    S.WriteInt32(Count());
    for (TObject* obj : FItems) WriteObjectToStream(obj, S);
}

void ReadFileStream(const QString& FileName, const TFileKind& Kind,
                    const std::function<void(TStream&)>& Reader)
{
    // The whole file is in memory before Reader runs; GuardFileMemory turns an allocation failure
    // inside Reader into EReadError.
    TMemoryStream stream(ReadFileContent(FileName, Kind));
    GuardFileMemory(FileName, [&] { Reader(stream); });
}

void ReadFileStream(const QString& FileName, const std::function<void(TStream&)>& Reader)
{
    ReadFileStream(FileName, TFileKind{QStringLiteral("Datei"), MaxListFileBytes}, Reader);
}

void WriteFileStream(const QString& FileName, const std::function<void(TStream&)>& Writer)
{
    // WriteFileWith supplies the device, and the stream wraps it for the duration of Writer.
    WriteFileWith(FileName, [&](QIODevice& Device) {
        TStream stream(&Device);
        Writer(stream);
    });
}
