// Values a project file holds beyond what the fields take, each on its own
// in a saved project: the project opens and names it in the hints, and the
// run start refuses it with the field's message before anything runs (a
// step of 800 000 min had reached the wall's fit and crashed the program).
// The ranges are read off the fields' headers by hand: 0,1 to 43 200 min,
// 0,001 to 36 500 d, 0,001 to 10 000 m³/h, 1 to 5000 m, RB 0 to 5,
// a position within ±10⁸ m, a borehole radius of 0,01 to 1 m, a direction
// of 0 to 360°, kf 0 to 1 m/s; a heat pump's COP B 1 to 30 and power B
// 0 to 10 000 kW.

#include "ControlTestUtil.h"
#include "model/control/RangeChecks.h"
#include "model/groundwater/GWGrid.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#if defined(KP_TRIANGLE_EXE)

using namespace controltest;

namespace {

class StoredRanges : public TControlTest
{
protected:
    void SetUp() override
    {
        TControlTest::SetUp();
        Fresh();
    }
    void Fresh()
    {
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
    }
    void StoreAndOpen(const std::function<void(TProject&)>& Change)
    {
        Change(*Control.Project());
        const QString file = WorkFile(QStringLiteral("bereiche.kpm"));
        Control.SaveProjectAs(file);
        Control.NewProject();
        Control.OpenProject(file);
    }
    // The probes on a year profile of one heating day: the heat pump and
    // the flow are what the run computes with.
    static void YearProfile(TProject& P, double DayLoad = 100)
    {
        P.LoadProfile()->SetLoadType(ltYearProfile);
        P.LoadProfile()->AddPoint(1, 1, DayLoad);
    }
    const TLocaleScope German{QLocale::German};
};

TEST_F(StoredRanges, OpenNamesAndRunRefusesWithTheFieldsMessage)
{
    const QString probe2 = QStringLiteral("Sonde \"Sonde 2\": ");
    // What the hints give as held, in the field's unit and the user's locale.
    const std::map<std::string, QString> stored = {
        {"step 800 000 min", QStringLiteral("800000")},
        {"duration 1e12 d", QStringLiteral("1000000000000")},
        {"flow 1e15 m³/h", QStringLiteral("1E15")},
        {"length 1e308", QStringLiteral("1E308")},
        {"RB 1e300", QStringLiteral("1E300")},
        {"RB below 0", QStringLiteral("-0,1")},
        {"radius 1e300", QStringLiteral("1E300")},
        {"radius −0,1", QStringLiteral("-0,1")},
        {"x 1e12", QStringLiteral("1000000000000")},
        {"y NaN", QStringLiteral("keine Zahl")},
        {"direction 1e9°", QStringLiteral("1000000000")},
        {"kf 1e300", QStringLiteral("1E300")},
        {"COP line 1 − 1·ϑ", QStringLiteral("A = -1; B = 1")},
        {"COP line 100 − ϑ", QStringLiteral("100")},
        {"static COP 10⁶", QStringLiteral("1000000")},
        {"power line 20 000 + 0,35·ϑ kW", QStringLiteral("20000")},
        {"power line 0 + 0,35·ϑ", QStringLiteral("A = 0,35; B = 0")},
        {"month COP 0,5", QStringLiteral("0,5")},
    };
    const struct {
        const char* Name;
        std::function<void(TProject&)> Store;
        QString Message;
        TRunField Field;
    } cases[] = {
        {"step 800 000 min", [](TProject& P) { P.Model()->FieldModel()->SetDeltaTime(800000 * 60.0); },
         QStringLiteral("„Δt Untergrundmodell [min]“ muss zwischen 0,1 und 43200 liegen."),
         TRunField::DeltaTime},
        {"duration 1e12 d", [](TProject& P) { P.Model()->MainLoop()->TimeEngine().SetEndtime(1e12 * 86400); },
         QStringLiteral("„Dauer [d]“ muss zwischen 0,001 und 36500 liegen."), TRunField::Duration},
        {"flow 1e15 m³/h",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->SetFluxFluid(1e15 / 3600);
         },
         QStringLiteral("„Durchfluß [m³/h]“ muss zwischen 0,001 und 10000 liegen."), TRunField::None},
        {"length 1e308", [](TProject& P) { P.Model()->BHE(1)->SetCasingLength(1e308); },
         probe2 + QStringLiteral("„Länge [m]“ muss zwischen 1 und 5000 liegen."), TRunField::Probes},
        {"RB 1e300", [](TProject& P) { P.Model()->BHE(1)->SetRB(1e300); },
         probe2 + QStringLiteral("„RB [m·K/W]“ muss zwischen 0 und 5 liegen."), TRunField::Probes},
        {"RB below 0", [](TProject& P) { P.Model()->BHE(1)->SetRB(-0.1); },
         probe2 + QStringLiteral("„RB [m·K/W]“ muss zwischen 0 und 5 liegen."), TRunField::Probes},
        {"radius 1e300", [](TProject& P) { P.Model()->BHE(1)->SetBoringRadius(1e300); },
         probe2 + QStringLiteral("„Bohrlochradius [m]“ muss zwischen 0,01 und 1 liegen. Er kommt mit dem "
                                 "Sondentyp: bitte die Sonde mit einem passenden Typ neu setzen."),
         TRunField::Probes},
        // Ran silently with the usual radius of 0,075 m.
        {"radius −0,1", [](TProject& P) { P.Model()->BHE(1)->SetBoringRadius(-0.1); },
         probe2 + QStringLiteral("„Bohrlochradius [m]“ muss zwischen 0,01 und 1 liegen. Er kommt mit dem "
                                 "Sondentyp: bitte die Sonde mit einem passenden Typ neu setzen."),
         TRunField::Probes},
        // Refused only as a probe on no node of the mesh, which sent the user
        // to the mesh.
        {"x 1e12", [](TProject& P) { P.Model()->BHE(1)->SetX(1e12); },
         probe2 + QStringLiteral("„X [m]“ muss zwischen -100000000 und 100000000 liegen."),
         TRunField::Probes},
        {"y NaN", [](TProject& P) { P.Model()->BHE(1)->SetY(std::numeric_limits<double>::quiet_NaN()); },
         probe2 + QStringLiteral("Bitte für „Y [m]“ eine Zahl eingeben."), TRunField::Probes},
        {"direction 1e9°",
         [](TProject& P) {
             P.Model()->MainLoop()->SetUseGW(true);
             P.Model()->GW()->SetDirection(1e9);
         },
         QStringLiteral("Grundwasser: „Richtung °“ muss zwischen 0 und 360 liegen."), TRunField::None},
        {"kf 1e300",
         [](TProject& P) {
             P.Model()->MainLoop()->SetUseGW(true);
             P.Model()->GW()->SetKF(1e300);
         },
         QStringLiteral("Grundwasser: „Durchlässigkeitsbeiwert Kf m/s“ muss zwischen 0 und 1 liegen."),
         TRunField::None},
        {"COP line 1 − 1·ϑ",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->COP()->SetA(-1);
             P.Model()->HeatPump()->COP()->SetB(1);
         },
         QStringLiteral(
             "Wärmepumpe \"Example Heatpump\": Die Kennlinie „Leistungszahl (Heizbetrieb)“ ergibt bei "
             "30 °C den Wert -29: die Leistungszahl muss bei jeder Fluidtemperatur von -10 °C bis "
             "30 °C mindestens 1 sein."),
         TRunField::None},
        // Neither named nor refused: only the freezing check happened to stop them.
        {"COP line 100 − ϑ",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->COP()->SetA(-1);
             P.Model()->HeatPump()->COP()->SetB(100);
         },
         QStringLiteral(
             "Wärmepumpe \"Example Heatpump\": „B Leistungszahl (Heizbetrieb)“ muss zwischen 1 und 30 "
             "liegen."),
         TRunField::None},
        {"static COP 10⁶",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->COP()->SetIsStatic(true);
             P.Model()->HeatPump()->COP()->SetB(1e6);
         },
         QStringLiteral(
             "Wärmepumpe \"Example Heatpump\": „B Leistungszahl (Heizbetrieb)“ muss zwischen 1 und 30 "
             "liegen."),
         TRunField::None},
        {"power line 20 000 + 0,35·ϑ kW",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->HeatPower()->SetA(0.35);
             P.Model()->HeatPump()->HeatPower()->SetB(20000);
         },
         QStringLiteral(
             "Wärmepumpe \"Example Heatpump\": „B Leistung (Heizbetrieb)“ muss zwischen 0 und 10000 "
             "liegen."),
         TRunField::None},
        {"power line 0 + 0,35·ϑ",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->HeatPower()->SetA(0.35);
             P.Model()->HeatPump()->HeatPower()->SetB(0);
         },
         QStringLiteral("Wärmepumpe \"Example Heatpump\": Die Kennlinie „Leistung (Heizbetrieb)“ ergibt bei "
                        "-10 °C den Wert -3,5: die Leistung muss bei jeder Fluidtemperatur von -10 °C bis "
                        "30 °C größer als 0 sein."),
         TRunField::None},
        {"month COP 0,5",
         [](TProject& P) {
             P.LoadProfile()->SetLoadType(ltMonthProfile);
             P.LoadProfile()->SetCOPHeating(0.5);
         },
         QStringLiteral("Lastprofil \"Standard\", Monat 1: „COP Heizen“ muss zwischen 1 und 30 liegen."),
         TRunField::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        StoreAndOpen(c.Store);
        // The hint is the run's refusal with what the file holds.
        const QString held = QStringLiteral(" (gespeichert: %1)").arg(stored.at(c.Name));
        const QStringList hints = Control.Messages().filter(held);
        EXPECT_EQ(std::count_if(hints.begin(), hints.end(),
                                [&](const QString& H) { return QString(H).remove(held) == c.Message; }),
                  1)
            << Control.Messages().join('\n').toStdString();
        const TRunCheck check = Control.Start(Control.RunSettings());
        EXPECT_EQ(check.Kind, TRunCheckKind::Error);
        EXPECT_EQ(check.Message, c.Message);
        EXPECT_EQ(check.Field, c.Field);
        EXPECT_EQ(Starts, 0) << "nothing ran";
    }
}

