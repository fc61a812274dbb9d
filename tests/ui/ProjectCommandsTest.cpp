// The project commands of the main window with a scripted prompter: what each
// command leaves behind (project, file, caption, changed flag, face, recent
// list), and that a file that cannot be read never costs the open project.
#include "MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <QBarSet>

#include <sys/stat.h>

#include "model/loads/LoadObject.h"
#include "model/model/MainModelObj.h"
#include "model/probes/BHEObj.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanMapping.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/FileItemList.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadChart.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/ProjectCard.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/StartPage.h"

namespace {

class ProjectCommands : public MainWindowFixture
{
public:
    // File name of the start page's first recent entry, or empty when the list has none.
    QString RecentHead()
    {
        TFileItemList* l = Window().StartPage()->FilesPolyList;
        return l->FileCount() ? QFileInfo(l->FileItem(0)->data(TFileItemList::FileNameRole).toString()).fileName()
                              : QString();
    }
};

// One command, with what the window must show after it.
struct TCommandCase {
    const char* Name;
    // Brings the window into the state before the command.
    std::function<void(ProjectCommands&, TFormLoad&)> Before;
    std::function<void(ProjectCommands&, TFormLoad&)> Command;
    // Whether a project is open afterwards.
    bool HasProject;
    const char* FileName;  // file-name part of the project's file
    // The expected window title.
    const char* Caption;
    // The expected changed flag.
    bool Changed;
    // Whether the project view, and not the start page, is shown.
    bool ProjectView;
    // File name at the head of the recent list, "" for an empty list.
    const char* RecentHead;
    const char* Message;   // the one message or error shown, "" for none
};

} // namespace

