#pragma once

// A small file system of its own (tmpfs), to be filled up: a save on a full
// disk must fail and keep the old file, and only a real full disk shows what
// the system does then. Mounting needs the right to (root in CI); where it
// is not allowed the test skips with the reason.
//
//   TSmallDisk disk(512 * 1024);
//   if (!disk.Mounted()) GTEST_SKIP() << disk.Error().toStdString();
//   ...write the old file...; disk.LeaveFree(0); ...save, expect the error...

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TSmallDisk
{
public:
    explicit TSmallDisk(qint64 Bytes)
    {
        if (!FDir.isValid()) {
            FError = QStringLiteral("no temporary folder for the mount point");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(Bytes / 1024) + "k";
        if (::mount("tmpfs", FDir.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            FError = QStringLiteral("mounting a tmpfs is not allowed here: ") +
                     QString::fromLocal8Bit(strerror(errno));
            return;
        }
        FMounted = true;
    }
    ~TSmallDisk()
    {
        if (FFiller >= 0) ::close(FFiller);
        if (FMounted) ::umount2(FDir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    const QString& Error() const { return FError; }
    QString FilePath(const QString& Name) const { return QDir(FDir.path()).filePath(Name); }

    qint64 FreeBytes() const
    {
        struct statvfs s {
        };
        if (::statvfs(FDir.path().toLocal8Bit().constData(), &s) != 0) return -1;
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_bsize);
    }

    // Fills the file system with a filler file until Free bytes (rounded up
    // to whole pages) remain; false when that cannot be arranged.
    bool LeaveFree(qint64 Free)
    {
        if (FFiller < 0)
            FFiller =
                ::open(FilePath(QStringLiteral("filler")).toLocal8Bit().constData(), O_CREAT | O_RDWR, 0600);
        if (FFiller < 0) return false;
        static const char block[4096] = {};
        qint64 size = ::lseek(FFiller, 0, SEEK_END);
        for (;;) {
            const ssize_t n = ::write(FFiller, block, sizeof block);
            if (n <= 0) break;
            size += n;
        }
        const qint64 page = 4096;
        const qint64 release = (Free + page - 1) / page * page;
        if (release > size) return false;
        return ::ftruncate(FFiller, size - release) == 0;
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
    QString FError;
    int FFiller = -1;
};
