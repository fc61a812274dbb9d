/*
 * Builds the parameter-set dialog: a name, a colour box and five number edits, each of which may
 * be left empty to leave its parameter unassigned. SetData and GetData copy the texts and the
 * colour in and out. RangeFields gives each number edit its range with empty allowed. The
 * constructor watches those fields and accept checks them again, so OK is refused while a
 * filled-in value is out of range.
 */
#include "ui/params/DlgParameterSet.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/fe/ParameterSet.h"
#include "model/model/ModelInputRanges.h"
#include "ui/common/NumberEdit.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/params/ColorBox.h"

namespace {

QLineEdit* AddRow(QFormLayout* Form, const QString& Caption, QWidget* Parent)
{
    // The caption becomes the form's own label, so only the edit is returned.
    auto* edit = new QLineEdit(Parent);
    Form->addRow(Caption, edit);
    return edit;
}

} // namespace

TDlgParameterSet::TDlgParameterSet(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgParameterSet"));
    setWindowTitle(QStringLiteral("Parametersatz"));
    auto* layout = new QVBoxLayout(this);
    Header = new QLabel(QStringLiteral("Lassen Sie das Eingabefeld leer um den Parameter nicht zuzuweisen"), this);
    Header->setFrameShape(QFrame::StyledPanel);
    Header->setMargin(6);
    layout->addWidget(Header);

    // FForm keeps the form layout beside the local alias.
    auto* form = FForm = new QFormLayout;
    EdtName = AddRow(form, QStringLiteral("Bezeichnung"), this);
    EdtName->setPlaceholderText(QStringLiteral("optional"));
    EdtColor = new TColorBox(this);
    Label1 = new QLabel(QStringLiteral("Farbe"), this);
    form->addRow(Label1, EdtColor);
    EdtLambda = AddRow(form, QStringLiteral("Wärmeleitfähigkeit W/(m K)"), this);
    EdtRhoCP = AddRow(form, QStringLiteral("vol. Wärmekapazität MJ/(m³ K)"), this);
    EdtThickness = AddRow(form, QStringLiteral("Mächtigkeit m"), this);
    EdtAlpha = AddRow(form, QStringLiteral("Wärmeübergangskoeffizient W/(m² K)"), this);
    EdtAlpha->setToolTip(QStringLiteral("Bei 0 findet keine Übertragung statt"));
    EdtQEarth = AddRow(form, QStringLiteral("geotherm. Wärmestrom W/m²"), this);
    EdtQEarth->setToolTip(QStringLiteral("Wärmestrom aus dem Erdinneren"));
    layout->addLayout(form);
    layout->addStretch();
    // Runs only after all five number edits exist, because RangeFields uses each of them. The name
    // edit and the colour box are not checked.
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    resize(457, 297);
}

void TDlgParameterSet::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // The hints are set again on every show, after the base show event.
    EdtLambda->setPlaceholderText(QStringLiteral("typ. Wertebereich 2-6"));
    EdtRhoCP->setPlaceholderText(QStringLiteral("typ. Wertebereich 1-10"));
    EdtThickness->setPlaceholderText(QStringLiteral("≥ max. Sondenlänge"));
    EdtAlpha->setPlaceholderText(QStringLiteral("Luft-Erdoberfläche"));
    EdtQEarth->setPlaceholderText(QStringLiteral("0,05"));
}

void TDlgParameterSet::SetData(const TParameterSetEditData& Data)
{
    EdtName->setText(Data.Name);
    EdtColor->SetSelected(Data.Color);
    EdtLambda->setText(Data.T);
    EdtRhoCP->setText(Data.Storage);
    EdtThickness->setText(Data.Thickness);
    EdtAlpha->setText(Data.Leakage);
    EdtQEarth->setText(Data.Infiltration);
}

void TDlgParameterSet::GetData(TParameterSetEditData& Data) const
{
    Data.Name = EdtName->text();
    Data.Color = EdtColor->Selected();
    Data.T = EdtLambda->text();
    Data.Storage = EdtRhoCP->text();
    Data.Thickness = EdtThickness->text();
    Data.Leakage = EdtAlpha->text();
    Data.Infiltration = EdtQEarth->text();
}

std::vector<TNumberField> TDlgParameterSet::RangeFields() const
{
    // Empty leaves the parameter unassigned; a value given must be one the
    // model can simulate with: the run refuses elements beyond these ranges.
    using namespace ModelRange;
    // Within with EmptyAllowed added: an empty text passes, while a conductivity of "0" is still
    // checked against MinLambda.
    const auto within = [](QLineEdit* E, double Min, double Max) {
        TNumberField f = TNumberField::Within(E, Min, Max);
        f.EmptyAllowed = true;
        return f;
    };
    // These are the ranges of the mesh defaults dialog minus its temperatures, which this dialog
    // does not have. Alpha may be 0, and the geothermal flux may be negative.
    return {within(EdtLambda, MinLambda, MaxLambda), within(EdtRhoCP, MinRhoCP, MaxRhoCP),
            within(EdtThickness, MinThickness, MaxThickness), within(EdtAlpha, 0, MaxAlphaSurface),
            within(EdtQEarth, -MaxQEarth, MaxQEarth)};
}

void TDlgParameterSet::accept()
{
    // A failed check returns without closing. Cancel goes through reject and is never checked.
    if (!CheckNumberFields(RangeFields())) return;
    QDialog::accept();
}
