// The parameter-set dialog as a set edits itself, its colour table, and the
// parameter-set window with its rows, double click and Delete key.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ScriptedPrompter.h"
#include "model/base/ModelUI.h"
#include "model/fe/ParameterSet.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/params/ColorBox.h"
#include "ui/params/DlgParameterSet.h"
#include "ui/params/FormParamsSet.h"
#include "ui/params/ParameterSetDialogsUI.h"
#include "ui/params/WebColors.h"

#include <cmath>

namespace {

// A set with only λ given, as "Satz 1" in red.
TParameterSet LambdaOnly()
{
    // Only λ is given; every other value stays unset, so the dialog shows those fields empty and
    // reads them back as NaN if they are left empty.
    TParameterSet set(QStringLiteral("Satz 1"), clRed);
    set.SetT(2.5);
    return set;
}

// Clicks the OK button of the embedded OK/Cancel frame and returns the dialog's result. The result
// is Accepted only when the dialog's own checks let it close, and the returned int serves as the
// scripted dialog's exec result.
int ClickOK(TDlgParameterSet& D)
{
    D.FrameOKCancel1->BtnOK->click();
    return D.result();
}

// Renders column 0's icon at 16×16 and samples its centre pixel (8, 8). This lets a test compare a
// row's swatch colour without knowing how the icon is drawn.
QColor SwatchCentre(const QTreeWidgetItem* Item)
{
    return Item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8);
}

class ParameterSetDlg : public ::testing::Test {
protected:
    // Clears dialogs still queued and messages recorded by earlier tests; later tests count the
    // messages.
    void SetUp() override { ScriptedPrompter().Reset(); }

    // Queues a handler for the next modal dialog. If that dialog is not a TDlgParameterSet, the
    // test fails and the dialog is rejected, so the edit is cancelled and Work is never called on
    // a null pointer.
    void QueueWork(const std::function<int(TDlgParameterSet&)>& Work)
    {
        ScriptedPrompter().QueueDialog([Work](QDialog& d) {
            auto* dlg = dynamic_cast<TDlgParameterSet*>(&d);
            EXPECT_NE(dlg, nullptr);
            return dlg ? Work(*dlg) : int(QDialog::Rejected);
        });
    }

    TParameterSetDialogsUI FDialogs;
    // Members are destroyed in reverse order, so this scope ends before FDialogs, which it points
    // at, is destroyed.
    TModelUIScope<TParameterSetDialogs> FScope{&FDialogs};
};

} // namespace

TEST(WebColors, ThePlatformTableInItsOrder)
{
    const auto colors = WebColors();
    ASSERT_EQ(colors.size(), 138u);
    EXPECT_EQ(colors.front().Name, u"Snow");
    EXPECT_EQ(colors.front().Value, RGB(0xFF, 0xFA, 0xFA));
    EXPECT_EQ(colors[1].Name, u"FloralWhite");
    EXPECT_EQ(colors.back().Name, u"Black");
    EXPECT_EQ(colors.back().Value, clBlack);
    QSet<QString> names;
    for (const TWebColor& c : colors) names.insert(QString::fromUtf16(c.Name.data(), c.Name.size()));
    // Counting distinct names catches duplicates: 138 entries must give 138 names.
    EXPECT_EQ(names.size(), 138);
    for (const TWebColor& c : colors) {
        if (c.Name == u"CornFlowerBlue") {
            EXPECT_EQ(c.Value, RGB(0x64, 0x95, 0xED));  // $BBGGRR, not #RRGGBB
        }
    }
    // The swatch converts the $BBGGRR TColor to an RGB QColor. RGB(0x64, 0x95, 0xED) must come out
    // as red 0x64, green 0x95 and blue 0xED.
    EXPECT_EQ(ColorSwatchIcon(RGB(0x64, 0x95, 0xED)).pixmap(16, 16).toImage().pixelColor(8, 8),
              QColor(0x64, 0x95, 0xED));
}

TEST_F(ParameterSetDlg, ShowsTheSetAndTakesItBackOnOK)
{
    TParameterSet set = LambdaOnly();
    QString lambda, storage, hint;
    TColor shownColor = 0;
    QueueWork([&](TDlgParameterSet& d) {
        d.show();
        lambda = d.EdtLambda->text();
        storage = d.EdtRhoCP->text();
        hint = d.EdtRhoCP->placeholderText();
        shownColor = d.EdtColor->Selected();
        d.EdtColor->setCurrentIndex(d.EdtColor->findText(QStringLiteral("CornFlowerBlue")));
        // Input uses the German decimal comma: "2,4" is read as 2.4.
        d.EdtRhoCP->setText(QStringLiteral("2,4"));
        d.EdtQEarth->setText(QStringLiteral("0,05"));
        d.EdtLambda->clear();  // empty: not set
        return ClickOK(d);
    });
    ASSERT_TRUE(set.Edit());
    EXPECT_EQ(lambda, QStringLiteral("2,5"));
    EXPECT_TRUE(storage.isEmpty());
    EXPECT_EQ(hint, QStringLiteral("typ. Wertebereich 1-10"));
    EXPECT_EQ(shownColor, clRed);
    EXPECT_EQ(set.Color(), RGB(0x64, 0x95, 0xED));
    // The λ field was cleared, so T becomes NaN rather than keeping 2.5.
    EXPECT_TRUE(std::isnan(set.T()));
    EXPECT_DOUBLE_EQ(set.Storage(), 2.4);
    EXPECT_DOUBLE_EQ(set.Infiltration(), 0.05);
    EXPECT_TRUE(std::isnan(set.Thickness()));
}

