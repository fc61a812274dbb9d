// The probe, probe-type and probe-field dialogs: what OK refuses and where
// the focus goes, that Cancel always closes, the layout pictures by dpi,
// and that a probe confirmed without edits keeps its exact position.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "ScriptedPrompter.h"
#include "model/base/ModelUI.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "ui/common/NumberEdit.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/probes/BHEDialogsUI.h"
#include "ui/probes/BHEEditTypeDlg.h"
#include "ui/probes/BHEFieldCreateDlg.h"
#include "ui/probes/DlgBHE.h"
#include "ui/probes/TubePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Fixture for every test below; SetUp resets the scripted prompter, so each test's checks on
// Messages() and Asked() see only the prompts that test raised.
class ProbeDialogs : public ::testing::Test
{
protected:
    void SetUp() override { ScriptedPrompter().Reset(); }
};

// Text form of a valid probe, with German decimal commas, that each probe-dialog case loads with
// SetData before spoiling or changing one field.
TBHEEditData ProbeTexts()
{
    TBHEEditData d;
    d.Caption = QStringLiteral("Doppel-U-Sonde");
    d.Name = QStringLiteral("EWS 1");
    d.Depth = QStringLiteral("100");
    d.RB = QStringLiteral("0,08");
    d.X = QStringLiteral("12,35");
    d.Y = QStringLiteral("-4,5");
    return d;
}

