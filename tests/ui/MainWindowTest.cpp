// The main window: start-up, the close query, the action rules, the keys while
// a probe field is placed, pages that never mark the project changed, and the
// small commands.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ProjectCard.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/mainwindow/StartPage.h"
#include "ui/mainwindow/ViewBar.h"

using MainWindow = MainWindowFixture;

TEST_F(MainWindow, StartsOnTheStartPageAsTheOnlyWindow)
{
    // Before this window exists, no top-level widget may be visible, so a window left showing by
    // an earlier test fails here; the object name in the message tells which one.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    TFormLoad w;
    // The window is built directly rather than through Window(), so FirstTime can be seen true
    // before the first show and false once the show's events have been processed.
    EXPECT_TRUE(w.FirstTime());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirvatek KP"));
    w.show();
    Settle();
    EXPECT_FALSE(w.FirstTime());
    EXPECT_FALSE(w.ProjectViewShown());
    EXPECT_TRUE(w.StartPage()->isVisible());
    // On the start page the menu bar, view bar and status bar all stay hidden, and no project is
    // open until NewProject or OpenProject is called.
    EXPECT_FALSE(w.menuBar()->isVisible());
    EXPECT_FALSE(w.ViewBar()->isVisible());
    EXPECT_FALSE(w.statusBar()->isVisible());
    EXPECT_EQ(w.Project(), nullptr);
    // Settings spot checks: fresh settings give their defaults to the window.
    EXPECT_EQ(w.SimulationCard()->EdtDataDir->text(), DataDir);
    // With fresh settings the opacity sliders get their defaults: 4 for the grid, 8 for the map.
    EXPECT_EQ(w.ProbesCard()->TBGridOpacity->value(), 4);
    EXPECT_EQ(w.ProbesCard()->TBMapOpacity->value(), 8);
    EXPECT_EQ(w.SimulationCard()->ListMonthSave->count(), 12);
    // Months follow the current locale, and item 0 is January because monthName counts from 1.
    EXPECT_EQ(w.SimulationCard()->ListMonthSave->item(0)->text(), QLocale().monthName(1, QLocale::ShortFormat));
    // The probe-type list was read (or made) at the first activation.
    EXPECT_GT(w.BHETypelist().Count(), 0);
    // The types stand under their tube-kind groups.
    int typeRows = 0;
    // Only the children of the top-level group rows are counted, so group rows are left out; the
    // sum must equal the list's count, which means no type is missing or shown twice.
    const QTreeWidget* types = w.ProbesCard()->ListViewBHETypes;
    for (int g = 0; g < types->topLevelItemCount(); ++g) typeRows += types->topLevelItem(g)->childCount();
    EXPECT_EQ(typeRows, w.BHETypelist().Count());
    // This holds one expected check state per plan layer, in layer order; it must hold at least
    // TPlanView::LayerCount entries for the loop below.
    const bool layers[] = {true, true, true, false, false, true, true, false, false};
    for (int i = 0; i < TPlanView::LayerCount; ++i)
        EXPECT_EQ(w.ProbesCard()->ListViewMap->item(i)->checkState() == Qt::Checked, layers[i]) << i;
    // The window is a local that ends with the test; clearing the changed flag means its end finds
    // nothing marked unsaved.
    w.Control().SetIsChanged(false);
}

namespace {

// These are the project states a close can meet: none open, opened and untouched, edited with a
// file, edited new project with no file yet, and edited with a file whose save will fail.
enum class TState { NoProject, Unchanged, ChangedWithFile, ChangedNoFile, ChangedSaveFails };

// Each row gives the answers queued for the save question and whether the save-as prompt is
// cancelled. It then gives what must follow: the close result, how many save questions were asked,
// and whether an error was shown.
struct TCloseCase {
    const char* Name;
    TState State;
    std::vector<QMessageBox::StandardButton> Buttons;
    bool CancelSaveAs;
    bool Closed;
    int Questions;
    bool Errors;
};

} // namespace

