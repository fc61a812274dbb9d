#pragma once

// The lock beside a program-wide list file ("<file>.lock", QLockFile) that
// every save of the list holds. A lock whose program died is taken over at
// once. One whose program is alive is waited for a few seconds, as long as
// a save takes; one held longer belongs to a program that is stuck (stopped,
// hanging on a network share), which no waiting helps, and the refusal names
// that program, its process and since when it holds the list, so that the
// user can end it and try again.

#include <QLockFile>
#include <QString>

class TListFileLock
{
public:
    // Held from here to the destructor; EFileError when it cannot be had.
    // ListName with its article, as the messages name it.
    TListFileLock(const QString& ListName, const QString& FileName);

private:
    QLockFile FLock;
};