// Compares the raw bytes of two doubles, so it holds only for the identical value: any rounding
// through the dialog's shown text (12.345678901 shown as "12,35" and read back as 12.35) makes it
// false, and it also tells 0.0 from -0.0, which == does not.
bool SameBits(double A, double B)
{
    return std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

// Each case spoils one field of an otherwise valid probe; OK must then leave the dialog open,
// focus that field and raise exactly one message, while Cancel still closes with Rejected.
TEST_F(ProbeDialogs, ProbeDialogRefusesOKForABadNumberButAlwaysCancels)
{
    const struct {
        const char* Case;
        // Pointer to a member of the dialog, so one table row picks which edit to spoil; it is
        // applied as dlg.*c.Edit both to set the text and to compare focus.
        QLineEdit* TDlgEditBHE::*Edit;
        QString Text;
        QString Message;
    } cases[] = {
        {"length no number", &TDlgEditBHE::EdtDepth, QStringLiteral("hundert"),
         QStringLiteral("Bitte für „Länge [m]“ eine Zahl eingeben.")},
        {"RB no number", &TDlgEditBHE::EdtRB, QStringLiteral("0,08x"),
         QStringLiteral("Bitte für „RB [m·K/W]“ eine Zahl eingeben.")},
        {"X no number", &TDlgEditBHE::EdtX, QStringLiteral("1,2,3"),
         QStringLiteral("Bitte für „X [m]“ eine Zahl eingeben.")},
        {"Y no number", &TDlgEditBHE::EdtY, QStringLiteral("y"),
         QStringLiteral("Bitte für „Y [m]“ eine Zahl eingeben.")},
        {"Y empty", &TDlgEditBHE::EdtY, QString(), QStringLiteral("Bitte für „Y [m]“ eine Zahl eingeben.")},
        // Below the range in the range's words, as above it and at the run.
        {"negative length", &TDlgEditBHE::EdtDepth, QStringLiteral("-5"),
         QStringLiteral("„Länge [m]“ muss zwischen 1 und 5000 liegen.")},
        {"negative RB", &TDlgEditBHE::EdtRB, QStringLiteral("-0,1"),
         QStringLiteral("„RB [m·K/W]“ muss zwischen 0 und 5 liegen.")},
        {"RB above 5", &TDlgEditBHE::EdtRB, QStringLiteral("5,1"),
         QStringLiteral("„RB [m·K/W]“ muss zwischen 0 und 5 liegen.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Reset per case as well, because the fixture resets only once per test and the
        // single-message check would otherwise see the earlier cases' prompts.
        ScriptedPrompter().Reset();
        TDlgEditBHE dlg;
        dlg.SetData(ProbeTexts());
        dlg.show();
        (dlg.*c.Edit)->setText(c.Text);
        // OK validates; with the bad field the dialog must stay visible rather than accept.
        dlg.RzDialogButtons1->BtnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.*c.Edit);
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        // Cancel is clicked with the bad text still in place, so closing must not depend on
        // validation.
        dlg.RzDialogButtons1->BtnCancel->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // The close box, too.
    TDlgEditBHE dlg;
    dlg.SetData(ProbeTexts());
    dlg.show();
    // Same invalid depth, but closed via close(); its true return means the close was not refused.
    dlg.EdtDepth->setText(QStringLiteral("x"));
    EXPECT_TRUE(dlg.close());
}

// Depth written with a comma and RB with a point are both accepted; Data() hands back Depth as the
// typed text "12,5", and the title comes from the Caption set in ProbeTexts.
TEST_F(ProbeDialogs, ProbeDialogTakesADecimalCommaOrPoint)
{
    TDlgEditBHE dlg;
    dlg.SetData(ProbeTexts());
    dlg.show();
    dlg.EdtDepth->setText(QStringLiteral("12,5"));
    dlg.EdtRB->setText(QStringLiteral("0.09"));
    dlg.RzDialogButtons1->BtnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Doppel-U-Sonde"));
    EXPECT_EQ(dlg.Data().Depth, QStringLiteral("12,5"));
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
}

TEST_F(ProbeDialogs, ProbeConfirmedWithoutEditsKeepsItsExactValues)
{
    TBHEDialogsUI hooks;
    // The scope guard gets &hooks before any Edit call; both are locals, so hooks outlives every
    // Edit below.
    TModelUIScope<TBHEDialogs> scope(&hooks);
    TBHE bhe;
    bhe.SetName(QStringLiteral("EWS 1"));
    bhe.SetX(12.345678901);
    bhe.SetY(-4.00499999);
    bhe.SetCasingLength(99.95);
    bhe.SetRB(0.0812345);

    QString shownX;
    // The queued callback receives the dialog that bhe.Edit() opens; its return value stands for
    // the user's choice. Here it only records what X field shows and accepts without touching
    // anything.
    ScriptedPrompter().QueueDialog([&](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgEditBHE&>(d);
        shownX = dlg.EdtX->text();
        return QDialog::Accepted;
    });
    // ASSERT, since the exact-value checks mean nothing if the dialog was not accepted.
    ASSERT_TRUE(bhe.Edit());
    // X is shown rounded to "12,35", yet the checks below demand the stored 12.345678901 bit for
    // bit: an untouched field must not be read back from its rounded text.
    EXPECT_EQ(shownX, QStringLiteral("12,35"));
    EXPECT_TRUE(SameBits(bhe.X(), 12.345678901));
    EXPECT_TRUE(SameBits(bhe.Y(), -4.00499999));
    EXPECT_TRUE(SameBits(bhe.CasingLength(), 99.95));
    EXPECT_TRUE(SameBits(bhe.RB(), 0.0812345));

    // An edited field takes the typed value; the others still keep theirs.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgEditBHE&>(d);
        dlg.EdtY->setText(QStringLiteral("7,25"));
        dlg.EdtName->setText(QStringLiteral("EWS 9"));
        return QDialog::Accepted;
    });
    ASSERT_TRUE(bhe.Edit());
    // Plain == is exact here because 7.25 is a sum of powers of two and parses without rounding.
    EXPECT_EQ(bhe.Y(), 7.25);
    EXPECT_EQ(bhe.Name(), QStringLiteral("EWS 9"));
    // X was not edited in this round, so it still keeps its full value.
    EXPECT_TRUE(SameBits(bhe.X(), 12.345678901));

    // Cancel changes nothing.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        // The text is changed, but the Rejected return means nothing may be written back: Edit()
        // reports false and X is unchanged.
        dynamic_cast<TDlgEditBHE&>(d).EdtX->setText(QStringLiteral("0"));
        return QDialog::Rejected;
    });
    EXPECT_FALSE(bhe.Edit());
    EXPECT_TRUE(SameBits(bhe.X(), 12.345678901));
}