TEST_F(MainWindow, CloseQueryMatrix)
{
    // For example, "changed, Cancel" queues one Cancel: close returns false, exactly one question
    // is asked, and no error is shown.
    const TCloseCase cases[] = {
        {"no project", TState::NoProject, {}, false, true, 0, false},
        {"unchanged", TState::Unchanged, {}, false, true, 0, false},
        {"changed, Yes", TState::ChangedWithFile, {QMessageBox::Yes}, false, true, 1, false},
        {"changed, No", TState::ChangedWithFile, {QMessageBox::No}, false, true, 1, false},
        {"changed, Cancel", TState::ChangedWithFile, {QMessageBox::Cancel}, false, false, 1, false},
        {"Yes, then the save-as dialog cancelled", TState::ChangedNoFile, {QMessageBox::Yes}, true, false, 1, false},
        {"Yes, and the save fails", TState::ChangedSaveFails, {QMessageBox::Yes}, false, false, 1, true},
    };
    for (const TCloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh window built and shown by Window(), so an open project or
        // hidden window from the case before does not carry over.
        W.reset();
        TFormLoad& w = Window();
        // The file is written again each round under the same name, overwriting what the round
        // before left.
        const QString file = MakeProject(QStringLiteral("m.kpm"), QStringLiteral("Matrix"));
        // A new project has no file, so answering Yes leads on to the save-as prompt.
        if (c.State == TState::ChangedNoFile) {
            w.NewProject();
        } else if (c.State != TState::NoProject) {
            ASSERT_TRUE(w.OpenProject(file));
        }
        Settle();
        // Typing into the name field marks the project changed the way a user would. A new
        // project's name starts empty, which is why it ends up as " neu".
        if (c.State != TState::NoProject && c.State != TState::Unchanged)
            QTest::keyClicks(w.ProjectCard()->EdtProjectname, QStringLiteral(" neu"));
        // Reset drops the questions recorded while opening, so the counts below cover only the
        // close.
        ScriptedPrompter().Reset();
        for (auto b : c.Buttons) ScriptedPrompter().QueueButton(b);
        // An empty text answer is what the case treats as cancelling the save-as dialog.
        if (c.CancelSaveAs) ScriptedPrompter().QueueText(QString());
        QString blocker;
        // A folder of the same name in the file's place makes the save fail, which must show an
        // error and keep the window open.
        if (c.State == TState::ChangedSaveFails) {
            // A folder in the place of the project file: the save cannot
            // put its file there.
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkpath(file));
            blocker = file;
        }
        // close() returns false when the window refuses to close: the user cancelled or the save
        // did not succeed.
        const bool closed = w.close();
        Settle();
        EXPECT_EQ(closed, c.Closed);
        EXPECT_EQ(!w.isVisible(), c.Closed);
        int questions = 0;
        // Only message dialogs count as save questions, and each must ask the same thing.
        for (const auto& r : ScriptedPrompter().Asked())
            if (r.Kind == TScriptedPrompter::TKind::MessageDlg) {
                ++questions;
                EXPECT_EQ(r.Text, QStringLiteral("Änderungen speichern?"));
            }
        EXPECT_EQ(questions, c.Questions);
        bool errors = false;
        // An error of any kind, from any question asked, sets the flag.
        for (const auto& r : ScriptedPrompter().Asked()) errors |= r.Kind == TScriptedPrompter::TKind::Error;
        EXPECT_EQ(errors, c.Errors);
        // A window that stays keeps its project and its unsaved changes.
        if (!c.Closed) {
            ASSERT_NE(w.Project(), nullptr);
            // A new project's empty name plus the typed text gives " neu"; an opened one gives
            // "Matrix neu".
            EXPECT_EQ(w.Project()->Name(),
                      c.State == TState::ChangedNoFile ? QStringLiteral(" neu") : QStringLiteral("Matrix neu"));
            EXPECT_TRUE(w.IsChanged());
        } else {
            EXPECT_EQ(w.Project(), nullptr);
        }
        // Only this case writes the file. Reading it back with a separate controller shows the
        // edited name reached the disk and was not just kept in memory.
        if (QString::fromLatin1(c.Name) == QStringLiteral("changed, Yes")) {
            TProjectControl check;
            check.OpenProject(file);
            EXPECT_EQ(check.Project()->Name(), QStringLiteral("Matrix neu"));
        }
        // The blocking folder is removed so the temporary folder holds no leftover at the project
        // path.
        if (!blocker.isEmpty()) QDir(blocker).removeRecursively();
        // The project kept open in the refused cases is marked unchanged so the window's later
        // teardown meets no unsaved changes.
        w.Control().SetIsChanged(false);
    }
}

