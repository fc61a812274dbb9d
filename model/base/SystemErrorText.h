#pragma once

// The operating system's reasons for a failed file access, in German. The
// system's own texts ("No space left on device") are English whatever the
// user's language is; every file message the program shows takes its reason
// from here, the read side and the write side alike.

#include <QFileDevice>
#include <QString>

enum class TFileAccess { Read, Write };

// The reason for Errno, lower-case so that it reads after a colon ("kein
// Speicherplatz mehr auf dem Datenträger"). An errno without a German text
// of its own is named with its number and the system's text.
QString SystemErrorText(int Errno, TFileAccess Access);

// The same for a Qt file device's error, for the rare failure that leaves no
// errno behind; empty for NoError.
QString FileDeviceErrorText(QFileDevice::FileError Error, TFileAccess Access);

// The errno behind a Qt device's errorString(): Qt keeps only the system's
// English text of the failing call, not its number. 0 when the text names
// no system error.
int ErrnoOfSystemText(const QString& Text);

// For a link whose target is missing (ENOENT on opening it): that target,
// absolute and in native form; empty when FileName is no such link.
QString DanglingLinkTarget(const QString& FileName);
// The reason for such a link: "das Ziel „…“ der Verknüpfung ist nicht
// vorhanden" with the quotes of the other file messages; empty likewise.
QString DanglingLinkText(const QString& FileName);
