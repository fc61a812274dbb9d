// Values stored in a project that the model cannot mesh or run with: an
// element heat capacity of 1e308 (an infinite heat content), 0, below 0 or
// 1e-300, and element areas, scale factor or border so large that the mesh's
// coordinates overflow. The project opens, so that they can be corrected;
// meshing and the run refuse them with the field's German name before
// anything changes.

#include "ControlTestUtil.h"
#include "model/fe/NumElements.h"

#if defined(KP_TRIANGLE_EXE)

using namespace controltest;

namespace {

// Each test starts from a probe field that is already meshed. The German locale is held for the
// fixture's whole life, because every expected message uses decimal commas such as "0,1" and
// German words such as "keine gültige Zahl".
class StoredValues : public TControlTest
{
protected:
    // If meshing fails, ASSERT_TRUE stops the test here, so no case runs against a model without
    // elements.
    void SetUp() override
    {
        TControlTest::SetUp();
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
    }
    // Change made to the model, stored in a project file and read back.
    void StoreAndOpen(const std::function<void(TThermModel&)>& Change)
    {
        // The change goes into the live model before saving, so the file holds the bad value.
        // NewProject runs between save and open, so whatever the checks later see was read back
        // from the file and was not left over in memory.
        Change(*Control.Model());
        const QString file = WorkFile(QStringLiteral("werte.kpm"));
        Control.SaveProjectAs(file);
        Control.NewProject();
        Control.OpenProject(file);
    }
    // Lives as long as the fixture. The locale goes back to its earlier setting only when the test
    // ends.
    const TLocaleScope German{QLocale::German};
};

// Index 2 is the element that the messages call "Nr. 3", because they count from 1. The reference
// dynamic_cast throws std::bad_cast if that element is not a TTransientTriangle.
TTransientTriangle& Element3(TThermModel& M)
{
    return dynamic_cast<TTransientTriangle&>(*M.FieldModel()->GetElement(2));
}

// Ending appended to each element message. Messages about model parameters end with InModelParams
// instead.
const QString InElements =
    QStringLiteral(". Bitte die Parameter der Elemente prüfen oder das FE-Netz neu erstellen.");
const QString InModelParams =
    QStringLiteral(". Bitte geben Sie in den Modellparametern (FE-Netz erstellen) einen gültigen Wert an.");

// A bad element value must not stop the project from opening. It must stop both the run start and
// InitModel with the same message, before any time step runs or any temperature changes.
TEST_F(StoredValues, ElementsThatHoldNoGroundAreRefusedAtRunStart)
{
    // The element's capacity is per area of its 100 m layer: J/(m²·K).
    const struct {
        const char* Name;
        std::function<void(TThermModel&)> Store;
        // The message gives the stored value converted to the field's unit, using the element's
        // 100 m layer. For example, 1e308 J/(m²·K) / 100 m / 1e6 = 1E300 MJ/m³/K, and -2.5e12
        // becomes -25000. Conductivity is also divided by the 100 m layer, so 1e308 shows as
        // 1E306. An infinite capacity is reported as not a valid number, with no range.
        QString Message;
    } cases[] = {
        {"capacity 1e308", [](TThermModel& M) { Element3(M).SetStorage(1e308); },
         QStringLiteral(
             "Im Element Nr. 3 des FE-Netzes ist die vol. Wärmekapazität [MJ/m³/K] 1E300; gültig sind "
             "Werte von 0,1 bis 20") +
             InElements},
        {"capacity 0", [](TThermModel& M) { Element3(M).SetStorage(0); },
         QStringLiteral("Im Element Nr. 3 des FE-Netzes ist die vol. Wärmekapazität [MJ/m³/K] 0; gültig sind "
                        "Werte von 0,1 bis 20") +
             InElements},
        {"capacity below 0", [](TThermModel& M) { Element3(M).SetStorage(-2.5e12); },
         QStringLiteral(
             "Im Element Nr. 3 des FE-Netzes ist die vol. Wärmekapazität [MJ/m³/K] -25000; gültig sind "
             "Werte von 0,1 bis 20") +
             InElements},
        {"capacity 1e-300", [](TThermModel& M) { Element3(M).SetStorage(1e-300); },
         QStringLiteral(
             "Im Element Nr. 3 des FE-Netzes ist die vol. Wärmekapazität [MJ/m³/K] 1E-308; gültig sind "
             "Werte von 0,1 bis 20") +
             InElements},
        {"capacity infinite", [](TThermModel& M) { Element3(M).SetStorage(HUGE_VAL); },
         QStringLiteral("Im Element Nr. 3 des FE-Netzes ist die Wärmekapazität keine gültige Zahl") +
             InElements},
        {"conductivity 1e308", [](TThermModel& M) { Element3(M).SetT(1e308); },
         QStringLiteral(
             "Im Element Nr. 3 des FE-Netzes ist die Wärmeleitfähigkeit [W/m/K] 1E306; gültig sind "
             "Werte von 0,01 bis 100") +
             InElements},
        {"geothermal flow 1e308", [](TThermModel& M) { Element3(M).SetInfiltration(1e308); },
         QStringLiteral("Im Element Nr. 3 des FE-Netzes ist der geothermische Wärmestrom [W/m²] 1E308; "
                        "gültig sind Werte von -1000 bis 1000") +
             InElements},
        {"layer of no thickness", [](TThermModel& M) { Element3(M).SetThickness(0); },
         QStringLiteral(
             "Im Element Nr. 3 des FE-Netzes ist die Mächtigkeit [m] 0; gültig sind Werte von 0,1 bis "
             "100000") +
             InElements},
    };
    // Every case remeshes first, because the case before it left its bad value in the project that
    // is still open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
        StoreAndOpen(c.Store);
        // Snapshot taken before the run, so the test can show that the refusal left every node
        // temperature exactly as it was.
        const std::vector<double> before = Temperatures();
        const TRunCheck r = Control.RunExecute(Settings());
        EXPECT_EQ(r.Kind, TRunCheckKind::Error);
        EXPECT_EQ(r.Message, c.Message);
        // InitModel is called directly to show that the check is in the model itself, not only in
        // the run-start dialog path.
        ExpectError([&] { Control.Model()->InitModel(); }, c.Message);
        EXPECT_EQ(Starts, 0);
        EXPECT_EQ(Engine().NumTimeStep(), 0);
        EXPECT_EQ(Temperatures(), before);
    }
    // A new mesh takes its values from the model's parameters again.
    ASSERT_TRUE(Control.GenerateMesh(false));
    EXPECT_TRUE(Control.RunExecute(Settings()).Ok());
}