// Each case spoils several fields but only the first failure in check order is reported: name,
// then RB, then symbol, then length. For example "RB no number" also lacks a symbol and has length
// -1, yet only the RB message appears.
TEST_F(ProbeDialogs, TypeDialogChecksInOrderAndFocusesTheFieldToFix)
{
    const struct {
        const char* Case;
        QString Name, RB, Length;
        // Index into the symbol combo; -1 leaves the combo with no current item, which is the "no
        // symbol" state.
        int Symbol;
        QString Message;
    } cases[] = {
        {"name before RB", QString(), QStringLiteral("x"), QStringLiteral("100"), 0,
         QStringLiteral("Bitte geben Sie eine Bezeichnung an")},
        {"RB below 0", QStringLiteral("STD"), QStringLiteral("-0,1"), QStringLiteral("100"), -1,
         QStringLiteral("„RB [m·K/W]“ muss zwischen 0 und 5 liegen.")},
        {"RB no number", QStringLiteral("STD"), QStringLiteral("x"), QStringLiteral("-1"), -1,
         QStringLiteral("Der RB-Wert ist keine Zahl")},
        {"no symbol", QStringLiteral("STD"), QStringLiteral("0,1"), QStringLiteral("x"), -1,
         QStringLiteral("Bitte geben Sie ein Symbol an")},
        {"length below 0", QStringLiteral("STD"), QStringLiteral("0,1"), QStringLiteral("-1"), 0,
         QStringLiteral("„Länge [m]“ muss zwischen 1 und 5000 liegen.")},
        {"length no number", QStringLiteral("STD"), QStringLiteral("0"), QStringLiteral("lang"), 0,
         QStringLiteral("Die Sondenlänge ist keine Zahl")},
    };
    // Passed to the dialog by pointer, so the list is declared outside the loop and outlives every
    // dialog built in it.
    const QList<QIcon> symbols = DefaultProbeSymbols();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ScriptedPrompter().Reset();
        TDlgBHEType dlg;
        dlg.UpdateImagelist(&symbols);
        dlg.show();
        dlg.EdtName->setText(c.Name);
        dlg.EdtRB->setText(c.RB);
        dlg.EdtLength->setText(c.Length);
        dlg.ComboSymbol->setCurrentIndex(c.Symbol);
        dlg.FrameOKCancel1->BtnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{c.Message});
        // focusWidget() can be null, so an empty name then stands for "no focus" and fails the
        // comparison.
        const QString focus = dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString();
        // Expected focus derived from the message: "Der RB-Wert ist keine Zahl" contains "RB" and
        // maps to EdtRB; "Die Sondenlänge ist keine Zahl" matches none of the words and falls
        // through to EdtLength.
        const QString expected = c.Message.contains(QStringLiteral("Bezeichnung"))  ? QStringLiteral("EdtName")
                                 : c.Message.contains(QStringLiteral("RB"))        ? QStringLiteral("EdtRB")
                                 : c.Message.contains(QStringLiteral("Symbol"))    ? QStringLiteral("ComboSymbol")
                                                                                   : QStringLiteral("EdtLength");
        EXPECT_EQ(focus, expected);
        // Range failures ("muss zwischen") must come as Error, the others as plain Message; back()
        // is the one prompt this case raised, as the Messages check above has established.
        const auto kind = ScriptedPrompter().Asked().back().Kind;
        EXPECT_EQ(kind, c.Message.contains(QStringLiteral("muss zwischen")) ? TScriptedPrompter::TKind::Error
                                                                      : TScriptedPrompter::TKind::Message);
        dlg.FrameOKCancel1->BtnCancel->click();
        EXPECT_FALSE(dlg.isVisible());
    }
}