TEST_F(StoredRanges, EveryValueOutsideIsNamedAtOpen)
{
    StoreAndOpen([](TProject& P) {
        TThermModel& m = *P.Model();
        m.FieldModel()->SetDeltaTime(800000 * 60.0);
        m.SetFluxFluid(1e15 / 3600);
        m.BHE(0)->SetCasingLength(1e308);
        m.BHE(0)->SetBoringRadius(1e300);
        m.BHE(2)->SetRB(1e300);
        m.MainLoop()->TimeEngine().SetEndtime(1e12 * 86400);
        m.GW()->SetDirection(1e9);
        m.GW()->SetKF(1e300);
    });
    const QStringList& hints = Control.Messages();
    for (const char* part :
         {"„Dauer [d]“", "„Δt Untergrundmodell [min]“", "„Durchfluß [m³/h]“",
          "Sonde \"Sonde 1\": „Länge [m]“", "Sonde \"Sonde 1\": „Bohrlochradius [m]“",
          "Sonde \"Sonde 3\": „RB [m·K/W]“", "„Richtung °“", "„Durchlässigkeitsbeiwert Kf m/s“"})
        EXPECT_EQ(hints.filter(QString::fromUtf8(part)).size(), 1) << part;
    EXPECT_EQ(Control.Start(Control.RunSettings()).Message,
              QStringLiteral("„Dauer [d]“ muss zwischen 0,001 und 36500 liegen."));
    EXPECT_EQ(Starts, 0);
}

