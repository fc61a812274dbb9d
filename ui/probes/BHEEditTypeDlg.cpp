/*
 * A dialog for editing a probe type: name and symbol, a group of three tube layouts shown as
 * pictures with radio buttons, and the RB and length values, each watched against its model range.
 * SetData fills the widgets from a TBHETypeEditData, and Data reads back the texts, the symbol
 * index and the checked layout. done intercepts only acceptance and runs CheckValues, which checks
 * name, RB, symbol and length in that order. It stops at the first fault with a message and puts
 * the focus on that field, so the dialog stays open.
 */
#include "ui/probes/BHEEditTypeDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/base/FieldLabels.h"
#include "model/model/ProbeInputRanges.h"
#include "model/probes/BHEDialogs.h"
#include "ui/common/Dpi.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/probes/DlgBHE.h"
#include "ui/probes/TubePictures.h"

#include <cmath>

namespace {

QLineEdit* AddEdit(QFormLayout* Form, const QString& Name, const QString& Label, const QString& TextHint)
{
    // The label becomes the edit's buddy, so its mnemonic moves the focus to the edit.
    auto* e = new QLineEdit(Form->parentWidget());
    e->setObjectName(Name);
    e->setPlaceholderText(TextHint);
    auto* l = new QLabel(Label, Form->parentWidget());
    l->setBuddy(e);
    Form->addRow(l, e);
    return e;
}

void Refuse(QWidget* Focus, const QString& Text, bool Error)
{
    // Every caller here passes false, so each refusal shows a message rather than an error.
    if (Error)
        Prompter().ShowError(Text);
    else
        Prompter().ShowMessage(Text);
    Focus->setFocus();
    // Selecting the refused text lets the next keystroke replace it.
    if (auto* e = qobject_cast<QLineEdit*>(Focus)) e->selectAll();
}

} // namespace