// RB 0 passes both dialogs; each says, right under the field, what the run
// computes it with.
TEST_F(ProbeDialogs, BothDialogsSayWhatRBZeroMeans)
{
    TDlgEditBHE probe;
    // Second argument is the dpi, the same value the layout test uses to pick picture sizes.
    TDlgBHEType type(nullptr, 96);
    const struct {
        QWidget* Dialog;
        QLineEdit* Edit;
        QLabel* Hint;
    } cases[] = {{&probe, probe.EdtRB, probe.LblRBZero}, {&type, type.EdtRB, type.LblRBZero}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dialog->objectName().toStdString());
        ASSERT_NE(c.Hint, nullptr);
        EXPECT_EQ(c.Hint->text(), QStringLiteral("0 = mit 0,1 m·K/W gerechnet"));
        c.Dialog->show();
        // Lets the shown dialog lay out its widgets before their visibility and geometry are read.
        QApplication::processEvents();
        EXPECT_TRUE(c.Hint->isVisible());
        const QRect edit = c.Edit->geometry(), hint = c.Hint->geometry();
        // The hint sits directly under the RB edit: at or below its bottom edge, starting at its
        // left edge; its preferred width must fit the width it actually got, or the text is cut
        // off.
        EXPECT_GE(hint.top(), edit.bottom());
        EXPECT_EQ(hint.left(), edit.left());
        EXPECT_LE(c.Hint->sizeHint().width(), hint.width()) << "cut off";
        c.Dialog->hide();
    }
}

// Loads a double-U type into the dialog, is refused once for length 0,5, then accepted with length
// 1; EditType must write coax, RB 0, length 1 and symbol 4 back to the model.
TEST_F(ProbeDialogs, TypeDialogRoundTripsThroughTheProbeType)
{
    TBHEDialogsUI hooks;
    TModelUIScope<TBHEDialogs> scope(&hooks);
    TBHE type;
    type.SetName(QStringLiteral("STD 2U"));
    type.SetTubeType(ttDoubleU);
    type.SetRB(0.08);
    type.SetCasingLength(100);
    type.SetImageIndex(2);
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgBHEType&>(d);
        EXPECT_TRUE(dlg.RBDouble->isChecked());
        EXPECT_EQ(dlg.ComboSymbol->currentIndex(), 2);
        EXPECT_EQ(dlg.EdtRB->text(), QStringLiteral("0,08"));
        dlg.RBCoax->setChecked(true);
        dlg.EdtRB->setText(QStringLiteral("0")); // 0 passes; a length below 1 m does not
        dlg.EdtLength->setText(QStringLiteral("0,5"));
        // Shown here so that the visibility check after the refused OK tests a dialog that was
        // open.
        dlg.show();
        dlg.FrameOKCancel1->BtnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        dlg.EdtLength->setText(QStringLiteral("1"));
        dlg.ComboSymbol->setCurrentIndex(4);
        dlg.show();
        dlg.FrameOKCancel1->BtnOK->click();
        // The model sees Accepted only because the second OK passed validation.
        return dlg.result();
    });
    ASSERT_TRUE(type.EditType());
    EXPECT_EQ(type.TubeType(), ttCoax);
    // RB 0 is stored as 0; the hint's 0,1 m·K/W applies to the run, not to what the dialog writes.
    EXPECT_EQ(type.RB(), 0.0);
    EXPECT_EQ(type.CasingLength(), 1.0);
    EXPECT_EQ(type.ImageIndex(), 4);
    // A single message across both clicks: the second OK raised none.
    EXPECT_EQ(ScriptedPrompter().Messages(),
              QStringList{QStringLiteral("„Länge [m]“ muss zwischen 1 und 5000 liegen.")});
}

