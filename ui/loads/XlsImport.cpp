/*
 * Reads the first worksheet of an Excel 97–2003 workbook through FreeXL into rows of typed
 * QVariants. TXlsHandle owns the open workbook, so every throw from Fail still closes it.
 * ReadXlsFirstSheet walks the sheet row by row and converts each cell with CellValue. XlsRowEmpty
 * lets callers skip rows with no content. A failing library call stops the whole read with an
 * EKPError.
 */
#include "ui/loads/XlsImport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include "model/base/FileBounds.h"
#include "model/base/FileRead.h"
#include "model/base/KPError.h"

#include <algorithm>
#include <freexl.h>

namespace {

// Closes the workbook on every way out.
class TXlsHandle {
public:
    // A failed open leaves FHandle null, so a null Get() is how the caller learns of it.
    explicit TXlsHandle(const QString& FileName)
    {
        const QByteArray path = QFile::encodeName(FileName);
        if (freexl_open(path.constData(), &FHandle) != FREEXL_OK) {
            if (FHandle) freexl_close(FHandle);
            FHandle = nullptr;
        }
    }
    ~TXlsHandle()
    {
        if (FHandle) freexl_close(FHandle);
    }
    TXlsHandle(const TXlsHandle&) = delete;
    TXlsHandle& operator=(const TXlsHandle&) = delete;
    const void* Get() const { return FHandle; }

private:
    const void* FHandle = nullptr;
};

QVariant CellValue(const FreeXL_CellValue& C)
{
    switch (C.type) {
    // Integer cells come back as double too, so a caller sees one type for every number.
    case FREEXL_CELL_INT: return static_cast<double>(C.value.int_value);
    case FREEXL_CELL_DOUBLE: return C.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(C.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(C.value.text_value), QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_DATETIME: {
        // As written in the sheet, in no time zone: a local time would lose
        // or move the hour that daylight saving skips.
        const QString t = QString::fromLatin1(C.value.text_value);
        // Characters 0 to 9 hold the date and those from 11 on hold the time; the separator at 10
        // is skipped.
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime h = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
        return QDateTime(d, h, Qt::UTC);
    }
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(C.value.text_value), QStringLiteral("HH:mm:ss"));
    // Empty cells and any other cell type give an invalid QVariant, which XlsRowEmpty counts as
    // empty.
    default: return {};
    }
}

[[noreturn]] void Fail(const QString& FileName)
{
    throw EKPError(QStringLiteral("Die Datei \"%1\" kann nicht als Excel-Arbeitsmappe (*.xls) gelesen werden.")
                       .arg(FileName));
}

} // namespace

QList<TXlsRow> ReadXlsFirstSheet(const QString& FileName, int Columns)
{
    // The library opens the file itself: a device, a FIFO or an absurdly
    // large file is refused before it does.
    CheckFileToRead(FileName, TFileKind{QStringLiteral("Excel-Arbeitsmappe"), MaxSpreadsheetFileBytes});
    TXlsHandle xls(FileName);
    if (!xls.Get() || freexl_select_active_worksheet(xls.Get(), 0) != FREEXL_OK) Fail(FileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.Get(), &rows, &columns) != FREEXL_OK) Fail(FileName);
    // Never asks for a column past the sheet's width. With Columns 5 on a sheet three columns
    // wide, each row holds 3 values; a negative Columns gives one empty row per sheet row.
    const int used = std::clamp(Columns, 0, static_cast<int>(columns));
    QList<TXlsRow> result;
    result.reserve(static_cast<qsizetype>(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        TXlsRow row;
        for (int c = 0; c < used; ++c) {
            FreeXL_CellValue cell;
            // One unreadable cell fails the whole file rather than leaving a gap in the row.
            if (freexl_get_cell_value(xls.Get(), r, static_cast<unsigned short>(c), &cell) != FREEXL_OK)
                Fail(FileName);
            row << CellValue(cell);
        }
        result << row;
    }
    return result;
}

bool XlsRowEmpty(const TXlsRow& Row)
{
    for (const QVariant& v : Row)
        if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) return false;
    return true;
}
