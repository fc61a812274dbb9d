// The probe overview: its row texts, deletions bottom-up (buttons, menu and
// the Delete key), editing a probe from it, load profiles for every selected
// row, and refusing all of that while a run holds the probes.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "ScriptedPrompter.h"
#include "model/base/ModelUI.h"
#include "model/control/ProjectControl.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/run/MainLoopObj.h"
#include "model/time/TimeEngineObj.h"
#include "ui/probes/BHEDialogsUI.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/probes/DlgBHE.h"

#include <gtest/gtest.h>

namespace {

class ProbeOverview : public ::testing::Test
{
protected:
    // Also called again by each case of the deletion test, so it first empties the prompter's
    // queue, both probe lists and the project, and every run starts from the same four probes.
    void SetUp() override
    {
        ScriptedPrompter().Reset();
        FProbes.clear();
        FFired.clear();
        FControl.NewProject();
        // Four probes at X 0, 10, 20 and 30, all at Y 5.125, named "EWS 1" to "EWS 4".
        for (int i = 0; i < 4; ++i)
            FProbes.push_back(FControl.AddProbe(nullptr, 10.0 * i, 5.125, QStringLiteral("EWS %1").arg(i + 1)));
        // Row 1 gets index -1 and row 2 gets index 1, which maps to the empty second name, so the
        // profile column shows one named, one unassigned and one unnamed profile.
        FProbes[1]->SetLoadProfilIndex(-1);
        FProbes[2]->SetLoadProfilIndex(1);
        // Both flags are cleared after building, so a test can tell that the action under test set
        // them.
        FControl.Model()->SetNumModelDirty(false);
        FControl.SetIsChanged(false);
        FForm.SetControl(&FControl);
        FForm.OnChangeLoadProfile = [this](int Index) { return Index < FNames.size() ? FNames[Index] : QString(); };
        // Records every notification in order and deletes each non-null probe from the project, so
        // a test sees both the order in which rows went and what the model kept.
        FForm.BHEsChanged = [this](TBHE* B) {
            FFired.push_back(B);
            if (B) FControl.DeleteProbe(B);
        };
        FForm.Refill();
        FForm.show();
    }

    // Clears first, so afterwards only the listed rows are selected.
    void Select(std::initializer_list<int> Rows)
    {
        FForm.ListViewBHE->clearSelection();
        for (int r : Rows) FForm.ListViewBHE->topLevelItem(r)->setSelected(true);
    }

    QStringList Column(int Col) const
    {
        QStringList texts;
        for (int r = 0; r < FForm.RowCount(); ++r) texts << FForm.ListViewBHE->topLevelItem(r)->text(Col);
        return texts;
    }

    // Aborted but not finished; the run test asserts that IsRunActive then reports true.
    void Pause()
    {
        TTimeEngine& e = FControl.Model()->MainLoop()->TimeEngine();
        e.SetAborted(true);
        e.SetFinished(false);
    }

    // The second name is empty on purpose, for the "ohne Bezeichnung" text.
    QStringList FNames{QStringLiteral("Wohnhaus"), QString()};
    // Declared before FForm, so FForm, which holds a pointer to it, is destroyed first.
    TProjectControl FControl;
    std::vector<TBHE*> FProbes;
    std::vector<TBHE*> FFired;
    TFormBHEs FForm;
};

} // namespace

TEST_F(ProbeOverview, RowsShowTheProbesAndTheirLoadProfiles)
{
    ASSERT_EQ(FForm.RowCount(), 4);
    EXPECT_EQ(FForm.BHEAt(2), FProbes[2]);
    EXPECT_EQ(Column(0), (QStringList{QStringLiteral("EWS 1"), QStringLiteral("EWS 2"), QStringLiteral("EWS 3"),
                                      QStringLiteral("EWS 4")}));
    // Y 5.125 shown with two decimals and a decimal comma comes out as "5,13".
    EXPECT_EQ(Column(2)[0], QStringLiteral("5,13"));
    const QStringList profiles = Column(5);
    EXPECT_EQ(profiles[0], QStringLiteral("Wohnhaus"));
    EXPECT_EQ(profiles[1], QStringLiteral("nicht zugewiesen"));
    EXPECT_EQ(profiles[2], QStringLiteral("ohne Bezeichnung"));
    EXPECT_EQ(FForm.windowTitle(), QStringLiteral("Sonden"));
}

