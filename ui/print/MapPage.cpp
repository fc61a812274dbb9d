/*
 * Computes the geometry of the printed map page and draws it, working in tenths of a millimetre.
 * MapPageLayout takes the paper size from the printer info, and the margins and frame switch from
 * the settings. SetupMapPageHeader fills the header from the project texts and the settings.
 * SetPageMapping must be applied to the canvas before DrawMapPage draws the header, the fitted
 * picture and the frame.
 */
#include "ui/print/MapPage.h"

#include "gfx/Canvas.h"
#include "model/base/NumberText.h"
#include "model/base/Utilities.h"
#include "model/settings/KPSettings.h"
#include "ui/print/PageObj.h"
#include "ui/print/PrintInfo.h"

#include <cmath>
#include <cstdint>

TRect TMapPageLayout::Printable() const
{
    // Margins holds distances, not corners, so Right and Bottom are subtracted from the paper
    // size: the defaults give {200, 150, 2100-100=2000, 2970-150=2820}.
    return TRect{Margins.Left, Margins.Top, PaperWidth - Margins.Right, PaperHeight - Margins.Bottom};
}

TRect TMapPageLayout::PictureBox() const
{
    TRect r = Printable();
    // With the default margins the picture starts at 150 + 300 = 450.
    r.Top += MapPageHeaderSpace;
    return r;
}

TMapPageLayout MapPageLayout(const TPrintInfo& Info)
{
    TMapPageLayout page;
    page.PaperWidth = Info.PaperSizeHorz();
    page.PaperHeight = Info.PaperSizeVert();
    page.Margins = PrintMargins;
    page.DrawFrame = DrawFrame;
    return page;
}

QString SimulationDurationText(double Seconds)
{
    // A field whose moment nobody knows gets no number rather than a wrong one.
    if (std::isnan(Seconds)) return QString();
    // Example: 192600 s gives floor(53.5) = 53 hours, which prints as "2 d 5 h". Negative or
    // infinite seconds count as 0 hours and print as "0 d 0 h".
    const double hours = std::isfinite(Seconds) && Seconds > 0 ? std::floor(Seconds / 3600.0) : 0.0;
    const auto total = static_cast<std::int64_t>(hours);
    return Format(QStringLiteral("%d d %d h"), {total / 24, total % 24});
}

void SetupMapPageHeader(TPageHeader& Header, const QString& ProjectName, const QString& Client,
                        double SimulatedSeconds, const TMapPageLayout& Page)
{
    Header.Title = QStringLiteral("Karte");
    Header.Project = ProjectName;
    Header.LblProjectNo = QStringLiteral("Simulationsdauer:");
    Header.ProjectNo = SimulationDurationText(SimulatedSeconds);
    Header.Client = Client;
    Header.SetTop(Page.Margins.Top);
    Header.SetLeft(Page.Margins.Left);
    Header.SetWidth(Page.PaperWidth - Page.Margins.Left - Page.Margins.Right);
    Header.Enclosure.clear();
    Header.SetCompanyName(CompanyLines);
    Header.SetLogoFilename(LogoFile);
    // A LogoStyle of 0 or below shows no logo, 1 shows a small logo, and anything above 1 shows
    // the large one.
    Header.UseLogo = LogoStyle > 0;
    Header.SmallLogo = LogoStyle == 1;
}

void DrawMapPage(TCanvas& Canvas, TPageHeader& Header, const QImage& Picture, const TMapPageLayout& Page)
{
    Header.Draw(Canvas);
    if (!Picture.isNull()) {
        const TRect source{0, 0, Picture.width(), Picture.height()};
        Canvas.StretchDraw(FitRectAspect(Page.PictureBox(), source), Picture);
    }
    if (!Page.DrawFrame) return;
    const TRect p = Page.Printable();
    Canvas.Pen().SetColor(clBlack);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(4);
    // A clear brush keeps the polygon from painting over the picture.
    Canvas.Brush().SetStyle(bsClear);
    const TPoint corners[] = {{p.Left, p.Top}, {p.Right, p.Top}, {p.Right, p.Bottom}, {p.Left, p.Bottom}};
    // Polygon closes the outline from the last corner back to the first.
    Canvas.Polygon(corners);
}

void SetPageMapping(TCanvas& Canvas, const TPrintInfo& Info)
{
    Canvas.SetMapMode(MM_ANISOTROPIC);
    Canvas.SetWindowExtEx(Info.PaperSizeHorz(), Info.PaperSizeVert());
    // The paper in device pixels, straight from the resolution: the printable
    // size in millimetres is rounded and would skew the scale.
    Canvas.SetViewportExtEx(Info.PaperHorzRes(), Info.PaperVertRes());
    const TRect offsets = Info.PaperMargin();
    // Shifting the window origin by the printable-area offset puts logical (0, 0) at the paper
    // corner, while the device's (0, 0) is the printable corner.
    Canvas.SetWindowOrgEx(offsets.Left, offsets.Top);
}
