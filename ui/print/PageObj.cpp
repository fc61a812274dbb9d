/*
 * TAbstractHeader holds the header's position and size in page units, and its Draw draws nothing
 * and reports 0. TPageHeader draws the framed hlQNB layout: an outer box split at its middle, the
 * right half cut into four rows (title, then three label/value rows), and the left half holding
 * the logo and/or the company lines. CompanyLayout shrinks and trims the company lines to fit, and
 * DrawCompanyLines draws that result. Draw returns Height for either layout, so hlMirvatek keeps
 * its space on the page while drawing nothing.
 */
#include "ui/print/PageObj.h"

#include <QFileInfo>
#include <QImageReader>

#include "gfx/Canvas.h"
#include "model/base/FileBounds.h"
#include "model/base/Rounding.h"
#include "model/base/Utilities.h"
#include "model/settings/KPSettings.h"

#include <algorithm>

TAbstractHeader::TAbstractHeader() = default;

int TAbstractHeader::Draw(TCanvas& ACanvas)
{
    (void)ACanvas;
    return 0;
}

TPageHeader::TPageHeader()
    : LblClient(QStringLiteral("Auftraggeber:")), LblProjectNo(QStringLiteral("Nummer:")),
      LblProject(QStringLiteral("Projekt:"))
{
    FTitleFont.SetBold(true);
    SetCompanyName({QStringLiteral("Mirvatek"), QStringLiteral("Software für Erdwärmesonden"),
                    QStringLiteral("Deutschland"), QStringLiteral("www.mirvatek.de")});
}

void TPageHeader::SetCompanyName(const QStringList& Lines)
{
    FCompanyName = Lines;
    // Each line gets a default font, and the font list is resized with the lines, so
    // CompanyLineFont is valid for every line index.
    FCompanyFonts.assign(size_t(Lines.size()), Streamft::TStreamFont());
}

void TPageHeader::SetLogoFilename(const QString& V)
{
    FLogoFilename = V;
    // The logo is cleared first, so a rejected or unreadable file leaves it empty rather than
    // keeping the previous picture.
    FLogo = QImage();
    // A regular file of a picture's size only: a FIFO would block the reader.
    const QFileInfo info(V);
    if (V.isEmpty() || !info.isFile() || info.size() > MaxPictureFileBytes) return;
    QImageReader reader(V);
    const QImage img = reader.read();
    if (!img.isNull()) FLogo = img;
}

int TPageHeader::Draw(TCanvas& ACanvas)
{
    // With a clear brush, text is drawn without filling a background.
    ACanvas.Brush().SetColor(clWhite);
    ACanvas.Brush().SetStyle(bsClear);
    // Re-set at every draw; the number row's label is the caller's.
    LblProject = QStringLiteral("Projekt:");
    LblClient = QStringLiteral("Auftraggeber:");
    if (Layout == hlQNB) DrawFramedLayout(ACanvas);
    return Height();
}

void TPageHeader::DrawFramedLayout(TCanvas& ACanvas)
{
    const int L = Left(), T = Top(), W = Width(), H = Height();
    // row is a quarter of the height. With H = 250, row = 62, and the dividers fall at T+62, T+125
    // and B-62 = T+188.
    const int R = L + W, B = T + H, M = L + W / 2, row = H / 4;
    ACanvas.Pen().SetColor(clBlack);
    ACanvas.Pen().SetStyle(psSolid);
    ACanvas.Pen().SetWidth(4);
    ACanvas.Rectangle(L, T, R, B);
    ACanvas.Pen().SetWidth(2);
    ACanvas.MoveTo(M, T);
    ACanvas.LineTo(M, B);
    for (int y : {T + row, T + H / 2, B - row}) {
        ACanvas.MoveTo(M, y);
        ACanvas.LineTo(R, y);
    }
    DrawRows(ACanvas, L, T, R, M, H);
    if (UseLogo) DrawLogo(ACanvas, L, T, M, H);
    // A large logo takes the whole left half, so the company lines are drawn only without a logo
    // or beside a small one.
    if (!UseLogo || SmallLogo) DrawCompanyLines(ACanvas);
}

