/*
 * Keeps the program's settings as globals and moves them between a settings store and the options
 * dialog. ProgramSettings makes one TProgramSettings on first use, after SetBuiltInDefaults has
 * run once, and its constructor reads the stored values over the globals; each read falls back to
 * the global's current value. Edit fills a dialog record from the globals and copies back only the
 * fields the user changed. It then writes every stored setting except the dashboard scaling, which
 * WriteInstrumentScaling writes on its own. ResetProgramSettings drops the object and restores the
 * defaults, so the next ProgramSettings call reads the store again.
 */
#include "model/settings/KPSettings.h"

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/settings/GeneratorLocation.h"
#include "model/settings/RegistryIniFile.h"
#include "model/settings/SettingsDialogs.h"
#include "model/settings/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <limits>
#include <memory>

// Static values only here: defaults that depend on the environment are filled
// by ResetProgramSettings once main runs.
float BHESize = 4.0f;
float NodeSize = 4.0f;
QString TriangleLocation;
QString TriangleParameter = QStringLiteral("-pqa");
QString TempDir;
bool WarnOnEmptyAutosave = true;
QString DataDir;
bool PDFEnable = false;
QString PDFDriver;
TRect PrintMargins{200, 150, 100, 150};
bool DrawFrame = true;
bool LogMouseWheel = false;
QStringList CompanyLines;
Streamft::TStreamFont CompanyFont;
int LogoStyle = 0;
QString LogoFile;
double DashHPMax = 20;
double DashCOPMax = 8;
double DashElecMax = 20;
int DashHPSeg = 10;
int DashCOPSeg = 5;
int DashElecSeg = 10;

float GridOpacity = 0.4f;
float MapOpacity = 0.8f;
TColor ElementColor = 0x8CB4D2;
TColor HoverColor = 0x008CFF;
bool ShowExampleList = true;
int ExportMegapixels = 8;