// A heat pump with several values no field would take: each is named at
// open with what the file holds (a line by its coefficients), a line whose
// own number is refused not again as a line, and the run refuses the first.
TEST_F(StoredRanges, EveryBadHeatpumpValueIsNamedWithWhatItHolds)
{
    const struct {
        const char* Name;
        std::function<void(THeatpump&)> Store;
        QString Field;
        QString Held;
    } rows[] = {
        {"heating water 1000 °C", [](THeatpump& H) { H.SetWaterTemperature(1000); },
         QStringLiteral("„Wasseraustrittstemperatur (Heizbetrieb)“"), QStringLiteral("1000")},
        {"COP B NaN", [](THeatpump& H) { H.COP()->SetB(std::numeric_limits<double>::quiet_NaN()); },
         QStringLiteral("„B Leistungszahl (Heizbetrieb)“"), QStringLiteral("keine Zahl")},
        {"power B 20 000 kW", [](THeatpump& H) { H.HeatPower()->SetB(20000); },
         QStringLiteral("„B Leistung (Heizbetrieb)“"), QStringLiteral("20000")},
        {"cooling power A infinite",
         [](THeatpump& H) {
             H.CoolPower()->SetIsStatic(false);
             H.CoolPower()->SetA(std::numeric_limits<double>::infinity());
         },
         QStringLiteral("„A Leistung (Kühlbetrieb)“"), QStringLiteral("unendlich")},
        {"cooling COP line 1 − ϑ",
         [](THeatpump& H) {
             H.CoolCOP()->SetIsStatic(false);
             H.CoolCOP()->SetA(-1);
             H.CoolCOP()->SetB(1);
         },
         QStringLiteral("Die Kennlinie „Leistungszahl (Kühlbetrieb)“"), QStringLiteral("A = -1; B = 1")},
    };
    StoreAndOpen([&](TProject& P) {
        YearProfile(P);
        P.LoadProfile()->AddPoint(1, 7, -50);
        for (const auto& r : rows) r.Store(*P.Model()->HeatPump());
    });
    const QString pump = QStringLiteral("Wärmepumpe \"Example Heatpump\": ");
    const QStringList hints = Control.Messages().filter(pump);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        const QStringList named = hints.filter(r.Field);
        ASSERT_EQ(named.size(), 1) << hints.join('\n').toStdString();
        EXPECT_TRUE(named[0].startsWith(pump));
        EXPECT_TRUE(named[0].contains(QStringLiteral("(gespeichert: %1)").arg(r.Held))) << named[0].toStdString();
    }
    EXPECT_EQ(hints.size(), std::size(rows)) << hints.join('\n').toStdString();
    const TRunCheck check = Control.Start(Control.RunSettings());
    EXPECT_TRUE(check.Message.startsWith(pump + QStringLiteral("„Wasseraustrittstemperatur (Heizbetrieb)“")))
        << check.Message.toStdString();
    EXPECT_EQ(Starts, 0);
}

