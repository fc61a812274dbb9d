#include "ui/probes/DlgBHE.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/base/FieldLabels.h"
#include "model/model/ProbeInputRanges.h"
#include "model/probes/BHEDialogs.h"
#include "model/probes/BHEObj.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

namespace {

QLineEdit* AddEdit(QFormLayout* Form, const QString& Name, const QString& Label)
{
    auto* e = new QLineEdit(Form->parentWidget());
    e->setObjectName(Name);
    auto* l = new QLabel(Label, Form->parentWidget());
    l->setBuddy(e);
    Form->addRow(l, e);
    return e;
}

} // namespace

QLabel* AddRBZeroHint(QFormLayout* Form)
{
    // Stored projects hold RB 0 for "not given": the user sees the number
    // the run takes instead, right under the field.
    auto* l = new QLabel(DefaultRBHint(), Form->parentWidget());
    l->setObjectName(QStringLiteral("LblRBZero"));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    l->setPalette(p);
    Form->addRow(QString(), l);
    return l;
}

TDlgEditBHE::TDlgEditBHE(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgEditBHE"));
    setWindowTitle(QStringLiteral("Sonde"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(12, 12, 12, 6);
    form->setVerticalSpacing(8);
    EdtName = AddEdit(form, QStringLiteral("EdtName"), QStringLiteral("Bezeichnung"));
    EdtDepth = AddEdit(form, QStringLiteral("EdtDepth"), FieldLabel::ProbeLength);
    EdtRB = AddEdit(form, QStringLiteral("EdtRB"), FieldLabel::ProbeRB);
    LblRBZero = AddRBZeroHint(form);
    EdtX = AddEdit(form, QStringLiteral("EdtX"), FieldLabel::ProbeX);
    EdtY = AddEdit(form, QStringLiteral("EdtY"), FieldLabel::ProbeY);
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);
    layout->addWidget(panel, 1);
    RzDialogButtons1 = new TFrameOKCancel(this);
    layout->addWidget(RzDialogButtons1);
    setMinimumWidth(280);
}

void TDlgEditBHE::SetData(const TBHEEditData& D)
{
    if (!D.Caption.isEmpty()) setWindowTitle(D.Caption);
    EdtName->setText(D.Name);
    EdtDepth->setText(D.Depth);
    EdtRB->setText(D.RB);
    EdtX->setText(D.X);
    EdtY->setText(D.Y);
    EdtName->setFocus();
}

TBHEEditData TDlgEditBHE::Data() const
{
    TBHEEditData d;
    d.Caption = windowTitle();
    d.Name = EdtName->text();
    d.Depth = EdtDepth->text();
    d.RB = EdtRB->text();
    d.X = EdtX->text();
    d.Y = EdtY->text();
    return d;
}

std::vector<TNumberField> TDlgEditBHE::RangeFields() const
{
    // What the model computes with: a probe of 1E308 m was taken and shown
    // in the overview as "1000000000…", and reached the mesh as a number no
    // node can have.
    using namespace ModelRange;
    return {TNumberField::Within(EdtDepth, MinProbeLength, MaxProbeLength),
            TNumberField::Within(EdtRB, MinRB, MaxRB),
            TNumberField::Within(EdtX, -MaxCoordinate, MaxCoordinate),
            TNumberField::Within(EdtY, -MaxCoordinate, MaxCoordinate)};
}

bool TDlgEditBHE::CheckValues()
{
    // All four first: the probe takes none of them unless it can take all.
    // An empty field would become "not set" and be refused only when the
    // mesh is built, far from here. Below, above or at the range's ends a
    // value is refused in one wording, the range's, which the run uses too.
    if (!CheckNumberFields({{EdtDepth}, {EdtRB}, {EdtX}, {EdtY}})) return false;
    return CheckNumberFields(RangeFields());
}

void TDlgEditBHE::done(int R)
{
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}
