// The dashboard's "Total" and "Electricity" rows after a heat pump's run:
// the heat the building got and the electricity the heat pump drew, beside
// the ground's share, against figures worked out by hand.

#include "RunTestSupport.h"
#include "model/loads/HeatpumpObj.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/common/DateEdit.h"
#include "ui/results/FormDashboard.h"
#include "ui/results/ResultWindows.h"

using DashboardCounters = RunFixture;

TEST_F(DashboardCounters, TotalAndElectricityCountTheHeatPumpsRun)
{
    // Two days at 15 kW heating (COP 4) or 20 kW cooling (CCOP 3); neither
    // demand is a whole number of hourly steps, so each day's last step is cut.
    struct TCase {
        const char* Name;
        double Demand; // kWh per day
        // Heat, Cool, Balance, Sum of the rows Total, Geothermal, Electricity.
        const char* Rows[3][4];
    };
    const TCase cases[] = {
        // 2 × 100 kWh delivered: 3/4 from the ground (150), 1/4 electricity (50).
        {"heating",
         100,
         {{"200,0", "0,0", "-200,0", "200,0"}, {"150,0", "0,0", "-150,0", "150,0"}, {"50,0", "0,0", "-50,0", "50,0"}}},
        // 2 × 50 kWh of cooling: electricity 100 / 3 = 33,3, into the ground 133,3.
        {"cooling",
         -50,
         {{"0,0", "100,0", "100,0", "100,0"}, {"0,0", "133,3", "133,3", "133,3"}, {"0,0", "33,3", "33,3", "33,3"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Window().Control().SetIsChanged(false);
        if (!MakeMeshedProject(2, ltYearProfile, QStringLiteral("2"))) GTEST_SKIP() << "no mesh generator";
        TProjectControl& control = Window().Control();
        control.Project()->LoadProfile()->AddPoint(1, 1, c.Demand);
        UseFixedHeatpump();
        Card().BtnRun->click();
        ASSERT_TRUE(Engine().Finished()) << ScriptedPrompter().Messages().join(u'\n').toStdString();

        TMainActions& a = *Window().Actions();
        a.Zhler1->trigger();
        const TFormDashboard& d = *Run().ResultWindows().FormDashboard();
        ASSERT_TRUE(d.isVisible());
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(d.Cell(col + 1, r + 1), QString::fromUtf8(c.Rows[r][col]))
                    << d.Cell(0, r + 1).toStdString() << ", column " << col + 1;
        a.Zhler1->trigger();
        control.Stop();
    }
}
