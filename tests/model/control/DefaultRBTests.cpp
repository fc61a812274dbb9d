// RB 0 in a stored project, and a probe whose file has no RB at all (which
// reads as 0), are computed with the usual 0,1 m·K/W: the fluid of such a
// project runs as with RB 0,1, the hints at open and the run's log name the
// probes, and the project keeps the RB it held. Computed as an ideal probe
// instead, the fluid came out warmer than the project was planned with.

#include "ControlTestUtil.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"

#include <QRegularExpression>

#if defined(KP_TRIANGLE_EXE)

using namespace controltest;

namespace {

const QString Note = QStringLiteral("Sonde \"Sonde 2\": RB 0, gerechnet wird mit 0,1 m·K/W.");

// Where the second probe's element begins in a model file's text.
qsizetype SecondProbe(const QString& Text)
{
    return Text.indexOf(QStringLiteral("<BHE>"), Text.indexOf(QStringLiteral("<BHE>")) + 1);
}

class DefaultRB : public TControlTest
{
protected:
    // The four probes of 100 m on a year profile: the heat pump draws the
    // day's heat through their fluid.
    void Field()
    {
        MakeProbeField();
        Control.SetLoadKind(ltYearProfile);
        Control.Project()->LoadProfile()->AddPoint(1, 1, 150);
        TThermModel& m = *Control.Model();
        for (int i = 0; i < m.BHEs().Count(); ++i) {
            m.BHE(i)->SetCasingLength(100);
            m.BHE(i)->SetRB(0.1);
        }
        ASSERT_TRUE(Control.GenerateMesh(false));
    }
    void SaveAndOpen(const QString& File)
    {
        Control.SaveProjectAs(File);
        Control.NewProject();
        Control.OpenProject(File);
    }
    // Runs a day and gives the circuit's and each probe's fluid and wall
    // temperatures at its end.
    std::vector<double> RunDay()
    {
        Display.Log.clear();
        EXPECT_TRUE(Control.Start(Settings()).Ok());
        EXPECT_TRUE(Engine().Finished());
        const TThermModel& m = *Control.Model();
        std::vector<double> t = {m.MainLoop()->CurrentTemperatureOut()};
        for (int i = 0; i < m.BHEDataList().Count(); ++i) {
            const auto* w = m.BHEDataList().ItemAs<TBHEDataWrapper>(i);
            t.insert(t.end(), {w->TempIn(), w->TempOut(), w->TempWall(), w->DailyMinTemp()});
        }
        return t;
    }
    const TLocaleScope German{QLocale::German};
};

TEST_F(DefaultRB, RBZeroInAProjectRunsAsTheUsualRB)
{
    Field();
    SaveAndOpen(WorkFile(QStringLiteral("usual.kpm")));
    EXPECT_TRUE(Control.Messages().filter(QStringLiteral("RB 0")).isEmpty());
    const std::vector<double> usual = RunDay();
    EXPECT_TRUE(Display.Log.filter(QStringLiteral("RB 0")).isEmpty());

    Field();
    Control.Model()->BHE(1)->SetRB(0);
    SaveAndOpen(WorkFile(QStringLiteral("rb0.kpm")));
    EXPECT_EQ(Control.Messages().filter(QStringLiteral("RB 0")), QStringList{Note});
    EXPECT_EQ(RunDay(), usual);
    EXPECT_EQ(Display.Log.filter(QStringLiteral("RB 0")), QStringList{Note});

    // The run took 0,1 for the probe, never into it.
    EXPECT_EQ(Control.Model()->BHE(1)->RB(), 0);
    SaveAndOpen(WorkFile(QStringLiteral("rb0-after.kpm")));
    EXPECT_EQ(Control.Model()->BHE(1)->RB(), 0);
    EXPECT_EQ(Control.Model()->BHE(0)->RB(), 0.1);
}

// The probes of a model file without RB elements.
TEST_F(DefaultRB, ProbesReadWithoutRBRunAsTheUsualRB)
{
    Field();
    const std::vector<double> usual = RunDay();

    Field();
    const QString xml = WorkFile(QStringLiteral("modell.xml"));
    ASSERT_TRUE(Control.Model()->SaveXML(xml));
    QString text = QString::fromUtf8(FileBytes(xml));
    // Only the second probe's: the first BHE element keeps its RB.
    ASSERT_GT(SecondProbe(text), 0);
    const QRegularExpression rb(QStringLiteral("\\s*<RB>[^<]*</RB>"));
    const QRegularExpressionMatch m = rb.match(text, SecondProbe(text));
    ASSERT_TRUE(m.hasMatch());
    text.remove(m.capturedStart(), m.capturedLength());
    WriteBytes(xml, text.toUtf8());
    ASSERT_TRUE(Control.Model()->LoadXML(xml));
    ASSERT_TRUE(Control.GenerateMesh(false));
    EXPECT_EQ(Control.Model()->BHE(1)->RB(), 0);
    EXPECT_EQ(RunDay(), usual);
    EXPECT_EQ(Display.Log.filter(QStringLiteral("RB 0")), QStringList{Note});

    // Saved as it was read: as RB 0, the writer's form for it.
    const QString saved = WorkFile(QStringLiteral("modell-nach.xml"));
    ASSERT_TRUE(Control.Model()->SaveXML(saved));
    const QString again = QString::fromUtf8(FileBytes(saved));
    const QRegularExpressionMatch after = rb.match(again, SecondProbe(again));
    ASSERT_TRUE(after.hasMatch());
    EXPECT_EQ(after.captured().trimmed(), QStringLiteral("<RB>0</RB>"));
}

} // namespace

#endif