TEST_F(MainWindow, ActionRulesTable)
{
    // One expected flag covers pairs: New stands for New and Open, Save for Save and Save As,
    // TypeEdit for editing and deleting a type.
    struct TRow {
        TActionInputs In;
        bool New, Close, Save, Dashboard, PDF, TypeEdit;
    };
    // In the fourth row the second input is set as well, and New, Close and Save all turn off
    // while the dashboard stays on.
    const TRow rows[] = {
        {{false, false, false, false, false}, true, false, false, false, false, false},
        {{true, false, false, false, false}, true, true, true, false, false, false},
        {{true, false, true, false, false}, true, true, true, true, false, false},
        {{true, true, true, false, false}, false, false, false, true, false, false},
        {{false, false, false, true, true}, true, false, false, false, true, true},
    };
    for (const TRow& r : rows) {
        // ActionRules is called with the inputs alone, so the table is checked without any window
        // state.
        const TActionRules a = ActionRules(r.In);
        // The trace prints three of the inputs so a failure shows which row it came from.
        SCOPED_TRACE(testing::Message() << r.In.HasProject << r.In.RunLoopActive << r.In.YearProfile);
        EXPECT_EQ(a.FileNew, r.New);
        EXPECT_EQ(a.FileOpenModel, r.New);
        EXPECT_EQ(a.FileClose, r.Close);
        EXPECT_EQ(a.ActionFileSave, r.Save);
        EXPECT_EQ(a.FileSaveAsModel, r.Save);
        EXPECT_EQ(a.ActionShowDashboard, r.Dashboard);
        EXPECT_EQ(a.MapCreatePDF, r.PDF);
        EXPECT_EQ(a.BHETypeEdit, r.TypeEdit);
        EXPECT_EQ(a.BHETypeDelete, r.TypeEdit);
    }
}

TEST_F(MainWindow, SaveShortcutDoesNotFireOnTheStartPage)
{
    TFormLoad& w = Window();
    w.Actions()->UpdateActions();
    EXPECT_FALSE(w.Actions()->ActionFileSave->isEnabled());
    EXPECT_FALSE(w.Actions()->FileClose->isEnabled());
    EXPECT_TRUE(w.Actions()->FileOpenModel->isEnabled());
    // Save is disabled on the start page, so Ctrl+S must do nothing; the prompter recording no
    // question shows that.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(ScriptedPrompter().Asked().empty());
    w.NewProject();
    Settle();
    // The action states are refreshed explicitly after the project opens, before Save is checked.
    w.Actions()->UpdateActions();
    EXPECT_TRUE(w.Actions()->ActionFileSave->isEnabled());
    // Every entry of the main menu has its command.
    for (QAction* a : w.Actions()->MainMenu1()->findChildren<QAction*>()) {
        if (!a->isSeparator() && !a->menu()) {
            EXPECT_TRUE(w.Actions()->HasCommand(a)) << a->text().toStdString();
        }
    }
    EXPECT_TRUE(w.Actions()->ToolsOptions->isEnabled());
}

TEST_F(MainWindow, EnterPlacesTheFieldAndEscLeavesTheModelAlone)
{
    TFormLoad& w = Window();
    w.NewProject();
    Settle();
    w.SetActiveCard(mcMap);
    Settle();
    TPlanView* plan = w.PlanView();
    const TBHE* type = w.BHETypelist().Count() ? w.BHETypelist().Items(0) : nullptr;
    ASSERT_NE(type, nullptr);

    // This starts placing a field of the first probe type; a null result would mean placing never
    // began.
    ASSERT_NE(plan->StartBHEField(type, QStringLiteral("S"), 0, 400, 300), nullptr);
    // Esc is sent to the layer list, not the plan, and still ends the placing. No probe is added
    // and the project stays unchanged.
    QTest::keyClick(w.ProbesCard()->ListViewMap, Qt::Key_Escape);
    EXPECT_FALSE(plan->AddingField());
    EXPECT_EQ(w.Control().Model()->BHEs().Count(), 0);
    EXPECT_FALSE(w.IsChanged());

    ASSERT_NE(plan->StartBHEField(type, QStringLiteral("S"), 0, 400, 300), nullptr);
    // Return on the paint box commits the field: probes are added and the project is marked
    // changed.
    QTest::keyClick(w.ProbesCard()->MVPaintBoxD2, Qt::Key_Return);
    EXPECT_FALSE(plan->AddingField());
    EXPECT_GT(w.Control().Model()->BHEs().Count(), 0);
    EXPECT_TRUE(w.IsChanged());

    // Esc also ends the picking of the map scale; other keys pass.
    w.SetSettingScaling(true);
    // Keys other than Esc leave the scale picking running.
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_TRUE(w.SettingScaling());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.SettingScaling());
    w.Control().SetIsChanged(false);
}

