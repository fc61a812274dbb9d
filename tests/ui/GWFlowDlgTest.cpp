// The groundwater dialog: its live labels, OK refused for values the grid
// cannot use, and the values the groundwater grid takes on OK.
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ScriptedPrompter.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/groundwater/DlgGWFlow.h"
#include "ui/groundwater/GWCheckRunner.h"
#include "ui/groundwater/GWGridDialogsUI.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace {

TGWEditData Values(const QString& Kf, const QString& Gradient, const QString& Porosity,
                   const QString& GridTime)
{
    TGWEditData d;
    d.Direction = QStringLiteral("45");
    d.Kf = Kf;
    d.Gradient = Gradient;
    d.Porosity = Porosity;
    d.Thickness = QStringLiteral("20");
    d.GridTime = GridTime;
    return d;
}

QStringList Labels(const TDialogGWFlow& D)
{
    return {D.LblVFilter->text(), D.LblVDistance->text(), D.LblGridSize->text()};
}

const QStringList NoLabels{QStringLiteral("Filtergeschwindigkeit: -"),
                           QStringLiteral("Abstandsgeschwindigkeit: -"), QStringLiteral("Gittergröße: -")};

// Lets the mesh's check run that waits for a pause in the typing, and its
// answer arrive.
bool WaitForCheck(const TDialogGWFlow& D)
{
    return QTest::qWaitFor([&D] { return !D.CheckTimer->isActive() && !D.CheckRunner->Pending(); });
}

class GWFlowDlg : public ::testing::Test
{
protected:
    void SetUp() override { ScriptedPrompter().Reset(); }
};

TEST_F(GWFlowDlg, LabelsFollowTheTypedValues)
{
    TDialogGWFlow dlg;
    dlg.SetData(Values(QStringLiteral("0,001"), QStringLiteral("0,001"), QStringLiteral("0,15"),
                       QStringLiteral("100")));
    EXPECT_EQ(Labels(dlg), (QStringList{QStringLiteral("Filtergeschwindigkeit: 1E-6 m/s"),
                                        QStringLiteral("Abstandsgeschwindigkeit: 0,576 m/d"),
                                        QStringLiteral("Gittergröße: 57,6 m")}));
    EXPECT_TRUE(dlg.UpdateLabels());

    dlg.EdtKf->clear();
    EXPECT_EQ(Labels(dlg), NoLabels);
    dlg.EdtKf->setText(QStringLiteral("0,001"));

    // The thickness has no change handler: the labels stay until OK.
    dlg.EdtThickness->setText(QStringLiteral("x"));
    EXPECT_EQ(Labels(dlg)[1], QStringLiteral("Abstandsgeschwindigkeit: 0,576 m/d"));
    dlg.show();
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Labels(dlg), NoLabels);
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtThickness);
    EXPECT_EQ(
        ScriptedPrompter().Messages(),
        QStringList{QStringLiteral("Bitte für „wasserdurchströmte Mächtigkeit m“ eine Zahl eingeben.")});
}

