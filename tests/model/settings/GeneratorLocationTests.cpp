// Which mesh generator runs, and which location the settings keep: the one
// beside the program is found again by every copy of the program and never
// stored; a location the user gave is stored and used while it holds a
// program, and passed over (with one hint) once it does not.
#include "SettingsTestHelpers.h"

#include "model/settings/GeneratorLocation.h"
#include "model/settings/KPSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using S = TGeneratorLocation::TSource;

class GeneratorLocationTest : public ::testing::Test {
protected:
    TEmptySettingsStore FStore;

    void SetUp() override
    {
        ResetProgramSettings();
        ProgramSettings();
        ASSERT_TRUE(FDir.isValid());
    }
    void TearDown() override
    {
        QFile::remove(DefaultTriangleLocation());
        ResetProgramSettings();
    }
    // A file; executable unless told otherwise.
    static QString Program(const QString& Path, bool Executable = true)
    {
        QFile f(Path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (Executable) p |= QFile::ExeOwner;
        f.setPermissions(p);
        return Path;
    }
    QString Work(const QString& Name) const { return FDir.filePath(Name); }
    QTemporaryDir FDir;
};

TEST_F(GeneratorLocationTest, OnlyALocationTheUserGaveIsStored)
{
    // Confirming the options as they came: the generator found beside the
    // program does not become a stored choice.
    ProgramSettings().WriteSettings();
    EXPECT_FALSE(StoredValue("2.0/Triangle/Location").isValid());
    EXPECT_EQ(StoredValue("2.0/Triangle/Parameter").toString(), "-pqa");

    TriangleLocation = "/opt/mesh/triangle";
    ProgramSettings().WriteSettings();
    ResetProgramSettings();
    ProgramSettings();
    EXPECT_EQ(TriangleLocation, "/opt/mesh/triangle");
    // Confirming the options again keeps the choice, gone or not.
    ProgramSettings().WriteSettings();
    EXPECT_EQ(StoredValue("2.0/Triangle/Location").toString(), "/opt/mesh/triangle");

    // An emptied field in the generator's dialog means the program's own again.
    ChooseTriangleLocation(TriangleLocation, "");
    EXPECT_EQ(TriangleLocation, DefaultTriangleLocation());
    ProgramSettings().WriteSettings();
    EXPECT_FALSE(StoredValue("2.0/Triangle/Location").isValid());
    EXPECT_EQ(StoredValue("2.0/Triangle/Parameter").toString(), "-pqa");
}

TEST_F(GeneratorLocationTest, TheDialogStoresOnlyAChangedLocation)
{
    struct Case {
        const char* Name;
        QString Stored, Shown, Given, Expected;
    };
    const QString beside = DefaultTriangleLocation();
    const Case cases[] = {
        {"left as found beside the program", beside, beside, beside, beside},
        {"the fallback shown and left", "/alt/weg/triangle", beside, beside, "/alt/weg/triangle"},
        {"a new location typed", beside, beside, "/opt/mesh/triangle", "/opt/mesh/triangle"},
        {"a chosen one replaced", "/a/triangle", "/a/triangle", "/b/triangle", "/b/triangle"},
        {"emptied", "/a/triangle", "/a/triangle", "  ", beside},
    };
    for (const Case& c : cases) {
        TriangleLocation = c.Stored;
        ChooseTriangleLocation(c.Shown, c.Given);
        EXPECT_EQ(TriangleLocation, c.Expected) << c.Name;
    }
}

// One test, so that no other case runs while a generator lies beside the program.
TEST_F(GeneratorLocationTest, AStaleLocationFallsBackToTheProgramsOwn)
{
    const QString beside = DefaultTriangleLocation();
    const QString chosen = Program(Work("eigenes-triangle"));
    const QString gone = Work("geloeschter-build/app/triangle");
    const QString notExecutable = Program(Work("nur-text"), false);
    struct Case {
        const char* Name;
        QString Stored;
        bool BesideThere;
        S Source;
        QString Path, PassedOver;
    };
    const Case cases[] = {
        {"chosen and there", chosen, true, S::Settings, chosen, ""},
        {"chosen and there, none beside", chosen, false, S::Settings, chosen, ""},
        {"none chosen", beside, true, S::Beside, beside, ""},
        {"chosen location deleted", gone, true, S::Fallback, beside, gone},
        {"chosen file not executable", notExecutable, true, S::Fallback, beside, notExecutable},
        {"chosen location a folder", FDir.path(), true, S::Fallback, beside, FDir.path()},
        {"empty location", "", true, S::Beside, beside, ""},
        {"deleted, none beside", gone, false, S::Missing, gone, ""},
        {"none chosen, none beside", beside, false, S::Missing, beside, ""},
    };
    for (const Case& c : cases) {
        QFile::remove(beside);
        if (c.BesideThere) Program(beside);
        TriangleLocation = c.Stored;
        const TGeneratorLocation g = MeshGeneratorInUse();
        EXPECT_EQ(g.Source, c.Source) << c.Name;
        EXPECT_EQ(g.Path, c.Path) << c.Name;
        EXPECT_EQ(g.PassedOver, c.PassedOver) << c.Name;
        EXPECT_EQ(g.Found(), c.Source != S::Missing) << c.Name;
        if (c.Source == S::Fallback) EXPECT_TRUE(g.Reason().contains(c.PassedOver)) << c.Name;
        // The fallback is the program's own, never pinned as a choice.
        EXPECT_EQ(TriangleLocation, c.Stored) << c.Name;
    }

    // The hint tells of a passed-over location once in a run, naming both.
    Program(beside);
    TriangleLocation = gone;
    const QString note = TakeGeneratorFallbackNote();
    EXPECT_TRUE(note.contains(gone) && note.contains(beside)) << note.toStdString();
    EXPECT_EQ(TakeGeneratorFallbackNote(), "");
    TriangleLocation = notExecutable;
    EXPECT_TRUE(TakeGeneratorFallbackNote().contains(notExecutable));
    TriangleLocation = chosen;
    EXPECT_EQ(TakeGeneratorFallbackNote(), "");
}

} // namespace
