// The main window's results: the saved fields by month as isotherm source,
// the inspector's items, the counter grid's graph and copy, the observe
// command, and the result windows of the view menu.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>

#include "RunTestSupport.h"
#include "model/base/NumberText.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "model/monitoring/MonitoringList.h"
#include "plan/PlanView.h"
#include "tests/TestFiles.h"
#include "ui/mainwindow/CounterGridModel.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/monitoring/FormMonitoring.h"
#include "ui/print/MapPage.h"
#include "ui/print/MapPrinter.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/FormGraph.h"
#include "ui/results/ResultWindows.h"
#include "ui/results/SurfaceForm.h"

#include <cmath>

using Results = RunFixture;

// Six files go into the fixture's folder, each holding a single node line. Only those named by the
// stem, an underscore and a valid year and month are listed: "feld.txt", the "anders" file and
// month 13 are left out, which is why three of the six are counted.
TEST_F(Results, DataFileListGroupsTheModelsFieldsByMonth)
{
    TFormLoad& w = Window();
    w.NewProject();
    TThermModel& m = *w.Control().Model();
    m.SetDataFileDir(Path(QString()));
    m.SetDataFilePrefix(QStringLiteral("feld"));
    // The 2027 file is written first, yet it is listed second under January. Children of a month
    // are therefore ordered by year, not by the order the files were written.
    for (const char* name : {"feld_2027_01_01_00_00.txt", "feld_2026_01_01_00_00.txt", "feld_2026_03_01_00_00.txt",
                             "feld.txt", "anders_2026_01_01_00_00.txt", "feld_2026_13_01_00_00.txt"})
        WriteFile(Path(QString::fromLatin1(name)), "0\t0\t10\n");
    TResultCommands& r = w.RunControl()->ResultCommands();
    r.RefreshDataFileList();
    QTreeWidgetItem* jan = r.LVDataFiles->topLevelItem(0);
    // There are always twelve month groups, empty ones included. So index 0 is January and index 2
    // is March, whatever files exist.
    ASSERT_EQ(r.LVDataFiles->topLevelItemCount(), 12);
    ASSERT_EQ(jan->childCount(), 2);
    EXPECT_EQ(jan->child(0)->text(0), QStringLiteral("feld_2026_01_01_00_00.txt"));
    EXPECT_EQ(jan->child(0)->text(1), QStringLiteral("2026"));
    EXPECT_EQ(jan->child(1)->text(1), QStringLiteral("2027"));
    EXPECT_EQ(r.LVDataFiles->topLevelItem(2)->childCount(), 1);
    int total = 0;
    for (int i = 0; i < 12; ++i) total += r.LVDataFiles->topLevelItem(i)->childCount();
    EXPECT_EQ(total, 3);
}