TEST_F(GWFlowDlg, OKIsRefusedForValuesTheGridCannotUseCancelAlwaysCloses)
{
    const struct {
        const char* Name;
        TGWEditData Data;
        QString Message;
        QLineEdit* TDialogGWFlow::*Focus;
    } cases[] = {
        {"porosity 0",
         Values(QStringLiteral("0,001"), QStringLiteral("0,001"), QStringLiteral("0"), QStringLiteral("1")),
         QStringLiteral("„Porosität“ muss größer als 0 und höchstens 1 sein."), &TDialogGWFlow::EdtPorosity},
        {"no flow and porosity 0",
         Values(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")),
         QStringLiteral("„Porosität“ muss größer als 0 und höchstens 1 sein."), &TDialogGWFlow::EdtPorosity},
        {"transport step 0",
         Values(QStringLiteral("0,001"), QStringLiteral("0,01"), QStringLiteral("0,2"), QStringLiteral("0")),
         QStringLiteral("Der Transportschritt muss größer als 0 sein."), &TDialogGWFlow::EdtGridTime},
        {"transport step negative",
         Values(QStringLiteral("0,001"), QStringLiteral("0,01"), QStringLiteral("0,2"), QStringLiteral("-1")),
         QStringLiteral("Der Transportschritt muss größer als 0 sein."), &TDialogGWFlow::EdtGridTime},
        {"kf no number",
         Values(QStringLiteral("1E-4x"), QStringLiteral("0,01"), QStringLiteral("0,2"), QStringLiteral("1")),
         QStringLiteral("Bitte für „Durchlässigkeitsbeiwert Kf m/s“ eine Zahl eingeben."),
         &TDialogGWFlow::EdtKf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompter().Reset();
        TDialogGWFlow dlg;
        dlg.SetData(c.Data);
        dlg.show();
        EXPECT_FALSE(dlg.UpdateLabels());
        dlg.FrameOKCancel1->BtnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.*c.Focus);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        dlg.FrameOKCancel1->BtnCancel->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

// With a mesh the dialog also refuses values whose transport the mesh would
// not keep bounded: it says so once the typing pauses (measuring on every
// key made typing sluggish on large meshes), refuses OK with the same words,
// also before the pause ends, and puts the focus on the value to change.
TEST_F(GWFlowDlg, ValuesTheMeshCannotCarryAreRefusedWithWhatWouldDo)
{
    TGWEditData d = Values(QStringLiteral("1E-2"), QStringLiteral("0,01"), QStringLiteral("0,15"),
                           QStringLiteral("0,05"));
    std::vector<TGWSettings> asked;
    d.Check = [&](TGWSettings S, const TGWProgress&) {
        asked.push_back(S);
        if (S.Thickness > 100) return TGWRefusal{TGWRefusal::Thickness, QStringLiteral("Höchstens 100 m.")};
        if (S.TimeForGrid < 0.5 * 86400) return TGWRefusal{TGWRefusal::TimeForGrid, QStringLiteral("Mindestens 0,5 d.")};
        return TGWRefusal{};
    };
    TDialogGWFlow dlg;
    dlg.SetData(d);
    // The window opens before the mesh is measured.
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(WaitForCheck(dlg));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked.back().Direction, 45 * std::numbers::pi / 180, 1e-12);
    EXPECT_DOUBLE_EQ(asked.back().KF, 1e-2);
    EXPECT_DOUBLE_EQ(asked.back().TimeForGrid, 0.05 * 86400);
    EXPECT_EQ(dlg.LblRefusal->text(), QStringLiteral("Mindestens 0,5 d."));
    dlg.show();
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtGridTime);
    EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QStringLiteral("Mindestens 0,5 d.")});
    // The values measured are not measured again.
    EXPECT_EQ(asked.size(), 1u);

    // Three keys, one measure after the pause.
    dlg.EdtGridTime->clear();
    QTest::keyClicks(dlg.EdtGridTime, QStringLiteral("0,5"));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(dlg.LblRefusal->text().isEmpty());
    ASSERT_TRUE(WaitForCheck(dlg));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_DOUBLE_EQ(asked.back().TimeForGrid, 0.5 * 86400);
    EXPECT_TRUE(dlg.LblRefusal->text().isEmpty());
    dlg.EdtThickness->setText(QStringLiteral("200"));
    ASSERT_TRUE(WaitForCheck(dlg));
    EXPECT_EQ(dlg.LblRefusal->text(), QStringLiteral("Höchstens 100 m."));
    EXPECT_EQ(Labels(dlg)[2], QStringLiteral("Gittergröße: 28,8 m"));
    ScriptedPrompter().Reset();
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtThickness);
    EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QStringLiteral("Höchstens 100 m.")});

    // OK while the check still waits for the pause starts it at once and
    // refuses when it answers.
    dlg.EdtThickness->setText(QStringLiteral("150"));
    ASSERT_TRUE(dlg.CheckTimer->isActive());
    ScriptedPrompter().Reset();
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_FALSE(dlg.CheckTimer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([] { return !ScriptedPrompter().Messages().isEmpty(); }));
    EXPECT_DOUBLE_EQ(asked.back().Thickness, 150);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QStringLiteral("Höchstens 100 m.")});

    dlg.EdtThickness->setText(QStringLiteral("50"));
    dlg.FrameOKCancel1->BtnOK->click();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.isVisible(); }));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The refusal of the mesh's own check names both remedies and is shown