TEST_F(ProjectCommands, EachCommandLeavesTheWindowInItsState)
{
    const auto nothing = [](ProjectCommands&, TFormLoad&) {};
    // A fatal assertion inside this lambda returns only from the lambda, not from the test.
    const auto openA = [](ProjectCommands& T, TFormLoad& W) {
        ASSERT_TRUE(W.OpenProject(T.MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"))));
        T.Settle();
    };
    const TCommandCase cases[] = {
        {"new from the start page", nothing, [](ProjectCommands&, TFormLoad& W) { W.NewProject(); }, true, "",
         "Mirvatek KP", false, true, "", ""},
        {"open", nothing, openA, true, "a.kpm", "Mirvatek KP - a.kpm", false, true, "a.kpm", ""},
        {"open a missing file",
         nothing,
         [](ProjectCommands& T, TFormLoad& W) { EXPECT_FALSE(W.OpenProject(T.Path(QStringLiteral("fehlt.kpm")))); },
         false, "", "Mirvatek KP", false, false, "", "Die Datei %1 ist nicht vorhanden."},
        {"open another extension",
         nothing,
         [](ProjectCommands& T, TFormLoad& W) {
             const QString txt = T.Path(QStringLiteral("notiz.txt"));
             QFile f(txt);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("x");
             f.close();
             EXPECT_FALSE(W.OpenProject(txt));
         },
         false, "", "Mirvatek KP", false, false, "", ""},
        {"open .KPM in capitals",
         nothing,
         [](ProjectCommands& T, TFormLoad& W) {
             EXPECT_TRUE(W.OpenProject(T.MakeProject(QStringLiteral("GROSS.KPM"), QStringLiteral("Groß"))));
         },
         true, "GROSS.KPM", "Mirvatek KP - GROSS.KPM", false, true, "GROSS.KPM", ""},
        {"save", openA,
         [](ProjectCommands&, TFormLoad& W) {
             QTest::keyClicks(W.ProjectCard()->EdtClient, QStringLiteral(" Nord"));
             EXPECT_TRUE(W.IsChanged());
             W.Actions()->ActionFileSave->trigger();
         },
         true, "a.kpm", "Mirvatek KP - a.kpm", false, true, "a.kpm", ""},
        {"save as, the extension added",
         [](ProjectCommands& T, TFormLoad& W) {
             W.NewProject();
             T.Settle();
         },
         [](ProjectCommands&, TFormLoad& W) { W.Actions()->ActionFileSave->trigger(); }, true, "neu.kpm",
         "Mirvatek KP - neu.kpm", false, true, "neu.kpm", ""},
        {"save as cancelled",
         [](ProjectCommands& T, TFormLoad& W) {
             W.NewProject();
             T.Settle();
             W.SetIsChanged(true);
         },
         [](ProjectCommands&, TFormLoad& W) { W.Actions()->FileSaveAsModel->trigger(); }, true, "", "Mirvatek KP",
         true, true, "", ""},
        {"close", openA, [](ProjectCommands&, TFormLoad& W) { W.Actions()->FileClose->trigger(); }, false, "",
         "Mirvatek KP", false, false, "a.kpm", ""},
    };
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without the previous case's window and with an empty recent list.
        W.reset();
        ClearRecent();
        TFormLoad& w = Window();
        c.Before(*this, w);
        // Reset after Before, so only prompts from the command itself are counted.
        ScriptedPrompter().Reset();
        // The save dialog's answer; only the save-as case asks.
        if (QString::fromUtf8(c.FileName) == QStringLiteral("neu.kpm"))
            ScriptedPrompter().QueueText(Path(QStringLiteral("neu")));
        // Makes the actions' enabled state follow the state that Before produced.
        w.Actions()->UpdateActions();
        c.Command(*this, w);
        Settle();
        EXPECT_EQ(w.Project() != nullptr, c.HasProject);
        EXPECT_EQ(QFileInfo(w.Control().FileName()).fileName(), QString::fromUtf8(c.FileName));
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(w.IsChanged(), c.Changed);
        EXPECT_EQ(w.ProjectViewShown(), c.ProjectView);
        EXPECT_EQ(RecentHead(), QString::fromUtf8(c.RecentHead));
        const QStringList shown = ScriptedPrompter().Messages();
        // An empty Message has a null first character, so an empty string means no message may be
        // shown.
        if (*c.Message) {
            ASSERT_EQ(shown.size(), 1);
            // Only the missing-file case has a message, with %1 replaced by that file's path.
            EXPECT_EQ(shown[0], QString::fromUtf8(c.Message).arg(Path(QStringLiteral("fehlt.kpm"))));
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(ProjectCommands, OpenShowsThePlanPageAndTheSavedTextsComeBack)
{
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"))));
    Settle();
    // An opened project starts on the plan page.
    EXPECT_EQ(w.ActiveCard(), mcMap);
    QTest::keyClicks(w.ProjectCard()->EdtUser, QStringLiteral("Meier"));
    w.Actions()->ActionFileSave->trigger();
    // After the save there is nothing left to ask, so it returns true.
    ASSERT_TRUE(w.QuerySaveChanges());
    // Reads the saved file back from disk.
    ASSERT_TRUE(w.OpenProject(Path(QStringLiteral("a.kpm"))));
    EXPECT_EQ(w.Project()->User(), QStringLiteral("Meier"));
    // A text that MakeProject wrote comes back unchanged next to the edited one.
    EXPECT_EQ(w.Project()->Client(), QStringLiteral("Stadtwerke"));
}

TEST_F(ProjectCommands, AFileThatCannotBeReadKeepsTheOpenProject)
{
    const QString a = MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"));
    QFile src(a);
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray bytes = src.readAll();
    // Signature (Int32 count + 11 UTF-16 characters), then the major version.
    QByteArray newer = bytes;
    // 4 count bytes plus 11 characters of 2 bytes each is 26, so byte 26 is where the major
    // version starts.
    newer[26] = char(99);
    const struct {
        const char* Name;
        QByteArray Content;
    } files[] = {{"kaputt.kpm", bytes.left(bytes.size() / 2)}, {"neuer.kpm", newer}, {"leer.kpm", QByteArray()}};
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(a));
    Settle();
    // This unsaved name change must survive each failed open.
    QTest::keyClicks(w.ProjectCard()->EdtProjectname, QStringLiteral(" neu"));
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        QFile out(Path(QString::fromLatin1(f.Name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.Content);
        out.close();
        ScriptedPrompter().Reset();
        // Keep the unsaved change: "No" would only matter if the open went through.
        ScriptedPrompter().QueueButton(QMessageBox::No);
        EXPECT_FALSE(w.OpenProject(out.fileName()));
        Settle();
        ASSERT_NE(w.Project(), nullptr);
        EXPECT_EQ(w.Project()->Name(), QStringLiteral("Anlage A neu"));
        EXPECT_EQ(w.Control().FileName(), a);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirvatek KP - a.kpm"));
        EXPECT_TRUE(w.IsChanged());
        int errors = 0;
        // Exactly one error per file, and nothing else counted as one.
        for (const auto& r : ScriptedPrompter().Asked()) errors += r.Kind == TScriptedPrompter::TKind::Error;
        EXPECT_EQ(errors, 1);
    }
}

// A folder, a pipe or a link to a device was reported as missing: the reader's
// own words name it, before unsaved work is offered for saving.
TEST_F(ProjectCommands, WhatIsNoFileIsNamedForWhatItIsBeforeAnythingIsAsked)
{
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"))));
    Settle();
    // With unsaved work, a save question would appear if it came before the check; only one
    // prompt, an error, is allowed.
    w.SetIsChanged(true);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("ordner.kpm"))));
    // A named pipe, readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("pipe.kpm"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("null.kpm"))));
    const struct {
        const char* File;
        const char* Says;
    } cases[] = {
        {"ordner.kpm", "ist ein Ordner und keine Projektdatei"},
        {"pipe.kpm", "ist keine gewöhnliche Datei"},
        {"null.kpm", "ist keine gewöhnliche Datei"},
        {"fehlt.kpm", "ist nicht vorhanden."},
        {"verwaist.kpm", "ist eine Verknüpfung, deren Ziel \"%1\" nicht vorhanden ist."},
    };
    // A link to weg.kpm, which is never created.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("weg.kpm")), Path(QStringLiteral("verwaist.kpm"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        ScriptedPrompter().Reset();
        EXPECT_FALSE(w.OpenProject(Path(QString::fromUtf8(c.File))));
        ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
        EXPECT_EQ(ScriptedPrompter().Asked()[0].Kind, TScriptedPrompter::TKind::Error);
        const QString shown = ScriptedPrompter().Messages().value(0);
        // Only the dangling-link text has %1, filled with the native path of its missing target.
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.Says).arg(QDir::toNativeSeparators(Path(QStringLiteral("weg.kpm"))))))
            << shown.toStdString();
        // Only the missing file (f…) and the dangling link (v…) may be called "nicht vorhanden".
        EXPECT_FALSE(shown.contains(QStringLiteral("nicht vorhanden")) && !QString::fromUtf8(c.File).startsWith(u'f') &&
                     !QString::fromUtf8(c.File).startsWith(u'v'))
            << shown.toStdString();
        // Every failed open leaves the project and its changed flag as they were.
        EXPECT_EQ(w.Project()->Name(), QStringLiteral("Anlage A"));
        EXPECT_TRUE(w.IsChanged());
    }
}

