// The program's one way of writing a file: a failed write, wherever it
// fails, raises an error naming the file and the system's reason and keeps
// the old file byte for byte; nothing of the attempt is left behind.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SmallDisk.h"
#include "tests/OtherAccount.h"
#include "model/base/KPError.h"
#include "model/base/MVStreamList.h"
#include "model/base/SafeFile.h"
#include "model/base/SystemErrorText.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(qsizetype Size, char Fill)
{
    QByteArray b(Size, Fill);
    for (qsizetype i = 0; i < Size; i += 997) b[i] = static_cast<char>('A' + i % 26);
    return b;
}

QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Raises EFileError; its message, empty when nothing was raised.
QString FailureOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EFileError& e) {
        return e.Message();
    }
    return QString();
}

void ExpectNamesFileAndReason(const QString& Message, const QString& File)
{
    EXPECT_TRUE(Message.contains(QDir::toNativeSeparators(File))) << Message.toStdString();
    EXPECT_FALSE(Message.contains(QStringLiteral("Unknown error"))) << Message.toStdString();
    EXPECT_FALSE(Message.trimmed().endsWith(QLatin1Char(':'))) << Message.toStdString();
}

// The old file stays, and the folder that took no temporary file is the
// cause.
void ExpectFolderIsTheCause(const QString& Message, const QString& File)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(File).absolutePath());
    EXPECT_TRUE(Message.contains(QStringLiteral("im Ordner \"%1\" kann keine Datei angelegt werden").arg(folder)))
        << Message.toStdString();
    EXPECT_TRUE(Message.endsWith(QStringLiteral("Die bisherige Datei bleibt unverändert."))) << Message.toStdString();
}

TEST(SafeFile, WritesAndReplaces)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("datei.bin"));
    WriteFileStream(name, [](TStream& S) { S.WriteInt32(7); });
    EXPECT_EQ(FileBytes(name), QByteArray("\x07\x00\x00\x00", 4));
    WriteFileBytes(name, Bytes(100, 'a'));
    EXPECT_EQ(FileBytes(name), Bytes(100, 'a'));
    WriteFileBytes(name, QByteArray());
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(QFileInfo(name).size(), 0);
}

TEST(SafeFile, WriterThatRaisesKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("alt.kpm"));
    WriteFileBytes(name, Bytes(5000, 'o'));
    EXPECT_THROW(WriteFileStream(name,
                                 [](TStream& S) {
                                     S.WriteInt32(1);
                                     throw EClassNotFound(QStringLiteral("Klasse <X> ist nicht registriert"));
                                 }),
                 EClassNotFound);
    EXPECT_EQ(FileBytes(name), Bytes(5000, 'o'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.kpm")});
}

// Beside the file stand the user's other files, some named as a temporary
// copy of it could be: a save, also one that fails, leaves every one of them
// byte for byte and leaves nothing of its own.
TEST(SafeFile, TheFilesBesideItStayAndNothingIsAdded)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("heatpumps.kph"));
    WriteFileBytes(name, "alt");
    const QStringList users = {QStringLiteral("heatpumps.kph.backup"), QStringLiteral("heatpumps.kph.orig01"),
                               QStringLiteral("heatpumps.kph.Ab12Cd"), QStringLiteral(".heatpumps.kph.Ab12Cd")};
    for (const QString& n : users) WriteFileBytes(dir.filePath(n), n.toUtf8());
    WriteFileBytes(name, "neu");
    EXPECT_THROW(WriteFileWith(name, [](QIODevice&) { throw EFileError(QStringLiteral("abgebrochen")); }),
                 EFileError);
    EXPECT_EQ(FileBytes(name), QByteArray("neu"));
    for (const QString& n : users) EXPECT_EQ(FileBytes(dir.filePath(n)), n.toUtf8()) << n.toStdString();
    QStringList present = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = users;
    expected << QStringLiteral("heatpumps.kph");
    present.sort();
    expected.sort();
    EXPECT_EQ(present, expected);
}