// A field file is taken as a whole or not at all: isotherms drawn from the
// values of another mesh, or from two fields mixed, would look right and be
// wrong.
TEST_F(Results, IsothermSourceIsReadWholeOrNotAtAll)
{
    // Three nodes on the x axis. Each line of a field file reads x, tab, y, tab, value, and the
    // value of line i goes to node i.
    T2DTriangleTransient fe;
    for (int i = 0; i < 3; ++i) fe.NodesList().Add(std::make_unique<TNode>(i, 0));
    const QString file = Path(QStringLiteral("f.txt"));
    QString message;
    WriteFile(file, "0\t0\t1.5\r\n1\t0\t2.5\r\n2\t0\t3.5\r\n");
    // This first read is accepted and leaves the nodes at 1.5, 2.5 and 3.5. Every refused case
    // below must keep exactly these values.
    EXPECT_TRUE(TResultCommands::ReadIsothermSource(fe, file, message)) << message.toStdString();
    EXPECT_DOUBLE_EQ(fe.GetNodes(2)->FCustom(), 3.5);
    // The refused contents cover a text line, a NaN, a huge value, more lines than nodes (blank
    // lines count as lines), only blank lines, and fewer lines than nodes. Each message names the
    // first faulty line, counting from 1.
    const struct {
        const char* Content;
        const char* Message;
    } refused[] = {
        {"0\t0\t7\r\nx\ty\tz\r\n2\t0\t9\r\n", "Zeile 2 der Datei f.txt ist fehlerhaft."},
        {"0\t0\t7\r\n1\t0\t8\r\n2\t0\tnan\r\n", "Zeile 3 der Datei f.txt ist fehlerhaft."},
        {"0\t0\t7\r\n1\t0\t1e308\r\n2\t0\t9\r\n", "Zeile 2 der Datei f.txt ist fehlerhaft."},
        {"0\t0\t7\n1\t0\t8\n2\t0\t9\n3\t0\t10\n", "Die Datei f.txt hat mehr Zeilen, als das Modell Knoten hat (3)"},
        {"\n\n\n\n\n\n", "Die Datei f.txt hat mehr Zeilen, als das Modell Knoten hat (3)"},
        {"\n\n\n", "Zeile 1 der Datei f.txt ist fehlerhaft."},
        {"0\t0\t7\n1\t0\t8\n", "Die Datei f.txt hat 2 Zeilen, das Modell 3 Knoten"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Message);
        WriteFile(file, c.Content);
        // The message is cleared so that each case's startsWith and endsWith checks see only the
        // text of that read.
        message.clear();
        EXPECT_FALSE(TResultCommands::ReadIsothermSource(fe, file, message));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.Message))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("Die Isothermen bleiben unverändert.")))
            << message.toStdString();
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(fe.GetNodes(i)->FCustom(), 1.5 + i);
    }
}

