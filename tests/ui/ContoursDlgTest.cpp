// The contours dialog: its grid, the mapping of its controls onto the
// model's contour settings, and "Übernehmen" (checked before anything is
// applied, once per click, only while its opening lasts).
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "ScriptedPrompter.h"
#include "model/model/MainModelObj.h"
#include "ui/contours/ContourLinesGrid.h"
#include "ui/contours/ContoursDialog.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/mesh/MeshDialogsUI.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using G = TContourLinesGrid;

// Members are built in declaration order and destroyed in reverse. So Dialogs and the scope
// holding its address exist before Model is constructed, and they outlive it.
class ContoursDlg : public ::testing::Test
{
protected:
    // The prompter is emptied before each test so that no queued answer or recorded message
    // carries over. Tests that loop over cases reset it again for each case.
    void SetUp() override { ScriptedPrompter().Reset(); }

    // The model's contours dialog with Work acting on the shown dialog.
    bool Edit(const std::function<void(TContoursDlg&)>& Work)
    {
        // Work is queued for the next TContoursDlg the prompter shows, and then ContoursEdit opens
        // it. The tests expect true after OK and false when the dialog ends rejected.
        ScriptedPrompter().QueueShownDialog<TContoursDlg>(Work);
        return Model.ContoursEdit();
    }

    TUIThermModelDialogs Dialogs;
    TModelUIScope<TThermModelDialogs> Scope{&Dialogs};
    TThermModel Model;
};

TEST_F(ContoursDlg, TheGridSizeIsOnlyEditableForTheOwnGrid)
{
    TContoursDlg dlg;
    TContoursEditData d;
    d.UseFE = true;
    d.NumCols = 40;
    d.NumRows = 60;
    dlg.SetData(d);
    const auto enabled = [&] {
        return dlg.EdtNumCols->isEnabled() && dlg.EdtNumRows->isEnabled() && dlg.Label1->isEnabled() &&
               dlg.Label2->isEnabled();
    };
    const auto disabled = [&] {
        return !dlg.EdtNumCols->isEnabled() && !dlg.EdtNumRows->isEnabled() && !dlg.Label1->isEnabled() &&
               !dlg.Label2->isEnabled();
    };
    // UseFE was true, so the FE choice is selected and both size fields and their labels start
    // disabled. Each radio button click switches them.
    EXPECT_TRUE(disabled());
    dlg.RBOwnGrid->click();
    EXPECT_TRUE(enabled());
    dlg.RBUseFE->click();
    EXPECT_TRUE(disabled());
    // Disabling the fields leaves their values alone: NumCols 40 is still there after switching
    // back to FE.
    EXPECT_EQ(dlg.EdtNumCols->value(), 40);
}

TEST_F(ContoursDlg, WhichCellsCanBeEditedAndWhatANewRowHolds)
{
    TContoursDlg dlg;
    TContoursEditData d;
    // One default line and one level line give the grid a header row 0, the default row 1 and the
    // style row 2.
    d.Standard = {QStringLiteral("Standard"), 0x0000FF, QStringLiteral("1,5")};
    d.Styles = {{QStringLiteral("12"), 0x00FF00, QStringLiteral("3")}};
    dlg.SetData(d);
    G& g = *dlg.LinesGrid;
    // In row 1, the default line, the level cell holding its name is fixed, while columns 1 and 2
    // can be edited. In the style row 2, all of columns 0 to 2 can be edited.
    const struct {
        int Row, Col;
        bool CanEdit;
    } cases[] = {{0, 0, false}, {0, 2, false}, {1, 0, false}, {1, 1, true}, {1, 2, true},
                 {1, 3, false}, {2, 0, true},  {2, 1, true},  {2, 2, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(g.CanEditCell(c.Row, c.Col), c.CanEdit) << c.Row << "," << c.Col;
        // CanEditCell counts the header as row 0, while the table's items start with the first
        // data row, hence Row - 1. The header and the delete column are left out of the flag
        // check.
        if (c.Row > 0 && c.Col < G::ColDelete) {
            EXPECT_EQ(bool(g.item(c.Row - 1, c.Col)->flags() & Qt::ItemIsEditable), c.CanEdit)
                << c.Row << "," << c.Col;
        }
    }
    EXPECT_EQ(g.CellText(1, G::ColLevel), QStringLiteral("Standard"));
    // The default row gets no delete button; the style row does.
    EXPECT_EQ(g.DeleteButton(1), nullptr);
    ASSERT_NE(g.DeleteButton(2), nullptr);
    EXPECT_EQ(g.DeleteButton(2)->text(), QStringLiteral("Löschen"));
    // The default row's colour comes from d.Standard.
    EXPECT_EQ(g.CellColor(1), 0x0000FFu);

    // Adding a line style appends row 3 with an empty level, black, width 5 and its own delete
    // button. Header, default row, one style and the new row make RowCount 4.
    dlg.BtnAddLinestyle->click();
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.CellText(3, G::ColLevel), QString());
    EXPECT_EQ(g.CellColor(3), clBlack);
    EXPECT_EQ(g.CellText(3, G::ColWidth), QStringLiteral("5"));
    EXPECT_NE(g.DeleteButton(3), nullptr);

    // A second opening starts from the header and the default line again.
    dlg.SetData(TContoursEditData{});
    // Empty data leaves two rows, the header and the default line; the row added above is gone.
    EXPECT_EQ(g.RowCount(), 2);
}