TEST_F(MainWindow, VisitingEveryPageLeavesAnOpenedProjectUnchanged)
{
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"))));
    Settle();
    // Each view-bar tag must select the card with the same index.
    for (int tag = 0; tag < TViewBar::ButtonCount; ++tag) {
        QTest::mouseClick(w.ViewBar()->Button(tag), Qt::LeftButton);
        Settle();
        EXPECT_EQ(w.ActiveCard(), tag);
        EXPECT_FALSE(w.IsChanged()) << tag;
    }
    // After visiting every page, the fields still show the file's values, and binding them to the
    // pages marked nothing changed.
    EXPECT_EQ(w.ProjectCard()->EdtProjectname->text(), QStringLiteral("Anlage A"));
    EXPECT_EQ(w.ProjectCard()->EdtClient->text(), QStringLiteral("Stadtwerke"));
}

TEST_F(MainWindow, AModelWithGroundwaterSwitchesItsLayerOn)
{
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("ohne.kpm"), QStringLiteral("ohne"))));
    // A model without groundwater leaves the layer off. Opening one with groundwater turns it on
    // in the plan and in the layer list, without marking the project changed.
    EXPECT_FALSE(w.PlanView()->Layer(plGW));
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("gw.kpm"), QStringLiteral("mit"), true)));
    EXPECT_TRUE(w.PlanView()->Layer(plGW));
    EXPECT_EQ(w.ProbesCard()->ListViewMap->item(plGW)->checkState(), Qt::Checked);
    EXPECT_FALSE(w.IsChanged());
}

TEST_F(MainWindow, HelpOpensOurOwnPageAndTheExplorerOnlyAnExistingFolder)
{
    TFormLoad& w = Window();
    // The fixture's opener records URLs instead of launching anything, so Opened holds exactly
    // what the command asked to open.
    w.Actions()->Inhalt1->trigger();
    ASSERT_EQ(Opened.size(), 1u);
    QFile page(Opened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Mirvatek KP")));
    // A folder that does not exist is not opened, so the count stays at one; an empty name gives
    // the temporary folder itself, which does exist.
    w.SimulationCard()->EdtDataDir->setText(Path(QStringLiteral("gibt-es-nicht")));
    w.SimulationCard()->imExploreranzeigen1->trigger();
    EXPECT_EQ(Opened.size(), 1u);
    w.SimulationCard()->EdtDataDir->setText(Path(QString()));
    w.SimulationCard()->imExploreranzeigen1->trigger();
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(QDir(Opened[1].toLocalFile()), QDir(Path(QString())));
}

// The help page is written under a fixed name into the work folder: a link
// placed there is replaced, not followed, and a work folder others may write
// into is refused with what to change.
TEST_F(MainWindow, TheHelpPageIsNeverWrittenThroughALinkNorIntoAFolderOthersMayWrite)
{
    const QString oldTemp = TempDir;
    TempDir = Path(QStringLiteral("arbeit"));
    const QString outside = Path(QStringLiteral("fremd.html"));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("fremd");
    f.close();
    ASSERT_TRUE(QDir().mkpath(TempDir));
    const QString page = QDir(TempDir).filePath(QStringLiteral("kp-hilfe.html"));
    // A link sits at the help page's fixed name and points to a file outside the work folder.
    ASSERT_TRUE(QFile::link(outside, page));
    TFormLoad& w = Window();
    w.Actions()->Inhalt1->trigger();
    ASSERT_EQ(Opened.size(), 1u);
    // The page is written at the same path, but as a regular file replacing the link; the outside
    // file keeps its bytes.
    EXPECT_EQ(Opened[0].toLocalFile(), page);
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("fremd"));
    f.close();

    // Once others may write into the work folder, the help command opens nothing and reports one
    // message naming the problem.
    ASSERT_TRUE(QFile(TempDir).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther));
    ScriptedPrompter().Reset();
    w.Actions()->Inhalt1->trigger();
    EXPECT_EQ(Opened.size(), 1u);
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_TRUE(ScriptedPrompter().Messages()[0].contains(QStringLiteral("von anderen Benutzern beschrieben")))
        << ScriptedPrompter().Messages()[0].toStdString();
    // TempDir is put back here, since the fixture does not restore it.
    TempDir = oldTemp;
}

