// The mesh commands of the probes page: generating with a stand-in
// generator, a cancelled dialog, a failing and a never-ending generator, the
// generator settings, and the groundwater command.
#include "MeshCommandsFixture.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QProgressDialog>
#include <QTimer>

#include "model/groundwater/GWGrid.h"
#include "ui/contours/ContoursDialog.h"
#include "ui/mainwindow/MainActions.h"

namespace {

using Kind = TScriptedPrompter::TKind;

// Scans every prompt the scripted prompter has recorded; an empty Part matches any text, because
// QString::contains of an empty string is true.
bool Asked(Kind K, const QString& Part = QString())
{
    for (const auto& r : ScriptedPrompter().Asked())
        if (r.Kind == K && r.Text.contains(Part)) return true;
    return false;
}

// Presses Cancel of the generator's progress dialog once it shows.
void CancelProgressSoon()
{
    // The timer is owned by the application, so it outlives this function. It polls every 100 ms
    // until the named progress dialog is visible, then cancels it and deletes itself. It is
    // started before the command because it must fire while the generation is running.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->objectName() == QLatin1String("MeshProgress") &&
                                                             p->isVisible()) {
                p->cancel();
                timer->deleteLater();
                return;
            }
    });
    timer->start(100);
}

} // namespace

using MeshCommands = MeshCommandsFixture;

TEST_F(MeshCommands, GenerateRebuildsThePlanAndReportsTheNewMesh)
{
    TFormLoad& w = ProjectWithProbes();
    // The flag is cleared first, so a true result at the end can only come from the new mesh.
    w.SetIsChanged(false);
    Generate(w);
    EXPECT_FALSE(Asked(Kind::Error));
    // The two triangles and four nodes are what the script in SetUp writes.
    EXPECT_EQ(w.PlanView()->D2ElementsList().size(), 2u);
    EXPECT_EQ(w.PlanView()->D2NodesList().size(), 4u);
    EXPECT_TRUE(w.PlanView()->HasGridBitmaps());
    const QString memo = Memo(w);
    EXPECT_TRUE(memo.contains(QStringLiteral("Grid generated\n - Number of elements: 2\n - Number of nodes: 4")))
        << memo.toStdString();
    EXPECT_TRUE(w.IsChanged());
}

TEST_F(MeshCommands, NothingHappensOrIsReportedWithoutANewMesh)
{
    // This helper already clears messages, the changed flag and the queued answers, so an empty
    // memo and an unchanged flag below show that nothing happened.
    TFormLoad& w = MeshedProject();
    // The parameter dialog cancelled.
    ScriptedPrompter().QueueDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.MeshCommands()->GridGenerate->trigger();
    EXPECT_TRUE(Memo(w).isEmpty());
    EXPECT_FALSE(w.IsChanged());

    // A generator that fails: its message is shown, the old mesh stays.
    const QString failing = Path(QStringLiteral("failing-triangle"));
    QFile f(failing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script prints its message and exits with 3; the test expects that output to reach the
    // error prompt.
    f.write("#!/bin/sh\necho 'Eingabe fehlerhaft'\nexit 3\n");
    f.close();
    // A file created by QFile is not executable, so the owner execute bit is added for the
    // generator to run.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    // TearDown puts the original location back after the test.
    TriangleLocation = failing;
    Generate(w);
    EXPECT_TRUE(Asked(Kind::Error, QStringLiteral("Eingabe fehlerhaft")));
    EXPECT_EQ(w.Control().Model()->FieldModel()->ElementCount(), 2);
    EXPECT_EQ(w.PlanView()->D2ElementsList().size(), 2u);
    EXPECT_TRUE(Memo(w).isEmpty());
    EXPECT_FALSE(w.IsChanged());
}

TEST_F(MeshCommands, CancelEndsAGeneratorThatNeverFinishesAndKeepsTheMesh)
{
    TFormLoad& w = MeshedProject();
    TriangleLocation = Generator(QStringLiteral("hanging-triangle.sh"));
    // The canceller is armed before Generate, which does not return until the hanging script ends.
    CancelProgressSoon();
    Generate(w);
    EXPECT_FALSE(Asked(Kind::Error));
    EXPECT_EQ(w.Control().Model()->FieldModel()->ElementCount(), 2);
    EXPECT_EQ(w.PlanView()->D2ElementsList().size(), 2u);
    EXPECT_TRUE(Memo(w).isEmpty());
    EXPECT_FALSE(w.IsChanged());
    // The progress dialog is gone and the window takes commands again.
    Settle();
    // No modal widget left means the progress dialog has closed and no longer blocks input.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MeshCommands, GeneratorSettingsAreStoredOnlyOnOK)
{
    TFormLoad& w = Window();
    QAction* settings = w.Actions()->TriSettings;
    w.Actions()->UpdateActions();
    ASSERT_TRUE(settings->isEnabled());
    const QString before = TriangleLocation;
    ScriptedPrompter().QueueDialog([](QDialog&) { return int(QDialog::Rejected); });
    settings->trigger();
    EXPECT_EQ(TriangleLocation, before);
    // The fixture's SetUp set this parameter, and the rejected dialog leaves it as it was.
    EXPECT_EQ(TriangleParameter, QStringLiteral("-pqa"));

    ScriptedPrompter().QueueDialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditExeName"))->setText(QStringLiteral("/opt/mesh/triangle"));
        d.findChild<QLineEdit*>(QStringLiteral("EditParams"))->setText(QStringLiteral("-pq30a"));
        return int(QDialog::Accepted);
    });
    settings->trigger();
    EXPECT_EQ(TriangleLocation, QStringLiteral("/opt/mesh/triangle"));
    EXPECT_EQ(TriangleParameter, QStringLiteral("-pq30a"));
    // Written to the store: a fresh read finds them.
    TriangleParameter = QStringLiteral("-pqa");
    ProgramSettings().ReadSettings();
    EXPECT_EQ(TriangleParameter, QStringLiteral("-pq30a"));
}

