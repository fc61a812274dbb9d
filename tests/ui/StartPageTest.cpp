// The start page: the recent list (order, limit, names and dates), the example
// list, the toggle, a double click on an entry whose file is gone, and a list
// changed by another running program.
#include "MainWindowFixture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include "model/base/DateTime.h"
#include "model/settings/MRUList.h"
#include "ui/mainwindow/FileItemList.h"
#include "ui/mainwindow/StartPage.h"

namespace {

// Opens windows on projects made in the fixture's folder and seeds the example list in the
// system-scope settings read by the start page.
class StartPage : public MainWindowFixture
{
protected:
    // Returns only the file names, without folders, of the list's file entries in display order,
    // read from FileNameRole, so the checks do not depend on the temporary folder.
    static QStringList Names(const TFileItemList* L)
    {
        QStringList r;
        for (int i = 0; i < L->FileCount(); ++i)
            r << QFileInfo(L->FileItem(i)->data(TFileItemList::FileNameRole).toString()).fileName();
        return r;
    }
    // Writes one example entry under a group with a two-digit zero-padded index; Index 1 gives
    // "File01/".
    static void StoreExample(int Index, const QString& File, const QString& Project)
    {
        QSettings s(QSettings::SystemScope, QStringLiteral("Mirvatek"), QStringLiteral("KP"));
        const QString g = QStringLiteral("2.0/Examples/File%1/").arg(Index, 2, 10, QLatin1Char('0'));
        s.setValue(g + QStringLiteral("Filename"), File);
        s.setValue(g + QStringLiteral("Projectname"), Project);
    }
};

} // namespace

// Opening a, b, a gives [a, b]: reopening moves an entry to the top without a duplicate. Adding p0
// to p20 makes 23 distinct files, of which the 20 newest stay, from p20 down to p1, so p0, a and b
// drop out.
TEST_F(StartPage, RecentListKeepsTheNewestOnTopAndTwentyAtMost)
{
    const QString a = MakeProject(QStringLiteral("a.kpm"), QStringLiteral("A"));
    const QString b = MakeProject(QStringLiteral("b.kpm"), QStringLiteral("B"));
    TFormLoad& w = Window();
    for (const QString& f : {a, b, a}) ASSERT_TRUE(w.OpenProject(f));
    EXPECT_EQ(Names(w.StartPage()->FilesPolyList), (QStringList{QStringLiteral("a.kpm"), QStringLiteral("b.kpm")}));

    for (int i = 0; i < 21; ++i) w.AddToRecentFiles(MakeProject(QStringLiteral("p%1.kpm").arg(i), QString()));
    const QStringList names = Names(w.StartPage()->FilesPolyList);
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.first(), QStringLiteral("p20.kpm"));
    EXPECT_EQ(names.last(), QStringLiteral("p1.kpm"));
    // The list is stored: a new window reads the same.
    W.reset();
    EXPECT_EQ(Names(Window().StartPage()->FilesPolyList), names);
}

TEST_F(StartPage, NamesAndDatesInBothLists)
{
    const QString named = MakeProject(QStringLiteral("named.kpm"), QStringLiteral("Schule Nord"));
    const QString unnamed = MakeProject(QStringLiteral("unnamed.kpm"), QString());
    StoreExample(0, named, QStringLiteral("Schule Nord"));
    StoreExample(1, unnamed, QString());
    TFormLoad& w = Window();
    // The entries take the name of the project that was opened.
    ASSERT_TRUE(w.OpenProject(unnamed));
    ASSERT_TRUE(w.OpenProject(named));
    // The expected date is the file's modification date written in dd.MM.yyyy with the current
    // locale, as the entry shows it.
    const TDateTime date = FileDateModified(named);
    int y, m, d;
    DecodeDate(date, y, m, d);
    const QString dateText = QLocale().toString(QDate(y, m, d), QStringLiteral("dd.MM.yyyy"));
    const TFileItemList* recent = w.StartPage()->FilesPolyList;
    ASSERT_EQ(recent->FileCount(), 2);
    EXPECT_EQ(recent->FileItem(0)->text(), QStringLiteral("Schule Nord (bearbeitet %1)").arg(dateText));
    // Only the placeholder and the opening of the date part are checked for the unnamed project.
    EXPECT_TRUE(recent->FileItem(1)->text().startsWith(QStringLiteral("Kein Projektname angegeben (bearbeitet ")));
    EXPECT_EQ(recent->FileItem(0)->sizeHint().height(), TStartPage::RecentItemHeight);
    const TFileItemList* examples = w.StartPage()->ExamplesPolyList;
    ASSERT_EQ(examples->FileCount(), 2);
    EXPECT_EQ(examples->FileItem(0)->text(), QStringLiteral("Schule Nord"));
    EXPECT_EQ(examples->FileItem(1)->text(), QStringLiteral("Kein Projektname angegeben"));
    EXPECT_EQ(examples->FileItem(1)->sizeHint().height(), TStartPage::ExampleItemHeight);
    // Row 0 of each list is a heading, apart from the file entries, so FileItem(0) is the first
    // file and item(0) is the heading.
    EXPECT_EQ(examples->item(0)->text(), QStringLiteral("Beispieldateien"));
    EXPECT_EQ(recent->item(0)->text(), QStringLiteral("Zuletzt verwendete Dateien"));
}