TEST_F(ProbeOverview, DeletionsFireBottomUpAndMarkTheMeshOutOfDate)
{
    const struct {
        const char* Case;
        std::function<void(TFormBHEs&)> Act;
    } cases[] = {
        {"button", [](TFormBHEs& f) { f.BtnDelete->trigger(); }},
        {"menu", [](TFormBHEs& f) { f.Lschen1->trigger(); }},
        {"Delete key", [](TFormBHEs& f) { QTest::keyClick(f.ListViewBHE, Qt::Key_Delete); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Each case rebuilds the fixture, because the previous case deleted three probes.
        SetUp();
        Select({0, 1, 3});
        c.Act(FForm);
        // Rows 0, 1 and 3 selected; the notifications come from the bottom: 3, then 1, then 0.
        EXPECT_EQ(FFired, (std::vector<TBHE*>{FProbes[3], FProbes[1], FProbes[0]}));
        ASSERT_EQ(FForm.RowCount(), 1);
        EXPECT_EQ(FForm.BHEAt(0), FProbes[2]);
        // Only probe 2 is left, because the callback deleted the three fired ones.
        EXPECT_EQ(FControl.Model()->BHEs().Count(), 1);
        EXPECT_TRUE(FControl.Model()->NumModelDirty());
        EXPECT_TRUE(FControl.IsChanged());
    }
}

TEST_F(ProbeOverview, NothingSelectedDeletesNothingDeleteAllDeletesEverything)
{
    FForm.ListViewBHE->clearSelection();
    FForm.BtnDelete->trigger();
    EXPECT_TRUE(FFired.empty());
    // The menu items' enabled state is checked while the menu is shown.
    FForm.PopupMenu1->popup(QPoint());
    EXPECT_FALSE(FForm.Lschen1->isEnabled());
    EXPECT_FALSE(FForm.Bearbeiten1->isEnabled());
    FForm.PopupMenu1->hide();

    FForm.BtnDeleteAll->trigger();
    EXPECT_EQ(FFired.size(), 4u);
    // All four fire, again starting with the last row.
    EXPECT_EQ(FFired.front(), FProbes[3]);
    EXPECT_EQ(FForm.RowCount(), 0);
    EXPECT_EQ(FControl.Model()->BHEs().Count(), 0);
}

TEST_F(ProbeOverview, EditingARowUpdatesItAndMarksTheMeshOutOfDate)
{
    TBHEDialogsUI hooks;
    TModelUIScope<TBHEDialogs> scope(&hooks);
    // Differs from 10 only at the third decimal, so an edit confirmed unchanged must not write the
    // dialog's rounded text back.
    FProbes[1]->SetX(10.004);
    Select({1});
    FForm.ListViewBHE->setCurrentItem(FForm.ListViewBHE->topLevelItem(1));

    // Confirmed without edits: nothing moves, the mesh stays valid.
    ScriptedPrompter().QueueDialog([](QDialog&) { return QDialog::Accepted; });
    FForm.Bearbeiten1->trigger();
    EXPECT_EQ(FProbes[1]->X(), 10.004);
    EXPECT_FALSE(FControl.Model()->NumModelDirty());
    // An edit notifies with a null probe, so the callback deletes nothing.
    EXPECT_EQ(FFired, std::vector<TBHE*>{nullptr});

    // Length and RB are the probe's own: the mesh stays valid.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast if the queued dialog is of another type.
        auto& dlg = dynamic_cast<TDlgEditBHE&>(d);
        dlg.EdtDepth->setText(QStringLiteral("150"));
        dlg.EdtRB->setText(QStringLiteral("0,12"));
        return QDialog::Accepted;
    });
    FForm.Bearbeiten1->trigger();
    EXPECT_EQ(FProbes[1]->CasingLength(), 150);
    EXPECT_EQ(FProbes[1]->RB(), 0.12);
    EXPECT_FALSE(FControl.Model()->NumModelDirty());
    EXPECT_TRUE(FControl.IsChanged());

    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgEditBHE&>(d);
        dlg.EdtName->setText(QStringLiteral("Neu"));
        dlg.EdtX->setText(QStringLiteral("11,5"));
        return QDialog::Accepted;
    });
    // The double-click path must reach the same edit as the menu item.
    emit FForm.ListViewBHE->itemDoubleClicked(FForm.ListViewBHE->topLevelItem(1), 0);
    EXPECT_EQ(FProbes[1]->X(), 11.5);
    EXPECT_EQ(FForm.ListViewBHE->topLevelItem(1)->text(0), QStringLiteral("Neu"));
    EXPECT_EQ(FForm.ListViewBHE->topLevelItem(1)->text(1), QStringLiteral("11,5"));
    EXPECT_TRUE(FControl.Model()->NumModelDirty());
    EXPECT_TRUE(FControl.IsChanged());
}

