/*
 * Tests the recent-files list TFileInfolist and the examples list TExampleFilelist. AddFile keeps
 * entries from oldest to newest: a file added again moves to the end, and the oldest entries are
 * dropped beyond the maximum. WriteToRegistry stores the entries as groups File00, File01, … each
 * holding Filename and Projectname. CreateFromRegistry replaces the list with the stored entries
 * in numeric order and skips files that no longer exist. The examples list reads only the
 * machine-wide store, and reading it creates nothing.
 */
#include "SettingsTestHelpers.h"

#include "model/base/KPError.h"
#include "model/settings/KPSettings.h"
#include "model/settings/MRUList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// RegistryBasePath maps to the group "2.0", so these keys land under "2.0/MRU" and "2.0/Examples".
const QString MRUKey = RegistryBasePath + "\\MRU";
const QString ExamplesKey = RegistryBasePath + "\\Examples";

class MRUListTest : public ::testing::Test {
protected:
    TEmptySettingsStore FStore;

    // A project file that exists.
    QString MakeFile(const QString& Name)
    {
        // The file sits in the test's temporary folder and gets two bytes, so it exists as a
        // regular file. It is closed when f goes out of scope.
        const QString path = QDir(FDir.path()).filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KP");
        return path;
    }
    // Writes one stored entry directly into the store; with an invalid Project the Projectname
    // value is left out, to test the default name.
    static void StoreEntry(const QString& Group, const QString& File, const QVariant& Project,
                           QSettings::Scope Scope = QSettings::UserScope)
    {
        StoreValue(Group + "/Filename", File, Scope);
        if (Project.isValid()) StoreValue(Group + "/Projectname", Project, Scope);
    }
    // Only the bare file names are kept, so expectations need not know the temporary folder's
    // path.
    static QStringList Files(const TFileInfolist& L)
    {
        QStringList r;
        for (int i = 0; i < L.Count(); ++i) r << QFileInfo(L.Items(i)->Filename()).fileName();
        return r;
    }
    // Opens the user-scope native store under the same organization and application that the key
    // paths map to.
    static QStringList StoredGroups(const QString& Group)
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Mirvatek", "KP");
        s.beginGroup(Group);
        return s.childGroups();
    }

    QTemporaryDir FDir;
};

TEST_F(MRUListTest, NewListDefaults)
{
    TFileInfolist l;
    EXPECT_EQ(l.RegPath(), "Software\\Mirvatek");
    EXPECT_EQ(l.MaxFilesInList(), 20);
    EXPECT_EQ(l.Count(), 0);
    // An index outside the list raises EKPError rather than reading past the end.
    EXPECT_THROW(l.Items(0), EKPError);
}

TEST_F(MRUListTest, AddFileOrdersFromOldestToNewest)
{
    // "a" and "A" are separate entries because names are compared case-sensitively. Re-adding "a"
    // moves it to the end with the new project name, and re-adding it while it is already last
    // leaves the order unchanged.
    struct Step {
        const char* File;
        const char* Project;
        const char* Expected;  // file names after the step, oldest first
    } steps[] = {{"a", "A", "a"},         {"b", "B", "a b"},      {"a", "A2", "b a"},
                 {"a", "A3", "b a"},      {"A", "groß", "b a A"}, {"b", "B2", "a A b"}};
    TFileInfolist l;
    for (const Step& s : steps) {
        TFileListInfo* e = l.AddFile(s.File, s.Project);
        // AddFile always returns the entry now at the newest position.
        EXPECT_EQ(e, l.Items(l.Count() - 1)) << s.File;
        EXPECT_EQ(e->ProjectName(), s.Project);
        QStringList names;
        for (int i = 0; i < l.Count(); ++i) names << l.Items(i)->Filename();
        EXPECT_EQ(names.join(' '), s.Expected) << s.File;
    }
    EXPECT_EQ(l.Items(0)->ProjectName(), "A3");
}

