#pragma once

// The program-wide lists kept in files of their own (heat pumps, probe
// types) are read once and written back later. A file that is there but
// cannot be read still holds the user's entries: the list starts empty, the
// user is told, and the file is kept. It is written over only when the user
// says so, asked the first time the list would be saved; a "No" keeps it for
// the rest of the session, and changes to the list then last until the
// program ends. A kept file the user removed, or a setting that names
// another file, ends the protection.
//
// Use:
//   guard.Load(file, [&] { list.LoadXML(file); });
//   guard.Save(file, [&] { list.SaveXML(file); });

#include <QString>

#include <functional>

class TListFileGuard
{
public:
    // What the messages call the list, with its article ("Die Sondentypenliste").
    explicit TListFileGuard(QString ListName);

    // Runs Load; an error is shown. When FileName exists then, it is kept
    // from now on. False when Load failed.
    bool Load(const QString& FileName, const std::function<void()>& Load);
    // Runs Save unless FileName is a kept file that the user does not want to
    // replace. False when nothing was written; errors of Save propagate.
    bool Save(const QString& FileName, const std::function<void()>& Save);
    // FileName is a kept file, still there.
    bool Keeps(const QString& FileName) const;

private:
    QString FListName;
    QString FKeptFile;
    // The user answered the question about the kept file with "No".
    bool FDeclined = false;
};
