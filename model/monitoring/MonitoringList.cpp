/*
 * Owns the monitoring items of one model, each tied to a probe or a mesh node. Before a save,
 * SetContainersIndex turns each item's object into its index in the probe list or the node list.
 * After a load, UpdateContainers resolves those indices back into objects, so it must run once
 * both lists exist. A single monitoring window shows one list's node items as rows. Its delete
 * callback captures this list, so the destructor unbinds the window before the list goes away.
 */
#include "model/monitoring/MonitoringList.h"

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/fe/NumNodes.h"
#include "model/probes/BHEObj.h"

namespace {

// The window is one for the whole program; it shows the list that called
// ShowItemsDlg last.
const TMonitoringList* ShownList = nullptr;

TMonitoringWindow& Window() { return ModelUI<TMonitoringWindow>(); }

bool IsBHEItem(const TMonitoringItem& I) { return dynamic_cast<const TBHEMonitoringItem*>(&I) != nullptr; }
bool IsNodeItem(const TMonitoringItem& I) { return dynamic_cast<const TNodeMonitoringItem*>(&I) != nullptr; }

TObject* ItemAt(const TMVObjectList& List, int Index)
{
    // An index of -1 or one beyond the list's end gives null, which leaves the item without a
    // watched object.
    return Index >= 0 && Index < List.Count() ? List.Items(Index) : nullptr;
}

}  // namespace

TMonitoringList::TMonitoringList() : TMVObjectList(true) {}

TMonitoringList::TMonitoringList(TBlank) : TMVObjectList(true) {}

TMonitoringList::~TMonitoringList()
{
    // The window's delete callback holds this list's pointer, so the callback must be removed
    // before the list is destroyed.
    if (IsShown()) {
        Window().ClearRows();
        UnbindWindow();
    }
}

bool TMonitoringList::IsShown() const { return ShownList == this; }

void TMonitoringList::UnbindWindow()
{
    Window().SetMonitorItemsDeleted({});
    ShownList = nullptr;
}

void TMonitoringList::UpdateBHEContainers(const TMVObjectList& BHElist)
{
    for (int i = 0; i < Count(); ++i)
        if (IsBHEItem(*Item(i))) Item(i)->SetItem(ItemAt(BHElist, Item(i)->IndexOfItem()));
}

void TMonitoringList::UpdateNodeContainers(const TMVObjectList& Nodeslist)
{
    for (int i = 0; i < Count(); ++i)
        if (IsNodeItem(*Item(i))) Item(i)->SetItem(ItemAt(Nodeslist, Item(i)->IndexOfItem()));
}

void TMonitoringList::SetBHEContainersIndex(const TMVObjectList& BHElist)
{
    for (int i = 0; i < Count(); ++i)
        if (IsBHEItem(*Item(i))) Item(i)->SetIndexOfItem(Item(i)->Item() ? BHElist.IndexOf(Item(i)->Item()) : -1);
}

void TMonitoringList::SetNodeContainersIndex(const TMVObjectList& Nodeslist)
{
    for (int i = 0; i < Count(); ++i)
        if (IsNodeItem(*Item(i)))
            Item(i)->SetIndexOfItem(Item(i)->Item() ? Nodeslist.IndexOf(Item(i)->Item()) : -1);
}

void TMonitoringList::UpdateContainers(const TMVObjectList& BHElist, const TMVObjectList& Nodeslist)
{
    UpdateBHEContainers(BHElist);
    UpdateNodeContainers(Nodeslist);
}

void TMonitoringList::SetContainersIndex(const TMVObjectList& BHElist, const TMVObjectList& Nodeslist)
{
    SetBHEContainersIndex(BHElist);
    SetNodeContainersIndex(Nodeslist);
}

TMonitoringItem* TMonitoringList::AddObsPoint(TObject* AObsPoint)
{
    if (!AObsPoint) throw EKPError(QStringLiteral("Für diese Art von Objekt gibt es keine Aufzeichnung."));
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->Item() == AObsPoint) return nullptr;
    std::unique_ptr<TMonitoringItem> item;
    if (dynamic_cast<TBHE*>(AObsPoint))
        item = std::make_unique<TBHEMonitoringItem>();
    else if (dynamic_cast<TNode*>(AObsPoint))
        item = std::make_unique<TNodeMonitoringItem>();
    else
        throw EKPError(QStringLiteral("Für diese Art von Objekt gibt es keine Aufzeichnung."));
    item->SetItem(AObsPoint);
    // The list takes ownership of the item, and the returned pointer stays valid while the item
    // remains in the list.
    TMonitoringItem* raw = Add(std::move(item));
    AddToListInDialog(raw);
    return raw;
}

