// What reaches the disk: a save syncs the written data before the rename
// and the folder after it, says when either fails, and on a full or
// read-only disk keeps the old file and leaves nothing behind, whether the
// temporary file is unnamed until synced or named from the start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SafeFileTestHelpers.h"
#include "SmallDisk.h"
#include "model/base/MVStreamList.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using namespace SafeFileTest;

// What a save hands the system to sync, in order: the temporary file's data
// while the target still holds the old content, then, once the target holds
// the new one, the target's folder, so that the rename survives a power
// loss. Both where the temporary file has no name until then and where it
// is named from the start.
class SafeFileSync : public ::testing::TestWithParam<bool>
{
};

TEST_P(SafeFileSync, TheDataBeforeAndTheFolderAfterTheRename)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("projekt.kpm"));
    WriteFileBytes(name, "alt");
    struct stat folder {
    };
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
    struct TSync {
        std::string What;
        struct stat Of;
        QByteArray TargetHolds;
        QByteArray Link; // what /proc names the descriptor
    };
    std::vector<TSync> syncs;
    const auto record = [&](const char* What, int Fd) {
        TSync s{What, {}, FileBytes(name), {}};
        EXPECT_EQ(::fstat(Fd, &s.Of), 0);
        char link[4096] = {};
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(Fd)).c_str(), link, sizeof link - 1);
        s.Link = QByteArray(link, n > 0 ? n : 0);
        syncs.push_back(s);
    };
    TSaveSystem system = Unnamed(GetParam());
    system.SyncData = [&](int Fd) {
        record("data", Fd);
        return RealSaveSystem().SyncData(Fd);
    };
    system.SyncFolder = [&](int Fd) {
        record("folder", Fd);
        return RealSaveSystem().SyncFolder(Fd);
    };
    {
        TSaveSystemGuard guard(system);
        WriteFileStream(name, [](TStream& S) { S.WriteBuffer("neu", 3); });
    }
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].What, "data");
    EXPECT_TRUE(S_ISREG(syncs[0].Of.st_mode));
    EXPECT_EQ(syncs[0].Of.st_size, 3);
    EXPECT_EQ(syncs[0].TargetHolds, QByteArray("alt"));
    // Unnamed until synced, or named as the program's own from the start.
    const QByteArray tempLink = syncs[0].Link;
    if (GetParam())
        EXPECT_TRUE(tempLink.endsWith("(deleted)")) << tempLink.constData();
    else
        EXPECT_TRUE(
            tempLink.startsWith(QFile::encodeName(dir.filePath(QStringLiteral(".projekt.kpm.kp-temp-")))))
            << tempLink.constData();
    EXPECT_EQ(syncs[1].What, "folder");
    EXPECT_TRUE(S_ISDIR(syncs[1].Of.st_mode));
    EXPECT_EQ(syncs[1].Of.st_dev, folder.st_dev);
    EXPECT_EQ(syncs[1].Of.st_ino, folder.st_ino);
    EXPECT_EQ(syncs[1].TargetHolds, QByteArray("neu"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("projekt.kpm")});
}

// A failing sync: of the data, before the rename, the old file stays; of
// the folder, after it, the new file is in place and stays, but the save is
// not reported as done, naming the folder, since a power loss may still
// undo it.
TEST_P(SafeFileSync, AFailedSyncIsReported)
{
    const struct {
        const char* What;
        bool FailData;
        const char* Holds;
        const char* Says;
    } cases[] = {
        {"data", true, "alt", "Die bisherige Datei bleibt unverändert."},
        {"folder", false, "neu",
         "ist gespeichert, aber der Ordner \"%1\" ließ sich nicht auf den Datenträger "
         "schreiben (Ein-/Ausgabefehler des Datenträgers). Nach einem Stromausfall kann "
         "dort die bisherige Fassung stehen oder die Datei fehlen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("liste.kph"));
        WriteFileBytes(name, "alt");
        TSaveSystem system = Unnamed(GetParam());
        (c.FailData ? system.SyncData : system.SyncFolder) = [](int) { return EIO; };
        QString message;
        {
            TSaveSystemGuard guard(system);
            message = FailureOf([&] { WriteFileBytes(name, "neu"); });
        }
        ExpectNamesFileAndReason(message, name);
        EXPECT_TRUE(message.contains(
            QString::fromUtf8(c.Says).replace(QStringLiteral("%1"), QDir::toNativeSeparators(dir.path()))))
            << message.toStdString();
        EXPECT_EQ(FileBytes(name), QByteArray(c.Holds));
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("liste.kph")});
    }
}