TEST_F(ContoursDlg, ShowsTheModelsSettingsAndMapsTheControlsBackOnOK)
{
    // LineLabelDist 70 in the map shows as 7 in the dialog's minimum distance. OK reverses this
    // factor of 10, so the 150 typed below becomes 1500.
    TMVContourMap& map = *Model.ContourMap();
    map.SetLineLabelDist(70);
    TContoursEditData shown;
    ASSERT_TRUE(Edit([&](TContoursDlg& d) {
        shown = d.Data();
        d.RBOwnGrid->click();
        d.EdtNumCols->setValue(120);
        d.RBDelta->click();
        d.EdtMinDistance->setValue(150);
        // Numbers use the German comma, so "2,5" is read as 2.5. A number turns automatic spacing
        // off, while "Auto" in the minimum combo turns the automatic minimum on.
        d.ComboZDelta->setCurrentText(QStringLiteral("2,5"));
        d.ComboZMin->setCurrentText(QStringLiteral("Auto"));
        d.ComboZMax->setCurrentText(QStringLiteral("14"));
        d.ComboValueFormat->setCurrentText(QStringLiteral("0.00 °C"));
        // Row 1 is the default line, so its width and colour go to the map's LineWidth and
        // LineColor, not to a style.
        d.LinesGrid->SetCellText(1, G::ColWidth, QStringLiteral("2,5"));
        d.LinesGrid->SetCellColor(1, 0x808080);
        d.BtnAddLinestyle->click();
        // The last row is the one just added. Its level -1,5 becomes a new style that keeps the
        // added row's defaults, black and width 5.
        d.LinesGrid->SetCellText(d.LinesGrid->RowCount() - 1, G::ColLevel, QStringLiteral("-1,5"));
        d.FrameOKCancelHelp1->BtnOK->click();
    }));
    EXPECT_EQ(shown.MinDistance, 7);
    EXPECT_EQ(Model.ContourMethod(), lcGrid);
    EXPECT_EQ(Model.ContourMapCols(), 120);
    EXPECT_TRUE(Model.ShowDeltaInContour());
    EXPECT_EQ(map.LineLabelDist(), 1500);
    EXPECT_DOUBLE_EQ(map.ZDist(), 2.5);
    EXPECT_FALSE(map.ZAutoDist());
    EXPECT_TRUE(map.ZAutoMin());
    EXPECT_FALSE(map.ZAutoMax());
    EXPECT_DOUBLE_EQ(map.ZMax(), 14);
    EXPECT_EQ(map.LineLabelFormat(), QStringLiteral("0.00 °C"));
    EXPECT_FLOAT_EQ(map.LineWidth(), 2.5f);
    EXPECT_EQ(map.LineColor(), 0x808080u);
    ASSERT_EQ(map.LineStyles.Count(), int(shown.Styles.size()) + 1);
    const TMVContourLineStyle* added = map.Styles(map.LineStyles.Count() - 1);
    EXPECT_DOUBLE_EQ(added->ZValue(), -1.5);
    EXPECT_EQ(added->Color(), clBlack);
    EXPECT_FLOAT_EQ(added->Width(), 5);

    // "Auto" switches the spacing back to automatic.
    ASSERT_TRUE(Edit([&](TContoursDlg& d) {
        d.ComboZDelta->setCurrentText(QStringLiteral("Auto"));
        d.FrameOKCancelHelp1->BtnOK->click();
    }));
    // "Auto" turns automatic spacing on but keeps the last numeric spacing, 2.5, in ZDist.
    EXPECT_TRUE(map.ZAutoDist());
    EXPECT_DOUBLE_EQ(map.ZDist(), 2.5);
}

