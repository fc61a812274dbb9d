// The program's one way of writing a file: a failed write, wherever it
// fails, raises an error naming the file and the system's reason and keeps
// the old file byte for byte; nothing of the attempt is left behind.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SafeFileTestHelpers.h"
#include "model/base/KPError.h"
#include "model/base/MVStreamList.h"
#include "model/base/SafeFile.h"
#include "model/base/SystemErrorText.h"
#include "tests/OtherAccount.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace SafeFileTest;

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
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("alt.kpm")});
}

// Beside a project stand the user's other files, some named much as a
// temporary copy of it is, and what saves of it that were cut off after
// naming their temporary file left. A save removes exactly those leftovers:
// every other entry stays byte for byte, also a leftover that a save still
// running holds, and a failing save changes nothing beside the file.
TEST(SafeFile, ASaveRemovesItsOwnLeftoversAndNothingElse)
{
    enum TKind { File, Folder, Link, Held };
    const struct {
        const char* Name;
        TKind Kind;
        bool Removed;
    } cases[] = {
        {".projekt.kpm.kp-temp-K7QZ2M", File, true},
        {".projekt.kpm.kp-temp-XB9D0T", File, true},
        {".projekt.kpm.kp-temp-backup", File, false},
        {".projekt.kpm.kp-temp-BACKUP", File, false},
        {".projekt.kpm.kp-temp-Ab12Cd", File, false},
        {".projekt.kpm.kp-temp-K7QZ2", File, false},
        {".projekt.kpm.kp-temp-K7QZ2MM", File, false},
        {".projekt.kpm.kp-temp-K7-Z2M", File, false},
        {".projekt.kpm.kp-temp-K7QZ2M.bak", File, false},
        {"projekt.kpm.kp-temp-K7QZ2M", File, false},
        {".anders.kpm.kp-temp-K7QZ2M", File, false},
        {".projekt.kpm.Ab12Cd", File, false},
        {"projekt.kpm.Ab12Cd", File, false},
        {"projekt.kpm.backup", File, false},
        {"projekt.kpm.orig01", File, false},
        {".projekt.kpm.kp-temp-DRZ777", Folder, false},
        {".projekt.kpm.kp-temp-LNK123", Link, false},
        {".projekt.kpm.kp-temp-HLD456", Held, false},
    };
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("projekt.kpm"));
    WriteFileStream(name, [](TStream& S) { S.WriteInt32(1); });
    const QString linked = dir.filePath(QStringLiteral("verlinkt.txt"));
    WriteFileBytes(linked, "verlinkt");
    std::optional<int> held;
    QStringList expected = {QStringLiteral("projekt.kpm"), QStringLiteral("verlinkt.txt")};
    for (const auto& c : cases) {
        const QString n = QString::fromLatin1(c.Name);
        const QString path = dir.filePath(n);
        if (!c.Removed) expected << n;
        switch (c.Kind) {
        case Folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        case Link:
            ASSERT_TRUE(QFile::link(linked, path));
            break;
        case File:
        case Held:
            WriteFileBytes(path, n.toUtf8());
            if (c.Kind == Held) {
                held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(*held, LOCK_EX), 0);
            }
        }
    }
    expected.sort();

    WriteFileStream(name, [](TStream& S) { S.WriteInt32(2); });
    EXPECT_THROW(WriteFileWith(name, [](QIODevice&) { throw EFileError(QStringLiteral("abgebrochen")); }),
                 EFileError);
    if (held) ::close(*held);
    EXPECT_EQ(FileBytes(name), QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(Entries(dir.path()), expected);
    for (const auto& c : cases) {
        if (c.Kind == Folder || c.Removed) continue;
        EXPECT_EQ(FileBytes(dir.filePath(QString::fromLatin1(c.Name))),
                  c.Kind == Link ? QByteArray("verlinkt") : QByteArray(c.Name))
            << c.Name;
    }
}

// A replaced file keeps the permissions the user gave it; a new one gets
// those the user's umask leaves.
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
}

// A file the user may not write is not replaced, whoever saves: one without
// any write bit is read-only for root too (who may write anything, so
// asking the system whether it may is not enough); one writable only for
// its owner is read-only for another account.
struct TProtectedCase {
    const char* What;
    mode_t Mode;
    bool AsAnotherAccount;
};