TEST_F(ProjectCommands, OpeningFromTheProjectViewAsksToSaveFirst)
{
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"))));
    const QString b = MakeProject(QStringLiteral("b.kpm"), QStringLiteral("Anlage B"));
    QTest::keyClicks(w.ProjectCard()->EdtProjectname, QStringLiteral("!"));
    ScriptedPrompter().Reset();
    // Cancel at the save question stops the open and keeps the edited project.
    ScriptedPrompter().QueueButton(QMessageBox::Cancel);
    EXPECT_FALSE(w.OpenProject(b));
    EXPECT_EQ(w.Project()->Name(), QStringLiteral("Anlage A!"));
    // Yes saves a.kpm and then opens b.kpm.
    ScriptedPrompter().QueueButton(QMessageBox::Yes);
    EXPECT_TRUE(w.OpenProject(b));
    EXPECT_EQ(w.Project()->Name(), QStringLiteral("Anlage B"));
    // A separate control reads a.kpm from disk to prove the Yes answer saved it.
    TProjectControl check;
    check.OpenProject(Path(QStringLiteral("a.kpm")));
    EXPECT_EQ(check.Project()->Name(), QStringLiteral("Anlage A!"));
}

TEST_F(ProjectCommands, NewWithAChangedProjectAndCancelKeepsIt)
{
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(MakeProject(QStringLiteral("a.kpm"), QStringLiteral("Anlage A"))));
    QTest::keyClicks(w.ProjectCard()->EdtProjectname, QStringLiteral("!"));
    ScriptedPrompter().Reset();
    ScriptedPrompter().QueueButton(QMessageBox::Cancel);
    w.Actions()->FileNew->trigger();
    Settle();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    // One prompt, the save question, and no new project after Cancel.
    EXPECT_EQ(ScriptedPrompter().Asked()[0].Text, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(w.Project()->Name(), QStringLiteral("Anlage A!"));
    EXPECT_TRUE(w.IsChanged());
}

// "Speichern unter" with a name typed without extension where that name with
// ".kpm" exists: the user is asked; "no" leaves the file byte for byte and
// the project as it was, "yes" replaces it.
TEST_F(ProjectCommands, SaveAsOntoAnExistingNameWithoutExtensionAsks)
{
    const struct {
        QMessageBox::StandardButton Answer;
        bool Replaced;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Replaced ? "yes" : "no");
        W.reset();
        const QString existing = MakeProject(QStringLiteral("vorhanden.kpm"), QStringLiteral("Vorhanden"));
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        TFormLoad& w = Window();
        w.NewProject();
        Settle();
        w.Project()->SetName(QStringLiteral("Neu"));
        w.SetIsChanged(true);
        ScriptedPrompter().Reset();
        // The save dialog gets a name without extension, and the queued button answers the
        // question that follows.
        ScriptedPrompter().QueueText(Path(QStringLiteral("vorhanden")));
        ScriptedPrompter().QueueButton(c.Answer);
        w.Actions()->FileSaveAsModel->trigger();
        Settle();
        EXPECT_EQ(ScriptedPrompter().LastDefaultSuffix(), QStringLiteral("kpm"));
        const auto& asked = ScriptedPrompter().Asked();
        // Two prompts: the save dialog, then the question about replacing the file.
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].Kind, TScriptedPrompter::TKind::MessageDlg);
        EXPECT_TRUE(asked[1].Text.contains(QStringLiteral("ist bereits vorhanden"))) << asked[1].Text.toStdString();
        EXPECT_TRUE(asked[1].Text.contains(QStringLiteral("vorhanden.kpm")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        f.close();
        // Yes writes new bytes and binds the project to the existing file; No leaves the file
        // untouched and the project without a file name.
        if (c.Replaced) {
            EXPECT_NE(after, before);
            EXPECT_EQ(w.Control().FileName(), existing);
            EXPECT_FALSE(w.IsChanged());
        } else {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(w.Control().FileName().isEmpty());
            EXPECT_TRUE(w.IsChanged());
        }
    }
}