TDlgBHEType::TDlgBHEType(QWidget* Parent, int Dpi)
    : QDialog(Parent), FPictureSize(TubePictureSize(Dpi > 0 ? Dpi : ScreenDpi()))
{
    setObjectName(QStringLiteral("DlgBHEType"));
    setWindowTitle(QStringLiteral("Sondentyp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Nothing in it grows: a fixed border, so that window managers draw no
    // resize handle (a stray line) along its bottom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    HeaderPanel = new QLabel(QStringLiteral("Bauform und Wärmeübertrager-Eigenschaften der Sonde"), this);
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    HeaderPanel->setMargin(10);
    HeaderPanel->setFrameShape(QFrame::StyledPanel);
    QFont bold = HeaderPanel->font();
    bold.setBold(true);
    HeaderPanel->setFont(bold);
    layout->addWidget(HeaderPanel);

    auto* top = new QWidget(this);
    auto* form = new QFormLayout(top);
    form->setContentsMargins(12, 10, 12, 0);
    EdtName = AddEdit(form, QStringLiteral("EdtName"), QStringLiteral("Bezeichnung"), QStringLiteral("erforderlich"));
    ComboSymbol = new QComboBox(top);
    ComboSymbol->setObjectName(QStringLiteral("ComboSymbol"));
    ComboSymbol->setIconSize(QSize(24, 24));
    auto* symbolLabel = new QLabel(QStringLiteral("Symbol"), top);
    symbolLabel->setBuddy(ComboSymbol);
    form->addRow(symbolLabel, ComboSymbol);
    layout->addWidget(top);

    layout->addWidget(MakeLayoutGroup());

    auto* bottom = new QWidget(this);
    auto* form2 = new QFormLayout(bottom);
    form2->setContentsMargins(12, 0, 12, 6);
    EdtRB =
        AddEdit(form2, QStringLiteral("EdtRB"), FieldLabel::ProbeRB, QStringLiteral("typ. Bereich 0,05-0,2"));
    LblRBZero = AddRBZeroHint(form2);
    EdtLength = AddEdit(form2, QStringLiteral("EdtLength"), FieldLabel::ProbeLength, QString());
    // The RB edit is watched with the same range CheckValues applies on OK.
    WatchNumberField(RBField());
    // A new type has no length yet: the empty edit is not marked as a
    // fault before anything was typed; OK still asks for a number.
    TNumberField watchedLength = LengthField();
    watchedLength.EmptyAllowed = true;
    WatchNumberField(watchedLength);
    layout->addWidget(bottom, 1);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    setTabOrder(EdtName, ComboSymbol);
}

QWidget* TDlgBHEType::MakeLayoutGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Sondentyp"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    // Each table row fills one grid column, 0 to 2: the picture above its radio button.
    const struct {
        QLabel** Image;
        QRadioButton** Button;
        const char* Name;
        const char* ImageName;
        QString Caption;
        TTubeType Layout;
    } rows[] = {{&Image1, &RBSingle, "RBSingle", "Image1", QStringLiteral("U-Sonde"), ttSingleU},
                {&Image2, &RBDouble, "RBDouble", "Image2", QStringLiteral("Doppel-U-Sonde"), ttDoubleU},
                {&Image3, &RBCoax, "RBCoax", "Image3", QStringLiteral("Koaxialsonde"), ttCoax}};
    int col = 0;
    for (const auto& r : rows) {
        auto* img = new QLabel(GroupBox1);
        img->setObjectName(QString::fromLatin1(r.ImageName));
        img->setPixmap(TubeCrossSection(r.Layout, FPictureSize));
        img->setAlignment(Qt::AlignCenter);
        auto* rb = new QRadioButton(r.Caption, GroupBox1);
        rb->setObjectName(QString::fromLatin1(r.Name));
        grid->addWidget(img, 0, col, Qt::AlignHCenter);
        grid->addWidget(rb, 1, col, Qt::AlignHCenter);
        *r.Image = img;
        *r.Button = rb;
        ++col;
    }
    // Single U is checked from the start, so a new type always reports a layout.
    RBSingle->setChecked(true);
    auto* outer = new QWidget(this);
    auto* l = new QVBoxLayout(outer);
    l->setContentsMargins(12, 6, 12, 6);
    l->addWidget(GroupBox1);
    return outer;
}

void TDlgBHEType::UpdateImagelist(const QList<QIcon>* AImagelist)
{
    ComboSymbol->clear();
    // Without a list the combo stays empty, and OK then asks for a symbol.
    if (!AImagelist) return;
    for (const QIcon& icon : *AImagelist) ComboSymbol->addItem(icon, QString());
}

void TDlgBHEType::SetData(const TBHETypeEditData& D)
{
    EdtName->setText(D.Name);
    EdtRB->setText(D.RB);
    EdtLength->setText(D.Length);
    // An index outside the list selects nothing (-1), which CheckValues refuses.
    ComboSymbol->setCurrentIndex(D.ImageIndex >= 0 && D.ImageIndex < ComboSymbol->count() ? D.ImageIndex : -1);
    // Without a given type the radio buttons keep their state, single U for a fresh dialog.
    if (D.TubeType) {
        RBSingle->setChecked(*D.TubeType == ttSingleU);
        RBDouble->setChecked(*D.TubeType == ttDoubleU);
        RBCoax->setChecked(*D.TubeType == ttCoax);
    }
    EdtName->setFocus();
}

TBHETypeEditData TDlgBHEType::Data() const
{
    TBHETypeEditData d;
    d.Name = EdtName->text();
    d.RB = EdtRB->text();
    d.Length = EdtLength->text();
    d.ImageIndex = ComboSymbol->currentIndex();
    if (RBSingle->isChecked()) d.TubeType = ttSingleU;
    else if (RBDouble->isChecked()) d.TubeType = ttDoubleU;
    else if (RBCoax->isChecked()) d.TubeType = ttCoax;
    return d;
}

bool TDlgBHEType::CheckValues()
{
    // A name of only blanks counts as empty.
    if (EdtName->text().trimmed().isEmpty()) {
        Refuse(EdtName, QStringLiteral("Bitte geben Sie eine Bezeichnung an"), false);
        return false;
    }
    double rb = 0;
    // Text that is not a number, or that parses to an infinite or NaN value, is refused before the
    // range check.
    const bool rbNumber = TryStrToFloat(EdtRB->text(), rb) && std::isfinite(rb);
    if (!rbNumber) {
        Refuse(EdtRB, QStringLiteral("Der RB-Wert ist keine Zahl"), false);
        return false;
    }
    // Every probe of the type gets these values: what the model cannot
    // compute with is refused here, not at the run, in the range's words
    // (a negative value too), which the run uses as well.
    if (!CheckNumberFields({RBField()})) return false;
    // The symbol is checked after RB, so the focus goes to the first faulty field in the dialog's
    // order.
    if (ComboSymbol->currentIndex() < 0) {
        Refuse(ComboSymbol, QStringLiteral("Bitte geben Sie ein Symbol an"), false);
        return false;
    }
    double length = 0;
    const bool lengthNumber = TryStrToFloat(EdtLength->text(), length) && std::isfinite(length);
    if (!lengthNumber) {
        Refuse(EdtLength, QStringLiteral("Die Sondenlänge ist keine Zahl"), false);
        return false;
    }
    // For a well-formed length, only the range check is left; its result decides OK.
    return CheckNumberFields({LengthField()});
}

TNumberField TDlgBHEType::RBField() const
{
    // The same range serves the field watcher and the check on OK.
    return TNumberField::Within(EdtRB, ModelRange::MinRB, ModelRange::MaxRB);
}

TNumberField TDlgBHEType::LengthField() const
{
    return TNumberField::Within(EdtLength, ModelRange::MinProbeLength, ModelRange::MaxProbeLength);
}

void TDlgBHEType::done(int R)
{
    // Cancel passes straight through; a refused OK returns without closing, leaving the dialog
    // open.
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}