void PrintTo(const TProtectedCase& Case, std::ostream* Out)
{
    *Out << Case.What;
}

class SafeFileProtected : public ::testing::TestWithParam<TProtectedCase>
{
};

TEST_P(SafeFileProtected, IsNotReplaced)
{
    const TProtectedCase& c = GetParam();
    std::optional<TAccount> other;
    if (c.AsAnotherAccount) {
        if (::geteuid() != 0) GTEST_SKIP() << "acting as another account needs root";
        other = FindAccount([](const TAccount&) { return true; });
        if (!other) GTEST_SKIP() << "there is no account other than root to act as";
    }
    QTemporaryDir dir(AccountTestFolderTemplate());
    const QString name = dir.filePath(QStringLiteral("geschuetzt.kpm"));
    WriteFileBytes(name, "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), c.Mode), 0);
    // The folder is the account's, so that only the file stands in the way.
    if (other) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), other->Uid, other->Gid), 0);
    }
    QString message;
    {
        std::optional<TActAs> as;
        if (other) as.emplace(*other);
        ASSERT_TRUE(!as || as->Ok());
        message = FailureOf([&] { WriteFileBytes(name, "neu"); });
    }
    ExpectNamesFileAndReason(message, name);
    EXPECT_TRUE(
        message.contains(QStringLiteral(": keine Berechtigung zum Schreiben. Die bisherige Datei bleibt "
                                        "unverändert.")))
        << message.toStdString();
    EXPECT_EQ(FileBytes(name), QByteArray("alt"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("geschuetzt.kpm")});
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeFileProtected,
                         ::testing::Values(TProtectedCase{"NoWriteBit", 0444, false},
                                           TProtectedCase{"NoWriteBitForAnotherAccount", 0440, true},
                                           TProtectedCase{"WritableOnlyForItsOwner", 0644, true}),
                         [](const auto& Info) { return std::string(Info.param.What); });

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
    EXPECT_TRUE(SystemErrorText(EPROTO, TFileAccess::Write)
                    .startsWith(QStringLiteral("Systemfehler %1").arg(EPROTO)));
}

// A folder the user may not write into: the file itself could be written,
// but the temporary file beside it cannot be made. A folder the user may not
// read cannot be synced after the rename: refused before anything is
// written. Either way the folder is named as the cause.
TEST(SafeFile, AFolderThatTakesNoNewFileIsNamedAsTheCause)
{
    const std::optional<TAccount> other =
        ::geteuid() == 0 ? FindAccount([](const TAccount&) { return true; }) : std::nullopt;
    if (::geteuid() == 0 && !other)
        GTEST_SKIP() << "root may write anywhere, and there is no account to act as";
    const struct {
        const char* What;
        QFileDevice::Permissions Mode;
        const char* Says; // %1 the folder
    } cases[] = {
        {"read-only", QFileDevice::ReadOwner | QFileDevice::ExeOwner, "keine Berechtigung zum Schreiben"},
        {"not readable", QFileDevice::WriteOwner | QFileDevice::ExeOwner,
         "der Ordner \"%1\" lässt sich nicht öffnen (keine Berechtigung zum Lesen); ohne ihn ist die Datei "
         "nach "
         "einem Stromausfall nicht sicher vorhanden. Die bisherige Datei bleibt unverändert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir dir(AccountTestFolderTemplate());
        const QString folder = dir.filePath(QStringLiteral("ordner"));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString name = QDir(folder).filePath(QStringLiteral("projekt.kpm"));
        WriteFileBytes(name, "alt");
        for (const QString& f : {dir.path(), folder, name}) {
            if (!other) break;
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), other->Uid, other->Gid), 0);
        }
        ASSERT_TRUE(QFile(folder).setPermissions(c.Mode));
        QString message;
        {
            std::optional<TActAs> as;
            if (other) as.emplace(*other);
            ASSERT_TRUE(!as || as->Ok());
            message = FailureOf([&] { WriteFileBytes(name, "neu"); });
        }
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
        ExpectNamesFileAndReason(message, name);
        EXPECT_TRUE(message.contains(
            QString::fromUtf8(c.Says).replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder))))
            << message.toStdString();
        if (c.Mode & QFileDevice::ReadOwner) ExpectFolderIsTheCause(message, name);
        EXPECT_EQ(FileBytes(name), QByteArray("alt"));
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("projekt.kpm")});
    }
}

} // namespace
