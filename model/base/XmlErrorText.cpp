/*
 * Gives German reasons for pugixml parse failures and, for statuses that point into the text,
 * places them by line and column. XmlParseErrorText first rebuilds the bytes the parser actually
 * scanned through AsParsed, because the parser's offset counts bytes of its UTF-8 copy, not of the
 * buffer as read. It then counts newlines and UTF-8 lead bytes up to that offset.
 */
#include "model/base/XmlErrorText.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

QString XmlParseStatusText(pugi::xml_parse_status Status)
{
    // The switch has no default, so a status value not listed falls through to the numbered text
    // after it.
    switch (Status) {
    case pugi::status_ok:
        return QStringLiteral("kein Fehler");
    case pugi::status_file_not_found:
        return QStringLiteral("Datei nicht gefunden");
    case pugi::status_io_error:
        return QStringLiteral("Lesefehler");
    case pugi::status_out_of_memory:
        return QStringLiteral("nicht genügend Arbeitsspeicher");
    case pugi::status_internal_error:
        return QStringLiteral("interner Fehler des XML-Lesers");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("unbekannte Art von Tag");
    case pugi::status_bad_pi:
        return QStringLiteral("fehlerhafte XML-Deklaration oder Verarbeitungsanweisung");
    case pugi::status_bad_comment:
        return QStringLiteral("fehlerhafter Kommentar");
    case pugi::status_bad_cdata:
        return QStringLiteral("fehlerhafter CDATA-Abschnitt");
    case pugi::status_bad_doctype:
        return QStringLiteral("fehlerhafte Dokumenttyp-Deklaration");
    case pugi::status_bad_pcdata:
        return QStringLiteral("fehlerhafter Text zwischen den Tags");
    case pugi::status_bad_start_element:
        return QStringLiteral("fehlerhaftes Start-Tag");
    case pugi::status_bad_attribute:
        return QStringLiteral("fehlerhaftes Attribut");
    case pugi::status_bad_end_element:
        return QStringLiteral("fehlerhaftes End-Tag");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Start- und End-Tag passen nicht zusammen");
    case pugi::status_append_invalid_root:
        return QStringLiteral("Knoten an dieser Stelle nicht erlaubt");
    case pugi::status_no_document_element:
        return QStringLiteral("kein Wurzelelement");
    }
    return QStringLiteral("unbekannter Fehler %1 des XML-Lesers").arg(static_cast<int>(Status));
}

namespace {

// The text as the parser saw it: it converts every other encoding to UTF-8 before it
// parses (a byte-order mark included), and its offset counts bytes of that.
std::optional<QByteArray> AsParsed(const QByteArray& Buffer, pugi::xml_encoding Encoding)
{
    // from stays unset only on the paths that return early.
    QStringConverter::Encoding from;
    switch (Encoding) {
    case pugi::encoding_utf8:
        return Buffer;
    case pugi::encoding_utf16_le:
        from = QStringConverter::Utf16LE;
        break;
    case pugi::encoding_utf16_be:
        from = QStringConverter::Utf16BE;
        break;
    case pugi::encoding_utf32_le:
        from = QStringConverter::Utf32LE;
        break;
    case pugi::encoding_utf32_be:
        from = QStringConverter::Utf32BE;
        break;
    case pugi::encoding_latin1:
        from = QStringConverter::Latin1;
        break;
    // Any encoding without a counterpart here yields nothing, and the caller falls back to the raw
    // byte offset.
    default:
        return std::nullopt;
    }
    // ConvertInitialBom keeps a leading byte-order mark as a character, so the UTF-8 result starts
    // with EF BB BF as the parser's copy does. The line count below skips those three bytes.
    QStringDecoder decode(from, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(Buffer);
    return text.toUtf8();
}

} // namespace

QString XmlParseErrorText(const pugi::xml_parse_result& Result, const QByteArray& Buffer)
{
    const QString reason = XmlParseStatusText(Result.status);
    // Statuses ordered before status_unrecognized_tag (ok, file, I/O, memory, internal) and the
    // missing-root status get the bare reason.
    if (Result.status < pugi::status_unrecognized_tag || Result.status == pugi::status_no_document_element)
        return reason; // no place in the text to show
    const std::optional<QByteArray> parsed = AsParsed(Buffer, Result.encoding);
    if (!parsed)
        return QStringLiteral("%1 (Stelle %2)").arg(reason).arg(static_cast<qint64>(Result.offset) + 1);
    const QByteArray& text = *parsed;
    // The clamp keeps an offset beyond the rebuilt text from reading past its end.
    const qsizetype offset = std::clamp<qsizetype>(static_cast<qsizetype>(Result.offset), 0, text.size());
    // A byte-order mark takes no column.
    qsizetype line = 1, lineStart = text.startsWith("\xEF\xBB\xBF") && offset >= 3 ? 3 : 0;
    for (qsizetype i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // Columns count characters: continuation bytes of UTF-8 sequences are left out.
    qsizetype column = 1;
    for (qsizetype i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return QStringLiteral("%1 (Zeile %2, Spalte %3)").arg(reason).arg(line).arg(column);
}