TEST_F(MRUListTest, ReAddingTheLastEntryChangesOnlyItsProjectName)
{
    TFileInfolist l;
    l.AddFile("a", "A");
    TFileListInfo* b = l.AddFile("b", "B");
    b->SetDateModified(45000.5);
    // The same object comes back; the count and its date are unchanged.
    EXPECT_EQ(l.AddFile("b", "B neu"), b);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(b->ProjectName(), "B neu");
    EXPECT_EQ(b->DateModified(), 45000.5);
}

TEST_F(MRUListTest, TheOldestEntryGoesBeyondTheMaximum)
{
    TFileInfolist l;
    // Twenty-one adds into a list of twenty push out f0, so f1 is the oldest.
    for (int i = 0; i < 21; ++i) l.AddFile(QString("f%1").arg(i), "P");
    EXPECT_EQ(l.Count(), 20);
    EXPECT_EQ(l.Items(0)->Filename(), "f1");
    EXPECT_EQ(l.Items(19)->Filename(), "f20");

    // A maximum below one would drop the entry just added.
    l.SetMaxFilesInList(0);
    // A maximum of 0 is raised to 1.
    EXPECT_EQ(l.MaxFilesInList(), 1);
    EXPECT_EQ(l.AddFile("neu", "P")->Filename(), "neu");
    EXPECT_EQ(l.Count(), 1);
}

TEST_F(MRUListTest, WriteThenReadTheRecentList)
{
    const QString a = MakeFile("a.kpm"), b = MakeFile("b.kpm");
    TFileInfolist l;
    l.SetRegPath(MRUKey);
    l.AddFile(a, "Projekt A");
    l.AddFile(b, "");
    // Entries are written oldest first with two-digit indices.
    l.WriteToRegistry();
    EXPECT_EQ(StoredGroups("2.0/MRU"), (QStringList{"File00", "File01"}));
    EXPECT_EQ(StoredValue("2.0/MRU/File00/Filename").toString(), a);
    EXPECT_EQ(StoredValue("2.0/MRU/File00/Projectname").toString(), "Projekt A");

    TFileInfolist back;
    back.SetRegPath(MRUKey);
    back.CreateFromRegistry();
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0)->Filename(), a);
    EXPECT_EQ(back.Items(0)->ProjectName(), "Projekt A");
    // An empty project name is written and read back as empty. Only a missing Projectname value
    // turns into SNoProjectName.
    EXPECT_EQ(back.Items(1)->ProjectName(), "");
    // The file's time, to the second, as a local date-time.
    const QDateTime t = QFileInfo(a).lastModified();
    const TDateTime expected = EncodeDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                              t.time().minute(), t.time().second(), t.time().msec());
    // The date is a day count, so 1e-8 allows under a millisecond (1e-8 × 86400 s ≈ 0.86 ms).
    EXPECT_NEAR(back.Items(0)->DateModified(), expected, 1e-8);
}

TEST_F(MRUListTest, ReadingSkipsMissingFilesAndFillsDefaults)
{
    const QString a = MakeFile("a.kpm"), c = MakeFile("c.kpm");
    // File01 names a missing file, File04 a folder and File05 nothing, so all three are skipped.
    // File03 repeats a, which moves a to the newest place with the later project name.
    StoreEntry("2.0/MRU/File00", a, "erste");
    StoreEntry("2.0/MRU/File01", QDir(FDir.path()).filePath("weg.kpm"), "gelöscht");
    StoreEntry("2.0/MRU/File02", c, QVariant());  // no project name
    StoreEntry("2.0/MRU/File03", a, "später");     // same file again
    StoreEntry("2.0/MRU/File04", FDir.path(), "ein Ordner");
    StoreEntry("2.0/MRU/File05", "", "leer");

    TFileInfolist l;
    l.SetRegPath(MRUKey);
    // This entry is dropped because reading replaces the list instead of adding to it.
    l.AddFile("vorher", "wird ersetzt");
    l.CreateFromRegistry();
    EXPECT_EQ(Files(l), (QStringList{"c.kpm", "a.kpm"}));
    EXPECT_EQ(l.Items(0)->ProjectName(), SNoProjectName);
    EXPECT_EQ(l.Items(1)->ProjectName(), "später");
    // The skipped sub-key stays where it was.
    EXPECT_EQ(StoredValue("2.0/MRU/File01/Projectname").toString(), "gelöscht");
}