// The program picked when the generator is missing is the one the next mesh
// runs, without asking again, and the one the next start reads.
TEST_F(MeshCommands, TheGeneratorChosenWhenItIsMissingIsKept)
{
    TFormLoad& w = ProjectWithProbes();
    const QString fake = TriangleLocation;
    // A path under the test folder that does not exist, so the command finds no generator.
    TriangleLocation = Path(QStringLiteral("verschoben/triangle"));
    // The queued answers are used in order: parameter dialog OK, Yes to the question about the
    // file location, then the settings dialog with the working script's path.
    ScriptedPrompter().QueueDialog([](QDialog&) { return int(QDialog::Accepted); });
    ScriptedPrompter().QueueButton(QMessageBox::Yes);
    ScriptedPrompter().QueueDialog([fake](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditExeName"))->setText(fake);
        return int(QDialog::Accepted);
    });
    w.MeshCommands()->GridGenerate->trigger();
    EXPECT_TRUE(Asked(Kind::MessageDlg, QStringLiteral("Möchten Sie jetzt den Dateiort angeben?")));
    EXPECT_EQ(TriangleLocation, fake);
    TriangleLocation = QStringLiteral("gelesen");
    // Re-reading the settings returns the chosen path, which shows it was stored and not only set
    // in memory.
    ProgramSettings().ReadSettings();
    EXPECT_EQ(TriangleLocation, fake);

    // With the queue emptied, any second question about the location would be recorded and fail
    // the check below.
    ScriptedPrompter().Reset();
    Generate(w);
    EXPECT_FALSE(Asked(Kind::MessageDlg, QStringLiteral("Dateiort")));
    EXPECT_EQ(w.Control().Model()->FieldModel()->ElementCount(), 2);
}

TEST_F(MeshCommands, GroundwaterNeedsAMeshAndIsLaidOverItOnOK)
{
    TFormLoad& w = ProjectWithProbes();
    w.SetIsChanged(false);
    w.MeshCommands()->ModelAddGW->trigger();
    EXPECT_TRUE(Asked(Kind::Message, QStringLiteral("FE-Netz")));
    EXPECT_TRUE(w.PlanView()->D2GWGrid().empty());
    EXPECT_FALSE(w.IsChanged());

    // This call works on the same window but starts a new project and meshes it, so the grid below
    // belongs to that project.
    MeshedProject();
    TGWGrid* grid = w.PlanView()->GW();
    ASSERT_NE(grid, nullptr);
    ScriptedPrompter().QueueDialog([](QDialog&) { return int(QDialog::Rejected); });
    w.MeshCommands()->ModelAddGW->trigger();
    EXPECT_TRUE(w.PlanView()->D2GWGrid().empty());
    EXPECT_FALSE(w.IsChanged());

    // A step of 200 days gives one cell of 115,2 m over the 40 m square
    // (shorter ones are refused: the two triangles are too long for them).
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EdtGridTime"))->setText(QStringLiteral("200"));
        return int(QDialog::Accepted);
    });
    w.MeshCommands()->ModelAddGW->trigger();
    EXPECT_FALSE(Asked(Kind::Error));
    EXPECT_GT(grid->Count(), 0);
    // Each cell of the grid must show up as one item in the plan's groundwater list.
    EXPECT_EQ(w.PlanView()->D2GWGrid().size(), static_cast<size_t>(grid->Count()));
    EXPECT_TRUE(w.IsChanged());
}

TEST_F(MeshCommands, TheCommandsSitOnThePlanToolBarAndNeedAProject)
{
    TFormLoad& w = Window();
    TMeshCommands& m = *w.MeshCommands();
    w.Actions()->UpdateActions();
    // Before any project exists, the commands are disabled.
    EXPECT_FALSE(m.GridGenerate->isEnabled());
    EXPECT_FALSE(m.ModelAddGW->isEnabled());
    EXPECT_FALSE(m.tbBoundaryCond->isEnabled());
    ProjectWithProbes();
    w.Actions()->UpdateActions();
    for (QAction* a : {m.GridGenerate, m.GridLoad, m.TriExceute, m.ModelAddGW, m.None1, m.Isotherms,
                       m.GrundwasserLogkopieren1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(m.tbGridGenerate->parentWidget(), w.ProbesCard()->ToolBarMap);
    EXPECT_EQ(m.PopupMenuGrid->actions().size(), 3);
    EXPECT_EQ(m.PopupMenuBorderCond->actions().size(), 3);
}

TEST_F(MeshCommands, IsothermsApplyShowsTheContourLayer)
{
    TFormLoad& w = MeshedProject();
    ASSERT_FALSE(w.PlanView()->Layer(plContours));
    // "Übernehmen", then Cancel: what was applied stays.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        // The reference cast throws if the queued dialog is not the contours dialog, which ends
        // the test with an error.
        dynamic_cast<TContoursDlg&>(d).BtnHelpClick();
        return int(QDialog::Rejected);
    });
    w.MeshCommands()->Isotherms->trigger();
    EXPECT_FALSE(Asked(Kind::Error));
    EXPECT_TRUE(w.PlanView()->Layer(plContours));
    EXPECT_TRUE(w.IsChanged());
}
