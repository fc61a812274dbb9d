#include "ui/print/MapPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "gfx/Canvas.h"
#include "model/base/KPError.h"
#include "model/base/SafeFile.h"
#include "ui/print/MapPage.h"
#include "ui/print/PageObj.h"
#include "ui/print/PrintInfo.h"

namespace {

// Ends the painter however the drawing ends; a print job or a PDF file that
// was begun must not stay open.
class TPainterEnd {
public:
    explicit TPainterEnd(QPainter& Painter) : FPainter(Painter) {}
    ~TPainterEnd()
    {
        if (FPainter.isActive()) FPainter.end();
    }
    bool End() { return FPainter.end(); }
    TPainterEnd(const TPainterEnd&) = delete;
    TPainterEnd& operator=(const TPainterEnd&) = delete;

private:
    QPainter& FPainter;
};

QString JobName()
{
    QString title = QGuiApplication::applicationDisplayName();
    if (title.isEmpty()) title = QStringLiteral("Mirvatek KP");
    return title + QStringLiteral(" Model");
}

// True when the job was ended cleanly.
bool RunJob(QPrinter& Printer, TPageHeader& Header, const QImage& Picture, const TMapPageText& Text)
{
    TPrintInfo info;
    info.GetInfo(Printer);
    const TMapPageLayout page = MapPageLayout(info);
    SetupMapPageHeader(Header, Text.Project, Text.Client, Text.SimulatedSeconds, page);
    Printer.setDocName(JobName());
    QPainter painter;
    if (!painter.begin(&Printer))
        throw EKPError(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
    TPainterEnd end(painter);
    {
        TCanvas canvas(painter);
        SetPageMapping(canvas, info);
        DrawMapPage(canvas, Header, Picture, page);
    }
    return end.End();
}

// A PDF that QPrinter finished completely ends with its end-of-file marker;
// QPrinter reports no failed write of its own file.
bool CompletePDF(const QByteArray& Data)
{
    return Data.startsWith("%PDF") && Data.trimmed().endsWith("%%EOF");
}

} // namespace

void PrintMapPage(QPrinter& Printer, TPageHeader& Header, const QImage& Picture, const TMapPageText& Text)
{
    if (!RunJob(Printer, Header, Picture, Text))
        throw EKPError(QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden."));
}

QString WithPDFExtension(const QString& FileName)
{
    if (FileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return FileName;
    return FileName + QStringLiteral(".pdf");
}

void WriteMapPDF(const QString& FileName, const QPageLayout& Layout, TPageHeader& Header, const QImage& Picture,
                 const TMapPageText& Text)
{
    // QPrinter writes only to a file name: the page goes to a scratch file
    // first and from there through the program's checked file writing.
    const QString failed = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(FileName);
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw EKPError(failed + QStringLiteral(" Es kann keine temporäre Datei angelegt werden."));
    const QString temp = scratch.filePath(QStringLiteral("karte.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(Layout);
    printer.setOutputFileName(temp);
    bool ok = false;
    try {
        ok = RunJob(printer, Header, Picture, Text);
    } catch (const EKPError&) {
        throw EKPError(failed);
    }
    QByteArray pdf;
    QFile file(temp);
    if (ok && file.open(QIODevice::ReadOnly)) pdf = file.readAll();
    if (!CompletePDF(pdf)) throw EKPError(failed + QStringLiteral(" Das PDF-Dokument ist unvollständig."));
    WriteFileBytes(FileName, pdf);
}