void TPageHeader::DrawRows(TCanvas& C, int L, int T, int R, int M, int H)
{
    (void)L;
    const int row = H / 4;
    FTitleFont.SetCanvasFont(&C);
    // d centres one text line in a quarter row: with H = 250 and a text height of 40, (62.5 - 40)
    // / 2 = 11.25 rounds to 11.
    int d = RoundEven((H / 4.0 - C.TextHeight(QStringLiteral("Xy"))) / 2);
    C.TextOut(M + tx, T + d, Title);

    FDefaultFont.SetCanvasFont(&C);
    d = RoundEven((H / 4.0 - C.TextHeight(QStringLiteral("Xy"))) / 2);
    // The widest of the three labels fixes a common column, so the values line up.
    const int lw = std::max({C.TextWidth(LblProject), C.TextWidth(LblProjectNo), C.TextWidth(LblClient)});
    QString e = Enclosure;
    if (!PageText.isEmpty()) e += QLatin1Char(' ') + PageText;
    // The enclosure and page text are right-aligned in the title row.
    if (!e.isEmpty()) C.TextOut(R - tx - C.TextWidth(e), T + d, e);
    const QString* labels[] = {&LblProject, &LblProjectNo, &LblClient};
    const QString* values[] = {&Project, &ProjectNo, &Client};
    // The gap after the longest label in the font's own measure: ten device
    // units are a space on screen but nothing on a printer's page.
    const int gap = std::max(10, C.TextWidth(QStringLiteral("M")));
    // Rows 1 to 3 lie below the title row and take labels and values at index k-1.
    for (int k = 1; k <= 3; ++k) {
        const int y = T + k * row + d;
        C.TextOut(M + tx, y, *labels[k - 1]);
        C.TextOut(M + tx + lw + gap, y, *values[k - 1]);
    }
}

bool TPageHeader::DrawLogo(TCanvas& C, int L, int T, int M, int H)
{
    if (FLogo.isNull()) return false;
    // The small logo fits a square of side H-5 at the left edge; the large one fills the left half
    // inset by 2 and 3 units.
    const TRect box =
        SmallLogo ? TRect{L + 2, T + 2, L + H - 3, T + H - 3} : TRect{L + 2, T + 2, M - 3, T + H - 3};
    const TRect source{0, 0, FLogo.width(), FLogo.height()};
    C.StretchDraw(FitRectAspect(box, source), FLogo);
    return true;
}

TPageHeader::TCompanyText TPageHeader::CompanyLayout(TCanvas& C) const
{
    const int L = Left(), T = Top(), H = Height(), M = L + Width() / 2;
    const bool logoDrawn = UseLogo && !FLogo.isNull();
    TCompanyText text;
    // When a logo is drawn the box starts H further right, past the small logo's square.
    text.Box = TRect{L + tx + (logoDrawn ? H : 0), T + ty, M - tx, T + H - ty};
    const int width = text.Box.Right - text.Box.Left, height = text.Box.Bottom - text.Box.Top;
    CompanyFont.SetCanvasFont(&C);
    const int full = C.Font().Height();
    // The largest size, in steps of a twentieth, at which every line fits.
    for (int step = 0;; ++step) {
        const double scale = 1 - step / 20.0;
        // Heights stay negative and at least one unit in magnitude; a zero font height stays zero
        // at every step.
        C.Font().SetHeight(full == 0 ? 0 : std::min(-1, RoundEven(full * scale)));
        int widest = 0, total = 0;
        for (const QString& line : FCompanyName) {
            const TSize size = C.TextExtent(line);
            widest = std::max(widest, size.cx);
            total += size.cy;
        }
        // Scales from 1.0 down to 0.6 in steps of 0.05 are tried, at most nine sizes. The 1e-9
        // keeps rounding in 0.65 - 0.05 from stopping a step too early.
        if ((widest <= width && total <= height) || scale - 1 / 20.0 < MinCompanyScale - 1e-9) break;
    }
    text.FontHeight = C.Font().Height();
    const QString ellipsis(QChar(0x2026));
    int y = text.Box.Top;
    for (QString line : FCompanyName) {
        const int h = C.TextHeight(line);
        // The first line that no longer fits in height is dropped along with every line after it.
        if (y + h > text.Box.Bottom) break;
        if (C.TextWidth(line) > width) {
            while (!line.isEmpty() && C.TextWidth(line + ellipsis) > width) line.chop(1);
            line = line.trimmed() + ellipsis;
        }
        text.Lines.push_back(
            TCompanyLine{line, TRect{text.Box.Left, y, text.Box.Left + C.TextWidth(line), y + h}});
        y += h;
    }
    return text;
}

void TPageHeader::DrawCompanyLines(TCanvas& C)
{
    const TCompanyText text = CompanyLayout(C);
    // CompanyLayout's result is drawn at the font height it settled on.
    C.Font().SetHeight(text.FontHeight);
    for (const TCompanyLine& line : text.Lines) C.TextOut(line.Rect.Left, line.Rect.Top, line.Text);
}