TEST_F(MainWindow, AnUnreadableHeatPumpListIsReportedAndKeptUntilTheUserAgrees)
{
    // The list file is given bytes that cannot be read as a list.
    QDir().mkpath(QFileInfo(HeatpumpsFile).path());
    QFile f(HeatpumpsFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kaputt");
    f.close();
    // This returns the file's current bytes, or an empty array when it cannot be opened.
    const auto fileBytes = [] {
        QFile again(HeatpumpsFile);
        return again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
    };
    // Unchanged, the list is not saved and nothing is asked.
    {
        ScriptedPrompter().Reset();
        TFormLoad w;
        EXPECT_TRUE(w.close());
        // Building the window reports the unreadable list once; closing it unchanged asks nothing
        // more and leaves the file as it was.
        EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
        EXPECT_EQ(fileBytes(), QByteArray("kaputt"));
    }
    // Changed, asked at close: no answer (Esc) or "No" keeps the file.
    for (const bool answered : {false, true}) {
        ScriptedPrompter().Reset();
        TFormLoad w;
        EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
        w.Heatpumps().AddHeatPump()->SetName(QStringLiteral("Neu"));
        if (answered) ScriptedPrompter().QueueButton(QMessageBox::No);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(ScriptedPrompter().Messages().size(), 2);
        EXPECT_EQ(fileBytes(), QByteArray("kaputt"));
    }
    {
        TFormLoad w;
        w.Heatpumps().AddHeatPump()->SetName(QStringLiteral("Neu"));
        // Yes overwrites the broken file, and the result must parse again without throwing.
        ScriptedPrompter().QueueButton(QMessageBox::Yes);
        EXPECT_TRUE(w.close());
    }
    EXPECT_NE(fileBytes(), QByteArray("kaputt"));
    EXPECT_NO_THROW(THeatPumplist::CreateFromFile(HeatpumpsFile));
    // A readable (here: missing) list is written at close.
    ASSERT_TRUE(QFile::remove(HeatpumpsFile));
    {
        TFormLoad w;
        EXPECT_TRUE(w.close());
    }
    EXPECT_TRUE(QFileInfo(HeatpumpsFile).isFile());
    // Its folder, which the settings chose, is not made: the close says so
    // and asks whether to end without the list.
    const QString folder = QFileInfo(HeatpumpsFile).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ScriptedPrompter().Reset();
    {
        TFormLoad w;
        // Button 1, "end without saving", lets the close go through without making the folder the
        // settings chose.
        ScriptedPrompter().QueueTaskButton(1);
        EXPECT_TRUE(w.close());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // After the reset, that task dialog is the only question asked.
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_EQ(ScriptedPrompter().Asked()[0].TaskButtons,
              (QStringList{QStringLiteral("Erneut versuchen"), QStringLiteral("Ohne Speichern beenden")}));
    EXPECT_TRUE(ScriptedPrompter().Asked()[0].Text.contains(
        QStringLiteral("der Ordner \"%1\" existiert nicht").arg(QDir::toNativeSeparators(folder))))
        << ScriptedPrompter().Asked()[0].Text.toStdString();
}

// Fitting the view moves and scales only the view: the plan's items and
// isotherms are laid out at the plan's scale and must stay where they are.
TEST_F(MainWindow, FittingTheViewKeepsThePlansScale)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcMap);
    Settle();
    // The two probes' midpoint in world coordinates is (45, -30).
    w.Control().AddProbe(nullptr, 30, -40);
    w.Control().AddProbe(nullptr, 60, -20);
    TPlanMapping& m = w.PlanView()->Mapping();
    // The scale is taken before fitting; fitting may move the view but must leave this value
    // exactly as it was.
    const double scale = m.ScaleFactorMap();
    w.ProbesCard()->FitToScreen();
    EXPECT_EQ(m.ScaleFactorMap(), scale);
    // The midpoint, mapped from world to plan to screen, must land at the paint box's centre
    // within a pixel. The box's size is in device pixels, so it is converted to DIP to compare in
    // the same units.
    const QPointF centre = m.PlanToScreen(m.WorldToPlan(QPointF(45, -30)));
    const QPointF control = m.DeviceToDIP(QPointF(w.ProbesCard()->MVPaintBoxD2->width(),
                                                  w.ProbesCard()->MVPaintBoxD2->height()));
    EXPECT_NEAR(centre.x(), control.x() / 2, 1);
    EXPECT_NEAR(centre.y(), control.y() / 2, 1);
}
