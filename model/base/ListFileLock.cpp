#include "model/base/ListFileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "model/base/KPError.h"
#include "model/base/SafeFile.h"

namespace {

// A copy that crashed while saving leaves its lock behind; QLockFile takes
// it over at once when its process is gone on this host, and after this
// time when it was held from another host.
constexpr int StaleLockMs = 30 * 1000;
// How long a save waits for another copy's save to end.
constexpr int LockWaitMs = 5 * 1000;
// A save holds the lock for far less: a lock held longer is not waited for.
constexpr qint64 HungAfterMs = 10 * 1000;

QString LockFileName(const QString& FileName)
{
    return FileName + QStringLiteral(".lock");
}

// How long the lock file has been there; 0 when it is gone.
qint64 HeldForMs(const QString& FileName)
{
    const QFileInfo info(LockFileName(FileName));
    if (!info.exists()) return 0;
    return info.lastModified().msecsTo(QDateTime::currentDateTime());
}

QString HeldMessage(const QLockFile& Lock, const QString& ListName, const QString& FileName)
{
    const QString file = QDir::toNativeSeparators(FileName);
    qint64 pid = 0;
    QString host, app;
    const QFileInfo info(LockFileName(FileName));
    if (!Lock.getLockInfo(&pid, &host, &app) || !info.exists())
        return QStringLiteral("%1 \"%2\" wird gerade von einem anderen Programm gespeichert und wurde nicht "
                              "gespeichert. Bitte versuchen Sie es gleich noch einmal.")
            .arg(ListName, file);
    QString process = QStringLiteral("Prozess %1").arg(pid);
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        process += QStringLiteral(" auf dem Rechner „%1“").arg(host);
    const QString who = app.isEmpty() ? process : QStringLiteral("„%1“, %2").arg(app, process);
    const QDateTime since = info.lastModified();
    QString text =
        QStringLiteral("%1 \"%2\" wurde nicht gespeichert: Ein anderes laufendes Programm (%3) hält "
                       "sie seit %4 gesperrt.")
            .arg(ListName, file, who, since.toString(QStringLiteral("dd.MM.yyyy, HH:mm:ss 'Uhr'")));
    if (since.msecsTo(QDateTime::currentDateTime()) < HungAfterMs)
        return text +
               QStringLiteral(" Es speichert sie vermutlich gerade. Bitte versuchen Sie es gleich noch "
                              "einmal.");
    return text +
           QStringLiteral(" Ein Speichern dauert nur Sekunden: Das Programm hängt vermutlich oder ist "
                          "angehalten. Beenden Sie es (%1) oder warten Sie, bis es die Liste freigibt, "
                          "und versuchen Sie es dann erneut.")
               .arg(process);
}

} // namespace

TListFileLock::TListFileLock(const QString& ListName, const QString& FileName) : FLock(LockFileName(FileName))
{
    // The lock needs the folder; only the program's own folder is made.
    CheckFileFolder(FileName);
    FLock.setStaleLockTime(StaleLockMs);
    if (FLock.tryLock(0)) return;
    // A program that holds the list this long will not let go within the wait.
    if (FLock.error() == QLockFile::LockFailedError && HeldForMs(FileName) < HungAfterMs &&
        FLock.tryLock(LockWaitMs))
        return;
    if (FLock.error() == QLockFile::LockFailedError) throw EFileError(HeldMessage(FLock, ListName, FileName));
    throw EFileError(QStringLiteral("%1 \"%2\" kann nicht gesperrt werden (die Sperrdatei \"%3\" lässt sich "
                                    "nicht anlegen) und wurde nicht gespeichert.")
                         .arg(ListName, QDir::toNativeSeparators(FileName),
                              QDir::toNativeSeparators(LockFileName(FileName))));
}