namespace {

// Section names of the store; the company section name also prefixes each line's key, as in
// Company0.
const QString SAppearance = QStringLiteral("Appearance");
const QString SModel = QStringLiteral("Model");
const QString STriangle = QStringLiteral("Triangle");
const QString SProgram = QStringLiteral("Program");
const QString SCompany = QStringLiteral("Company");
const QString SFonts = QStringLiteral("Fonts");
const QString SReport = QStringLiteral("Report");
const QString SDashboard = QStringLiteral("Dashboard");

std::unique_ptr<TProgramSettings>& Instance()
{
    // A function-local static, so the object is built only on demand; ResetProgramSettings resets
    // this same pointer.
    static std::unique_ptr<TProgramSettings> p;
    return p;
}

// Whether the globals hold more than their static values: the defaults that
// depend on the environment are set once, and never again behind the back of
// whoever changed a global since.
bool DefaultsSet = false;

void SetBuiltInDefaults()
{
    // ResetModelDefaults also restores the model values and the two list file paths, which are
    // derived from the default list folder.
    DefaultsSet = true;
    ResetModelDefaults();
    BHESize = 4.0f;
    NodeSize = 4.0f;
    // Gives the full path only with a running application object; before one exists
    // DefaultTriangleLocation yields just "triangle".
    TriangleLocation = DefaultTriangleLocation();
    TriangleParameter = QStringLiteral("-pqa");
    TempDir = DefaultTempDir();
    WarnOnEmptyAutosave = true;
    DataDir.clear();
    PDFEnable = false;
    PDFDriver.clear();
    PrintMargins = TRect{200, 150, 100, 150};
    DrawFrame = true;
    LogMouseWheel = false;
    CompanyLines.clear();
    CompanyFont = Streamft::TStreamFont();
    LogoStyle = 0;
    LogoFile.clear();
    DashHPMax = 20;
    DashCOPMax = 8;
    DashElecMax = 20;
    DashHPSeg = 10;
    DashCOPSeg = 5;
    DashElecSeg = 10;
    GridOpacity = 0.4f;
    MapOpacity = 0.8f;
    ElementColor = 0x8CB4D2;
    HoverColor = 0x008CFF;
    ShowExampleList = true;
    ExportMegapixels = 8;
}

// The company lines in the order of their numbers: Company0, Company1, …,
// Company10 (not the alphabetical order of the store); other names follow.
QStringList ReadCompanyLines(const TCustomIniFile& Ini)
{
    QStringList keys = Ini.ReadSection(SCompany);
    // Values are read after sorting, so a gap in the numbers such as Company0, Company2 closes up
    // on the next write, which numbers the lines from 0 again.
    SortByIndexSuffix(keys, SCompany);
    QStringList lines;
    for (const QString& k : keys) lines << Ini.ReadString(SCompany, k, QString());
    return lines;
}

QString FloatText(double X)
{
    return FloatToStr(X);
}

// Dialog values count only where the user changed them; a number text that
// does not convert keeps the old value.
template <typename T, typename U>
void TakeIfChanged(const U& Shown, const U& Now, T& Target)
{
    // Needs only operator==, so it also serves fonts and string lists; a size shown as 4 and
    // returned as 4 leaves the global untouched.
    if (!(Shown == Now)) Target = static_cast<T>(Now);
}

void TakeNumberIfChanged(const QString& Shown, const QString& Now, double& Target)
{
    double v = 0;
    // A changed text that TryStrToFloat rejects leaves Target as it was. Unchanged text is never
    // parsed again, so the global keeps its full precision rather than that of its shown text.
    if (Shown != Now && TryStrToFloat(Now, v)) Target = v;
}

void TakeMarginIfChanged(int Shown, int Now, int& Target)
{
    // The dialog works in millimetres and the globals in tenths. Clamping to a tenth of INT_MAX
    // first keeps the multiplication by 10 from overflowing; 25 mm becomes 250.
    constexpr int limit = std::numeric_limits<int>::max() / 10;
    if (Shown != Now) Target = std::clamp(Now, -limit, limit) * 10;
}

TOptionsDialogData FillOptions()
{
    TOptionsDialogData d;
    d.BHEMapSize = BHESize;
    d.NodeSize = NodeSize;
    d.BHETypes = BHETypesFile;
    d.HeatpumpsFile = HeatpumpsFile;
    d.Lambda = FloatText(DefaultLambda);
    d.RhoCP = FloatText(DefaultRhoCP);
    d.TempDir = TempDir;
    d.DataDir = DataDir;
    d.AutosaveEmpty = WarnOnEmptyAutosave;
    d.RadialR = FloatText(NodeBHERadialDist);
    d.PDFDriver = PDFDriver;
    d.PDFEnable = PDFEnable;
    d.DrawFrame = DrawFrame;
    // Integer division drops the tenths, so 205 shows as 20; this is why margins are written back
    // only when their field changed.
    d.PMLeft = PrintMargins.Left / 10;
    d.PMTop = PrintMargins.Top / 10;
    d.PMRight = PrintMargins.Right / 10;
    d.PMBottom = PrintMargins.Bottom / 10;
    d.CompanyFont.Assign(CompanyFont);
    d.CompanyLines = CompanyLines;
    d.LogoStyle = LogoStyle;
    d.LogoFile = LogoFile;
    return d;
}

void TakeOptions(const TOptionsDialogData& Shown, const TOptionsDialogData& D)
{
    TakeIfChanged(Shown.BHEMapSize, D.BHEMapSize, BHESize);
    TakeIfChanged(Shown.NodeSize, D.NodeSize, NodeSize);
    TakeIfChanged(Shown.BHETypes, D.BHETypes, BHETypesFile);
    TakeIfChanged(Shown.HeatpumpsFile, D.HeatpumpsFile, HeatpumpsFile);
    TakeNumberIfChanged(Shown.Lambda, D.Lambda, DefaultLambda);
    TakeNumberIfChanged(Shown.RhoCP, D.RhoCP, DefaultRhoCP);
    TakeNumberIfChanged(Shown.RadialR, D.RadialR, NodeBHERadialDist);
    TakeIfChanged(Shown.TempDir, D.TempDir, TempDir);
    TakeIfChanged(Shown.DataDir, D.DataDir, DataDir);
    TakeIfChanged(Shown.AutosaveEmpty, D.AutosaveEmpty, WarnOnEmptyAutosave);
    TakeIfChanged(Shown.PDFEnable, D.PDFEnable, PDFEnable);
    TakeIfChanged(Shown.PDFDriver, D.PDFDriver, PDFDriver);
    TakeIfChanged(Shown.DrawFrame, D.DrawFrame, DrawFrame);
    TakeMarginIfChanged(Shown.PMLeft, D.PMLeft, PrintMargins.Left);
    TakeMarginIfChanged(Shown.PMTop, D.PMTop, PrintMargins.Top);
    TakeMarginIfChanged(Shown.PMRight, D.PMRight, PrintMargins.Right);
    TakeMarginIfChanged(Shown.PMBottom, D.PMBottom, PrintMargins.Bottom);
    TakeIfChanged(Shown.CompanyFont, D.CompanyFont, CompanyFont);
    TakeIfChanged(Shown.CompanyLines, D.CompanyLines, CompanyLines);
    TakeIfChanged(Shown.LogoStyle, D.LogoStyle, LogoStyle);
    TakeIfChanged(Shown.LogoFile, D.LogoFile, LogoFile);
}

} // namespace

