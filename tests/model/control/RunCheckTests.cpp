// The checks before a run: message, kind, the setting at fault, and nothing
// started.

#include "ControlTestUtil.h"
#include "model/fe/NumElements.h"

#include <cmath>

#if defined(KP_TRIANGLE_EXE)

using namespace controltest;

namespace {

// The fixture builds a meshed probe field, plus a temporary folder that exists for the cases
// needing a real place to save field dumps.
class RunChecks : public TControlTest
{
protected:
    void SetUp() override
    {
        TControlTest::SetUp();
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
        ASSERT_TRUE(Data.isValid());
    }
    QTemporaryDir Data;
};

TEST_F(RunChecks, RefusedRunsStartNothing)
{
    struct TCase {
        const char* Name;
        std::function<void(TRunSettings&)> Setup;
        TRunCheckKind Kind;
        TRunField Field;
        QString Message;
    };
    // A path inside the temporary folder that is never created, used for the missing-folder case.
    const QString missingFolder = QDir(Data.path()).filePath(QStringLiteral("fehlt"));
    const TCase cases[] = {
        {"duration not a number", [](TRunSettings& s) { s.Duration = QStringLiteral("x"); },
         TRunCheckKind::Error, TRunField::Duration, QStringLiteral("Bitte eine gültige Dauer eingeben.")},
        {"duration 0", [](TRunSettings& s) { s.Duration = QStringLiteral("0"); }, TRunCheckKind::Error,
         TRunField::Duration, QStringLiteral("Bitte eine gültige Dauer eingeben.")},
        {"probe moved after meshing",
         [this](TRunSettings&) { Control.MoveProbe(Control.Model()->BHE(1), 7, 0); },
         TRunCheckKind::Information, TRunField::None,
         QStringLiteral(
             "Anzahl oder Position der EWS wurden geändert. Das FE-Modell muss neu erstellt werden.")},
        {"second probe without a load profile",
         [this](TRunSettings&) { Control.Model()->BHE(1)->SetLoadProfilIndex(-1); },
         TRunCheckKind::MissingLoadProfile, TRunField::Probes,
         QStringLiteral(
             "Der Sonde \"Sonde 2\" ist kein Lastprofil zugeordnet. Nehmen Sie die Zuordnung in der "
             "Sondenübersicht vor.")},
        {"probe with a profile past the list",
         [this](TRunSettings&) { Control.Model()->BHE(2)->SetLoadProfilIndex(1); },
         TRunCheckKind::MissingLoadProfile, TRunField::Probes,
         QStringLiteral(
             "Der Sonde \"Sonde 3\" ist kein Lastprofil zugeordnet. Nehmen Sie die Zuordnung in der "
             "Sondenübersicht vor.")},
        {"Δt not a number", [](TRunSettings& s) { s.DeltaTime = QStringLiteral("x"); }, TRunCheckKind::Error,
         TRunField::DeltaTime, QStringLiteral("Bitte geben Sie einen gültigen Wert für den Zeitschritt an")},
        {"Δt 0", [](TRunSettings& s) { s.DeltaTime = QStringLiteral("0"); }, TRunCheckKind::Error,
         TRunField::DeltaTime, QStringLiteral("Bitte geben Sie einen Wert>0 für den Zeitschritt an")},
        {"multiplier 0", [](TRunSettings& s) { s.Multiplier = 0; }, TRunCheckKind::Error,
         TRunField::Multiplier, QStringLiteral("„Multiplikator Lastseite“ muss zwischen 1 und 100 liegen.")},
        {"no month, not yet ignored", [](TRunSettings& s) { s.IgnoreNoMonths = false; },
         TRunCheckKind::AskAbortIgnore, TRunField::None,
         QStringLiteral("Sie haben keine Monate zum automatischen Abspeichern des Feldes ausgewählt.")},
        {"month without a folder",
         [&](TRunSettings& s) {
             // A month is chosen and a stem given, but the folder does not exist, so the folder
             // setting is the one reported.
             s.Months[0] = true;
             s.DataDir = missingFolder;
             s.DataFile = QStringLiteral("feld");
         },
         TRunCheckKind::Error, TRunField::DataDir,
         QStringLiteral("Bitte geben Sie ein Verzeichnis zum Abspeichern des Felds an.")},
        {"month without a stem",
         [&](TRunSettings& s) {
             // The folder exists, and the stem stays as Settings() returns it, which this case
             // expects to count as missing.
             s.Months[5] = true;
             s.DataDir = Data.path();
         },
         TRunCheckKind::Error, TRunField::DataFile,
         QStringLiteral("Bitte geben Sie einen Dateinamen zum Abspeichern des Felds an.")},
        // Values that are no number would spread over every node of the field.
        {"start temperature not a number", [this](TRunSettings&) { Control.Model()->SetDefFA(std::nan("")); },
         TRunCheckKind::Error, TRunField::None,
         QStringLiteral("Die Temperatur bei t=0 [°C] ist keine gültige Zahl. Bitte geben Sie in den "
                        "Modellparametern (FE-Netz erstellen) einen gültigen Wert an.")},
        {"air temperature infinite",
         [this](TRunSettings&) { Control.Model()->SetDefAirTemperature(HUGE_VAL); }, TRunCheckKind::Error,
         TRunField::None,
         QStringLiteral("Die Lufttemperatur [°C] ist keine gültige Zahl. Bitte geben Sie in den "
                        "Modellparametern (FE-Netz erstellen) einen gültigen Wert an.")},
        {"flow not a number", [this](TRunSettings&) { Control.Model()->SetFluxFluid(std::nan("")); },
         TRunCheckKind::Error, TRunField::None,
         QStringLiteral("Der Durchfluß [m³/h] ist keine gültige Zahl. Bitte geben Sie auf der Seite der "
                        "Verrohrung einen Wert an.")},
        {"element conduction not a number",
         [this](TRunSettings&) {
             // The element at index 2 is reported as "Nr. 3": the message counts elements from
             // one.
             dynamic_cast<TGWTriElement&>(*Control.Model()->FieldModel()->GetElement(2)).SetT(std::nan(""));
         },
         TRunCheckKind::Error, TRunField::None,
         QStringLiteral(
             "Im Element Nr. 3 des FE-Netzes ist die Wärmeleitfähigkeit keine gültige Zahl. Bitte die "
             "Parameter der Elemente prüfen oder das FE-Netz neu erstellen.")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The field and mesh are rebuilt for each case, so a moved probe or a NaN from one case
        // cannot reach the next.
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
        TRunSettings s = Settings();
        c.Setup(s);
        // The node temperatures are captured after Setup, so the comparison below shows that the
        // refused run wrote no node.
        const std::vector<double> before = Temperatures();
        const TRunCheck r = Control.RunExecute(s);
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_EQ(r.Field, c.Field);
        EXPECT_EQ(r.Message, c.Message);
        // Starts is never reset in the loop. Staying 0 across all cases proves that no refusal
        // started the engine.
        EXPECT_EQ(Starts, 0);
        EXPECT_EQ(Engine().NumTimeStep(), 0);
        EXPECT_EQ(Control.RunState(), TRunState::Idle);
        EXPECT_EQ(Temperatures(), before);
        // The model's step stays at 3600 s, so a refused check must not copy the page's time step
        // into the model.
        EXPECT_DOUBLE_EQ(Control.Model()->FieldModel()->DeltaTime(), 3600);
    }
    // If any run-state changes were recorded, the last one must be back to Idle.
    EXPECT_TRUE(States.empty() || States.back() == TRunState::Idle);
}

TEST_F(RunChecks, TitlesOfTheTaskMessages)
{
    // A probe moved after meshing gets the "cannot be started" title. After meshing again, a probe
    // without a profile gets its own title.
    Control.MoveProbe(Control.Model()->BHE(0), 1, 1);
    EXPECT_EQ(Control.RunExecute(Settings()).Title,
              QStringLiteral("Simulation kann nicht gestartet werden!"));
    ASSERT_TRUE(Control.GenerateMesh(false));
    Control.Model()->BHE(0)->SetLoadProfilIndex(-1);
    EXPECT_EQ(Control.RunExecute(Settings()).Title, QStringLiteral("EWS ohne Lastprofil"));
}

TEST_F(RunChecks, AModelWithoutMeshIsRefused)
{
    Control.NewProject();
    // One probe and no mesh: the mesh check must speak first, ahead of any probe or setting check.
    Control.AddProbe(nullptr, 0, 0);
    const TRunCheck r = Control.RunExecute(Settings());
    EXPECT_EQ(r.Kind, TRunCheckKind::Information);
    EXPECT_EQ(r.Message,
              QStringLiteral("Das Modell hat kein Finite-Elemente-Netz. Bitte zuerst das Netz erzeugen."));
    EXPECT_EQ(Starts, 0);
}

TEST_F(RunChecks, IgnoreOrNoWarningRunsWithoutSaving)
{
    for (bool warn : {true, false}) {
        SCOPED_TRACE(warn);
        WarnOnEmptyAutosave = warn;
        TRunSettings s = Settings();
        // With the warning on, the question counts as already answered. With it off, none is
        // asked. Either way the run goes without monthly saving.
        s.IgnoreNoMonths = warn;
        ASSERT_TRUE(Control.RunExecute(s).Ok());
        EXPECT_FALSE(Control.Model()->MainLoop()->AutoSaveMonthly());
        EXPECT_EQ(Engine().NumTimeStep(), 24);
    }
}

TEST_F(RunChecks, MonthsFolderAndStemReachTheLoop)
{
    TRunSettings s = Settings(QStringLiteral("2"));
    // Start on 31 January for 2 days. Months is indexed from 0, so Months[1] is February, while
    // SavedMonth counts from 1, so SavedMonth(2) is February.
    s.StartDate = EncodeDate(2026, 1, 31);
    s.Months[1] = true; // February
    s.DataDir = Data.path();
    s.DataFile = QStringLiteral("feld");
    ASSERT_TRUE(Control.RunExecute(s).Ok());
    const TMainLoop& loop = *Control.Model()->MainLoop();
    EXPECT_TRUE(loop.AutoSaveMonthly());
    EXPECT_TRUE(loop.SavedMonth(2));
    EXPECT_FALSE(loop.SavedMonth(1));
    EXPECT_EQ(loop.SaveDataLocation(), QDir(Data.path()).filePath(QStringLiteral("feld")));
    // The dump of the first of February.
    EXPECT_EQ(QDir(Data.path()).entryList({QStringLiteral("feld*.txt")}, QDir::Files).size(), 1);
}

TEST_F(RunChecks, GermanNumbersAreAccepted)
{
    const TLocaleScope german(QLocale::German);
    double v = 0;
    EXPECT_TRUE(ParseRunNumber(QStringLiteral("365,5"), v));
    EXPECT_DOUBLE_EQ(v, 365.5);
    EXPECT_FALSE(ParseRunNumber(QStringLiteral("x"), v));
    // "inf" and "nan" are refused even though they could be read as doubles, because such values
    // would spread over the run.
    EXPECT_FALSE(ParseRunNumber(QStringLiteral("inf"), v));
    EXPECT_FALSE(ParseRunNumber(QStringLiteral("nan"), v));
}

// The same values at meshing and at the initialisation of a run: refused
// before a node changes, so no field of non-numbers is ever made or saved.
TEST_F(RunChecks, StartTemperatureThatIsNoNumberReachesNoNode)
{
    TThermModel& m = *Control.Model();
    const std::vector<double> before = Temperatures();
    m.SetDefFA(std::nan(""));
    // The same NaN start temperature is refused both at meshing and at model initialisation,
    // before any node is written.
    ExpectError([&] { Control.GenerateMesh(false); }, QStringLiteral("Die Temperatur bei t=0 [°C] ist keine"));
    ExpectError([&] { m.InitModel(); }, QStringLiteral("Die Temperatur bei t=0 [°C] ist keine"));
    EXPECT_EQ(Temperatures(), before);
    // With the start temperature valid again, an infinite default conduction must still be refused
    // at meshing, again leaving the nodes as they were.
    m.SetDefFA(12);
    m.SetDefLambda(HUGE_VAL);
    ExpectError([&] { Control.GenerateMesh(false); }, QStringLiteral("Die Wärmeleitfähigkeit [W/m/K] ist keine"));
    EXPECT_EQ(Temperatures(), before);
}

} // namespace

#endif
