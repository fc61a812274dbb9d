#include "model/base/SystemErrorText.h"

#include <cerrno>

QString SystemErrorText(int Errno, TFileAccess Access)
{
    const bool write = Access == TFileAccess::Write;
    switch (Errno) {
    case ENOENT:
        return write ? QStringLiteral("die Datei oder ihr Ordner ist nicht vorhanden")
                     : QStringLiteral("die Datei ist nicht vorhanden");
    case EACCES:
    case EPERM:
        return write ? QStringLiteral("keine Berechtigung zum Schreiben")
                     : QStringLiteral("keine Berechtigung zum Lesen");
    case ENOSPC:
        return QStringLiteral("kein Speicherplatz mehr auf dem Datenträger");
    case EDQUOT:
        return QStringLiteral("das Speicherkontingent auf dem Datenträger ist erschöpft");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EFBIG:
        return QStringLiteral("die Datei wird für den Datenträger zu groß");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EISDIR:
        return QStringLiteral("an dieser Stelle steht ein Ordner");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfads ist kein Ordner");
    case ENAMETOOLONG:
        return QStringLiteral("der Name ist zu lang");
    case ELOOP:
        return QStringLiteral("zu viele symbolische Verknüpfungen");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("zu viele offene Dateien");
    case ENOMEM:
        return QStringLiteral("der Arbeitsspeicher reicht nicht");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("die Datei wird gerade von einem anderen Programm benutzt");
    case EXDEV:
        return QStringLiteral("die Datei kann nicht über Datenträger hinweg umbenannt werden");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("das Gerät ist nicht vorhanden");
    case EINVAL:
        return QStringLiteral("ungültiger Dateiname oder ungültiger Zugriff");
    case EEXIST:
        return QStringLiteral("die Datei ist bereits vorhanden");
    case EBADF:
        return QStringLiteral("die Datei ist nicht geöffnet");
    default:
        return QStringLiteral("Systemfehler %1 (%2)").arg(Errno).arg(qt_error_string(Errno));
    }
}

QString FileDeviceErrorText(QFileDevice::FileError Error, TFileAccess Access)
{
    const bool write = Access == TFileAccess::Write;
    switch (Error) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::ReadError:
        return QStringLiteral("Lesefehler");
    case QFileDevice::WriteError:
        return QStringLiteral("Schreibfehler");
    case QFileDevice::FatalError:
        return QStringLiteral("schwerer Fehler des Datenträgers");
    case QFileDevice::ResourceError:
        return QStringLiteral("kein Speicherplatz oder keine Systemmittel mehr");
    case QFileDevice::OpenError:
        return write ? QStringLiteral("die Datei kann nicht zum Schreiben geöffnet werden")
                     : QStringLiteral("die Datei kann nicht geöffnet werden");
    case QFileDevice::AbortError:
        return QStringLiteral("der Vorgang wurde abgebrochen");
    case QFileDevice::TimeOutError:
        return QStringLiteral("Zeitüberschreitung");
    case QFileDevice::RemoveError:
        return QStringLiteral("die Datei kann nicht entfernt werden");
    case QFileDevice::RenameError:
        return QStringLiteral("die Datei kann nicht umbenannt werden");
    case QFileDevice::PositionError:
        return QStringLiteral("die Position in der Datei kann nicht gesetzt werden");
    case QFileDevice::ResizeError:
        return QStringLiteral("die Größe der Datei kann nicht geändert werden");
    case QFileDevice::PermissionsError:
        return write ? QStringLiteral("keine Berechtigung zum Schreiben")
                     : QStringLiteral("keine Berechtigung zum Lesen");
    case QFileDevice::CopyError:
        return QStringLiteral("die Datei kann nicht kopiert werden");
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("das System hat keinen Grund genannt");
}

int ErrnoOfSystemText(const QString& Text)
{
    if (Text.isEmpty()) return 0;
    // The numbers Linux uses; Qt may put its own words in front of the
    // system's text ("Cannot open ...: Permission denied").
    for (int e = 1; e < 134; ++e) {
        const QString s = qt_error_string(e);
        if (!s.startsWith(QStringLiteral("Unknown error")) && Text.endsWith(s)) return e;
    }
    return 0;
}