// A coefficient of performance of 1 (a plain electric heater) is one the
// run computes with, in a heat pump's line as in a month: a line that
// reaches it at the span's end and a month of COP 1 both run. So does a
// static line, whose slope plays no part, however steep.
TEST_F(StoredRanges, ACOPOfOneAndAStaticLineRun)
{
    const struct {
        const char* Name;
        std::function<void(TProject&)> Store;
    } cases[] = {
        {"COP line 4,75 − 0,125·ϑ, 1 at 30 °C",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->COP()->SetA(-0.125);
             P.Model()->HeatPump()->COP()->SetB(4.75);
         }},
        {"static COP line 4 with slope 5",
         [](TProject& P) {
             YearProfile(P);
             P.Model()->HeatPump()->COP()->SetIsStatic(true);
             P.Model()->HeatPump()->COP()->SetA(5);
             P.Model()->HeatPump()->COP()->SetB(4);
         }},
        {"month COP 1",
         [](TProject& P) {
             P.LoadProfile()->SetLoadType(ltMonthProfile);
             P.LoadProfile()->SetCOPHeating(1);
             P.LoadProfile()->SetCOPCooling(3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        StoreAndOpen(c.Store);
        EXPECT_TRUE(StoredRangeFaults(*Control.Model()).isEmpty())
            << StoredRangeFaults(*Control.Model()).join('\n').toStdString();
        const TRunCheck check = Control.Start(Settings());
        EXPECT_TRUE(check.Ok()) << check.Message.toStdString();
    }
}

// A borehole radius not set (0 in an older file) is computed with the usual
// one, and stays not set.
TEST_F(StoredRanges, RunKeepsARadiusNotSet)
{
    Control.Model()->BHE(1)->SetBoringRadius(0);
    ASSERT_TRUE(Control.Start(Settings()).Ok());
    EXPECT_EQ(Control.Model()->BHE(1)->BoringRadius(), 0);
    EXPECT_FALSE(Display.Log.filter(QStringLiteral("Sonde \"Sonde 2\": kein gültiger Bohrlochradius")).isEmpty());
}

TEST_F(StoredRanges, StemOutsideTheFolderIsRefused)
{
    for (const char* stem : {"../x", "a/b", "a\\b", "..", "a/../b"}) {
        SCOPED_TRACE(stem);
        const QString text = QString::fromUtf8(stem);
        ExpectError([&] { Control.SetDataFilePrefix(text); }, QStringLiteral("„Datei Stammname“"));
        EXPECT_NE(Control.Model()->DataFilePrefix(), text);
        TRunSettings s = Settings();
        s.Months[0] = true;
        s.DataDir = Work.path();
        s.DataFile = text;
        const TRunCheck check = Control.Start(s);
        EXPECT_EQ(check.Field, TRunField::DataFile);
        EXPECT_TRUE(check.Message.startsWith(QStringLiteral("„Datei Stammname“"))) << check.Message.toStdString();
    }
    EXPECT_EQ(Starts, 0);
    // Dots inside a name lead nowhere: such a stem is a name like any other.
    for (const char* stem : {"feld", "Feld..2026", "..feld", "feld..", "."}) {
        SCOPED_TRACE(stem);
        const QString text = QString::fromUtf8(stem);
        Control.SetDataFilePrefix(text);
        EXPECT_EQ(Control.Model()->DataFilePrefix(), text);
        TRunSettings s = Settings();
        s.Months[0] = true;
        s.DataDir = Work.path();
        s.DataFile = text;
        const TRunCheck check = Control.Start(s);
        EXPECT_TRUE(check.Ok()) << check.Message.toStdString();
    }
    // A stored stem is named at open.
    StoreAndOpen([](TProject& P) { P.Model()->SetDataFilePrefix(QStringLiteral("../x")); });
    const QStringList stems = Control.Messages().filter(QStringLiteral("„Datei Stammname“"));
    ASSERT_EQ(stems.size(), 1);
    EXPECT_TRUE(stems[0].endsWith(QStringLiteral(" (gespeichert: „../x“)."))) << stems[0].toStdString();
}

} // namespace

#endif