// whole while typing, also after the window was made narrower: it was cut
// after two lines, and what to type was only seen after OK.
TEST_F(GWFlowDlg, TheWholeRefusalIsShownWithBothRemedies)
{
    // Two triangles of 10 m under a fast flow to the east.
    T2DTriangleTransient mesh;
    for (int k = 0; k < 4; ++k) mesh.NodesList().Add(new TNode(k == 1 || k == 2 ? 10 : 0, k >= 2 ? 10 : 0));
    mesh.ElementsList().Add(new TTransientTriangle(mesh.Nodes(0), mesh.Nodes(1), mesh.Nodes(2), 200, 0, 1e30, 2e8));
    mesh.ElementsList().Add(new TTransientTriangle(mesh.Nodes(0), mesh.Nodes(2), mesh.Nodes(3), 200, 0, 1e30, 2e8));
    TGWEditData d = Values(QStringLiteral("1E-2"), QStringLiteral("0,01"), QStringLiteral("0,15"),
                           QStringLiteral("0,05"));
    d.Direction = QStringLiteral("90");
    d.Thickness = QStringLiteral("80");
    d.Check = [&mesh](TGWSettings S, const TGWProgress& Progress) {
        S.WaterHeatCapacity = VolumetricHeatCapacity(flWasser, 10);
        return GWStabilityRefusal(S, mesh, 3600, Progress);
    };
    TDialogGWFlow dlg;
    dlg.SetData(d);
    dlg.show();
    ASSERT_TRUE(WaitForCheck(dlg));
    QCoreApplication::processEvents();
    const QString text = dlg.LblRefusal->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Bitte einen Transportschritt von"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("max. Elementfläche von höchstens"))) << text.toStdString();
    const auto wholeAndInside = [&dlg] {
        QLabel* l = dlg.LblRefusal;
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        // Within the panel that holds it: given its height beyond the
        // panel's bottom, the label was cut off there all the same.
        EXPECT_LE(l->geometry().bottom(), l->parentWidget()->contentsRect().bottom());
        EXPECT_LE(dlg.height(), 768);
    };
    wholeAndInside();
    dlg.resize(dlg.minimumWidth(), dlg.height());
    QCoreApplication::processEvents();
    wholeAndInside();
}

