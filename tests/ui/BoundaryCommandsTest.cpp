// Boundary conditions on the plan's selected nodes, and the groundwater log
// on the clipboard.
#include "MeshCommandsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>

#include "Screenshot.h"

#include "model/fe/NumNodes.h"
#include "ui/common/QtPrompter.h"
#include "ui/mainwindow/MainActions.h"

namespace {

using Kind = TScriptedPrompter::TKind;

// Selects every node of the plan with a rectangle around the whole control.
void SelectAllNodes(TPlanView& Plan)
{
    // Switch the plan to node selection, then drag from (-5000, -5000) to (5000, 5000), far past
    // the control's edges, so the rectangle encloses every node.
    Plan.ActionSelectNodesExecute();
    Plan.MVPaintBoxD2MouseDown(mbLeft, TShiftState(), -5000, -5000);
    Plan.MVPaintBoxD2MouseUp(mbLeft, TShiftState(), 5000, 5000);
}

} // namespace

using BoundaryCommands = MeshCommandsFixture;

TEST_F(BoundaryCommands, SetOnTheSelectedNodesAsTheMenuItemSays)
{
    struct TCase {
        const char* Name;
        // A pointer to a QAction member of TMeshCommands, triggered through the form's
        // MeshCommands() below.
        QAction* TMeshCommands::*Item;
        bool Answer;         // the input query confirmed
        QString Text;        // typed into it
        bool Changed;        // the nodes got the condition
        TBorderCondition Condition;
        double F, Q;         // expected values when changed
    };
    // None1 is the only item that asks nothing. "12,5" with a decimal comma must read as 12.5,
    // while "abc" and a cancelled query leave the nodes and the changed flag untouched.
    const TCase cases[] = {
        {"none", &TMeshCommands::None1, false, QString(), true, bc0None, 7, 0},
        {"temperature 12,5", &TMeshCommands::Fixedtemperature1, true, QStringLiteral("12,5"), true, bc1FixedValue,
         12.5, 0},
        {"flow -300", &TMeshCommands::FixedFlow1, true, QStringLiteral("-300"), true, bc2FixedFlow, 7, -300},
        {"no number", &TMeshCommands::Fixedtemperature1, true, QStringLiteral("abc"), false, bc0None, 0, 0},
        {"cancelled", &TMeshCommands::FixedFlow1, false, QString(), false, bc0None, 0, 0},
    };
    TFormLoad& w = MeshedProject();
    TPlanView& plan = *w.PlanView();
    SelectAllNodes(plan);
    // The meshed project has exactly four nodes, and all of them must be selected.
    ASSERT_EQ(plan.D2SelectedNodes().size(), 4u);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A known state: no condition, temperature 7, no flow.
        for (TD2Node* n : plan.D2SelectedNodes()) {
            n->Node()->SetBorderCondition(bc3SemiPervious);
            n->Node()->SetF(7);
            n->Node()->SetFA(7);
            n->Node()->SetQ(0);
        }
        // Clear the changed flag so the check at the end sees only this command's effect.
        w.SetIsChanged(false);
        ScriptedPrompter().Reset();
        // A confirmed case queues its text; otherwise an empty answer stands for a cancelled
        // query, and None1 gets nothing because it asks nothing.
        if (c.Answer) ScriptedPrompter().QueueText(c.Text);
        else if (c.Item != &TMeshCommands::None1) ScriptedPrompter().Queue({});
        (w.MeshCommands()->*c.Item)->trigger();
        // The command counts as having asked only if its first recorded request is an input query.
        const bool asked = !ScriptedPrompter().Asked().empty() &&
                           ScriptedPrompter().Asked().front().Kind == Kind::InputQuery;
        EXPECT_EQ(asked, c.Item != &TMeshCommands::None1);
        if (asked) {
            EXPECT_EQ(ScriptedPrompter().Asked().front().Caption, QStringLiteral("Bekannten Wert eintragen"));
        }
        for (TD2Node* n : plan.D2SelectedNodes()) {
            const TNode& node = *n->Node();
            // Unchanged nodes keep the bc3SemiPervious set above.
            EXPECT_EQ(node.BorderCondition(), c.Changed ? c.Condition : bc3SemiPervious);
            EXPECT_DOUBLE_EQ(node.F(), c.Changed ? c.F : 7);
            EXPECT_DOUBLE_EQ(node.FA(), c.Changed ? c.F : 7);
            EXPECT_DOUBLE_EQ(node.StoredQ(), c.Changed ? c.Q : 0);
        }
        EXPECT_EQ(w.IsChanged(), c.Changed);
    }
}

TEST_F(BoundaryCommands, WithoutSelectionTheUserIsAskedToSelect)
{
    // Nothing is selected in a fresh project, so the command shows exactly one message and changes
    // nothing.
    TFormLoad& w = MeshedProject();
    w.MeshCommands()->Fixedtemperature1->trigger();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    EXPECT_EQ(ScriptedPrompter().Asked().front().Kind, Kind::MessageDlg);
    EXPECT_EQ(ScriptedPrompter().Asked().front().Text, QStringLiteral("Please select the nodes first."));
    EXPECT_FALSE(w.IsChanged());
}

TEST_F(BoundaryCommands, TheGroundwaterLogGoesToTheClipboardWithCRLF)
{
    const QString header = QStringLiteral(
        "Datum\tAbstrom (MJ)\tZustrom (MJ)\tBilanz (kWh)\tTransferbilanz innerhalb des Modells (kWh)\r\n");
    // With no lines the text is the header alone; each line that follows ends in CRLF.
    EXPECT_EQ(GWLogText({}), header);
    EXPECT_EQ(GWLogText({QStringLiteral("a\t1"), QStringLiteral("b\t2")}),
              header + QStringLiteral("a\t1\r\nb\t2\r\n"));

    TFormLoad& w = ProjectWithProbes();
    // Other text goes on the clipboard first, so a header found there afterwards must come from
    // the command.
    QGuiApplication::clipboard()->setText(QStringLiteral("alt"));
    w.Actions()->UpdateActions();
    w.MeshCommands()->GrundwasserLogkopieren1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), header);
}

// The value query is as wide as its caption needs: its own layout fixed the
// dialog to the width of its field, and the title bar cut the caption to
// "Bekan…tragen".
TEST_F(BoundaryCommands, TheValueQueryShowsItsCaptionWhole)
{
    TFormLoad& w = MeshedProject();
    SelectAllNodes(*w.PlanView());
    ScriptedPrompter().Reset();
    // An empty answer makes the command stop after its query's caption and text are recorded.
    ScriptedPrompter().Queue({});
    w.MeshCommands()->Fixedtemperature1->trigger();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    const TScriptedPrompter::TRequest& asked = ScriptedPrompter().Asked().front();
    QInputDialog dlg(&w);
    // A fresh dialog set up with the recorded caption and text, as the prompter shows it.
    SetUpInputQuery(dlg, asked.Caption, asked.Text, QString());
    dlg.show();
    // Lets the shown dialog take its final size before it is measured.
    QApplication::processEvents();
    QFont bold = dlg.font();
    bold.setBold(true);
    // The caption, the window's icon and its three buttons side by side.
    EXPECT_GE(dlg.width(), QFontMetrics(bold).horizontalAdvance(asked.Caption) + 3 * 24 + 16);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Bekannten Wert eintragen"));
    // A screenshot is saved only when a screenshot folder is set.
    if (!ScreenshotDir().isEmpty()) SaveScreenshot(dlg, QStringLiteral("boundary-value-query.png"));
    dlg.close();
}
