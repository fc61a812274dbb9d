#pragma once

// Another running program that holds a list file's lock, as a live
// QLockFile owner does: a child process of the test (the same program, so
// that QLockFile does not take the pid for one reused by another program)
// that the lock file names and that holds the file's lock while it lives.
// Since sets the lock file's time: an old one stands for a program that
// hangs. The child is killed at the end; its lock file stays behind as a
// crashed program's does.
//
//   THeldListLock held(file + ".lock");
//   ASSERT_TRUE(held.Holding());

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QString>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class THeldListLock
{
public:
    explicit THeldListLock(const QString& LockFile, const QDateTime& Since = QDateTime::currentDateTime())
    {
        // A lock file as QLockFile writes it, with the child's pid in it.
        QByteArray content;
        {
            QLockFile own(LockFile);
            if (!own.tryLock(0)) return;
            QFile f(LockFile);
            if (!f.open(QIODevice::ReadOnly)) return;
            content = f.readAll();
        }
        int go[2], ready[2];
        if (::pipe(go) != 0 || ::pipe(ready) != 0) return;
        const QByteArray path = QFile::encodeName(LockFile);
        FPid = ::fork();
        if (FPid == 0) {
            // Only calls that are safe after a fork in a threaded process.
            char c = 0;
            if (::read(go[0], &c, 1) != 1) ::_exit(1);
            const int fd = ::open(path.constData(), O_RDWR);
            c = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            if (::write(ready[1], &c, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(go[0]);
        ::close(ready[1]);
        if (FPid > 0) {
            const int eol = content.indexOf('\n');
            content = QByteArray::number(qint64(FPid)) + content.mid(eol < 0 ? content.size() : eol);
            QFile f(LockFile);
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                f.write(content);
                f.flush();
                f.setFileTime(Since, QFileDevice::FileModificationTime);
                f.close();
                char c = 1;
                if (::write(go[1], &c, 1) == 1 && ::read(ready[0], &c, 1) == 1) FHolding = c == 1;
            }
        }
        ::close(go[1]);
        ::close(ready[0]);
    }
    ~THeldListLock() { End(); }
    THeldListLock(const THeldListLock&) = delete;
    THeldListLock& operator=(const THeldListLock&) = delete;

    bool Holding() const { return FHolding; }
    qint64 Pid() const { return FPid; }
    // The program ends (is killed): its lock is then stale.
    void End()
    {
        if (FPid <= 0) return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
        FHolding = false;
    }

private:
    pid_t FPid = -1;
    bool FHolding = false;
};
