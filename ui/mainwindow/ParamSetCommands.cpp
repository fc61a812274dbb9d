/*
 * Wires the parameter-set window to the project: the constructor hooks the form's insert, apply,
 * delete and change callbacks to this class, and each command goes through the window's controller
 * and then tells the window that the project changed. Refill copies the model's current sets into
 * the form, and Parameterstze1Click runs it each time before bringing the window forward.
 * SelectedSet passes on the form's selection only while that set is still in the model's list, so
 * apply and delete never act on a row left over from an earlier model.
 */
#include "ui/mainwindow/ParamSetCommands.h"

#include <QToolButton>
#include <QTreeWidget>

#include "model/control/ProjectControl.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/fe/ParameterSet.h"
#include "model/model/MainModelObj.h"
#include "plan/PlanView.h"
#include "ui/common/ToolWindow.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/params/FormParamsSet.h"

#include <vector>

TParamSetCommands::TParamSetCommands(TFormLoad& Window, QObject* Parent) : QObject(Parent), FWindow(Window)
{
    FForm = new TFormParamsSet(&FWindow);
    KeepAboveOwner(*FForm, FWindow, true);
    FForm->OnInsertRecordClick = [this](QObject*) { AddParamset(); };
    FForm->OnApplyClick = [this](QObject*) { ApplyParamset(); };
    FForm->OnDeleteClick = [this](QObject*) { DeleteParamset(); };
    FForm->ItemChanged = [this](QObject*) { Changed(); };
    FForm->EditSet = [this](TParameterSet* Set) { return FWindow.Control().EditParameterSet(Set); };
}

QString TParamSetCommands::ProposedName(int Count)
{
    // Count is the number of existing sets, so with two sets the proposed name is "Satz 3".
    return QStringLiteral("Satz ") + QString::number(Count + 1);
}

void TParamSetCommands::Parameterstze1Click()
{
    Refill();
    BringForward(*FForm);
}

void TParamSetCommands::Refill()
{
    std::vector<TParameterSet*> sets;
    // Without a model the form gets an empty list, which clears any rows from an earlier project.
    if (TThermModel* m = FWindow.Control().Model())
        for (int i = 0; i < m->Paramsets().Count(); ++i) sets.push_back(m->Paramsets().ItemAs<TParameterSet>(i));
    FForm->Fill(sets);
}

void TParamSetCommands::UpdateActions()
{
    // All three buttons share one rule: a project must be open and no run may be active.
    const bool usable = FWindow.Project() && !FWindow.Control().IsRunActive();
    FForm->BtnInsertRecord->setEnabled(usable);
    FForm->BtnDelete->setEnabled(usable);
    FForm->BtnApply->setEnabled(usable);
}

void TParamSetCommands::Changed()
{
    FWindow.RefreshAndChanged();
}

TParameterSet* TParamSetCommands::SelectedSet() const
{
    TThermModel* m = FWindow.Control().Model();
    TParameterSet* set = FForm->SelectedSet();
    // A set the form still shows but the model no longer holds gives nullptr, as does a missing
    // model or selection.
    return m && set && m->Paramsets().IndexOf(set) >= 0 ? set : nullptr;
}

void TParamSetCommands::AddParamset()
{
    TThermModel* m = FWindow.Control().Model();
    if (!m) return;
    TParameterSet* added = FWindow.Control().AddParameterSet(ProposedName(m->Paramsets().Count()));
    if (!added) return;
    // The new row becomes the list's current item, so the form shows the set just added.
    FForm->ListViewItems->setCurrentItem(FForm->AddParamSet(added));
    Changed();
}

void TParamSetCommands::ApplyParamset()
{
    TParameterSet* set = SelectedSet();
    if (!set) return;
    std::vector<TElement*> elements;
    // Only selected plan items that carry an element are collected; an empty list is still handed
    // to the controller.
    for (TD2Element* item : FWindow.PlanView()->D2SelectedElements())
        if (item->Element()) elements.push_back(item->Element());
    FWindow.Control().ApplyParameterSet(set, elements);
    Changed();
}

void TParamSetCommands::DeleteParamset()
{
    TParameterSet* set = SelectedSet();
    if (!set) return;
    // The row goes only with its set: a refused delete keeps both.
    QTreeWidgetItem* row = FForm->ListViewItems->selectedItems().first();
    FWindow.Control().DeleteParameterSet(set);
    // Deleting the QTreeWidgetItem also takes it out of the tree.
    delete row;
    Changed();
}
