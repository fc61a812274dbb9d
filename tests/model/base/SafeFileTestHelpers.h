#pragma once

// What the tests of the one writer share: files' bytes, the writer's German
// failure, a folder's entries with hidden ones, and the system calls a save
// uses, changed for the life of a guard.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "model/base/KPError.h"
#include "model/base/SafeFile.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace SafeFileTest {

inline QByteArray Bytes(qsizetype Size, char Fill)
{
    QByteArray b(Size, Fill);
    for (qsizetype i = 0; i < Size; i += 997) b[i] = static_cast<char>('A' + i % 26);
    return b;
}

inline QByteArray FileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Raises EFileError; its message, empty when nothing was raised.
inline QString FailureOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EFileError& e) {
        return e.Message();
    }
    return QString();
}

inline void ExpectNamesFileAndReason(const QString& Message, const QString& File)
{
    EXPECT_TRUE(Message.contains(QDir::toNativeSeparators(File))) << Message.toStdString();
    EXPECT_FALSE(Message.contains(QStringLiteral("Unknown error"))) << Message.toStdString();
    EXPECT_FALSE(Message.trimmed().endsWith(QLatin1Char(':'))) << Message.toStdString();
}

// The old file stays, and the folder that took no temporary file is the
// cause.
inline void ExpectFolderIsTheCause(const QString& Message, const QString& File)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(File).absolutePath());
    EXPECT_TRUE(
        Message.contains(QStringLiteral("im Ordner \"%1\" kann keine Datei angelegt werden").arg(folder)))
        << Message.toStdString();
    EXPECT_TRUE(Message.endsWith(QStringLiteral("Die bisherige Datei bleibt unverändert.")))
        << Message.toStdString();
}

// Every entry of a folder, hidden ones and links included, sorted.
inline QStringList Entries(const QString& Folder)
{
    QStringList all =
        QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    all.sort();
    return all;
}

// The saves made while it lives use System.
class TSaveSystemGuard
{
public:
    explicit TSaveSystemGuard(TSaveSystem System) : FBefore(SetSaveSystem(std::move(System))) {}
    ~TSaveSystemGuard() { SetSaveSystem(FBefore); }
    TSaveSystemGuard(const TSaveSystemGuard&) = delete;
    TSaveSystemGuard& operator=(const TSaveSystemGuard&) = delete;

private:
    TSaveSystem FBefore;
};

// Saves as where the folder takes an unnamed temporary file (O_TMPFILE),
// and as where it refuses one and the named one is made instead.
inline TSaveSystem Unnamed(bool Allowed)
{
    TSaveSystem system;
    system.RefuseUnnamed = !Allowed;
    return system;
}

inline std::string TempKind(const ::testing::TestParamInfo<bool>& Info)
{
    return Info.param ? "Unnamed" : "Named";
}

} // namespace SafeFileTest