TEST_F(ContoursDlg, ADeleteButtonRemovesItsOwnRowAfterRowsAboveWentAway)
{
    // The three styles at 8, 9 and 11 sit in grid rows 2, 3 and 4, below the default row 1.
    TContoursEditData d = Model.ContourSettings();
    d.Styles = {{QStringLiteral("8"), 0, QStringLiteral("1")},
                {QStringLiteral("9"), 0, QStringLiteral("1")},
                {QStringLiteral("11"), 0, QStringLiteral("1")}};
    Model.ApplyContourSettings(d);
    ASSERT_TRUE(Edit([&](TContoursDlg& dlg) {
        // The button is taken before any deletion. Deleting row 2 moves 9 and 11 up, so this
        // button must now remove 11 from row 3.
        QPushButton* last = dlg.LinesGrid->DeleteButton(4);
        dlg.LinesGrid->DeleteButton(2)->click();
        last->click(); // row 4 has become row 3
        dlg.FrameOKCancelHelp1->BtnOK->click();
    }));
    // Only 9 remains, since 8 and 11 were each removed by their own button.
    ASSERT_EQ(Model.ContourMap()->LineStyles.Count(), 1);
    EXPECT_DOUBLE_EQ(Model.ContourMap()->Styles(0)->ZValue(), 9);
}

