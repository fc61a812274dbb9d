// Saving a project on a full disk: the save fails with the file's name and
// the system's reason, the old project file stays byte for byte, and the
// project keeps its file name and its changed flag. A small project fails
// before its first byte, a large one (144 KB) inside its last blocks, where
// the disk accepted most of it.

#include "ControlTestUtil.h"
#include "SmallDisk.h"

using namespace controltest;

namespace {

struct TProjectCase {
    const char* What; // the case's name
    int NameLength;   // characters of the project name: the project's size
    qint64 Free;      // bytes left on the disk for the new file
};

class ProjectFullDisk : public TControlTest, public ::testing::WithParamInterface<TProjectCase>
{
};

TEST_P(ProjectFullDisk, SaveKeepsFileNameFlagAndOldBytes)
{
    const TProjectCase& c = GetParam();
    TSmallDisk disk(1024 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Error().toStdString();
    const QString file = disk.FilePath(QStringLiteral("projekt.kpm"));
    Control.NewProject();
    Control.Project()->SetName(QString(c.NameLength, QLatin1Char('a')));
    Control.SaveProjectAs(file);
    const QByteArray old = FileBytes(file);
    ASSERT_GT(old.size(), 2 * c.NameLength);

    ASSERT_TRUE(disk.LeaveFree(c.Free));
    ASSERT_LT(disk.FreeBytes(), old.size() + 2);
    // One more character: the new file is a little larger than the old one.
    Control.Project()->SetName(QString(c.NameLength + 1, QLatin1Char('b')));
    Control.SetIsChanged(true);

    const auto expectUnchanged = [&](const QString& Call) {
        EXPECT_EQ(Control.FileName(), file) << Call.toStdString();
        EXPECT_TRUE(Control.IsChanged()) << Call.toStdString();
        EXPECT_EQ(FileBytes(file), old) << Call.toStdString();
    };
    ExpectError([&] { Control.SaveProject(); }, QDir::toNativeSeparators(file));
    expectUnchanged(QStringLiteral("Speichern"));

    // Save-as onto another name of the full disk: the name is not taken.
    const QString other = disk.FilePath(QStringLiteral("anders.kpm"));
    ExpectError([&] { Control.SaveProjectAs(other); }, QStringLiteral("kann nicht geschrieben werden"));
    expectUnchanged(QStringLiteral("Speichern unter"));
    EXPECT_FALSE(QFile::exists(other));

    // Once there is room again the same project saves.
    disk.LeaveFree(512 * 1024);
    Control.SaveProject();
    EXPECT_FALSE(Control.IsChanged());
    EXPECT_GT(FileBytes(file).size(), old.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectFullDisk,
                         ::testing::Values(TProjectCase{"SmallProjectNoRoom", 10, 0},
                                           TProjectCase{"LargeProjectLastBlocks", 72 * 1024, 136 * 1024},
                                           TProjectCase{"LargeProjectSomeBlocks", 72 * 1024, 128 * 1024}),
                         [](const auto& Info) { return std::string(Info.param.What); });

} // namespace
