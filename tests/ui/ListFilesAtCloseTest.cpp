// The list files at close: a change that met a list held by another
// program is never dropped without the user's word, and an unchanged list
// is not written again.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "model/loads/HeatpumpObj.h"
#include "model/probes/BHETypelistObj.h"
#include "tests/HeldListLock.h"
#include "ui/mainwindow/ProbeCommands.h"
#include "ui/probes/BHEEditTypeDlg.h"

namespace {

class ListFilesAtClose : public MainWindowFixture
{
protected:
    static QByteArray Bytes(const QString& File)
    {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList Names(const TMVObjectList& List, const std::function<QString(const TObject&)>& Name)
    {
        QStringList r;
        for (int i = 0; i < List.Count(); ++i) r << Name(*List.Items(i));
        return r;
    }
    static QStringList PumpsInFile()
    {
        return Names(*THeatPumplist::CreateFromFile(HeatpumpsFile),
                     [](const TObject& O) { return static_cast<const THeatpump&>(O).Name(); });
    }
    static QStringList TypesInFile()
    {
        TBHETypelist l;
        l.LoadXML(BHETypesFile);
        return Names(l, [](const TObject& O) { return static_cast<const TBHE&>(O).Name(); });
    }
    // A program stuck a minute ago: it is not waited for.
    static QDateTime Hung() { return QDateTime::currentDateTime().addSecs(-60); }
    const TScriptedPrompter::TRequest& LastAsked() const { return ScriptedPrompter().Asked().back(); }
};

} // namespace

// The first close saves the new pump, and the second change then meets a held list.
TEST_F(ListFilesAtClose, AHeatPumpChangeMeetingAHeldListIsNotDroppedUnasked)
{
    TFormLoad& w = Window();
    w.Heatpumps().AddHeatPump()->SetName(QStringLiteral("WP 1"));
    ASSERT_TRUE(w.close());
    ASSERT_EQ(PumpsInFile(), QStringList{QStringLiteral("WP 1")});
    W.reset();

    TFormLoad& again = Window();
    again.Heatpumps().AddHeatPump()->SetName(QStringLiteral("WP 2"));
    // The lock is named after the list with ".lock" and dated a minute back by Hung(), so the
    // close does not wait for it and asks at once.
    THeldListLock held(HeatpumpsFile + QStringLiteral(".lock"), Hung());
    ASSERT_TRUE(held.Holding());
    const QByteArray before = Bytes(HeatpumpsFile);

    // The question closed unanswered: the program stays, the change with it.
    ScriptedPrompter().Reset();
    // Reset leaves no answer queued, so the task dialog closes unanswered and close() returns
    // false.
    EXPECT_FALSE(again.close());
    EXPECT_TRUE(again.isVisible());
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_EQ(LastAsked().Kind, TScriptedPrompter::TKind::TaskDialog);
    EXPECT_EQ(LastAsked().TaskButtons,
              (QStringList{QStringLiteral("Erneut versuchen"), QStringLiteral("Ohne Speichern beenden")}));
    // The question must name the list, say that another program holds it, and give that program's
    // process id.
    for (const QString& part :
         {QStringLiteral("Die Wärmepumpenliste"), QStringLiteral("Ein anderes laufendes Programm"),
          QStringLiteral("Prozess %1").arg(held.Pid())})
        EXPECT_TRUE(LastAsked().Text.contains(part)) << LastAsked().Text.toStdString();
    EXPECT_EQ(Bytes(HeatpumpsFile), before);

    // Tried again once the other program has ended: saved, and the program ends.
    TScriptedPrompter::TAnswer retry;
    retry.TaskButton = 0;
    // WhileOpen ends the lock while the dialog is still shown, so pressing the retry button (0)
    // finds the list free.
    retry.WhileOpen = [&held] { held.End(); };
    ScriptedPrompter().Queue(retry);
    EXPECT_TRUE(again.close());
    // The saved list keeps WP 1 from the first close and adds WP 2 after it.
    EXPECT_EQ(PumpsInFile(), (QStringList{QStringLiteral("WP 1"), QStringLiteral("WP 2")}));
}

TEST_F(ListFilesAtClose, EndingWithoutSavingIsTheUsersChoice)
{
    TFormLoad& w = Window();
    w.Heatpumps().AddHeatPump()->SetName(QStringLiteral("WP 1"));
    THeldListLock held(HeatpumpsFile + QStringLiteral(".lock"), Hung());
    ASSERT_TRUE(held.Holding());
    // Button 1 is "Ohne Speichern beenden": the close goes ahead, and the list, never saved in
    // this test, stays absent.
    ScriptedPrompter().QueueTaskButton(1);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(QFileInfo::exists(HeatpumpsFile));
}

TEST_F(ListFilesAtClose, AProbeTypeWhoseSaveMetAHeldListIsSavedAtClose)
{
    TFormLoad& w = Window();
    // The list file starts with two probe types, and the added one must not reach it until the
    // retry at close.
    ASSERT_EQ(TypesInFile().size(), 2);
    THeldListLock held(BHETypesFile + QStringLiteral(".lock"), Hung());
    ASSERT_TRUE(held.Holding());
    ScriptedPrompter().Reset();
    // The queued dialog answer fills the type dialog with a coax type named "Koax 80" and accepts
    // it.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgBHEType&>(d);
        dlg.EdtName->setText(QStringLiteral("Koax 80"));
        dlg.RBCoax->setChecked(true);
        return QDialog::Accepted;
    });
    // Button 1 is "Später speichern" here: the save is put off rather than dropped.
    ScriptedPrompter().QueueTaskButton(1);
    // Adding the type opens the queued dialog, then the save meets the held list and asks.
    w.ProbeCommands()->BHETypeAdd->trigger();
    // LastAsked() reads back() of the asked list, so it must not be empty.
    ASSERT_FALSE(ScriptedPrompter().Asked().empty());
    EXPECT_EQ(LastAsked().TaskButtons,
              (QStringList{QStringLiteral("Erneut versuchen"), QStringLiteral("Später speichern")}));
    EXPECT_TRUE(LastAsked().Text.contains(QStringLiteral("Die Sondentypenliste")))
        << LastAsked().Text.toStdString();
    // Shown, not yet in the file.
    EXPECT_EQ(w.BHETypelist().Count(), 3);
    EXPECT_EQ(TypesInFile().size(), 2);

    TScriptedPrompter::TAnswer retry;
    retry.TaskButton = 0;
    retry.WhileOpen = [&held] { held.End(); };
    ScriptedPrompter().Queue(retry);
    // At close the put-off save is tried again, and the retry with the lock ended writes it.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(TypesInFile().contains(QStringLiteral("Koax 80"))) << TypesInFile().join('|').toStdString();
}

// The heat-pump list was written at every close; unchanged it stays as it is.
TEST_F(ListFilesAtClose, AnUnchangedListIsNotWrittenAgain)
{
    {
        TFormLoad& w = Window();
        w.Heatpumps().AddHeatPump()->SetName(QStringLiteral("WP 1"));
        ASSERT_TRUE(w.close());
        W.reset();
    }
    // Files dated an hour back show any rewrite; the comparison is in whole seconds, not finer.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& file : {HeatpumpsFile, BHETypesFile}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Reset queues no answer, so any question at this close would go unanswered.
    ScriptedPrompter().Reset();
    EXPECT_TRUE(Window().close());
    for (const QString& file : {HeatpumpsFile, BHETypesFile})
        EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch())
            << file.toStdString();
    // An unchanged close neither writes nor asks.
    EXPECT_TRUE(ScriptedPrompter().Asked().empty());
}