QString DefaultTempDir()
{
    return DefaultWorkFolder();
}

QString DefaultTriangleLocation()
{
    const QString name = QStringLiteral("triangle");
    // Without an application object there is no program folder, and the bare name is returned.
    if (!QCoreApplication::instance()) return name;
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString WorkTempDir()
{
    // Each call checks the folder anew and may create it, and it can throw EFileError; TempDir
    // itself is returned as it stands.
    return MakeWorkFolder(TempDir);
}

TProgramSettings::TProgramSettings(const QString& ARegPath) : fRegPath(ARegPath)
{
    // The globals already hold their defaults here, and each read uses the current value as its
    // fallback, so a missing key keeps that default.
    ReadSettings();
}

void TProgramSettings::ReadSettings()
{
    // Opened read-only: reading never creates keys in the store.
    const TRegistryIniFile ini(fRegPath, TRegistryRoot::CurrentUser, TRegistryAccess::ReadOnly);
    ReadSettings(ini);
}

void TProgramSettings::ReadSettings(const TCustomIniFile& Ini)
{
    // Each missing key keeps the global's present value, whether that is the built-in default or
    // something set since.
    BHESize = static_cast<float>(Ini.ReadFloat(SAppearance, QStringLiteral("BHE_Size"), BHESize));
    NodeSize = static_cast<float>(Ini.ReadFloat(SAppearance, QStringLiteral("NodeSize"), NodeSize));
    BHETypesFile = Ini.ReadString(SModel, QStringLiteral("BHE_Types"), BHETypesFile);
    HeatpumpsFile = Ini.ReadString(SModel, QStringLiteral("Heatpumps"), HeatpumpsFile);
    DefaultLambda = Ini.ReadFloat(SModel, QStringLiteral("Lambda"), DefaultLambda);
    DefaultRhoCP = Ini.ReadFloat(SModel, QStringLiteral("RhoCP"), DefaultRhoCP);
    NodeBHERadialDist = Ini.ReadFloat(SModel, QStringLiteral("NodeBHERadialDist"), NodeBHERadialDist);
    TriangleLocation = Ini.ReadString(STriangle, QStringLiteral("Location"), TriangleLocation);
    TriangleParameter = Ini.ReadString(STriangle, QStringLiteral("Parameter"), TriangleParameter);
    TempDir = Ini.ReadString(SProgram, QStringLiteral("TempDir"), TempDir);
    WarnOnEmptyAutosave = Ini.ReadBool(SProgram, QStringLiteral("WarnOnEmptyAutosave"), WarnOnEmptyAutosave);
    DataDir = Ini.ReadString(SProgram, QStringLiteral("DataDir"), DataDir);
    PDFEnable = Ini.ReadBool(SProgram, QStringLiteral("PDFEnable"), PDFEnable);
    PDFDriver = Ini.ReadString(SProgram, QStringLiteral("PDFDriver"), PDFDriver);
    TRect m;
    m.Left = Ini.ReadInteger(SProgram, QStringLiteral("MarginLeft"), PrintMargins.Left);
    m.Top = Ini.ReadInteger(SProgram, QStringLiteral("MarginTop"), PrintMargins.Top);
    m.Right = Ini.ReadInteger(SProgram, QStringLiteral("MarginRight"), PrintMargins.Right);
    m.Bottom = Ini.ReadInteger(SProgram, QStringLiteral("MarginBottom"), PrintMargins.Bottom);
    PrintMargins = m;
    DrawFrame = Ini.ReadBool(SProgram, QStringLiteral("DrawFrame"), DrawFrame);
    LogMouseWheel = Ini.ReadBool(SProgram, QStringLiteral("LogMouseWheel"), LogMouseWheel);
    // Replaced, not merged: with no company section the list becomes empty.
    CompanyLines = ReadCompanyLines(Ini);
    CompanyFont.ReadFromIniFile(&Ini, SFonts, SCompany);
    LogoStyle = Ini.ReadInteger(SReport, QStringLiteral("LogoStyle"), LogoStyle);
    LogoFile = Ini.ReadString(SReport, QStringLiteral("LogoFile"), LogoFile);
    DashHPMax = Ini.ReadFloat(SDashboard, QStringLiteral("HP_Max"), DashHPMax);
    DashCOPMax = Ini.ReadFloat(SDashboard, QStringLiteral("COP_Max"), DashCOPMax);
    DashElecMax = Ini.ReadFloat(SDashboard, QStringLiteral("Elec_Max"), DashElecMax);
    DashHPSeg = Ini.ReadInteger(SDashboard, QStringLiteral("HP_Seg"), DashHPSeg);
    DashCOPSeg = Ini.ReadInteger(SDashboard, QStringLiteral("COP_Seg"), DashCOPSeg);
    DashElecSeg = Ini.ReadInteger(SDashboard, QStringLiteral("Elec_Seg"), DashElecSeg);
    // Earlier versions stored their default, a folder every user shares; a
    // folder the user chose stays.
    if (QDir::cleanPath(TempDir) == QDir::cleanPath(SharedWorkFolder())) TempDir = DefaultTempDir();
}

void TProgramSettings::WriteSettings()
{
    TRegistryIniFile ini(fRegPath);
    WriteSettings(ini);
    // The store is updated once, after every value has been written.
    ini.UpdateFile();
}

void TProgramSettings::WriteSettings(TCustomIniFile& Ini)
{
    Ini.WriteFloat(SAppearance, QStringLiteral("BHE_Size"), BHESize);
    Ini.WriteFloat(SAppearance, QStringLiteral("NodeSize"), NodeSize);
    Ini.WriteString(SModel, QStringLiteral("BHE_Types"), BHETypesFile);
    Ini.WriteString(SModel, QStringLiteral("Heatpumps"), HeatpumpsFile);
    Ini.WriteFloat(SModel, QStringLiteral("Lambda"), DefaultLambda);
    Ini.WriteFloat(SModel, QStringLiteral("RhoCP"), DefaultRhoCP);
    Ini.WriteFloat(SModel, QStringLiteral("NodeBHERadialDist"), NodeBHERadialDist);
    // The generator beside the program is not pinned: a copy of the program
    // started elsewhere (installed, or from another build) finds its own.
    if (IsDefaultTriangleLocation(TriangleLocation))
        Ini.EraseSection(STriangle);
    else
        Ini.WriteString(STriangle, QStringLiteral("Location"), TriangleLocation);
    // Written after the possible EraseSection, which also removes Parameter, so the switches are
    // still stored when the location is not.
    Ini.WriteString(STriangle, QStringLiteral("Parameter"), TriangleParameter);
    Ini.WriteString(SProgram, QStringLiteral("TempDir"), TempDir);
    Ini.WriteString(SProgram, QStringLiteral("DataDir"), DataDir);
    Ini.WriteBool(SProgram, QStringLiteral("WarnOnEmptyAutosave"), WarnOnEmptyAutosave);
    Ini.WriteBool(SProgram, QStringLiteral("PDFEnable"), PDFEnable);
    Ini.WriteString(SProgram, QStringLiteral("PDFDriver"), PDFDriver);
    Ini.WriteInteger(SProgram, QStringLiteral("MarginLeft"), PrintMargins.Left);
    Ini.WriteInteger(SProgram, QStringLiteral("MarginTop"), PrintMargins.Top);
    Ini.WriteInteger(SProgram, QStringLiteral("MarginRight"), PrintMargins.Right);
    Ini.WriteInteger(SProgram, QStringLiteral("MarginBottom"), PrintMargins.Bottom);
    Ini.WriteBool(SProgram, QStringLiteral("DrawFrame"), DrawFrame);
    // Cleared first so that lines left from a longer list do not return on the next read: with
    // three stored lines and two now, only Company0 and Company1 remain.
    Ini.EraseSection(SCompany);
    for (int i = 0; i < CompanyLines.size(); ++i)
        Ini.WriteString(SCompany, SCompany + QString::number(i), CompanyLines.at(i));
    CompanyFont.WriteToIniFile(&Ini, SFonts, SCompany);
    Ini.WriteInteger(SReport, QStringLiteral("LogoStyle"), LogoStyle);
    Ini.WriteString(SReport, QStringLiteral("LogoFile"), LogoFile);
}

void TProgramSettings::WriteInstrumentScaling()
{
    TRegistryIniFile ini(fRegPath);
    WriteInstrumentScaling(ini);
    ini.UpdateFile();
}

void TProgramSettings::WriteInstrumentScaling(TCustomIniFile& Ini)
{
    Ini.WriteFloat(SDashboard, QStringLiteral("HP_Max"), DashHPMax);
    Ini.WriteFloat(SDashboard, QStringLiteral("COP_Max"), DashCOPMax);
    Ini.WriteFloat(SDashboard, QStringLiteral("Elec_Max"), DashElecMax);
    Ini.WriteInteger(SDashboard, QStringLiteral("HP_Seg"), DashHPSeg);
    Ini.WriteInteger(SDashboard, QStringLiteral("COP_Seg"), DashCOPSeg);
    Ini.WriteInteger(SDashboard, QStringLiteral("Elec_Seg"), DashElecSeg);
}

bool TProgramSettings::Edit()
{
    // Kept as the record that was shown, so TakeOptions can tell which fields the user changed.
    const TOptionsDialogData shown = FillOptions();
    TOptionsDialogData d = shown;
    // On cancel nothing is taken over and nothing is written.
    if (!ModelUI<TSettingsDialogs>().EditProgramSettings(d)) return false;
    TakeOptions(shown, d);
    // Writes every stored setting, not only the changed ones.
    WriteSettings();
    return true;
}

TProgramSettings& ProgramSettings()
{
    auto& p = Instance();
    if (!p) {
        // Defaults are set here only when nothing has set them since start or the last reset. A
        // global set before the very first call is therefore overwritten at this point.
        if (!DefaultsSet) SetBuiltInDefaults();
        p = std::make_unique<TProgramSettings>(RegistryBasePath);
    }
    return *p;
}

void InitProgramSettings()
{
    // Called only to create the object and read the store; the reference is not used.
    ProgramSettings();
}

void ResetProgramSettings()
{
    // The object is freed before the defaults are restored, and nothing is written to the store.
    Instance().reset();
    SetBuiltInDefaults();
}