// A replaced file keeps the permissions the user gave it; a new one gets
// those the user's umask leaves; a write-protected one is not replaced.
TEST(SafeFile, PermissionsAreKept)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("projekt.kpm"));
    const QByteArray path = QFile::encodeName(name);
    const mode_t mask = ::umask(022);
    WriteFileBytes(name, "eins");
    ::umask(mask);
    struct stat st {
    };
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    WriteFileBytes(name, "zwei");
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FileBytes(name), QByteArray("zwei"));

    // Root writes whatever the permissions say: the test acts as an account.
    const std::optional<TAccount> other =
        ::geteuid() == 0 ? FindAccount([](const TAccount&) { return true; }) : std::nullopt;
    if (::geteuid() == 0 && !other) return;
    QTemporaryDir accounts(AccountTestFolderTemplate());
    const QString protectedName = accounts.filePath(QStringLiteral("geschuetzt.kpm"));
    const QByteArray protectedPath = QFile::encodeName(protectedName);
    WriteFileBytes(protectedName, "zwei");
    ASSERT_EQ(::chmod(protectedPath.constData(), 0440), 0);
    if (other) {
        ASSERT_EQ(::chown(QFile::encodeName(accounts.path()).constData(), other->Uid, other->Gid), 0);
        ASSERT_EQ(::chown(protectedPath.constData(), other->Uid, other->Gid), 0);
    }
    QString message;
    {
        std::optional<TActAs> as;
        if (other) as.emplace(*other);
        ASSERT_TRUE(!as || as->Ok());
        message = FailureOf([&] { WriteFileBytes(protectedName, "drei"); });
    }
    ExpectNamesFileAndReason(message, protectedName);
    EXPECT_TRUE(message.contains(QStringLiteral("keine Berechtigung zum Schreiben"))) << message.toStdString();
    EXPECT_EQ(FileBytes(protectedName), QByteArray("zwei"));
}

TEST(SafeFile, FolderThatCannotBeWrittenNamesFileAndReason)
{
    QTemporaryDir dir;
    // A missing folder, and one that would have to be where a file is.
    WriteFileBytes(dir.filePath(QStringLiteral("datei")), "x");
    for (const QString& name :
         {dir.filePath(QStringLiteral("fehlt/neu.png")), dir.filePath(QStringLiteral("datei/neu.kpm"))}) {
        const QString message = FailureOf([&] { WriteFileBytes(name, "abc"); });
        ASSERT_FALSE(message.isEmpty());
        ExpectNamesFileAndReason(message, name);
        EXPECT_FALSE(QFile::exists(name));
    }
}

// No writer makes a folder, also not the stream writer of the program's own
// files: the error names the missing folder, and nothing is left behind.
TEST(SafeFile, MissingFolderIsNamedAndNotMade)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a/b/c/p.kpm"));
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { WriteFileBytes(name, "abc"); },
             [&] { WriteFileStream(name, [](TStream& S) { S.WriteInt32(7); }); }}) {
        const QString message = FailureOf(write);
        ExpectNamesFileAndReason(message, name);
        EXPECT_TRUE(
            message.contains(QStringLiteral("der Ordner \"%1\" existiert nicht")
                                 .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("a/b/c"))))))
            << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
    }
}

// The program's own data folder is the one exception: the first save of a
// list into it makes it. A folder below it is not made.
TEST(SafeFile, OwnDataFolderIsMadeWhenMissing)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("share/Mirvatek"));
    SetOwnDataFolders({own});
    WriteFileBytes(QDir(own).filePath(QStringLiteral("heatpumps.kph")), "x");
    EXPECT_EQ(FileBytes(QDir(own).filePath(QStringLiteral("heatpumps.kph"))), QByteArray("x"));
    EXPECT_FALSE(
        FailureOf([&] { WriteFileBytes(QDir(own).filePath(QStringLiteral("unter/x.kph")), "x"); }).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(own).filePath(QStringLiteral("unter"))));
    SetOwnDataFolders({});
}

// A full disk, wherever the write runs out of room: before the first byte,
// inside the data, or at the last block (the case QSaveFile's commit let
// through). The old file stays byte for byte and no temporary is left.
struct TFullDiskCase {
    const char* What; // the case's name
    qsizetype OldSize;
    qsizetype NewSize;
    qint64 Free;
};

class SafeFileFullDisk : public ::testing::TestWithParam<TFullDiskCase>
{
};