void TMonitoringList::AddBHEs(const TMVObjectList& AList)
{
    for (int i = 0; i < AList.Count(); ++i) {
        TObject* bhe = AList.Items(i);
        bool watched = false;
        // Only probe items count here, so a probe that is already watched is skipped.
        for (int k = 0; k < Count() && !watched; ++k) watched = IsBHEItem(*Item(k)) && Item(k)->Item() == bhe;
        if (!watched) AddObsPoint(bhe);
    }
}

void TMonitoringList::AddToListInDialog(TMonitoringItem* TheItem)
{
    // Only node items get rows, and only while this list is the one the window shows.
    if (!TheItem || !IsShown() || !IsNodeItem(*TheItem)) return;
    TMonitoringRow row;
    row.Item = TheItem;
    row.Caption = TheItem->GetDescription();
    row.Parameter = TheItem->ParamCount() > 0 ? TheItem->Param(0)->Name() : QString();
    row.Group = 0;
    Window().AddRow(row);
}

void TMonitoringList::ShowItemsDlg()
{
    TMonitoringWindow& w = Window();
    // ShownList is set before the rows are filled, because AddToListInDialog adds nothing unless
    // IsShown() is already true.
    ShownList = this;
    w.SetMonitorItemsDeleted([this](TObject* Sender) { DeleteItem(Sender); });
    w.ClearRows();
    // BeginUpdate and EndUpdate wrap the row additions, so the window takes all rows as one batch.
    w.BeginUpdate();
    for (int i = 0; i < Count(); ++i) AddToListInDialog(Item(i));
    w.EndUpdate();
    w.SetGroupView(true);
    w.ShowWindow();
}

void TMonitoringList::DeleteAllItems()
{
    Clear();
    if (IsShown()) Window().ClearRows();
}

void TMonitoringList::DeleteItem(TObject* Sender)
{
    // The window may report an item twice or one of another model; only an
    // item of this list is removed, and only once.
    const int index = IndexOf(Sender);
    if (index < 0) return;
    // The row is removed while the item still exists; Delete then frees the item.
    if (IsShown()) Window().RemoveRow(Item(index));
    Delete(index);
}

void TMonitoringList::DeleteWhere(const std::function<bool(const TMonitoringItem&)>& Condition)
{
    // The loop runs backwards, so deleting an item does not shift the next one out of reach.
    for (int i = Count() - 1; i >= 0; --i)
        if (Condition(*Item(i))) DeleteItem(Item(i));
}

void TMonitoringList::DeleteNodeItems()
{
    DeleteWhere([](const TMonitoringItem& I) { return IsNodeItem(I); });
}

void TMonitoringList::DeleteItemsOf(const TObject* AObsPoint)
{
    if (!AObsPoint) return;
    DeleteWhere([AObsPoint](const TMonitoringItem& I) { return I.Item() == AObsPoint; });
}

void TMonitoringList::RecordNow(TDateTime ADateTime, int ALevel)
{
    // The integer level is clamped to an interval once, and each item decides for itself whether
    // to record.
    const TMonitoringInterval level = MonitoringIntervalOfLevel(ALevel);
    for (int i = 0; i < Count(); ++i) Item(i)->RecordNow(ADateTime, level);
}

void TMonitoringList::ReadData(TStream& S)
{
    TMVObjectList loaded(true);
    loaded.ReadData(S);
    // Every loaded entry is checked before any is moved, so a bad entry leaves this list
    // unchanged. The temporary list frees what was loaded.
    for (int i = 0; i < loaded.Count(); ++i)
        if (!dynamic_cast<TMonitoringItem*>(loaded.Items(i)))
            throw EReadError(QStringLiteral("Ungültiges Element \"%1\" in der Überwachungsliste")
                                 .arg(loaded.Items(i)->ClassName()));
    while (loaded.Count() > 0) Add(loaded.Extract(loaded.Items(0)));
}