// A project as it was left: the plan fitted to the field whether it is opened
// from the start page or from the project view, and the load page on the
// profile its probes use, with the profile's rows and bars.
TEST_F(ProjectCommands, AReopenedProjectShowsItsFieldAndTheProbesProfile)
{
    QString file;
    {
        TProjectControl c;
        c.NewProject();
        TProject& p = *c.Project();
        p.LoadProfile()->SetName(QStringLiteral("Grundlast"));
        auto month = std::make_unique<TLoadObj>();
        month->SetName(QStringLiteral("Monatsprofil"));
        month->SetLoadType(ltMonthProfile);
        // Monthly heat loads 1100 for January up to 2200 for December.
        for (int m = 1; m <= 12; ++m) month->MonthEntry(m)->SetHeatLoad(1000 + 100 * m);
        p.LoadProfils().Add(std::move(month));
        // A field of 60 m × 40 m far from the world origin.
        for (const QPointF& at : {QPointF(500, 200), QPointF(560, 200), QPointF(530, 240)}) {
            c.AddProbe(nullptr, at.x(), at.y());
            // Each probe just added gets index 1, the month profile added above.
            p.Model()->BHE(p.Model()->BHEs().Count() - 1)->SetLoadProfilIndex(1);
        }
        file = Path(QStringLiteral("feld.kpm"));
        // The control is destroyed at the end of this block, before the window opens the file.
        c.SaveProjectAs(file);
    }
    TFormLoad& w = Window();
    // A fixed window size, so the fit ratio below is the same for both ways.
    w.resize(1200, 800);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"from the start page", [&] { w.FileItemDblClick(file); }},
        {"from the project view", [&] { w.OpenProject(file); }},
    };
    for (const auto& [name, open] : ways) {
        SCOPED_TRACE(name);
        open();
        Settle();
        ASSERT_NE(w.Project(), nullptr);
        ASSERT_TRUE(w.ProjectViewShown());
        const QWidget* box = w.ProbesCard()->MVPaintBoxD2;
        const TPlanMapping& m = w.PlanView()->Mapping();
        // Opposite corners of the field's box; normalized() below orders them, whichever way the
        // screen axis points.
        const QPointF a = m.PlanToScreen(m.WorldToPlan(QPointF(500, 240)));
        const QPointF b = m.PlanToScreen(m.WorldToPlan(QPointF(560, 200)));
        const QRectF field = QRectF(a, b).normalized();
        // The paint box size in device pixels is converted to the same units as the mapped points.
        const QRectF control(QPointF(0, 0), m.DeviceToDIP(QPointF(box->width(), box->height())));
        EXPECT_TRUE(control.contains(field)) << field.x() << ' ' << field.y() << ' ' << field.width();
        // Fitted means the field fills more than 80 % of the control along at least one axis.
        EXPECT_GT(std::max(field.width() / control.width(), field.height() / control.height()), 0.8)
            << field.width() << " of " << control.width();
        EXPECT_EQ(w.Project()->LoadProfile(), w.Project()->LoadProfil(1));
        w.SetActiveCard(mcLoad);
        Settle();
        const TLoadCard& load = *w.LoadCard();
        EXPECT_EQ(load.EdtLoadProfilName->text(), QStringLiteral("Monatsprofil"));
        EXPECT_TRUE(load.RBLoadMonthPower->isChecked());
        EXPECT_EQ(load.LoadGrid->rowCount(), 12);
        ASSERT_NE(load.ChartLoad->HeatSeries(), nullptr);
        EXPECT_EQ(load.ChartLoad->HeatSeries()->count(), 12);
        // The first bar is January: 1000 + 100 × 1 = 1100.
        EXPECT_DOUBLE_EQ(load.ChartLoad->HeatSeries()->at(0), 1100);
        EXPECT_FALSE(w.IsChanged());
        // Back to the project card, so the next way starts from the project view.
        w.SetActiveCard(mcProject);
    }
}