// "Feld speichern" writes into the model's folder, where the list beside
// the plan finds it; picking a field of another mesh there changes nothing.
TEST_F(Results, SavedFieldsStayInTheirFolderAndOnlyAWholeFieldIsShown)
{
    if (!MakeMeshedProject(2, ltConstant, QStringLiteral("2"))) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    const QString folder = Path(QStringLiteral("felder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is a subfolder of the fixture's directory. That lets besideFolder detect a file
    // written next to it with the folder's name as prefix.
    SetFolder(folder);
    TThermModel& m = *w.Control().Model();
    TResultCommands& r = Run().ResultCommands();
    // The list is rebuilt on each call and flattened over all month groups, so it counts every
    // field file the list shows.
    const auto listed = [&] {
        r.RefreshDataFileList();
        QStringList names;
        for (int g = 0; g < r.LVDataFiles->topLevelItemCount(); ++g)
            for (int i = 0; i < r.LVDataFiles->topLevelItem(g)->childCount(); ++i)
                names << r.LVDataFiles->topLevelItem(g)->child(i)->text(0);
        return names;
    };
    // Files named "felder_*" in the parent directory would mean the field was saved beside the
    // folder instead of into it.
    const auto besideFolder = [&] {
        return QDir(Path(QString())).entryList({QStringLiteral("felder_*")}, QDir::Files);
    };

    // No stem: refused as the run refuses it, with the stem's field focused.
    m.SetDataFilePrefix(QString());
    // The message count is taken before the click so that exactly one new message can be demanded.
    const int shown = ScriptedPrompter().Messages().size();
    Card().BtnSaveField->click();
    ASSERT_EQ(ScriptedPrompter().Messages().size(), shown + 1);
    EXPECT_EQ(ScriptedPrompter().Messages().last(),
              QStringLiteral("Bitte geben Sie einen Dateinamen zum Abspeichern des Felds an."));
    EXPECT_TRUE(besideFolder().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(w.focusWidget(), Card().EdtDataFile);

    m.SetDataFilePrefix(QStringLiteral("feld"));
    Card().BtnSaveField->click();
    const QStringList saved = listed();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("feld_")));
    EXPECT_TRUE(besideFolder().isEmpty());

    // A file of another mesh: one node more.
    const QString other = QStringLiteral("feld_2031_07_01_00_00.txt");
    QFile source(QDir(folder).filePath(saved[0]));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The copy has one line more than the mesh has nodes. Its date puts it in July, so it gets its
    // own entry in the list.
    WriteFile(QDir(folder).filePath(other), source.readAll() + "99\t99\t55\r\n");
    T2DTriangleTransient& fe = *m.FieldModel();
    // Setting node k to -k marks every node. Any value taken from the refused file, even partly,
    // would show up in customUnchanged.
    for (int k = 0; k < fe.NodeCount(); ++k) fe.GetNodes(k)->SetFCustom(-k);
    const auto customUnchanged = [&] {
        for (int k = 0; k < fe.NodeCount(); ++k)
            if (fe.GetNodes(k)->FCustom() != -k) return false;
        return true;
    };
    const auto pick = [&](const QString& Name) {
        for (int g = 0; g < r.LVDataFiles->topLevelItemCount(); ++g)
            for (int i = 0; i < r.LVDataFiles->topLevelItem(g)->childCount(); ++i)
                if (r.LVDataFiles->topLevelItem(g)->child(i)->text(0) == Name)
                    r.LVDataFiles->setCurrentItem(r.LVDataFiles->topLevelItem(g)->child(i));
    };
    ASSERT_EQ(listed().size(), 2);
    // Seconds may be NaN when no field moment is known. Because NaN never compares equal, the
    // check below compares NaN-ness instead of values.
    const double shownBefore = r.ShownField.Seconds(m);
    pick(other);
    EXPECT_TRUE(customUnchanged());
    const QString hints = w.ProbesCard()->MemoMsg->toPlainText();
    // The refusal goes to the probe card's message memo, with the name of the picked file and the
    // model's node count.
    EXPECT_TRUE(hints.contains(Format(QStringLiteral("Die Datei %s hat mehr Zeilen, als das Modell Knoten hat (%d)"),
                                      {other, fe.NodeCount()})))
        << hints.toStdString();
    EXPECT_TRUE(std::isnan(shownBefore) ? std::isnan(r.ShownField.Seconds(m))
                                        : r.ShownField.Seconds(m) == shownBefore);
    // The field saved here is taken whole.
    pick(saved[0]);
    for (int k = 0; k < fe.NodeCount(); ++k)
        EXPECT_NEAR(fe.GetNodes(k)->FCustom(), fe.GetNodes(k)->F(), 1e-9);
}

TEST_F(Results, InspectorShowsElementAndNode)
{
    TResultCommands& r = Window().RunControl()->ResultCommands();
    TNode a(0, 0), b(4, 0), c(0, 3);
    // The same triangle is shown twice, once with a nonzero thickness and once with zero.
    TTransientTriangle e(&a, &b, &c, 2, 0.05, 1e30, 2e6);
    const struct {
        double Thickness;
        QString Lambda;
    } cases[] = {{1, QStringLiteral("2")}, {0, QString()}};
    // With thickness 0, items 7 and 9 come out empty, while item 7 shows "2" when the thickness is
    // 1. Items 10 to 12 do not depend on the thickness.
    for (const auto& k : cases) {
        e.SetThickness(k.Thickness);
        r.ShowElementProperties(&e);
        EXPECT_EQ(r.InspectorItem(0, 7)->text(1), k.Lambda);
        EXPECT_EQ(r.InspectorItem(0, 9)->text(1).isEmpty(), k.Thickness == 0);
        // Numbers are written with a decimal comma.
        EXPECT_EQ(r.InspectorItem(0, 10)->text(1), QStringLiteral("0,05"));
        EXPECT_EQ(r.InspectorItem(0, 11)->text(1), QStringLiteral("0"));
        EXPECT_FALSE(r.InspectorItem(0, 12)->text(1).isEmpty());
    }
    EXPECT_EQ(r.InspectorItem(0, 3)->text(1), QStringLiteral("4,00"));
    b.SetBorderCondition(bc1FixedValue);
    r.ShowNodeProperties(&b);
    EXPECT_EQ(r.InspectorItem(1, 0)->text(1), QStringLiteral("4,00"));
    EXPECT_EQ(r.InspectorItem(1, 4)->text(1), QStringLiteral("Fixed temperature"));
    // A border condition value that has no name shows an empty text instead of a name.
    b.SetBorderCondition(TBorderCondition(7));
    r.ShowNodeProperties(&b);
    EXPECT_EQ(r.InspectorItem(1, 4)->text(1), QString());
}

TEST_F(Results, GraphAndCopyOfATenDayRun)
{
    // A ten-day run gives one counter row per day, ten rows in all.
    if (!MakeMeshedProject(1, ltConstant, QStringLiteral("10"))) GTEST_SKIP() << "no mesh generator";
    Card().BtnRun->click();
    ASSERT_TRUE(Engine().Finished());
    TResultCommands& r = Run().ResultCommands();
    const TCounterGridModel& g = Run().CounterGrid();
    EXPECT_EQ(g.rowCount(), 10);
    r.Kopieren1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), g.AsText());
    EXPECT_TRUE(g.AsText().contains(QStringLiteral("Sondenleistung [kW]")));
    TFormGraph& graph = *Run().ResultWindows().FormGraph();
    const int maxColumn = 2;
    // The same column is picked and shown twice.
    for (int i = 0; i < 2; ++i) {
        Card().GridCounter->setCurrentIndex(g.index(0, maxColumn));
        r.Graphanzeigen1Click();
    }
    // The same column twice is one series.
    ASSERT_EQ(graph.SeriesCount(), 1);
    EXPECT_EQ(graph.Series(0)->count(), 10);
    EXPECT_EQ(graph.TimeChart->title(), QStringLiteral("Verlauf"));
    // The number and date columns only show the window.
    Card().GridCounter->setCurrentIndex(g.index(0, 1));
    r.Graphanzeigen1Click();
    EXPECT_EQ(graph.SeriesCount(), 1);
    graph.BtnDeleteAllClick();
    // The isotherms show the field at the end.
    const TNode* n = Window().Control().Model()->FieldModel()->GetNodes(0);
    // When a run finishes, the isotherm source is the final field: each node's custom value equals
    // its computed value.
    EXPECT_DOUBLE_EQ(n->FCustom(), n->F());
}

