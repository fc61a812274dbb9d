// Pictures of the probe dialogs, the probe overview and the fluid table with
// realistic content, written into KP_SCREENSHOT_DIR (scripts/screenshots.sh);
// skipped without it.
#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "model/base/ModelUI.h"
#include "model/control/ProjectControl.h"
#include "model/fe/ParameterSet.h"
#include "model/model/MainModelObj.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ParamSetCommands.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/params/FormParamsSet.h"
#include "model/probes/BHEDialogs.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "ui/probes/BHEDialogsUI.h"
#include "ui/probes/BHEEditTypeDlg.h"
#include "ui/probes/BHEFieldCreateDlg.h"
#include "ui/probes/BHEsOverview.h"
#include "ui/probes/DlgBHE.h"
#include "ui/probes/FluidPropertiesWnd.h"
#include "ui/probes/TubePictures.h"

#include <gtest/gtest.h>

#include "Screenshot.h"
#include "ScriptedPrompter.h"

TEST(Screenshots, ProbeDialogs)
{
    SkipWithoutScreenshotDir();
    // The dialog is filled from texts, with decimal commas as a user types them.
    TDlgEditBHE probe;
    TBHEEditData d;
    d.Caption = QStringLiteral("Doppel-U-Sonde");
    d.Name = QStringLiteral("EWS 3");
    d.Depth = QStringLiteral("120");
    d.RB = QStringLiteral("0,075");
    d.X = QStringLiteral("18,25");
    d.Y = QStringLiteral("-6,5");
    probe.SetData(d);
    SaveScreenshot(probe, QStringLiteral("probe_dialog.png"));
    // A length beyond what the model computes with, marked while typed.
    probe.EdtDepth->setText(QStringLiteral("1E308"));
    SaveScreenshot(probe, QStringLiteral("probe_dialog_out_of_range.png"));

    TDlgBHEType type(nullptr, 144);
    const QList<QIcon> symbols = DefaultProbeSymbols();
    // The symbol list is passed by pointer and lives until the end of the test.
    type.UpdateImagelist(&symbols);
    TBHETypeEditData t;
    t.Name = QStringLiteral("Doppel-U 32 mm");
    t.RB = QStringLiteral("0,08");
    t.Length = QStringLiteral("100");
    t.ImageIndex = 1;
    t.TubeType = ttDoubleU;
    type.SetData(t);
    SaveScreenshot(type, QStringLiteral("probe_type_dialog.png"));

    TBHETypelist types;
    // The dummy list provides at least the two types that are used below.
    types.CreateDummy();
    // Symbols as the user picks them in the type dialog.
    types.Items(0)->SetImageIndex(1);
    types.Items(1)->SetImageIndex(0);
    TDlgCreateBHEField field;
    field.SetSpacing(7.5);
    // The field dialog gets the two types with the symbols that were just set.
    field.SetBHETypes(types, symbols);
    field.SetLoadProfiles({QStringLiteral("Wohnhaus"), QStringLiteral("Bürogebäude")}, 0);
    field.EdtPrefix->setText(QStringLiteral("EWS"));
    SaveScreenshot(field, QStringLiteral("probe_field_dialog.png"));
}

// The type dialog as a type's edit opens it: a built-in type with its own
// symbol, and a new type whose still empty length is not marked yet.
TEST(Screenshots, ProbeTypeDialogOpenedForEditing)
{
    SkipWithoutScreenshotDir();
    TBHEDialogsUI hooks;
    hooks.SetSymbols(DefaultProbeSymbols());
    TModelUIScope<TBHEDialogs> scope(&hooks);
    ScriptedPrompter().Reset();
    // Each queued handler saves the dialog that opens next and then rejects it, so the edit that
    // opened it returns false.
    const auto shoot = [](const QString& Name) {
        ScriptedPrompter().QueueDialog([Name](QDialog& d) {
            SaveScreenshot(d, Name);
            return int(QDialog::Rejected);
        });
    };
    TBHETypelist types;
    types.CreateDummy();
    shoot(QStringLiteral("probe_type_dialog_builtin.png"));
    // The built-in type has its own symbol.
    EXPECT_FALSE(types.Items(0)->EditType());
    TBHE fresh;
    shoot(QStringLiteral("probe_type_dialog_new.png"));
    // A probe with no data yet: its length field is still empty.
    EXPECT_FALSE(fresh.EditType());
    // Cleared again, so nothing queued here reaches a later test.
    ScriptedPrompter().Reset();
}