// A check that answers only when the test lets it: what a slow measure on a
// large mesh is to the dialog, without timing anything.
class TGatedCheck
{
public:
    // Answers for a thickness above 100 m a refusal, else none.
    TGWRefusal operator()(const TGWSettings& S, const TGWProgress& Progress)
    {
        std::unique_lock lock(FMutex);
        ++FStarted;
        FChanged.notify_all();
        // Bounded: a window that waited for this on its own thread would
        // otherwise hang the test instead of failing it.
        FChanged.wait_for(lock, std::chrono::seconds(20),
                          [&] { return FOpen > 0 || (Progress && !Progress(0.5)); });
        if (FOpen == 0) return {TGWRefusal::Cancelled, QString()};
        --FOpen;
        if (S.Thickness > 100) return {TGWRefusal::Thickness, QStringLiteral("Höchstens 100 m.")};
        return {};
    }
    // Lets one waiting check answer.
    void Open()
    {
        const std::lock_guard lock(FMutex);
        ++FOpen;
        FChanged.notify_all();
    }
    // Wakes the waiting checks to ask whether they are to end.
    void Poke() { FChanged.notify_all(); }
    int Started()
    {
        const std::lock_guard lock(FMutex);
        return FStarted;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    int FOpen = 0;
    int FStarted = 0;
};

// While the mesh's check runs the dialog takes every key; an answer for
// values typed over meanwhile is dropped, its check told to end, and only
// the answer for the values standing is shown. OK waits for that one.
TEST_F(GWFlowDlg, TypingGoesOnWhileTheCheckRunsAndOldAnswersAreDropped)
{
    auto gate = std::make_shared<TGatedCheck>();
    TGWEditData d = Values(QStringLiteral("1E-2"), QStringLiteral("0,01"), QStringLiteral("0,15"),
                           QStringLiteral("0,5"));
    d.Thickness = QStringLiteral("200");
    d.Check = [gate](TGWSettings S, const TGWProgress& P) { return (*gate)(S, P); };
    TDialogGWFlow dlg;
    dlg.SetData(d);
    dlg.show();
    // The pause passes, the check starts and does not answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Started() == 1; }));
    ASSERT_TRUE(dlg.CheckRunner->Pending());
    // Typing goes on meanwhile: every key is taken at once.
    dlg.EdtThickness->clear();
    QTest::keyClicks(dlg.EdtThickness, QStringLiteral("50"));
    EXPECT_EQ(dlg.EdtThickness->text(), QStringLiteral("50"));
    EXPECT_TRUE(dlg.LblRefusal->text().isEmpty());
    // The next pause starts a check of 50 m and tells the one of 200 m to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Started() == 2; }));
    gate->Poke();
    // The check of 200 m ended without an answer; 50 m is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.CheckRunner->Workers() == 1; }));
    ASSERT_TRUE(dlg.CheckRunner->Pending());
    EXPECT_DOUBLE_EQ(dlg.CheckRunner->Pending()->Thickness, 50);

    // Typed over again before it answers: its answer comes and is dropped.
    dlg.EdtThickness->setText(QStringLiteral("150"));
    gate->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.CheckRunner->Workers() == 0 || gate->Started() == 3; }));
    EXPECT_TRUE(dlg.LblRefusal->text().isEmpty());
    // 150 m is checked after its pause, and its refusal shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Started() == 3; }));
    gate->Open();
    ASSERT_TRUE(WaitForCheck(dlg));
    EXPECT_EQ(dlg.LblRefusal->text(), QStringLiteral("Höchstens 100 m."));

    // OK while the check of the values standing runs waits for its answer.
    dlg.EdtThickness->setText(QStringLiteral("80"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Started() == 4; }));
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    gate->Open();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.isVisible(); }));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gate->Started(), 4);
}

// A value typed and OK at once: the check runs in the worker and the window
// goes on answering. The check here answers only once a timer on the
// window's thread has fired: a window that checked on its own thread, or
// waited for the worker there, would not get the answer it waits for.
// While it waits it shows the check's progress and lets the wait be
// cancelled; the dialog then stays open with the values typed.
TEST_F(GWFlowDlg, OKBeforeTheAnswerKeepsTheWindowAnsweringAndCanBeCancelled)
{
    auto gate = std::make_shared<TGatedCheck>();
    TGWEditData d =
        Values(QStringLiteral("1E-2"), QStringLiteral("0,01"), QStringLiteral("0,15"), QStringLiteral("0,5"));
    d.Check = [gate](TGWSettings S, const TGWProgress& P) { return (*gate)(S, P); };
    const auto typeAndOK = [](TDialogGWFlow& Dlg, const QString& Thickness) {
        Dlg.EdtThickness->clear();
        QTest::keyClicks(Dlg.EdtThickness, Thickness);
        Dlg.FrameOKCancel1->BtnOK->click();
    };
    {
        TDialogGWFlow dlg;
        dlg.SetData(d);
        dlg.show();
        QTimer::singleShot(10, &dlg, [gate] { gate->Open(); });
        typeAndOK(dlg, QStringLiteral("70"));
        ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.isVisible(); }));
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(gate->Started(), 1);
        EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    }

    TDialogGWFlow dlg;
    dlg.SetData(d);
    dlg.show();
    typeAndOK(dlg, QStringLiteral("60"));
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.CheckProgress && dlg.CheckProgress->isVisible(); }));
    EXPECT_EQ(dlg.CheckProgress->labelText(),
              QStringLiteral("Die Grundwasserwerte werden auf dem Netz geprüft …"));
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.CheckProgress->value() == 500; }));
    dlg.CheckProgress->findChild<QPushButton*>()->click();
    EXPECT_FALSE(dlg.CheckProgress->isVisible());
    gate->Open();
    ASSERT_TRUE(WaitForCheck(dlg));
    QTest::qWait(50);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.EdtThickness->text(), QStringLiteral("60"));

    // Known now: OK closes at once.
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gate->Started(), 2);
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
}