// Model parameters that are out of range load without complaint. Only GenerateMesh refuses them,
// and it does so before it touches the existing mesh.
TEST_F(StoredValues, MeshParametersBeyondTheirRangeAreRefusedAtMeshing)
{
    const struct {
        const char* Name;
        std::function<void(TThermModel&)> Store;
        QString Message;
    } cases[] = {
        {"heat capacity 1e-300", [](TThermModel& M) { M.SetDefRhoCP(1e-300); },
         QStringLiteral("Die vol. Wärmekapazität [MJ/m³/K] ist 1E-300; gültig sind Werte von 0,1 bis 20") +
             InModelParams},
        {"conductivity 1e308", [](TThermModel& M) { M.SetDefLambda(1e308); },
         QStringLiteral("Die Wärmeleitfähigkeit [W/m/K] ist 1E308; gültig sind Werte von 0,01 bis 100") +
             InModelParams},
        {"air temperature 1e308", [](TThermModel& M) { M.SetDefAirTemperature(1e308); },
         QStringLiteral("Die Lufttemperatur [°C] ist 1E308; gültig sind Werte von -100 bis 100") +
             InModelParams},
        {"heat capacity 1e308", [](TThermModel& M) { M.SetDefRhoCP(1e308); },
         QStringLiteral("Die vol. Wärmekapazität [MJ/m³/K] ist 1E308; gültig sind Werte von 0,1 bis 20") +
             InModelParams},
        {"thickness below 0", [](TThermModel& M) { M.SetDefThickness(-100); },
         QStringLiteral("Die Mächtigkeit [m] ist -100; gültig sind Werte von 0,1 bis 100000") +
             InModelParams},
        {"inner area 1e308", [](TThermModel& M) { M.SetGridInnerArea(1e308); },
         QStringLiteral(
             "Die max. Elementfläche im inneren Bereich [m²] ist 1E308; gültig sind Werte von 0,01 bis "
             "10000") +
             InModelParams},
        {"outer area 1e-300", [](TThermModel& M) { M.SetGridOuterArea(1e-300); },
         QStringLiteral(
             "Die max. Elementfläche im äußeren Bereich [m²] ist 1E-300; gültig sind Werte von 0,01 bis "
             "1000000") +
             InModelParams},
        {"scale factor 1e308", [](TThermModel& M) { M.SetGridScaleFactor(1e308); },
         QStringLiteral(
             "Der Skalierungsfaktor des inneren Bereichs ist 1E308; gültig sind Werte von 1 bis 100") +
             InModelParams},
        {"border 1e308", [](TThermModel& M) { M.SetGridDeltaBorder(1e308); },
         QStringLiteral(
             "Der Mindestabstand \"Bounding Box\" innen/außen [m] ist 1E308; gültig sind Werte von "
             "0,01 bis 10000") +
             InModelParams},
        {"border 0", [](TThermModel& M) { M.SetGridDeltaBorder(0); },
         QStringLiteral("Der Mindestabstand \"Bounding Box\" innen/außen [m] ist 0; gültig sind Werte von "
                        "0,01 bis 10000") +
             InModelParams},
        {"border not a number", [](TThermModel& M) { M.SetGridDeltaBorder(std::nan("")); },
         QStringLiteral("Der Mindestabstand \"Bounding Box\" innen/außen [m] ist keine gültige Zahl") +
             InModelParams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeProbeField();
        ASSERT_TRUE(Control.GenerateMesh(false));
        StoreAndOpen(c.Store);
        // The node count and the first node's address are taken before the failed meshing. If the
        // address is unchanged, the old nodes are still in place; a rebuilt mesh with the same
        // count would not pass.
        const T2DTriangleTransient& fe = *Control.Model()->FieldModel();
        const int nodes = fe.NodeCount();
        const TNode* first = fe.GetNodes(0);
        ExpectError([&] { Control.GenerateMesh(false); }, c.Message);
        EXPECT_EQ(fe.NodeCount(), nodes);
        EXPECT_EQ(fe.GetNodes(0), first);
    }
}

} // namespace

#endif