TEST_F(ProbeOverview, ALoadProfileGoesToEverySelectedRow)
{
    FForm.SetLoadProfiles(FNames);
    ASSERT_EQ(FForm.PopupMenuLoadProfils->actions().size(), 2);
    ASSERT_EQ(FForm.Lastprofilzuweisen1->actions().size(), 2);
    Select({1, 3});
    // The first action stands for profile index 0.
    FForm.PopupMenuLoadProfils->actions()[0]->trigger();
    EXPECT_EQ(FProbes[1]->LoadProfilIndex(), 0);
    EXPECT_EQ(FProbes[3]->LoadProfilIndex(), 0);
    // Row 2 was not selected and keeps index 1.
    EXPECT_EQ(FProbes[2]->LoadProfilIndex(), 1);
    EXPECT_EQ(Column(5)[1], QStringLiteral("Wohnhaus"));
    EXPECT_EQ(Column(5)[3], QStringLiteral("Wohnhaus"));
    EXPECT_TRUE(FControl.IsChanged());
    // A load profile belongs to the probe alone, so the mesh stays valid.
    EXPECT_FALSE(FControl.Model()->NumModelDirty());
}

TEST_F(ProbeOverview, ARunHoldsTheProbes)
{
    TBHEDialogsUI hooks;
    TModelUIScope<TBHEDialogs> scope(&hooks);
    FForm.SetLoadProfiles(FNames);
    Pause();
    ASSERT_TRUE(FControl.IsRunActive());
    Select({0, 2});
    // Four attempts: Delete button, Delete key, edit and profile assignment.
    FForm.BtnDelete->trigger();
    QTest::keyClick(FForm.ListViewBHE, Qt::Key_Delete);
    FForm.Bearbeiten1->trigger();
    FForm.Lastprofilzuweisen1->actions()[0]->trigger();
    EXPECT_TRUE(FFired.empty());
    EXPECT_EQ(FForm.RowCount(), 4);
    EXPECT_EQ(FProbes[2]->LoadProfilIndex(), 1);
    // Each of the four refusals shows one message and opens no dialog.
    EXPECT_EQ(ScriptedPrompter().Messages().size(), 4);
    EXPECT_FALSE(ScriptedPrompter().Asked().empty());
    for (const auto& r : ScriptedPrompter().Asked()) EXPECT_NE(r.Kind, TScriptedPrompter::TKind::Dialog);
}

TEST_F(ProbeOverview, ARowLeftFromAClosedProjectIsNotEdited)
{
    TBHEDialogsUI hooks;
    TModelUIScope<TBHEDialogs> scope(&hooks);
    FForm.OnChangeLoadProfile = nullptr;
    FForm.Clear();
    // A probe that is not in the project's model.
    TBHE stranger;
    FForm.AddBHERow(&stranger);
    Select({0});
    FForm.ListViewBHEDblClick();
    EXPECT_TRUE(ScriptedPrompter().Asked().empty());
    // The double-click asks nothing.
    EXPECT_EQ(FForm.RowCount(), 4);  // refilled from the model
}
