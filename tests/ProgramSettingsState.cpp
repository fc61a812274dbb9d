// The program's settings for the after-each-test check (StateCheck.h): every
// option and default the program keeps globally. Compiled into each test
// executable that links the settings (cmake/KPTests.cmake), never into a
// library, so that its registration below is always linked.
#include "StateCheck.h"
#include "model/base/Versions.h"
#include "model/settings/KPSettings.h"
#include "model/settings/ModelDefaults.h"

namespace {

QString Text(double V)
{
    return QString::number(V, 'g', 17);
}

QString Text(const QString& V)
{
    return V;
}

QString Text(bool V)
{
    return V ? QStringLiteral("true") : QStringLiteral("false");
}

QString Text(int V)
{
    return QString::number(V);
}

QString Text(unsigned V)
{
    return QString::number(V);
}

QString Text(const QStringList& V)
{
    return V.join(QLatin1Char('|'));
}

QString Text(const TRect& V)
{
    return QStringLiteral("%1 %2 %3 %4").arg(V.Left).arg(V.Top).arg(V.Right).arg(V.Bottom);
}

QString Text(const Streamft::TStreamFont& V)
{
    return QStringLiteral("%1 %2 colour %3 bold %4 italic %5 underline %6 strike-out %7")
        .arg(V.FontName())
        .arg(V.Size())
        .arg(V.Color())
        .arg(V.Bold())
        .arg(V.Italic())
        .arg(V.UnderLine())
        .arg(V.StrikeOut());
}

#define KP_SETTING(Name) E.insert(QStringLiteral("setting " #Name), Text(Name))

void ReadProgramSettings(TStateEntries& E)
{
    // model/settings/ModelDefaults.h
    KP_SETTING(DefaultLambda);
    KP_SETTING(DefaultRhoCP);
    KP_SETTING(NodeBHERadialDist);
    KP_SETTING(HeatpumpsFile);
    KP_SETTING(BHETypesFile);
    // model/settings/KPSettings.h, stored
    KP_SETTING(BHESize);
    KP_SETTING(NodeSize);
    KP_SETTING(TriangleLocation);
    KP_SETTING(TriangleParameter);
    KP_SETTING(TempDir);
    KP_SETTING(WarnOnEmptyAutosave);
    KP_SETTING(DataDir);
    KP_SETTING(PDFEnable);
    KP_SETTING(PDFDriver);
    KP_SETTING(PrintMargins);
    KP_SETTING(DrawFrame);
    KP_SETTING(LogMouseWheel);
    KP_SETTING(CompanyLines);
    KP_SETTING(CompanyFont);
    KP_SETTING(LogoStyle);
    KP_SETTING(LogoFile);
    KP_SETTING(DashHPMax);
    KP_SETTING(DashCOPMax);
    KP_SETTING(DashElecMax);
    KP_SETTING(DashHPSeg);
    KP_SETTING(DashCOPSeg);
    KP_SETTING(DashElecSeg);
    // model/settings/KPSettings.h, the main window's
    KP_SETTING(GridOpacity);
    KP_SETTING(MapOpacity);
    KP_SETTING(ElementColor);
    KP_SETTING(HoverColor);
    KP_SETTING(ShowExampleList);
    KP_SETTING(ExportMegapixels);
    // model/base/Versions.h: the version of the file being read, which every
    // loader consults
    KP_SETTING(FileVersionMajor);
    KP_SETTING(FileVersionMinor);
}

#undef KP_SETTING

// The program reads its settings at start-up; so does every test process.
const bool Registered = (AddStateSource(&ReadProgramSettings, &InitProgramSettings), true);

} // namespace