// The map page prints the isotherms the plan shows; its "Simulationsdauer"
// is the moment of that field, whatever the clock of a later run says.
TEST_F(Results, MapPageHeaderTellsTheMomentOfTheIsothermsShown)
{
    if (!MakeMeshedProject(2, ltConstant, QStringLiteral("2"))) GTEST_SKIP() << "no mesh generator";
    TFormLoad& w = Window();
    QDir().mkpath(Path(QStringLiteral("felder")));
    SetFolder(Path(QStringLiteral("felder")));
    w.Control().Model()->SetDataFilePrefix(QStringLiteral("feld"));
    TResultCommands& r = Run().ResultCommands();
    // The header is taken from the map page's own simulated seconds, formatted as days and hours.
    const auto header = [&w] { return SimulationDurationText(w.MapCommands()->PageText().SimulatedSeconds); };
    // Shows the field saved after 10 hours of the first run.
    const auto pickSavedField = [&] {
        r.RefreshDataFileList();
        for (int g = 0; g < r.LVDataFiles->topLevelItemCount(); ++g)
            for (int i = 0; i < r.LVDataFiles->topLevelItem(g)->childCount(); ++i)
                if (r.LVDataFiles->topLevelItem(g)->child(i)->text(0).endsWith(QStringLiteral("_10_00.txt")))
                    r.LVDataFiles->setCurrentItem(r.LVDataFiles->topLevelItem(g)->child(i));
    };
    // The callback pauses the run at the given step and, if asked, saves the field there. Settle
    // then lets queued events finish before the header is read.
    const auto runPausedAt = [&](int AStep, bool SaveField) {
        AtStep(AStep, [&, SaveField] {
            Card().BtnPause->click();
            if (SaveField) Card().BtnSaveField->click();
        });
        Card().BtnRun->click();
        Settle();
    };
    // The steps run in order and each depends on the state the previous one left. Reordering them
    // changes the expected headers.
    const struct {
        const char* Case;
        std::function<void()> Act;
        const char* Header;
    } steps[] = {
        {"fresh project, no run", [] {}, "0 d 0 h"},
        {"paused after 10 h: the plan still shows the initial field", [&] { runPausedAt(10, true); }, "0 d 0 h"},
        {"finished: the field at the end", [&] { Card().BtnRun->click(); }, "2 d 0 h"},
        {"a saved field picked beside the plan", pickSavedField, "0 d 10 h"},
        {"a second run paused: the picked field stays shown", [&] { runPausedAt(5, false); }, "0 d 10 h"},
        {"stopped: the field at the stop", [&] { Card().BtnStop->click(); }, "0 d 5 h"},
        {"reopened: the file keeps the field but not its moment",
         [&] {
             const QString file = Path(QStringLiteral("dauer.kpm"));
             ASSERT_TRUE(w.Commands()->FileSaveAsModelAccept(file));
             // The saved project does not store the moment, so after reopening the header text is
             // empty.
             ASSERT_TRUE(w.OpenProject(file));
         },
         ""},
        {"a new project", [&] { w.NewProject(); }, "0 d 0 h"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Case);
        s.Act();
        EXPECT_EQ(header(), QString::fromUtf8(s.Header));
    }
    // No step may show any message to the user.
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty()) << ScriptedPrompter().Messages().join(u'\n').toStdString();
}