// The wait shows itself once the answer is late, not at a key or click of
// the user: it takes the focus then, so that Escape ends it at once. It
// went to the dialog below, which the wait blocks, until the user clicked
// into the wait.
TEST_F(GWFlowDlg, TheWaitTakesTheFocusAndEscapeEndsIt)
{
    auto gate = std::make_shared<TGatedCheck>();
    TGWEditData d =
        Values(QStringLiteral("1E-2"), QStringLiteral("0,01"), QStringLiteral("0,15"), QStringLiteral("0,5"));
    d.Check = [gate](TGWSettings S, const TGWProgress& P) { return (*gate)(S, P); };
    TDialogGWFlow dlg;
    dlg.SetData(d);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.FrameOKCancel1->BtnOK->click();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.CheckProgress && dlg.CheckProgress->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return QApplication::activeWindow() == dlg.CheckProgress; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.CheckProgress->isVisible());
    EXPECT_TRUE(dlg.isVisible());
    gate->Open();
    ASSERT_TRUE(WaitForCheck(dlg));
    QTest::qWait(50);
    EXPECT_TRUE(dlg.isVisible()) << "the wait ended, the dialog stays";
}

TEST_F(GWFlowDlg, TheGridTakesTheValuesOnOKAndNothingOnCancel)
{
    TUIGWGridDialogs dialogs;
    TModelUIScope<TGWGridDialogs> scope(&dialogs);
    TGWGrid grid;
    grid.SetKF(2.5e-4);
    grid.SetGradient(0.005);
    grid.SetPorosity(0.2);
    grid.SetThickness(30);
    grid.SetDirection(std::numbers::pi / 2);
    const auto edit = [&](const std::function<void(TDialogGWFlow&)>& Work) {
        ScriptedPrompter().QueueDialog([&](QDialog& d) {
            auto* dlg = dynamic_cast<TDialogGWFlow*>(&d);
            if (!dlg) return int(QDialog::Rejected);
            Work(*dlg);
            return dlg->result();
        });
        return grid.Edit();
    };
    QString kf, direction;
    EXPECT_FALSE(edit([&](TDialogGWFlow& d) {
        kf = d.EdtKf->text();
        direction = d.EdtDirection->text();
        d.EdtPorosity->setText(QStringLiteral("0,1"));
        d.FrameOKCancel1->BtnCancel->click();
    }));
    EXPECT_EQ(kf, QStringLiteral("2,5E-4"));
    EXPECT_EQ(direction, QStringLiteral("90"));
    EXPECT_DOUBLE_EQ(grid.Porosity(), 0.2);

    // OK without edits keeps every value.
    EXPECT_TRUE(edit([&](TDialogGWFlow& d) { d.FrameOKCancel1->BtnOK->click(); }));
    EXPECT_DOUBLE_EQ(grid.KF(), 2.5e-4);
    EXPECT_DOUBLE_EQ(grid.Direction(), std::numbers::pi / 2);

    EXPECT_TRUE(edit([&](TDialogGWFlow& d) {
        d.EdtDirection->setText(QStringLiteral("180"));
        d.EdtKf->setText(QStringLiteral("1E-3"));
        d.EdtThickness->setText(QStringLiteral("12,5"));
        d.FrameOKCancel1->BtnOK->click();
    }));
    EXPECT_DOUBLE_EQ(grid.Direction(), std::numbers::pi);
    EXPECT_DOUBLE_EQ(grid.KF(), 1e-3);
    EXPECT_DOUBLE_EQ(grid.Thickness(), 12.5);
}

} // namespace