TEST_F(ParameterSetDlg, ATextThatIsNoNumberKeepsTheDialogOpen)
{
    TParameterSet set = LambdaOnly();
    bool refused = false;
    bool focused = false;
    QueueWork([&](TDlgParameterSet& d) {
        d.show();
        // "abc" is no number, so OK must refuse to close, move focus to this field and report one
        // message naming "Mächtigkeit m". Correcting the text and clicking OK again then succeeds.
        d.EdtThickness->setText(QStringLiteral("abc"));
        d.FrameOKCancel1->BtnOK->click();
        refused = d.isVisible() && d.result() != QDialog::Accepted;
        focused = d.focusWidget() == d.EdtThickness;
        d.EdtThickness->setText(QStringLiteral("120"));
        return ClickOK(d);
    });
    ASSERT_TRUE(set.Edit());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(focused);
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_TRUE(ScriptedPrompter().Messages()[0].contains(QStringLiteral("Mächtigkeit m")));
    EXPECT_DOUBLE_EQ(set.Thickness(), 120);
    EXPECT_DOUBLE_EQ(set.T(), 2.5);
}

TEST_F(ParameterSetDlg, AColourOutsideTheListIsKept)
{
    TColorBox box;
    // (1, 2, 3) matches no list entry, so the box keeps it as an extra item labelled with its hex
    // value.
    const TColor odd = RGB(1, 2, 3);
    box.SetSelected(odd);
    EXPECT_EQ(box.Selected(), odd);
    EXPECT_EQ(box.currentText(), QStringLiteral("#010203"));
    // The standard colours are named in German like the rest of the dialog.
    box.SetSelected(clWhite);
    EXPECT_EQ(box.currentText(), QStringLiteral("Weiß"));
    box.SetSelected(clRed);
    EXPECT_EQ(box.currentText(), QStringLiteral("Rot"));
}

TEST_F(ParameterSetDlg, WindowRowsDoubleClickAndDeleteKey)
{
    TParameterSet lambdaOnly = LambdaOnly();
    TParameterSet full(QStringLiteral("Kies"), clBlue);
    full.SetT(1.8);
    full.SetStorage(2.2);
    full.SetThickness(100);
    full.SetInfiltration(0.065);
    // A leakage of 0 is set and shows as "0", unlike an unset value, which shows as empty.
    full.SetLeakage(0);
    TFormParamsSet form;
    form.Fill({&lambdaOnly, &full});
    ASSERT_EQ(form.ListViewItems->topLevelItemCount(), 2);
    QTreeWidgetItem* row = form.ListViewItems->topLevelItem(0);
    // The λ-only set fills only its name and λ columns; the other four columns stay empty.
    const QStringList want{QStringLiteral("Satz 1"), QStringLiteral("2,5"), {}, {}, {}, {}};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(row->text(c), want[c]) << c;
    const QStringList wantFull{QStringLiteral("Kies"), QStringLiteral("1,8"), QStringLiteral("2,2"),
                               QStringLiteral("100"), QStringLiteral("0,065"), QStringLiteral("0")};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(form.ListViewItems->topLevelItem(1)->text(c), wantFull[c]) << c;
    EXPECT_EQ(SwatchCentre(row), QColor(Qt::red));

    int changed = 0;
    // ItemChanged is called with a null sender, once for each accepted edit.
    form.ItemChanged = [&](QObject* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++changed;
    };
    form.ListViewItems->setCurrentItem(row);
    QueueWork([](TDlgParameterSet& d) {
        d.EdtName->setText(QStringLiteral("Sand"));
        d.EdtColor->SetSelected(clLime);
        return ClickOK(d);
    });
    // The signal is emitted directly, so the current item set above is the one edited.
    emit form.ListViewItems->itemDoubleClicked(row, 0);
    EXPECT_EQ(row->text(0), QStringLiteral("Sand"));
    // clLime is pure green (0, 255, 0), which is Qt::green.
    EXPECT_EQ(SwatchCentre(row), QColor(Qt::green));
    EXPECT_EQ(changed, 1);
    // A cancelled edit changes neither the row nor calls ItemChanged.
    QueueWork([](TDlgParameterSet& d) {
        d.EdtName->setText(QStringLiteral("verworfen"));
        return int(QDialog::Rejected);
    });
    emit form.ListViewItems->itemDoubleClicked(row, 0);
    EXPECT_EQ(row->text(0), QStringLiteral("Sand"));
    EXPECT_EQ(changed, 1);

    QObject* deleteSender = nullptr;
    int deletes = 0;
    form.OnDeleteClick = [&](QObject* Sender) {
        deleteSender = Sender;
        ++deletes;
    };
    // The Delete key on the list calls OnDeleteClick with the list as sender. The button passes
    // itself, and both calls go to the same handler.
    QTest::keyClick(form.ListViewItems, Qt::Key_Delete);
    EXPECT_EQ(deleteSender, static_cast<QObject*>(form.ListViewItems));
    QTest::keyClick(form.ListViewItems, Qt::Key_Down);
    form.BtnDelete->click();
    EXPECT_EQ(deletes, 2);
    EXPECT_EQ(deleteSender, static_cast<QObject*>(form.BtnDelete));
    // The handler deletes nothing, so after Key_Down the selection is the second row's set.
    EXPECT_EQ(form.SelectedSet(), &full);
}
