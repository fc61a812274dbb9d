/*
 * Tests the program-wide settings, kept in global variables that ProgramSettings() fills from the
 * store on its first call after ResetProgramSettings(). The reset puts every global back to its
 * default without reading. WriteSettings writes all values except the dashboard scaling, which
 * WriteInstrumentScaling writes apart. A TMemIniFile given to either logs each write as "W
 * Section\\Key" and each erase as "E Section". Edit copies the values into TOptionsDialogData and
 * hands it to the TSettingsDialogs installed through TModelUIScope. It takes the fields back and
 * writes only when the dialog is accepted.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "SettingsTestHelpers.h"
#include "TestLocale.h"
#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/settings/KPSettings.h"
#include "model/settings/RegistryIniFile.h"
#include "model/settings/SettingsDialogs.h"

#include <gtest/gtest.h>

namespace {

// The base key; tests check whether anything was written by asking whether this key exists.
const QString Key = RegistryBasePath;

class ProgramSettingsTest : public ::testing::Test {
protected:
    TEmptySettingsStore FStore;

    // Each test starts from defaults and an unread settings object, so globals changed by one test
    // cannot leak into another.
    void SetUp() override
    {
        ResetProgramSettings();
    }
    void TearDown() override { ResetProgramSettings(); }
};

// Every stored setting set to a value other than its default.
void SetEveryValue()
{
    BHESize = 6.5f;
    NodeSize = 2.25f;
    BHETypesFile = "/daten/typen.xml";
    HeatpumpsFile = "/daten/wp.kph";
    DefaultLambda = 2.7;
    DefaultRhoCP = 2.1;
    NodeBHERadialDist = 0.8;
    TriangleLocation = "/opt/triangle";
    TriangleParameter = "-pq30a";
    TempDir = "/var/tmp/kp";
    WarnOnEmptyAutosave = false;
    DataDir = "/daten";
    PDFEnable = true;
    PDFDriver = "PDF-Drucker";
    PrintMargins = TRect{205, 151, 99, 300};
    DrawFrame = false;
    CompanyLines = QStringList{"Ingenieurbüro Müller", "Hauptstraße 1", "Köln"};
    CompanyFont.SetFontName("Verdana");
    CompanyFont.SetSize(11);
    CompanyFont.SetItalic(true);
    CompanyFont.SetColor(0x336699);
    LogoStyle = 2;
    LogoFile = "/daten/logo.png";
}

void ExpectEveryValue()
{
    EXPECT_EQ(BHESize, 6.5f);
    EXPECT_EQ(NodeSize, 2.25f);
    EXPECT_EQ(BHETypesFile, "/daten/typen.xml");
    EXPECT_EQ(HeatpumpsFile, "/daten/wp.kph");
    EXPECT_EQ(DefaultLambda, 2.7);
    EXPECT_EQ(DefaultRhoCP, 2.1);
    EXPECT_EQ(NodeBHERadialDist, 0.8);
    EXPECT_EQ(TriangleLocation, "/opt/triangle");
    EXPECT_EQ(TriangleParameter, "-pq30a");
    EXPECT_EQ(TempDir, "/var/tmp/kp");
    EXPECT_FALSE(WarnOnEmptyAutosave);
    EXPECT_EQ(DataDir, "/daten");
    EXPECT_TRUE(PDFEnable);
    EXPECT_EQ(PDFDriver, "PDF-Drucker");
    EXPECT_EQ(PrintMargins, (TRect{205, 151, 99, 300}));
    EXPECT_FALSE(DrawFrame);
    EXPECT_EQ(CompanyLines, (QStringList{"Ingenieurbüro Müller", "Hauptstraße 1", "Köln"}));
    EXPECT_EQ(CompanyFont.FontName(), "Verdana");
    EXPECT_EQ(CompanyFont.Size(), 11);
    EXPECT_TRUE(CompanyFont.Italic());
    EXPECT_FALSE(CompanyFont.Bold());
    EXPECT_EQ(CompanyFont.Color(), 0x336699);
    EXPECT_EQ(LogoStyle, 2);
    EXPECT_EQ(LogoFile, "/daten/logo.png");
}

// The list files default to the "Mirvatek" folder under the generic data location, the working
// folder to "Arbeitsordner" under the cache location, and the generator to "triangle" beside the
// executable.
void ExpectDefaults()
{
    EXPECT_EQ(BHESize, 4.0f);
    EXPECT_EQ(NodeSize, 4.0f);
    const QString listFolder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("Mirvatek");
    EXPECT_EQ(BHETypesFile, QDir(listFolder).filePath("bhetypes.xml"));
    EXPECT_EQ(HeatpumpsFile, QDir(listFolder).filePath("heatpumps.kph"));
    EXPECT_EQ(DefaultLambda, 2.0);
    EXPECT_EQ(DefaultRhoCP, 2.5);
    EXPECT_EQ(NodeBHERadialDist, 1.0);
    EXPECT_EQ(TriangleLocation, QDir(QCoreApplication::applicationDirPath()).filePath("triangle"));
    EXPECT_EQ(TriangleParameter, "-pqa");
    EXPECT_EQ(TempDir, QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath("Arbeitsordner"));
    EXPECT_TRUE(WarnOnEmptyAutosave);
    EXPECT_EQ(DataDir, "");
    EXPECT_FALSE(PDFEnable);
    EXPECT_EQ(PDFDriver, "");
    EXPECT_EQ(PrintMargins, (TRect{200, 150, 100, 150}));
    EXPECT_TRUE(DrawFrame);
    EXPECT_FALSE(LogMouseWheel);
    EXPECT_TRUE(CompanyLines.isEmpty());
    EXPECT_EQ(CompanyFont, Streamft::TStreamFont());
    EXPECT_EQ(LogoStyle, 0);
    EXPECT_EQ(LogoFile, "");
    EXPECT_EQ(DashHPMax, 20);
    EXPECT_EQ(DashCOPMax, 8);
    EXPECT_EQ(DashElecMax, 20);
    EXPECT_EQ(DashHPSeg, 10);
    EXPECT_EQ(DashCOPSeg, 5);
    EXPECT_EQ(DashElecSeg, 10);
}

TEST_F(ProgramSettingsTest, EmptyStoreGivesTheDefaults)
{
    EXPECT_EQ(ProgramSettings().RegPath(), "Software\\Mirvatek\\KP\\2.0");
    ExpectDefaults();
    EXPECT_EQ(GridOpacity, 0.4f);
    EXPECT_EQ(MapOpacity, 0.8f);
    EXPECT_EQ(ElementColor, 0x8CB4D2u);
    EXPECT_EQ(HoverColor, 0x008CFFu);
    EXPECT_TRUE(ShowExampleList);
    EXPECT_EQ(ExportMegapixels, 8);
    // Nothing was created by reading.
    EXPECT_FALSE(TRegistryIniFile(Key).KeyExists());
    EXPECT_FALSE(QFileInfo::exists(TempDir));
}

TEST_F(ProgramSettingsTest, WriteThenReadReturnsEveryValue)
{
    ProgramSettings();
    SetEveryValue();
    ProgramSettings().WriteSettings();
    // After the reset the defaults hold until ProgramSettings() reads the store again.
    ResetProgramSettings();
    ExpectDefaults();
    ProgramSettings();
    ExpectEveryValue();
}

TEST_F(ProgramSettingsTest, ValuesAreKeptWithTheirTypes)
{
    // A settings object built directly writes the same globals as the shared one.
    TProgramSettings settings("Software\\Mirvatek\\KP\\2.0");
    SetEveryValue();
    settings.WriteSettings();
    struct Case {
        const char* Key;
        const char* Text;
    } cases[] = {{"2.0/Appearance/BHE_Size", "6.5"},  {"2.0/Model/Lambda", "2.7"},
                 {"2.0/Model/RhoCP", "2.1"},           {"2.0/Program/PDFEnable", "1"},
                 {"2.0/Program/DrawFrame", "0"},       {"2.0/Program/MarginLeft", "205"},
                 {"2.0/Company/Company0", "Ingenieurbüro Müller"}, {"2.0/Fonts/CompanySize", "11"},
                 {"2.0/Fonts/CompanyItalic", "1"},     {"2.0/Report/LogoStyle", "2"}};
    // Floats are stored as their shortest text ("6.5"), booleans as "1" or "0", margins as
    // integers, and company lines and font fields as separate values.
    for (const Case& c : cases) EXPECT_EQ(StoredValue(c.Key).toString(), QString::fromUtf8(c.Text)) << c.Key;
}

TEST_F(ProgramSettingsTest, WriteOrder)
{
    ProgramSettings();
    CompanyLines = QStringList{"a", "b"};
    // Only a chosen generator location is written (the default one is not).
    TriangleLocation = "/opt/triangle";
    // The logging ini records each call in order, so this list pins both which keys are written
    // and their sequence.
    TMemIniFile ini;
    ProgramSettings().WriteSettings(ini);
    // The Company section is erased before its lines are written, so lines left over from a longer
    // earlier list disappear.
    const QStringList expected = {
        "W Appearance\\BHE_Size", "W Appearance\\NodeSize", "W Model\\BHE_Types", "W Model\\Heatpumps",
        "W Model\\Lambda", "W Model\\RhoCP", "W Model\\NodeBHERadialDist", "W Triangle\\Location",
        "W Triangle\\Parameter", "W Program\\TempDir", "W Program\\DataDir", "W Program\\WarnOnEmptyAutosave",
        "W Program\\PDFEnable", "W Program\\PDFDriver", "W Program\\MarginLeft", "W Program\\MarginTop",
        "W Program\\MarginRight", "W Program\\MarginBottom", "W Program\\DrawFrame", "E Company",
        "W Company\\Company0", "W Company\\Company1", "W Fonts\\CompanyName", "W Fonts\\CompanySize",
        "W Fonts\\CompanyBold", "W Fonts\\CompanyItalic", "W Fonts\\CompanyUnderLine", "W Fonts\\CompanyStrikeOut",
        "W Fonts\\CompanyColor", "W Report\\LogoStyle", "W Report\\LogoFile"};
    EXPECT_EQ(ini.Log, expected);

    // The dashboard scaling goes through its own write routine, with six values.
    TMemIniFile dash;
    ProgramSettings().WriteInstrumentScaling(dash);
    EXPECT_EQ(dash.Log, (QStringList{"W Dashboard\\HP_Max", "W Dashboard\\COP_Max", "W Dashboard\\Elec_Max",
                                     "W Dashboard\\HP_Seg", "W Dashboard\\COP_Seg", "W Dashboard\\Elec_Seg"}));
}

TEST_F(ProgramSettingsTest, InstrumentScalingIsWrittenApart)
{
    ProgramSettings();
    DashHPMax = 35;
    DashCOPSeg = 7;
    ProgramSettings().WriteSettings();
    // A normal write leaves the dashboard values out of the store.
    EXPECT_FALSE(StoredValue("2.0/Dashboard/HP_Max").isValid());

    ProgramSettings().WriteInstrumentScaling();
    EXPECT_EQ(StoredValue("2.0/Dashboard/HP_Max").toString(), "35");
    ResetProgramSettings();
    ProgramSettings();
    EXPECT_EQ(DashHPMax, 35);
    EXPECT_EQ(DashCOPSeg, 7);
    // A dashboard value that was never changed reads back as its default of 10.
    EXPECT_EQ(DashElecSeg, 10);
}

TEST_F(ProgramSettingsTest, CompanyLinesShrinkAndKeepTheirOrder)
{
    ProgramSettings();
    CompanyLines = QStringList{"eins", "zwei", "drei"};
    ProgramSettings().WriteSettings();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Mirvatek", "KP");
    s.beginGroup("2.0/Company");
    EXPECT_EQ(s.childKeys(), (QStringList{"Company0", "Company1", "Company2"}));
    s.endGroup();

    CompanyLines = QStringList{"nur eine"};
    ProgramSettings().WriteSettings();
    // s was opened before this write, so it re-reads the store before its keys are listed.
    s.sync();
    s.beginGroup("2.0/Company");
    EXPECT_EQ(s.childKeys(), QStringList{"Company0"});
    s.endGroup();
    ProgramSettings().ReadSettings();
    EXPECT_EQ(CompanyLines, QStringList{"nur eine"});

    // Twelve lines come back in order; sorting the names as text would put Company10 before
    // Company2.
    QStringList twelve;
    for (int i = 0; i < 12; ++i) twelve << QString("Zeile %1").arg(i);
    CompanyLines = twelve;
    ProgramSettings().WriteSettings();
    CompanyLines.clear();
    ProgramSettings().ReadSettings();
    EXPECT_EQ(CompanyLines, twelve);
}

TEST_F(ProgramSettingsTest, MissingCompanySectionEmptiesTheLines)
{
    ProgramSettings();
    CompanyLines = QStringList{"alt"};
    // With no Company section in the store, reading empties the lines instead of keeping the old
    // ones.
    ProgramSettings().ReadSettings();
    EXPECT_TRUE(CompanyLines.isEmpty());
}

TEST_F(ProgramSettingsTest, ValuesOfTheWrongTypeFallBackToTheirDefaults)
{
    struct Case {
        const char* Key;
        QVariant Value;
    } cases[] = {{"2.0/Model/Lambda", "zwei"},           {"2.0/Appearance/BHE_Size", "gross"},
                 {"2.0/Program/MarginLeft", "2,5"},      {"2.0/Program/DrawFrame", "ja"},
                 {"2.0/Dashboard/HP_Seg", "viele"},      {"2.0/Model/RhoCP", QByteArray("\x01\x02")},
                 {"2.0/Program/TempDir", QByteArray("\x01\x02\x03")}};
    // Text that does not convert and byte arrays that are not eight-byte doubles give the
    // defaults.
    for (const Case& c : cases) StoreValue(c.Key, c.Value);
    // A valid margin among invalid values still counts: only the top margin becomes 180.
    StoreValue("2.0/Program/MarginTop", "180");
    ProgramSettings();
    EXPECT_EQ(DefaultLambda, 2.0);
    EXPECT_EQ(BHESize, 4.0f);
    EXPECT_EQ(PrintMargins, (TRect{200, 180, 100, 150}));
    EXPECT_TRUE(DrawFrame);
    EXPECT_EQ(DashHPSeg, 10);
    EXPECT_EQ(DefaultRhoCP, 2.5);
    EXPECT_EQ(TempDir, DefaultTempDir());
}

TEST_F(ProgramSettingsTest, BinaryDoublesAreRead)
{
    const double v = 3.25;
    // Read as a double in host order, the same as the binary row in the ini tests.
    QByteArray bytes(reinterpret_cast<const char*>(&v), 8);  // little-endian host
    StoreValue("2.0/Model/Lambda", bytes);
    ProgramSettings();
    EXPECT_EQ(DefaultLambda, 3.25);
}

TEST_F(ProgramSettingsTest, LogMouseWheelIsReadButNeverWritten)
{
    StoreValue("2.0/Program/LogMouseWheel", 1);
    ProgramSettings();
    EXPECT_TRUE(LogMouseWheel);
    TMemIniFile ini;
    ProgramSettings().WriteSettings(ini);
    ProgramSettings().WriteInstrumentScaling(ini);
    // Neither write routine writes LogMouseWheel, so it can only come from the store.
    EXPECT_FALSE(ini.Log.join(' ').contains("LogMouseWheel"));
}


// The options dialog: records what it was shown and answers as scripted.
class TFakeOptionsDialog : public TSettingsDialogs {
public:
    // The result Edit receives; false acts as a cancelled dialog.
    bool Accept = false;
    // A copy of the data as Edit filled it, taken before Change alters it.
    TOptionsDialogData Shown;
    // Edits the data like a user would; when empty, the data is returned unchanged.
    std::function<void(TOptionsDialogData&)> Change;
    bool EditProgramSettings(TOptionsDialogData& Data) override
    {
        Shown = Data;
        if (Change) Change(Data);
        return Accept;
    }
};

TEST_F(ProgramSettingsTest, EditFillsTheDialog)
{
    ProgramSettings();
    SetEveryValue();
    TFakeOptionsDialog dlg;
    // The scope installs dlg as the dialog Edit calls.
    TModelUIScope<TSettingsDialogs> scope(&dlg);
    {
        // The German locale is in force only during Edit, so the decimals are shown with commas
        // ("2,7").
        const TLocaleScope german(QLocale::German);
        ProgramSettings().Edit();
    }
    EXPECT_EQ(dlg.Shown.BHEMapSize, 6.5);
    EXPECT_EQ(dlg.Shown.NodeSize, 2.25);
    EXPECT_EQ(dlg.Shown.BHETypes, "/daten/typen.xml");
    EXPECT_EQ(dlg.Shown.HeatpumpsFile, "/daten/wp.kph");
    EXPECT_EQ(dlg.Shown.Lambda, "2,7");
    EXPECT_EQ(dlg.Shown.RhoCP, "2,1");
    EXPECT_EQ(dlg.Shown.RadialR, "0,8");
    EXPECT_EQ(dlg.Shown.TempDir, "/var/tmp/kp");
    EXPECT_EQ(dlg.Shown.DataDir, "/daten");
    EXPECT_FALSE(dlg.Shown.AutosaveEmpty);
    EXPECT_EQ(dlg.Shown.PDFDriver, "PDF-Drucker");
    EXPECT_TRUE(dlg.Shown.PDFEnable);
    EXPECT_FALSE(dlg.Shown.DrawFrame);
    // Margins are shown divided by ten with truncation: 205 gives 20, 151 gives 15 and 99 gives 9.
    EXPECT_EQ(dlg.Shown.PMLeft, 20);
    EXPECT_EQ(dlg.Shown.PMTop, 15);
    EXPECT_EQ(dlg.Shown.PMRight, 9);
    EXPECT_EQ(dlg.Shown.PMBottom, 30);
    EXPECT_EQ(dlg.Shown.CompanyFont, CompanyFont);
    EXPECT_EQ(dlg.Shown.CompanyLines, CompanyLines);
    EXPECT_EQ(dlg.Shown.LogoStyle, 2);
    EXPECT_EQ(dlg.Shown.LogoFile, "/daten/logo.png");
}

TEST_F(ProgramSettingsTest, CancelledEditChangesAndWritesNothing)
{
    ProgramSettings();
    TFakeOptionsDialog dlg;
    dlg.Change = [](TOptionsDialogData& d) {
        d.PMLeft = 50;
        d.Lambda = "3";
        d.CompanyLines = QStringList{"neu"};
    };
    TModelUIScope<TSettingsDialogs> scope(&dlg);
    // A cancelled dialog leaves every global at its default and writes nothing, so the key still
    // does not exist.
    EXPECT_FALSE(ProgramSettings().Edit());
    ExpectDefaults();
    EXPECT_FALSE(TRegistryIniFile(Key).KeyExists());

    // Without a user interface the dialog is cancelled as well.
    TModelUIScope<TSettingsDialogs> none(nullptr);
    EXPECT_FALSE(ProgramSettings().Edit());
    EXPECT_FALSE(TRegistryIniFile(Key).KeyExists());
}

TEST_F(ProgramSettingsTest, ConfirmedEditTakesTheChangesAndWrites)
{
    ProgramSettings();
    // Top 155 is shown as 15; left unchanged in the dialog, it keeps 155 instead of becoming 150.
    PrintMargins = TRect{205, 155, 100, 300};
    DefaultRhoCP = 2.123456789012345678;
    TFakeOptionsDialog dlg;
    dlg.Accept = true;
    dlg.Change = [](TOptionsDialogData& d) {
        d.BHEMapSize = 5.5;
        d.PMLeft = 25;        // changed: 250
        d.PMBottom = 30;      // shown 30, kept: 300
        d.Lambda = "3,5";
        // The field does not convert, so NodeBHERadialDist keeps its default of 1.0.
        d.RadialR = "kein Wert";  // does not convert: kept
        d.PDFDriver = "";     // the stored driver is not installed
        d.CompanyFont.SetBold(true);
        d.CompanyLines = QStringList{"Firma", "Ort"};
        d.LogoStyle = 1;
    };
    TModelUIScope<TSettingsDialogs> scope(&dlg);
    PDFDriver = "Alter Drucker";
    {
        const TLocaleScope german(QLocale::German);
        EXPECT_TRUE(ProgramSettings().Edit());
    }
    EXPECT_EQ(BHESize, 5.5f);
    // Only the changed left margin is converted back (25 × 10 = 250); top and bottom keep their
    // stored values.
    EXPECT_EQ(PrintMargins, (TRect{250, 155, 100, 300}));
    EXPECT_EQ(DefaultLambda, 3.5);
    // The shown text was not changed, so the value is kept instead of being parsed back from the
    // shortened text.
    EXPECT_EQ(DefaultRhoCP, 2.123456789012345678);  // unchanged text keeps every digit
    EXPECT_EQ(NodeBHERadialDist, 1.0);
    // The empty driver from the dialog replaces the driver set before Edit.
    EXPECT_EQ(PDFDriver, "");
    EXPECT_TRUE(CompanyFont.Bold());
    EXPECT_EQ(LogoStyle, 1);

    // The reload shows that confirming also wrote the values to the store.
    ResetProgramSettings();
    ProgramSettings();
    EXPECT_EQ(BHESize, 5.5f);
    EXPECT_EQ(PrintMargins, (TRect{250, 155, 100, 300}));
    EXPECT_EQ(DefaultLambda, 3.5);
    EXPECT_EQ(CompanyLines, (QStringList{"Firma", "Ort"}));
    EXPECT_TRUE(CompanyFont.Bold());
    EXPECT_EQ(LogoStyle, 1);
    // The generator found beside this program is not pinned by confirming:
    // an installed copy started later finds its own.
    EXPECT_FALSE(StoredValue("2.0/Triangle/Location").isValid());
}

TEST_F(ProgramSettingsTest, RegistryKeyPathsMapOntoQSettings)
{
    struct Case {
        const char* Path;
        const char* Org;
        const char* App;
        const char* Group;
    } cases[] = {{"Software\\Mirvatek\\KP\\2.0", "Mirvatek", "KP", "2.0"},
                 {"Software\\Mirvatek\\KP\\2.0\\MRU", "Mirvatek", "KP", "2.0/MRU"},
                 {"Software\\Mirvatek", "Mirvatek", "", ""},
                 {"Mirvatek\\KP", "Mirvatek", "KP", ""}};
    for (const Case& c : cases) {
        const TSettingsLocation l = SettingsLocationOf(c.Path);
        EXPECT_EQ(l.Organization, c.Org) << c.Path;
        EXPECT_EQ(l.Application, c.App) << c.Path;
        EXPECT_EQ(l.Group, c.Group) << c.Path;
    }
    // A path with no part after "Software" raises EKPError.
    EXPECT_THROW(SettingsLocationOf("Software\\"), EKPError);
}

} // namespace