TEST_P(SafeFileFullDisk, KeepsTheOldFileAndSaysWhy)
{
    const TFullDiskCase& c = GetParam();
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
    EXPECT_EQ(QDir(QFileInfo(name).path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("filler"), QStringLiteral("projekt.kpm")}));

    // The same through a stream writer, as the project is saved.
    const QString viaStream = FailureOf([&] {
        WriteFileStream(name,
                        [&](TStream& S) { S.WriteBuffer(Bytes(c.NewSize, 's').constData(), c.NewSize); });
    });
    ASSERT_FALSE(viaStream.isEmpty());
    ExpectNamesFileAndReason(viaStream, name);
    EXPECT_EQ(FileBytes(name), old);
}

// The system's reasons read in German on the write side as on the read side,
// also where Qt only kept the system's English text of the failing call.
TEST(SafeFile, TheSystemsReasonIsGerman)
{
    const struct {
        int Errno;
        TFileAccess Access;
        const char* Says;
    } cases[] = {
        {ENOSPC, TFileAccess::Write, "kein Speicherplatz mehr auf dem Datenträger"},
        {EACCES, TFileAccess::Write, "keine Berechtigung zum Schreiben"},
        {EACCES, TFileAccess::Read, "keine Berechtigung zum Lesen"},
        {EROFS, TFileAccess::Write, "der Datenträger ist schreibgeschützt"},
        {EDQUOT, TFileAccess::Write, "das Speicherkontingent auf dem Datenträger ist erschöpft"},
        {ENOENT, TFileAccess::Read, "die Datei ist nicht vorhanden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Errno);
        EXPECT_EQ(SystemErrorText(c.Errno, c.Access), QString::fromUtf8(c.Says));
        // Qt's device text: the system's English text, with or without Qt's words before it.
        const QString english = qt_error_string(c.Errno);
        EXPECT_EQ(ErrnoOfSystemText(english), c.Errno);
        EXPECT_EQ(ErrnoOfSystemText(QStringLiteral("Cannot create file: ") + english), c.Errno);
    }
    EXPECT_EQ(ErrnoOfSystemText(QStringLiteral("Unknown error")), 0);
    // An errno without a text of its own is named by its number.
    EXPECT_TRUE(SystemErrorText(EPROTO, TFileAccess::Write).startsWith(QStringLiteral("Systemfehler %1").arg(EPROTO)));
}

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
    EXPECT_TRUE(message.contains(QStringLiteral("der Datenträger ist schreibgeschützt"))) << message.toStdString();
    ExpectNamesFileAndReason(message, name);
    ExpectFolderIsTheCause(message, name);
    EXPECT_EQ(FileBytes(name), QByteArray("alt"));
}

// A folder the user may not write into: the file itself could be written,
// but the temporary file beside it cannot be made.
TEST(SafeFile, AFolderThatTakesNoNewFileIsNamedAsTheCause)
{
    QTemporaryDir dir(AccountTestFolderTemplate());
    const std::optional<TAccount> other =
        ::geteuid() == 0 ? FindAccount([](const TAccount&) { return true; }) : std::nullopt;
    if (::geteuid() == 0 && !other) GTEST_SKIP() << "no ordinary account to act as";
    const QString folder = dir.filePath(QStringLiteral("nurlesen"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString name = QDir(folder).filePath(QStringLiteral("projekt.kpm"));
    WriteFileBytes(name, "alt");
    if (other) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), other->Uid, other->Gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), other->Uid, other->Gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(name).constData(), other->Uid, other->Gid), 0);
    }
    ASSERT_TRUE(QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString message;
    {
        std::optional<TActAs> as;
        if (other) as.emplace(*other);
        ASSERT_TRUE(!as || as->Ok());
        message = FailureOf([&] { WriteFileBytes(name, "neu"); });
    }
    QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ExpectNamesFileAndReason(message, name);
    EXPECT_TRUE(message.contains(QStringLiteral("keine Berechtigung zum Schreiben"))) << message.toStdString();
    ExpectFolderIsTheCause(message, name);
    EXPECT_EQ(FileBytes(name), QByteArray("alt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileFullDisk,
    ::testing::Values(TFullDiskCase{"NoRoomAtAll", 3000, 4000, 0},
                      TFullDiskCase{"RoomForAllButTheLastBlock", 144 * 1024, 147 * 1024, 136 * 1024},
                      TFullDiskCase{"RoomForSomeBlocks", 144 * 1024, 144 * 1024, 128 * 1024}),
    [](const auto& Info) { return std::string(Info.param.What); });

} // namespace