TEST_F(ContoursDlg, ABadCellStopsApplyBeforeAnythingChanges)
{
    const struct {
        const char* Name;
        int Row, Col;
        QString Text;
        QString Message;
    } cases[] = {
        {"width abc", 2, G::ColWidth, QStringLiteral("abc"),
         QStringLiteral("Bitte für „Linienbreite“ in Zeile 2 eine Zahl eingeben („abc“ ist keine).")},
        {"default width", 1, G::ColWidth, QStringLiteral("1,2,3"),
         QStringLiteral("Bitte für „Linienbreite“ in Zeile 1 eine Zahl eingeben („1,2,3“ ist keine).")},
        {"level", 3, G::ColLevel, QStringLiteral("zehn"),
         QStringLiteral("Bitte für „Isotherme °C“ in Zeile 3 eine Zahl eingeben („zehn“ ist keine).")},
        {"negative width", 3, G::ColWidth, QStringLiteral("-2"),
         QStringLiteral("„Linienbreite“ in Zeile 3 darf nicht kleiner als 0 sein.")},
        // No field temperature lies beyond ±1000 °C: such a level is a slip.
        {"level beyond any temperature", 2, G::ColLevel, QStringLiteral("1000,5"),
         QStringLiteral("„Isotherme °C“ in Zeile 2 muss zwischen -1000 und 1000 liegen.")},
        {"level -1E308", 3, G::ColLevel, QStringLiteral("-1E308"),
         QStringLiteral("„Isotherme °C“ in Zeile 3 muss zwischen -1000 und 1000 liegen.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedPrompter().Reset();
        // A fresh model for each case keeps a failed case from leaking settings into the next.
        // before records what must still hold afterwards.
        TThermModel m;
        TContoursEditData before = m.ContourSettings();
        // The cases address rows up to 3, and row 3 is the second style below the default row 1.
        ASSERT_GE(before.Styles.size(), 2u);
        ScriptedPrompter().QueueDialog([&](QDialog& d) {
            auto& dlg = dynamic_cast<TContoursDlg&>(d);
            // The dialog is shown so that isVisible can tell a refused OK from an accepted one.
            dlg.show();
            // This is a valid change elsewhere in the dialog. If it reached the map, the bad cell
            // would not have stopped the apply.
            dlg.EdtMinDistance->setValue(222);
            dlg.LinesGrid->SetCellText(c.Row, c.Col, c.Text);
            // BtnHelp acts as Apply. With a bad cell it applies nothing, puts the cursor on that
            // cell (table row c.Row - 1, because the grid numbers the header as row 0) and gives
            // the grid the focus.
            dlg.FrameOKCancelHelp1->BtnHelp->click();
            EXPECT_EQ(dlg.LinesGrid->currentRow(), c.Row - 1);
            EXPECT_EQ(dlg.LinesGrid->currentColumn(), c.Col);
            EXPECT_EQ(dlg.focusWidget(), dlg.LinesGrid);
            // OK runs the same check, shows the same message again and keeps the dialog open.
            dlg.FrameOKCancelHelp1->BtnOK->click();
            EXPECT_TRUE(dlg.isVisible());
            dlg.FrameOKCancelHelp1->BtnCancel->click();
            // After Cancel the result is Rejected, which ContoursEdit reports as false.
            return dlg.result();
        });
        EXPECT_FALSE(m.ContoursEdit());
        // The two identical messages come one from Apply and one from OK.
        EXPECT_EQ(ScriptedPrompter().Messages(), (QStringList{c.Message, c.Message}));
        // The map's distance still equals the starting MinDistance times 10, not 2220.
        EXPECT_EQ(m.ContourMap()->LineLabelDist(), before.MinDistance * 10);
        EXPECT_EQ(m.ContourMap()->LineStyles.Count(), int(before.Styles.size()));
    }
}

TEST_F(ContoursDlg, ApplyActsAtOnceAndCancelKeepsWhatWasApplied)
{
    int redraws = 0;
    Model.SetRedrawEvent([&](TObject*) { ++redraws; });
    EXPECT_FALSE(Edit([&](TContoursDlg& d) {
        d.EdtMinDistance->setValue(33);
        // Apply writes 33 into the map as 330 at once, with one redraw.
        d.FrameOKCancelHelp1->BtnHelp->click();
        EXPECT_EQ(Model.ContourMap()->LineLabelDist(), 330);
        d.EdtMinDistance->setValue(44);
        d.FrameOKCancelHelp1->BtnCancel->click();
    }));
    // Cancel after Apply undoes nothing. The 44 typed later is dropped, 330 stays, and no second
    // redraw happens.
    EXPECT_EQ(Model.ContourMap()->LineLabelDist(), 330);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ContoursDlg, TwoOpeningsThenOneClickApplyOnceToTheLastModel)
{
    TContoursDlg dlg;
    int first = 0, second = 0;
    // Each SetData starts a new opening. The handler set after it replaces the earlier one, so one
    // click reaches only the second handler.
    dlg.SetData(TContoursEditData{});
    dlg.SetApplyHandler([&](const TContoursEditData&) { ++first; });
    dlg.SetData(TContoursEditData{});
    dlg.SetApplyHandler([&](const TContoursEditData&) { ++second; });
    dlg.FrameOKCancelHelp1->BtnHelp->click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Through the model: each opening applies to its own model, once per click.
    int redrawsA = 0, redrawsB = 0;
    TThermModel other;
    Model.SetRedrawEvent([&](TObject*) { ++redrawsA; });
    other.SetRedrawEvent([&](TObject*) { ++redrawsB; });
    const auto clickApply = [&](QDialog& d) {
        dynamic_cast<TContoursDlg&>(d).FrameOKCancelHelp1->BtnHelp->click();
        // The dialog ends rejected, so ContoursEdit returns false, but the Apply click has already
        // acted.
        return int(QDialog::Rejected);
    };
    ScriptedPrompter().QueueDialog(clickApply);
    EXPECT_FALSE(Model.ContoursEdit());
    ScriptedPrompter().QueueDialog(clickApply);
    EXPECT_FALSE(other.ContoursEdit());
    // Each model gets one redraw: an opening applies only to the model that opened it, and only
    // once per click.
    EXPECT_EQ(redrawsA, 1);
    EXPECT_EQ(redrawsB, 1);
}

TEST_F(ContoursDlg, TheLabelFontAndALongFormat)
{
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    TScriptedPrompter::TAnswer a;
    a.Ok = true;
    a.Font = chosen;
    // The prompter answers the next font request as if the user chose this font and pressed OK.
    ScriptedPrompter().Queue(a);
    TContoursDlg dlg;
    TContoursEditData d;
    d.LabelFont.SetColor(0x0000FF);
    dlg.SetData(d);
    // The font button asks the prompter and copies the name, size and style into LabelFont.
    dlg.BtnLabelFont->click();
    EXPECT_EQ(dlg.LabelFont.Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(dlg.LabelFont.Size(), 14);
    EXPECT_TRUE(dlg.LabelFont.Style().Contains(fsBold));
    EXPECT_EQ(dlg.LabelFont.Color(), 0x0000FFu); // the colour is not the font dialog's

    dlg.show();
    // The format is one character past MaxLabelFormatLength. OK refuses it with a message naming
    // the limit and keeps the dialog open.
    dlg.ComboValueFormat->setCurrentText(QString(MaxLabelFormatLength + 1, QLatin1Char('0')));
    dlg.FrameOKCancelHelp1->BtnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ScriptedPrompter().Messages(),
              QStringList{QStringLiteral("Das Zahlenformat darf höchstens 30 Zeichen lang sein.")});
    dlg.ComboValueFormat->setCurrentText(QStringLiteral("0.0"));
    // A short format passes, and OK closes the dialog as accepted.
    dlg.FrameOKCancelHelp1->BtnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
