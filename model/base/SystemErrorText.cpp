/*
 * Turns failure codes into German reasons. Errno values and Qt file-device errors are looked up in
 * two tables through one template search, which picks the write-side wording when the caller asks
 * for write access and the entry has one. An errno missing from its table falls back to its number
 * plus the system's own text. ErrnoOfSystemText goes the other way and recovers an errno from the
 * English text Qt leaves in errorString(). The dangling-link pair reports where a symbolic link
 * points when its target is gone.
 */
#include "model/base/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace {

// A reason for a failure code, with the write side's own words where they
// differ from the read side's.
template <typename TCode> struct TReason {
    TCode Code;
    // Used for read access, and for write access whenever Write is null.
    const char16_t* Read;
    // Null means the write side shares Read's wording.
    const char16_t* Write = nullptr;
};

// A linear scan where the first entry with a matching code wins. Example: EACCES with Write access
// gives that entry's Write text, while ENOSPC with Write access has no Write text and gives Read.
template <typename TCode, std::size_t N>
std::optional<QString> ReasonFor(const TReason<TCode> (&Reasons)[N], TCode Code, TFileAccess Access)
{
    for (const TReason<TCode>& r : Reasons)
        if (r.Code == Code) return QString::fromUtf16(Access == TFileAccess::Write && r.Write ? r.Write : r.Read);
    return std::nullopt;
}

// Several codes share one wording, such as EACCES and EPERM or EMFILE and ENFILE. A code absent
// here reaches the numbered fallback in SystemErrorText.
const TReason<int> ErrnoReasons[] = {
    {ENOENT, u"die Datei ist nicht vorhanden", u"die Datei oder ihr Ordner ist nicht vorhanden"},
    {EACCES, u"keine Berechtigung zum Lesen", u"keine Berechtigung zum Schreiben"},
    {EPERM, u"keine Berechtigung zum Lesen", u"keine Berechtigung zum Schreiben"},
    {ENOSPC, u"kein Speicherplatz mehr auf dem Datenträger"},
    {EDQUOT, u"das Speicherkontingent auf dem Datenträger ist erschöpft"},
    {EROFS, u"der Datenträger ist schreibgeschützt"},
    {EFBIG, u"die Datei wird für den Datenträger zu groß"},
    {EIO, u"Ein-/Ausgabefehler des Datenträgers"},
    {EISDIR, u"an dieser Stelle steht ein Ordner"},
    {ENOTDIR, u"ein Teil des Pfads ist kein Ordner"},
    {ENAMETOOLONG, u"der Name ist zu lang"},
    {ELOOP, u"zu viele symbolische Verknüpfungen"},
    {EMFILE, u"zu viele offene Dateien"},
    {ENFILE, u"zu viele offene Dateien"},
    {ENOMEM, u"der Arbeitsspeicher reicht nicht"},
    {ETXTBSY, u"die Datei wird gerade von einem anderen Programm benutzt"},
    {EBUSY, u"die Datei wird gerade von einem anderen Programm benutzt"},
    {EXDEV, u"die Datei kann nicht über Datenträger hinweg umbenannt werden"},
    {ENXIO, u"das Gerät ist nicht vorhanden"},
    {ENODEV, u"das Gerät ist nicht vorhanden"},
    {EINVAL, u"ungültiger Dateiname oder ungültiger Zugriff"},
    {EEXIST, u"die Datei ist bereits vorhanden"},
    {EBADF, u"die Datei ist nicht geöffnet"},
};

// NoError maps to an empty text, as the header promises. A code not listed gets the generic text
// in FileDeviceErrorText.
const TReason<QFileDevice::FileError> DeviceReasons[] = {
    {QFileDevice::NoError, u""},
    {QFileDevice::ReadError, u"Lesefehler"},
    {QFileDevice::WriteError, u"Schreibfehler"},
    {QFileDevice::FatalError, u"schwerer Fehler des Datenträgers"},
    {QFileDevice::ResourceError, u"kein Speicherplatz oder keine Systemmittel mehr"},
    {QFileDevice::OpenError, u"die Datei kann nicht geöffnet werden",
     u"die Datei kann nicht zum Schreiben geöffnet werden"},
    {QFileDevice::AbortError, u"der Vorgang wurde abgebrochen"},
    {QFileDevice::TimeOutError, u"Zeitüberschreitung"},
    {QFileDevice::RemoveError, u"die Datei kann nicht entfernt werden"},
    {QFileDevice::RenameError, u"die Datei kann nicht umbenannt werden"},
    {QFileDevice::PositionError, u"die Position in der Datei kann nicht gesetzt werden"},
    {QFileDevice::ResizeError, u"die Größe der Datei kann nicht geändert werden"},
    {QFileDevice::PermissionsError, u"keine Berechtigung zum Lesen", u"keine Berechtigung zum Schreiben"},
    {QFileDevice::CopyError, u"die Datei kann nicht kopiert werden"},
};

} // namespace

QString SystemErrorText(int Errno, TFileAccess Access)
{
    if (auto reason = ReasonFor(ErrnoReasons, Errno, Access)) return *reason;
    // The fallback carries both the number and qt_error_string's text, so an unlisted errno still
    // identifies itself.
    return QStringLiteral("Systemfehler %1 (%2)").arg(Errno).arg(qt_error_string(Errno));
}

QString FileDeviceErrorText(QFileDevice::FileError Error, TFileAccess Access)
{
    if (auto reason = ReasonFor(DeviceReasons, Error, Access)) return *reason;
    return QStringLiteral("das System hat keinen Grund genannt");
}

int ErrnoOfSystemText(const QString& Text)
{
    if (Text.isEmpty()) return 0;
    // The numbers Linux uses; Qt may put its own words in front of the
    // system's text ("Cannot open ...: Permission denied").
    for (int e = 1; e < 134; ++e) {
        const QString s = qt_error_string(e);
        // The first e whose text ends Text wins, so when two system texts share an ending the
        // smaller number is returned. Texts starting with "Unknown error" are never matched.
        if (!s.startsWith(QStringLiteral("Unknown error")) && Text.endsWith(s)) return e;
    }
    return 0;
}

QString DanglingLinkTarget(const QString& FileName)
{
    const QFileInfo info(FileName);
    // QFileInfo::exists follows the link, so it is false when the target is missing. Anything that
    // is no symlink, or whose target exists, yields an empty string.
    if (!info.isSymLink() || info.exists()) return QString();
    // The target as the link names it, made absolute against the link's folder.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(info.absolutePath()).filePath(info.symLinkTarget())));
}

QString DanglingLinkText(const QString& FileName)
{
    const QString target = DanglingLinkTarget(FileName);
    // An empty target means there is no dangling link, and that emptiness is passed on so callers
    // can test isEmpty.
    if (target.isEmpty()) return target;
    return QStringLiteral("das Ziel \"%1\" der Verknüpfung ist nicht vorhanden").arg(target);
}