// Hiding the examples gives their room to the recent list and flips the link text; the choice is
// kept in ShowExampleList, which a new window reads.
TEST_F(StartPage, TheLinkTogglesTheExamplesAndTheRecentListTakesTheRoom)
{
    TFormLoad& w = Window();
    TStartPage* s = w.StartPage();
    EXPECT_TRUE(s->ExamplesPolyList->isVisible());
    EXPECT_TRUE(s->LblExampleslist->text().contains(QStringLiteral("Beispielprojekte ausblenden")));
    const int before = s->FilesPolyList->height();
    s->LblExampleslistClick();
    EXPECT_FALSE(s->ExamplesPolyList->isVisible());
    EXPECT_TRUE(s->LblExampleslist->text().contains(QStringLiteral("Beispielprojekte anzeigen")));
    EXPECT_GT(s->FilesPolyList->height(), before);
    EXPECT_FALSE(ShowExampleList);
    // The choice lasts while the program runs.
    W.reset();
    EXPECT_FALSE(Window().StartPage()->ExamplesPolyList->isVisible());
    Window().StartPage()->LblExampleslistClick();
    EXPECT_TRUE(ShowExampleList);
}

// The removed file was added last, so it sits on top as FileItem(0); double-clicking it must
// report the missing file, open nothing and drop the entry, leaving a as the only entry.
TEST_F(StartPage, DoubleClickOpensTheEntryAndAGoneFileIsReported)
{
    const QString a = MakeProject(QStringLiteral("a.kpm"), QStringLiteral("A"));
    const QString gone = MakeProject(QStringLiteral("weg.kpm"), QStringLiteral("Weg"));
    TFormLoad& w = Window();
    w.AddToRecentFiles(a);
    w.AddToRecentFiles(gone);
    ASSERT_TRUE(QFile::remove(gone));
    TFileItemList* list = w.StartPage()->FilesPolyList;
    ASSERT_EQ(list->FileCount(), 2);
    ScriptedPrompter().Reset();
    // The signal is emitted directly rather than clicked, so the item's position on screen does
    // not matter.
    emit list->itemDoubleClicked(list->FileItem(0));
    Settle();
    EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QStringLiteral("Die Datei %1 ist nicht vorhanden.").arg(gone)});
    EXPECT_FALSE(w.ProjectViewShown());
    EXPECT_EQ(w.Project(), nullptr);
    ASSERT_EQ(list->FileCount(), 1);
    emit list->itemDoubleClicked(list->FileItem(0));
    Settle();
    ASSERT_NE(w.Project(), nullptr);
    EXPECT_EQ(w.Project()->Name(), QStringLiteral("A"));
    EXPECT_TRUE(w.ProjectViewShown());
}

// Leaving a new project after QuerySaveChanges and PostShowMessage must bring back the start page,
// hide the menu bar and reset the window title.
TEST_F(StartPage, ClosingReturnsToTheStartPage)
{
    TFormLoad& w = Window();
    w.NewProject();
    Settle();
    EXPECT_TRUE(w.ProjectViewShown());
    EXPECT_TRUE(w.menuBar()->isVisible());
    w.Commands();
    ASSERT_TRUE(w.QuerySaveChanges());
    w.PostShowMessage();
    Settle();
    EXPECT_FALSE(w.ProjectViewShown());
    EXPECT_FALSE(w.menuBar()->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirvatek KP"));
}

// A second list over the same settings path adds b and writes it out; the window must show b on
// top of a within five seconds without being reopened.
TEST_F(StartPage, AListWrittenByAnotherInstanceShowsWithoutARestart)
{
    const QString a = MakeProject(QStringLiteral("a.kpm"), QStringLiteral("A"));
    const QString b = MakeProject(QStringLiteral("b.kpm"), QStringLiteral("B"));
    TFormLoad& w = Window();
    ASSERT_TRUE(w.OpenProject(a));
    const TFileItemList* shown = w.StartPage()->FilesPolyList;
    ASSERT_EQ(Names(shown), QStringList{QStringLiteral("a.kpm")});
    // Another running program keeps a list of its own over the same settings.
    TFileInfolist other;
    other.SetRegPath(w.FileInfolist().RegPath());
    other.CreateFromRegistry();
    other.AddFile(b, QStringLiteral("B"));
    other.WriteToRegistry();
    QDeadlineTimer deadline(5000);
    while (Names(shown).size() < 2 && !deadline.hasExpired()) QTest::qWait(50);
    EXPECT_EQ(Names(shown), (QStringList{QStringLiteral("b.kpm"), QStringLiteral("a.kpm")}));
}