TEST_F(Results, MonitoringListAndResultWindowsFollowTheProject)
{
    if (!MakeMeshedProject(1)) GTEST_SKIP() << "no mesh generator";
    TResultCommands& r = Run().ResultCommands();
    TThermModel& m = *Window().Control().Model();
    const int before = m.MonitoringList()->Count();
    // The plan items are rebuilt and no node is selected or under the mouse, so adding a monitor
    // node has no target.
    Window().PlanView()->RebuildPlanItems();
    r.MonitorAddNodeExecute();
    EXPECT_EQ(m.MonitoringList()->Count(), before);
    r.BtnMonitoredClick();
    TFormMonitoring& mon = *Run().ResultWindows().FormMonitoring();
    EXPECT_TRUE(mon.isVisible());
    // Without a node under the mouse or selected nothing is added; a node
    // the list watches gets its row, and its graph is named once by its unit.
    const int rows = mon.RowCount();
    // Adding a point directly to the model's list adds a row to the open monitoring window without
    // any further call.
    m.MonitoringList()->AddObsPoint(m.FieldModel()->GetNodes(0));
    ASSERT_EQ(mon.RowCount(), rows + 1);
    QTreeWidgetItem* row = mon.RowOf(m.MonitoringList()->Item(m.MonitoringList()->Count() - 1));
    ASSERT_NE(row, nullptr);
    mon.ListViewItems->setCurrentItem(row);
    mon.BtnShowInGraphClick();
    TFormGraph& graph = *Run().ResultWindows().FormGraph();
    ASSERT_EQ(graph.SeriesCount(), 1);
    // The series name starts with the quantity and its unit, followed by the node and its
    // coordinates.
    EXPECT_TRUE(graph.Series(0)->name().startsWith(QStringLiteral("ϑ [°C] Node (x=")));
    graph.close();
    TMainActions& a = *Window().Actions();
    a.UpdateActions();
    ASSERT_TRUE(a.Zhler1->isEnabled());
    a.Zhler1->trigger();
    EXPECT_TRUE(Run().ResultWindows().FormDashboard()->isVisible());
    // A second "Zähler" brings the open window forward; it never hides it.
    a.Zhler1->trigger();
    EXPECT_TRUE(Run().ResultWindows().FormDashboard()->isVisible());
    a.emperaturfelder1->trigger();
    EXPECT_TRUE(Run().ResultWindows().SurfaceForm()->isVisible());
    // After the project is closed and the view rebound, the monitoring window is emptied and the
    // counter grid has no table.
    Window().Control().CloseProject();
    Window().BindProjectToView();
    EXPECT_EQ(mon.RowCount(), 0);
    EXPECT_EQ(Run().CounterGrid().Table(), nullptr);
    mon.close();
    Run().ResultWindows().SurfaceForm()->close();
}