INSTANTIATE_TEST_SUITE_P(TempFile, SafeFileSync, ::testing::Bool(), TempKind);

// A full disk, wherever the write runs out of room: before the first byte,
// inside the data, or at the last block (the case QSaveFile's commit let
// through). The old file stays byte for byte and no temporary is left.
struct TFullDiskCase {
    const char* What; // the case's name
    qsizetype OldSize;
    qsizetype NewSize;
    qint64 Free;
};

void PrintTo(const TFullDiskCase& Case, std::ostream* Out)
{
    *Out << Case.What;
}

class SafeFileFullDisk : public ::testing::TestWithParam<std::tuple<TFullDiskCase, bool>>
{
};

TEST_P(SafeFileFullDisk, KeepsTheOldFileAndSaysWhy)
{
    const TFullDiskCase& c = std::get<0>(GetParam());
    const TSaveSystemGuard guard(Unnamed(std::get<1>(GetParam())));
    TSmallDisk disk(512 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Error().toStdString();
    const QString name = disk.FilePath(QStringLiteral("projekt.kpm"));
    const QByteArray old = Bytes(c.OldSize, 'o');
    WriteFileBytes(name, old);
    ASSERT_TRUE(disk.LeaveFree(c.Free));
    ASSERT_LT(disk.FreeBytes(), c.NewSize);

    const QString message = FailureOf([&] { WriteFileBytes(name, Bytes(c.NewSize, 'n')); });
    ASSERT_FALSE(message.isEmpty()) << "a save on a full disk was reported as done";
    ExpectNamesFileAndReason(message, name);
    EXPECT_TRUE(message.contains(QStringLiteral("bisherige Datei bleibt unverändert")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral(": kein Speicherplatz mehr auf dem Datenträger.")))
        << message.toStdString();
    EXPECT_EQ(FileBytes(name), old);
    const QStringList left = {QStringLiteral("filler"), QStringLiteral("projekt.kpm")};
    EXPECT_EQ(Entries(QFileInfo(name).path()), left);

    // The same through a stream writer, as the project is saved.
    const QString viaStream = FailureOf([&] {
        WriteFileStream(name,
                        [&](TStream& S) { S.WriteBuffer(Bytes(c.NewSize, 's').constData(), c.NewSize); });
    });
    ASSERT_FALSE(viaStream.isEmpty());
    ExpectNamesFileAndReason(viaStream, name);
    EXPECT_EQ(FileBytes(name), old);
    EXPECT_EQ(Entries(QFileInfo(name).path()), left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileFullDisk,
    ::testing::Combine(
        ::testing::Values(TFullDiskCase{"NoRoomAtAll", 3000, 4000, 0},
                          TFullDiskCase{"RoomForAllButTheLastBlock", 144 * 1024, 147 * 1024, 136 * 1024},
                          TFullDiskCase{"RoomForSomeBlocks", 144 * 1024, 144 * 1024, 128 * 1024}),
        ::testing::Bool()),
    [](const auto& Info) {
        return std::string(std::get<0>(Info.param).What) + (std::get<1>(Info.param) ? "Unnamed" : "Named");
    });

// A file system mounted read-only refuses at the creation of the temporary
// file, inside Qt: the reason comes through in German.
TEST(SafeFile, AReadOnlyDiskSaysSoInGerman)
{
    TSmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Error().toStdString();
    const QString name = disk.FilePath(QStringLiteral("projekt.kpm"));
    WriteFileBytes(name, "alt");
    const QByteArray mountPoint = QFileInfo(name).absolutePath().toLocal8Bit();
    ASSERT_EQ(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const QString message = FailureOf([&] { WriteFileBytes(name, "neu"); });
    EXPECT_TRUE(message.contains(QStringLiteral("der Datenträger ist schreibgeschützt")))
        << message.toStdString();
    ExpectNamesFileAndReason(message, name);
    ExpectFolderIsTheCause(message, name);
    EXPECT_EQ(FileBytes(name), QByteArray("alt"));
}

} // namespace