// 101 entries run from File00 to File100; width 2 does not cut "100". They come back in numeric
// order, so File100 follows File99.
TEST_F(MRUListTest, ReadingFollowsTheNumbersOfTheSubKeys)
{
    TFileInfolist l;
    l.SetRegPath(MRUKey);
    l.SetMaxFilesInList(200);
    QStringList expected;
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Mirvatek", "KP");
        for (int i = 0; i < 101; ++i) {
            const QString name = QString("p%1.kpm").arg(i);
            s.setValue(QString("2.0/MRU/File%1/Filename").arg(i, 2, 10, QChar('0')), MakeFile(name));
            expected << name;
        }
    }
    l.CreateFromRegistry();
    EXPECT_EQ(Files(l), expected);

    // More stored entries than the maximum: the oldest go.
    TFileInfolist small;
    small.SetRegPath(MRUKey);
    small.CreateFromRegistry();
    EXPECT_EQ(Files(small), expected.mid(81));
}

TEST_F(MRUListTest, AShrunkListLeavesNoStaleEntries)
{
    TFileInfolist l;
    l.SetRegPath(MRUKey);
    QStringList files;
    for (int i = 0; i < 5; ++i) files << MakeFile(QString("p%1.kpm").arg(i));
    for (const QString& f : files) l.AddFile(f, "P");
    l.WriteToRegistry();
    // A value that is not an entry must outlive the rewrite.
    StoreValue("2.0/MRU/Anderes", "bleibt");

    // Delete(0) removes the oldest entry, so three calls leave p3 and p4.
    l.Delete(0);
    l.Delete(0);
    l.Delete(0);
    l.WriteToRegistry();
    // Rewriting the shorter list removes the old File02 to File04 groups.
    EXPECT_EQ(StoredGroups("2.0/MRU"), (QStringList{"File00", "File01"}));
    EXPECT_EQ(StoredValue("2.0/MRU/Anderes").toString(), "bleibt");

    TFileInfolist back;
    back.SetRegPath(MRUKey);
    back.CreateFromRegistry();
    EXPECT_EQ(Files(back), (QStringList{"p3.kpm", "p4.kpm"}));
}

TEST_F(MRUListTest, ExamplesComeFromTheMachineWideStore)
{
    const QString a = MakeFile("beispiel.kpm");
    // Of the two system-scope examples only the existing file is read.
    StoreEntry("2.0/Examples/File00", a, "Beispiel", QSettings::SystemScope);
    StoreEntry("2.0/Examples/File01", QDir(FDir.path()).filePath("fehlt.kpm"), "fehlt", QSettings::SystemScope);
    // The user's store does not count for the examples, nor the reverse.
    StoreEntry("2.0/Examples/File02", MakeFile("privat.kpm"), "privat");
    // A system-scope MRU entry, which the user's recent list must ignore.
    StoreEntry("2.0/MRU/File00", MakeFile("maschine.kpm"), "M", QSettings::SystemScope);

    TExampleFilelist ex;
    ex.SetRegPath(ExamplesKey);
    ex.CreateFromRegistry();
    EXPECT_EQ(Files(ex), QStringList{"beispiel.kpm"});
    EXPECT_EQ(ex.Items(0)->ProjectName(), "Beispiel");

    TFileInfolist mru;
    mru.SetRegPath(MRUKey);
    mru.CreateFromRegistry();
    EXPECT_EQ(mru.Count(), 0);
}

TEST_F(MRUListTest, ReadingTheExamplesNeverCreatesAnything)
{
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Mirvatek", "KP").fileName();
    // Removing the machine-wide file first lets the test see whether reading recreates it.
    QFile::remove(file);
    TExampleFilelist ex;
    ex.SetRegPath(ExamplesKey);
    ex.AddFile("alt", "alt");
    // The empty store still clears the entry added before.
    ex.CreateFromRegistry();
    EXPECT_EQ(ex.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