// The built-in types carry a symbol, so one is confirmed unchanged; a new
// type opens with its empty length unmarked and is still refused without one.
TEST_F(ProbeDialogs, TypeDialogTakesABuiltInTypeAsItIsAndOpensANewOneUnmarked)
{
    TBHEDialogsUI hooks;
    TModelUIScope<TBHEDialogs> scope(&hooks);
    TBHETypelist builtIn;
    // Each built-in type is opened and confirmed without edits; all must pass validation with no
    // prompt, which needs each one to carry a name, RB, length and symbol.
    builtIn.CreateDummy();
    for (int i = 0; i < builtIn.Count(); ++i) {
        TBHE& type = *builtIn.Items(i);
        SCOPED_TRACE(type.Name().toStdString());
        ScriptedPrompter().QueueDialog([](QDialog& d) {
            auto& dlg = dynamic_cast<TDlgBHEType&>(d);
            dlg.show();
            dlg.FrameOKCancel1->BtnOK->click();
            return dlg.result();
        });
        EXPECT_TRUE(type.EditType());
        EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty()) << ScriptedPrompter().Messages().join('|').toStdString();
    }
    // The first two built-in types carry different symbols.
    EXPECT_NE(builtIn.Items(0)->ImageIndex(), builtIn.Items(1)->ImageIndex());

    TBHE fresh;
    // A new type has a NaN length; the dialog must show it as an empty, unmarked field, mark it
    // once "x" is typed, and still refuse OK after it is cleared again.
    ASSERT_TRUE(std::isnan(fresh.CasingLength()));
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TDlgBHEType&>(d);
        EXPECT_TRUE(dlg.EdtLength->text().isEmpty());
        EXPECT_FALSE(NumberEditMarked(dlg.EdtLength));
        dlg.EdtLength->setText(QStringLiteral("x"));
        EXPECT_TRUE(NumberEditMarked(dlg.EdtLength));
        dlg.EdtLength->clear();
        dlg.EdtName->setText(QStringLiteral("Neu"));
        dlg.ComboSymbol->setCurrentIndex(3);
        dlg.show();
        dlg.FrameOKCancel1->BtnOK->click();
        EXPECT_TRUE(dlg.isVisible());
        // Rejected, so EditType returns false and the fresh type is left as it was.
        return QDialog::Rejected;
    });
    EXPECT_FALSE(fresh.EditType());
    EXPECT_EQ(ScriptedPrompter().Messages(), QStringList{QStringLiteral("Die Sondenlänge ist keine Zahl")});
}

// Picture size per dpi: 96 and 120 both give 64, 144 gives 96, 192 and 288 both give 128, 384
// gives 256.
TEST_F(ProbeDialogs, LayoutPictureSizeFollowsTheDpi)
{
    const struct {
        int Dpi, Size;
    } cases[] = {{96, 64}, {120, 64}, {144, 96}, {192, 128}, {288, 128}, {384, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dpi);
        EXPECT_EQ(TubePictureSize(c.Dpi), c.Size);
    }
    // A dialog built for 144 dpi uses the 96 px size from the table for all three layout pictures.
    TDlgBHEType dlg(nullptr, 144);
    EXPECT_EQ(dlg.PictureSize(), 96);
    for (QLabel* img : {dlg.Image1, dlg.Image2, dlg.Image3}) EXPECT_EQ(img->pixmap().size(), QSize(96, 96));
    // Drawn, not blank: the borehole's filling at a point between the tubes
    // of the single U, its corner transparent.
    const QImage single = TubeCrossSection(ttSingleU, 128).toImage();
    EXPECT_EQ(single.pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(single.pixelColor(64, 30).alpha(), 200);
    const QImage coax = TubeCrossSection(ttCoax, 128).toImage();
    // The centre pixel must differ between the coax and the single-U picture.
    EXPECT_NE(coax.pixelColor(64, 64), single.pixelColor(64, 64));  // the inner tube sits in the centre
}

// Spacing and type choice are both checked on one OK and both messages appear, in that order;
// focus goes to the spacing edit. A spacing of 0 and a non-number give different messages.
TEST_F(ProbeDialogs, FieldDialogShowsBothMessagesAndTakesADecimalComma)
{
    TBHETypelist types;
    types.CreateDummy();
    TDlgCreateBHEField dlg;
    dlg.SetSpacing(10);
    dlg.SetBHETypes(types);
    // Two load-profile names, with index 1 preselected, which LoadProfileIndex() reports back.
    dlg.SetLoadProfiles({QStringLiteral("Wohnhaus"), QStringLiteral("Büro")}, 1);
    dlg.show();
    EXPECT_EQ(dlg.EdtBHEDist->text(), QStringLiteral("10"));
    ASSERT_NE(dlg.SelectedType(), nullptr);
    EXPECT_EQ(dlg.LoadProfileIndex(), 1);

    dlg.EdtBHEDist->setText(QStringLiteral("0"));
    // Clearing the selection leaves no type chosen, which triggers the second message.
    dlg.LV_BHETypes->clearSelection();
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ScriptedPrompter().Messages(), (QStringList{QStringLiteral("Der Sondenabstand muss >0 m sein!"),
                                                          QStringLiteral("Auswahl des Sondentyps erforderlich.")}));
    EXPECT_EQ(dlg.focusWidget(), dlg.EdtBHEDist);

    ScriptedPrompter().Reset();
    dlg.EdtBHEDist->setText(QStringLiteral("abc"));
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_EQ(ScriptedPrompter().Messages(), (QStringList{QStringLiteral("Ungültige Eingabe für den Sondenabstand."),
                                                          QStringLiteral("Auswahl des Sondentyps erforderlich.")}));
    // With unparsable text, Spacing(10) yields 10, the value passed to it; after "12,5" is
    // accepted it yields 12.5.
    EXPECT_EQ(dlg.Spacing(10), 10.0);

    // A group header is no type.
    ScriptedPrompter().Reset();
    dlg.EdtBHEDist->setText(QStringLiteral("12,5"));
    // Top-level rows are group headers: selecting one gives no type, while its first child is a
    // real type, the single-U one checked at the end.
    dlg.LV_BHETypes->setCurrentItem(dlg.LV_BHETypes->topLevelItem(0));
    EXPECT_EQ(dlg.SelectedType(), nullptr);
    dlg.LV_BHETypes->setCurrentItem(dlg.LV_BHETypes->topLevelItem(0)->child(0));
    dlg.EdtPrefix->setText(QStringLiteral("EWS"));
    dlg.FrameOKCancel1->BtnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    EXPECT_EQ(dlg.Spacing(10), 12.5);
    EXPECT_EQ(dlg.Prefix(), QStringLiteral("EWS"));
    ASSERT_NE(dlg.SelectedType(), nullptr);
    EXPECT_EQ(dlg.SelectedType()->TubeType(), ttSingleU);
}