TEST(Screenshots, ProbeOverviewAndFluidTable)
{
    SkipWithoutScreenshotDir();
    TProjectControl control;
    control.NewProject();
    const QStringList profiles{QStringLiteral("Wohnhaus"), QStringLiteral("Bürogebäude")};
    for (int i = 0; i < 6; ++i) {
        // Six probes on a three-by-two grid: X 0, 6.5, 13; Y 0 for the first three, -7.25 for the
        // others.
        TBHE* b = control.AddProbe(nullptr, 6.5 * (i % 3), -7.25 * (i / 3), QStringLiteral("EWS %1").arg(i + 1));
        // The first four are 100 long, the last two 120.5.
        b->SetCasingLength(i < 4 ? 100 : 120.5);
        b->SetRB(0.08);
        // Profiles alternate 0, 1, 0, 1, 0, and the last probe has none (-1).
        b->SetLoadProfilIndex(i == 5 ? -1 : i % 2);
    }
    TFormBHEs overview;
    overview.SetControl(&control);
    // Captures profiles by reference; profiles is declared first, so it outlives the overview.
    overview.OnChangeLoadProfile = [&](int Index) { return Index < profiles.size() ? profiles[Index] : QString(); };
    overview.SetLoadProfiles(profiles);
    overview.Refill();
    // Two selected rows show how a selection looks.
    overview.ListViewBHE->topLevelItem(1)->setSelected(true);
    overview.ListViewBHE->topLevelItem(2)->setSelected(true);
    SaveScreenshot(overview, QStringLiteral("probe_overview.png"));

    TFluidPropForm fluids;
    fluids.ListBoxFluids->setCurrentRow(1);
    fluids.EdtTemp->setText(QStringLiteral("-5"));
    SaveScreenshot(fluids, QStringLiteral("fluid_table.png"));
}

using ScreenshotsProbePage = MainWindowFixture;

TEST_F(ScreenshotsProbePage, ProbePageWithTypesProbesAndWindows)
{
    SkipWithoutScreenshotDir();
    TFormLoad& w = Window();
    w.NewProject();
    Settle();
    TBHETypelist& types = w.BHETypelist();
    // Copies the first type, then gives the copy its own name, tube type and symbol before adding
    // it to the list.
    auto* coax = new TBHE;
    coax->AssignType(*types.Items(0));
    coax->SetName(QStringLiteral("Koax 63"));
    coax->SetTubeType(ttCoax);
    coax->SetImageIndex(2);
    types.Add(coax);
    types.Items(0)->SetImageIndex(1);
    w.RefreshBHETypeList();
    for (int i = 0; i < 6; ++i) {
        TBHE* b = w.Control().AddProbe(types.Items(i < 4 ? 0 : 1), 8.0 * (i % 3), -8.0 * (i / 3),
                                       QStringLiteral("EWS %1").arg(i + 1));
        b->SetLoadProfilIndex(i == 5 ? -1 : 0);
    }
    // The plan's items are rebuilt, because the probes were added through the control.
    w.PlanView()->BuildBHEItems();
    w.SetActiveCard(mcMap);
    w.ProbesCard()->ListViewBHETypes->SelectType(0);
    Settle();
    w.ProbesCard()->FitToScreen();
    Settle();
    w.ProbesCard()->FitToScreen();
    SaveScreenshot(w, QStringLiteral("mainwindow-probes-types.png"));

    w.Actions()->BHEOverview->trigger();
    // The overview exists once the action has opened it.
    TFormBHEs& overview = *w.ProbeCommands()->FormBHEs();
    overview.RowItem(1)->setSelected(true);
    SaveScreenshot(overview, QStringLiteral("probe_overview_grouped.png"));

    TThermModel& m = *w.Control().Model();
    // A further parameter set, so the window lists more than the default.
    auto* clay = new TParameterSet(QStringLiteral("Ton"), 0x0000FF);
    clay->SetT(1.8);
    clay->SetStorage(2.4);
    m.Paramsets().Add(clay);
    w.Actions()->Parameterstze1->trigger();
    SaveScreenshot(*w.ProbeCommands()->ParamSets()->FormParamsSet(), QStringLiteral("parameter_sets_window.png"));
    w.SetIsChanged(false);
}
