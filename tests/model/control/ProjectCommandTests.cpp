// New, open, save, save-as and close at the controller: project, file name,
// caption and changed flag, and files that must not cost the open project.

#include "ControlTestUtil.h"
#include "model/base/NumberText.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace controltest;

namespace {

class ProjectCommands : public TControlTest
{
protected:
    // A saved project named Name at File.
    void SaveNamedProject(const QString& Name, const QString& File)
    {
        // A separate controller writes the file, so preparing it leaves Control's project, file
        // name and changed flag alone.
        TProjectControl other;
        other.NewProject();
        other.Project()->SetName(Name);
        other.SaveProjectAs(File);
    }
    // The current project, named "Offen", changed and with a file name.
    TProject* OpenChangedProject()
    {
        SaveNamedProject(QStringLiteral("Offen"), WorkFile("offen.kpm"));
        Control.OpenProject(WorkFile("offen.kpm"));
        // The flag is set after opening. A failed open in a test must then leave it set, and a
        // successful open must clear it.
        Control.SetIsChanged(true);
        return Control.Project();
    }
};

TEST_F(ProjectCommands, NewSaveAndClose)
{
    // A freshly made controller has no project and shows the bare program caption. Saving is
    // refused with a "kein Projekt" error.
    EXPECT_EQ(Control.Project(), nullptr);
    EXPECT_EQ(Control.Caption(), QStringLiteral("Mirvatek KP"));
    ExpectError([&] { Control.SaveProject(); }, QStringLiteral("kein Projekt"));

    Control.NewProject();
    ASSERT_NE(Control.Project(), nullptr);
    // A new project comes with exactly one load profile and one model, has no file name and is not
    // changed.
    EXPECT_EQ(Control.Project()->LoadProfils().Count(), 1);
    EXPECT_EQ(Control.Project()->Models().Count(), 1);
    EXPECT_TRUE(Control.FileName().isEmpty());
    EXPECT_FALSE(Control.IsChanged());
    EXPECT_EQ(Control.Caption(), QStringLiteral("Mirvatek KP"));
    EXPECT_EQ(Control.RunState(), TRunState::Idle);

    // Save without a file name is refused: the window asks for one.
    Control.SetIsChanged(true);
    ExpectError([&] { Control.SaveProject(); }, QStringLiteral("keinen Dateinamen"));
    EXPECT_TRUE(Control.IsChanged());

    // A save-as that fails keeps name and flag; the file does not appear.
    // Its folder would have to be where a file is.
    WriteBytes(WorkFile("datei"), QByteArray("x"));
    // "datei" is a regular file, so a path that treats it as a folder cannot be created. This
    // makes save-as fail without touching permissions.
    const QString bad = WorkFile("datei/projekt.kpm");
    EXPECT_THROW(Control.SaveProjectAs(bad), EKPError);
    EXPECT_TRUE(Control.FileName().isEmpty());
    EXPECT_TRUE(Control.IsChanged());
    EXPECT_FALSE(QFile::exists(bad));

    const QString file = WorkFile("projekt.kpm");
    // A successful save-as takes the path as the file name, clears the flag and adds the file's
    // name to the caption.
    Control.SaveProjectAs(file);
    EXPECT_EQ(Control.FileName(), file);
    EXPECT_FALSE(Control.IsChanged());
    EXPECT_EQ(Control.Caption(), QStringLiteral("Mirvatek KP - projekt.kpm"));
    ASSERT_TRUE(QFile::exists(file));

    Control.Project()->SetName(QStringLiteral("Geändert"));
    Control.SetIsChanged(true);
    Control.SaveProject();
    EXPECT_FALSE(Control.IsChanged());
    TProject check;
    // Loading into an independent TProject shows that the renamed project reached the disk, not
    // just the controller's copy.
    check.Load(file);
    EXPECT_EQ(check.Name(), QStringLiteral("Geändert"));

    int freed = 0;
    // The hook must run while the project is still set, that is, before it is freed.
    Control.OnProjectFreeing = [&] {
        EXPECT_NE(Control.Project(), nullptr);
        ++freed;
    };
    Control.CloseProject();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(Control.Project(), nullptr);
    EXPECT_TRUE(Control.FileName().isEmpty());
    EXPECT_FALSE(Control.IsChanged());
    EXPECT_EQ(Control.Caption(), QStringLiteral("Mirvatek KP"));
    // Closing with no project open is allowed and must not call the freeing hook again.
    Control.CloseProject();
    EXPECT_EQ(freed, 1);
}

TEST_F(ProjectCommands, OpenTakesTheFileOrLeavesEverythingAsItWas)
{
    const QString good = WorkFile("gut.kpm");
    SaveNamedProject(QStringLiteral("Gut"), good);
    const QByteArray bytes = FileBytes(good);
    // At least 100 bytes means the version field patched below lies inside the file, and half the
    // file is a non-empty truncated copy.
    ASSERT_GT(bytes.size(), 100);

    // Major version after the signature (Int32 count + UTF-16 "Mirvatek KP").
    QByteArray newer = bytes;
    const qint32 major = ProgramVersionMajor + 1;
    // The offset 4 + 2 * 11 = 26 skips the Int32 count and 11 UTF-16 characters. Four bytes of
    // major + 1, in the machine's byte order, are written there, so the file claims a newer major
    // version than the program's.
    newer.replace(4 + 2 * 11, 4, reinterpret_cast<const char*>(&major), 4);

    // The same bytes under an upper-case extension must open, while under .txt they are refused as
    // no project file.
    WriteBytes(WorkFile("gross.KPM"), bytes);
    WriteBytes(WorkFile("gut.txt"), bytes);
    WriteBytes(WorkFile("kaputt.kpm"), bytes.left(bytes.size() / 2));
    WriteBytes(WorkFile("neuer.kpm"), newer);
    WriteBytes(WorkFile("leer.kpm"), QByteArray());
    // What is there but no file is named for what it is, not as missing.
    ASSERT_TRUE(QDir().mkpath(WorkFile("ordner.kpm")));
    // A named pipe, a link to the character device /dev/zero, and a link to a target that is never
    // created. Each must get its own message and must not hang or read endlessly.
    ASSERT_EQ(::mkfifo(QFile::encodeName(WorkFile("pipe.kpm")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), WorkFile("null.kpm")));
    ASSERT_TRUE(QFile::link(WorkFile("weg.kpm"), WorkFile("verwaist.kpm")));

    struct TCase {
        const char* File;
        const char* Error; // nullptr: opens
    };
    const TCase cases[] = {
        {"gut.kpm", nullptr},
        {"gross.KPM", nullptr},
        {"fehlt.kpm", "ist nicht vorhanden."},
        {"gut.txt", "keine Projektdatei"},
        {"kaputt.kpm", ""},
        {"neuer.kpm", ""},
        {"leer.kpm", ""},
        {"ordner.kpm", "ist ein Ordner und keine Projektdatei"},
        {"pipe.kpm", "ist keine gewöhnliche Datei"},
        {"null.kpm", "ist keine gewöhnliche Datei"},
        {"verwaist.kpm", "ist eine Verknüpfung, deren Ziel \"%1\" nicht vorhanden ist."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        // Every case starts from the changed "Offen" project, so a refused open can be shown to
        // keep it as it was.
        TProject* before = OpenChangedProject();
        const QString beforeName = Control.FileName();
        int freed = 0;
        // The counter is local to the iteration, so only frees caused by this case's open are
        // counted.
        Control.OnProjectFreeing = [&] { ++freed; };
        const QString file = WorkFile(QString::fromUtf8(c.File));
        if (!c.Error) {
            Control.OpenProject(file);
            // A successful open replaces the project object, clears the flag and frees the former
            // project exactly once.
            EXPECT_NE(Control.Project(), before);
            EXPECT_EQ(Control.Project()->Name(), QStringLiteral("Gut"));
            EXPECT_EQ(Control.FileName(), file);
            EXPECT_FALSE(Control.IsChanged());
            EXPECT_EQ(freed, 1);
        } else {
            // Only the dangling-link text holds %1. There it becomes the native form of the
            // missing target's path.
            ExpectError([&] { Control.OpenProject(file); },
                        QString::fromUtf8(c.Error).arg(QDir::toNativeSeparators(WorkFile("weg.kpm"))));
            // A refused open keeps the same object, its name, its file name and its changed flag,
            // and frees nothing.
            EXPECT_EQ(Control.Project(), before);
            EXPECT_EQ(Control.Project()->Name(), QStringLiteral("Offen"));
            EXPECT_EQ(Control.FileName(), beforeName);
            EXPECT_TRUE(Control.IsChanged());
            EXPECT_EQ(freed, 0);
        }
        // The hook captures a counter that goes out of scope at the end of the iteration, so it is
        // removed before that happens.
        Control.OnProjectFreeing = nullptr;
    }
}

// The hint memo showed "Grid generated" with the node count of the project
// closed before, above the hints of the one opened after it.
TEST_F(ProjectCommands, HintsOfTheFormerProjectGoWithIt)
{
    const QString file = WorkFile("andere.kpm");
    SaveNamedProject(QStringLiteral("Andere"), file);
    // A line like the one meshing writes into the model's message list, added by hand so no mesh
    // is needed.
    const QString hint = QStringLiteral(" - Number of nodes: 447");
    const auto addHint = [&] {
        ASSERT_NE(Control.Model(), nullptr);
        ASSERT_NE(Control.Model()->Messagelist(), nullptr);
        Control.Model()->Messagelist()->append(hint);
    };

    Control.NewProject();
    addHint();
    // Opening a missing file throws before the current project is touched, so its hint must
    // survive.
    EXPECT_THROW(Control.OpenProject(WorkFile("fehlt.kpm")), EKPError);
    EXPECT_EQ(Control.Messages(), QStringList{hint}) << "a refused open keeps the project and its hints";
    Control.OpenProject(file);
    // A successful open, a new project and a close each leave the message list empty, even though
    // a hint was added just before each of them.
    EXPECT_TRUE(Control.Messages().isEmpty());
    addHint();
    Control.NewProject();
    EXPECT_TRUE(Control.Messages().isEmpty());
    addHint();
    Control.CloseProject();
    EXPECT_TRUE(Control.Messages().isEmpty());
}

TEST_F(ProjectCommands, MissingFileMessageNamesTheFile)
{
    const QString file = WorkFile("nirgends.kpm");
    ExpectError([&] { Control.OpenProject(file); },
                Format(QStringLiteral("Die Datei %s ist nicht vorhanden."), {file}));
    EXPECT_EQ(Control.Project(), nullptr);
}

TEST_F(ProjectCommands, ANewProjectIsOfThisVersionAfterAnOlderFile)
{
    // These globals hold the version of the last file read. Setting them to 1.0 stands for an
    // older file, and NewProject must put them back to the program's version.
    FileVersionMajor = 1;
    FileVersionMinor = 0;
    Control.NewProject();
    EXPECT_EQ(FileVersionMajor, ProgramVersionMajor);
    EXPECT_EQ(FileVersionMinor, ProgramVersionMinor);
}

TEST_F(ProjectCommands, NewAndOpenedProjectsHaveConsistentRunTimes)
{
    Control.NewProject();
    EXPECT_TRUE(Control.RunTimesConsistent());
    EXPECT_EQ(Control.RunSettings().Multiplier, 1);

    // The multiplier is not stored; the stored steps give it back.
    Control.SetRunTimes(1800, 4);
    const QString file = WorkFile("zeiten.kpm");
    Control.SaveProjectAs(file);
    Control.NewProject();
    Control.OpenProject(file);
    EXPECT_EQ(Control.Model()->MainLoop()->FieldMultiplier(), 4);
    EXPECT_TRUE(Control.RunTimesConsistent());
    // Restoring the run times while opening must not count as an edit.
    EXPECT_FALSE(Control.IsChanged());
}

TEST_F(ProjectCommands, RunSettingsSetOnThePageAreSavedAndOpenedAgain)
{
    Control.NewProject();
    Control.SetStartDate(EncodeDate(2027, 12, 15));
    Control.SetDuration(730);
    Control.SetRunTimes(2700, 3);
    Control.SetUseGW(true);
    Control.SetDataFilePrefix(QStringLiteral("Feld"));
    const QString file = WorkFile("lauf.kpm");
    Control.SaveProjectAs(file);
    Control.NewProject();
    Control.OpenProject(file);
    const TRunSettings s = Control.RunSettings();
    EXPECT_EQ(s.StartDate, EncodeDate(2027, 12, 15));
    EXPECT_EQ(s.Duration, QStringLiteral("730"));
    // 2700 s is 45 minutes: the page shows the time step in minutes, not the seconds given to
    // SetRunTimes.
    EXPECT_EQ(s.DeltaTime, QStringLiteral("45"));
    EXPECT_EQ(s.Multiplier, 3);
    EXPECT_EQ(s.DataFile, QStringLiteral("Feld"));
    EXPECT_TRUE(Control.Model()->MainLoop()->UseGW());
}

} // namespace