// The list shows the types grouped by tube layout ("U-Sonden" before
// "Doppel-U-Sonden"): the row at its top is chosen, STD 1U, although STD 2U
// comes first in the type list; each row shows its type's symbol.
TEST_F(ProbeDialogs, FieldDialogChoosesTheTopRowAndShowsTheSymbols)
{
    TBHETypelist types;
    types.CreateDummy();
    ASSERT_EQ(types.Items(0)->Name(), QStringLiteral("STD 2U"));
    // Swaps the symbol indices so that STD 2U (first in the list) uses icon 1 (blue) and STD 1U
    // uses icon 0 (red); the icon list passed below is indexed by these values.
    types.Items(0)->SetImageIndex(1);
    types.Items(1)->SetImageIndex(0);
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    TDlgCreateBHEField dlg;
    dlg.SetBHETypes(types, {QIcon(red), QIcon(blue)});
    dlg.show();
    ASSERT_NE(dlg.SelectedType(), nullptr);
    EXPECT_EQ(dlg.SelectedType()->Name(), QStringLiteral("STD 1U"));
    // Looks up the row actually drawn at the first child's visual position, so the check covers
    // what is on screen, not just the model order.
    const QTreeWidgetItem* top = dlg.LV_BHETypes->itemAt(dlg.LV_BHETypes->visualItemRect(
                                                             dlg.LV_BHETypes->topLevelItem(0)->child(0)).center());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), QStringLiteral("STD 1U"));
    EXPECT_TRUE(top->isSelected());
    const QTreeWidgetItem* second = dlg.LV_BHETypes->topLevelItem(1)->child(0);
    // The sampled centre pixel tells which icon each row got: red for STD 1U in the first group,
    // blue for STD 2U in the second.
    EXPECT_EQ(top->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(second->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

// Cancel with an invalid spacing and no types set must close without raising any message.
TEST_F(ProbeDialogs, FieldDialogCancelNeedsNothing)
{
    TDlgCreateBHEField dlg;
    dlg.show();
    dlg.EdtBHEDist->setText(QStringLiteral("0"));
    dlg.FrameOKCancel1->BtnCancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
}
