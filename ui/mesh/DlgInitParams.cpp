/*
 * Builds the "Standardparameter" dialog: a header, seven ground-parameter edits, a button that
 * fills in the built-in defaults, and a mesh-geometry group of four more edits, all above
 * OK/Cancel. SetData and Data copy the eleven texts in and out unchanged and leave the parsing to
 * the caller. RangeFields pairs every edit with its allowed range. The constructor watches each of
 * these fields, and done checks them all again, so OK cannot close the dialog while any text is
 * out of range.
 */
#include "ui/mesh/DlgInitParams.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/model/ModelInputRanges.h"
#include "model/model/ThermModelDialogs.h"
#include "model/settings/ModelDefaults.h"
#include "ui/common/NumberEdit.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

namespace {

QLineEdit* AddEdit(QFormLayout* Form, const QString& Name, const QString& Label, const QString& TextHint,
                   const QString& Hint = QString())
{
    // Edits and labels are parented to the widget that owns Form, so Form must already be
    // installed on a widget when this is called, as both forms in the constructor are.
    auto* e = new QLineEdit(Form->parentWidget());
    e->setObjectName(Name);
    // TextHint is only a placeholder: an empty edit still hands back an empty text, and the range
    // check refuses it.
    e->setPlaceholderText(TextHint);
    e->setToolTip(Hint);
    e->setMinimumWidth(140);
    auto* l = new QLabel(Label, Form->parentWidget());
    // The buddy lets the label's mnemonic move the focus to the edit. The hint is set on both, so
    // hovering over either one shows it.
    l->setBuddy(e);
    l->setToolTip(Hint);
    Form->addRow(l, e);
    return e;
}

} // namespace

TDlgInitalParams::TDlgInitalParams(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgInitalParams"));
    setWindowTitle(QStringLiteral("Standardparameter"));
    auto* layout = new QVBoxLayout(this);
    // Zero outer margins let the framed header run to the dialog's edges; the body layout adds its
    // own margins below.
    layout->setContentsMargins(0, 0, 0, 0);
    HeaderPanel = new QLabel(
        QStringLiteral("Beim Erstellen des FE-Gitters werden die angegebenen Standardparameter verwendet."),
        this);
    HeaderPanel->setWordWrap(true);
    HeaderPanel->setMargin(10);
    HeaderPanel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(HeaderPanel);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(10, 6, 10, 0);
    auto* ground = new QWidget(body);
    auto* form = new QFormLayout(ground);
    form->setContentsMargins(0, 0, 0, 0);
    EdtLambda = AddEdit(form, QStringLiteral("EdtLambda"), QStringLiteral("Wärmeleitfähigkeit W/m/K"),
                        QStringLiteral("typ. Wertebereich 2-6"));
    EdtRhoCP = AddEdit(form, QStringLiteral("EdtRhoCP"), QStringLiteral("vol. Wärmekapazität MJ/m³/K"),
                       QStringLiteral("typ. Wertebereich 1-10"));
    EdtThickness = AddEdit(form, QStringLiteral("EdtThickness"), QStringLiteral("Mächtigkeit m"),
                           QStringLiteral("≥ max. Sondenlänge"));
    EdtAirTemperature = AddEdit(form, QStringLiteral("EdtAirTemperature"),
                                QStringLiteral("Lufttemperatur °C"), QStringLiteral("10"));
    EdtAlpha =
        AddEdit(form, QStringLiteral("EdtAlpha"), QStringLiteral("Wärmeübergangskoeffizient W/m²/K"),
                QStringLiteral("Luft-Erdoberfläche"), QStringLiteral("Bei 0 findet keine Übertragung statt"));
    EdtQEarth = AddEdit(form, QStringLiteral("EdtQEarth"), QStringLiteral("geotherm. Wärmestrom W/m²"),
                        QStringLiteral("0,05"), QStringLiteral("Wärmestrom aus dem Erdinneren"));
    EdtFA =
        AddEdit(form, QStringLiteral("EdtFA"), QStringLiteral("Temperatur bei t=0 [°C]"),
                QStringLiteral("initale Temperatur"), QStringLiteral("Anfangswert zu Beginn der Berechnung"));
    bodyLayout->addWidget(ground);

    BtnDefaultValues = new QPushButton(QStringLiteral("Standardwerte einsetzen"), body);
    BtnDefaultValues->setObjectName(QStringLiteral("BtnDefaultValues"));
    // Without this, the button could become the default button while it has the focus, and Enter
    // would overwrite all edits with defaults instead of pressing OK.
    BtnDefaultValues->setAutoDefault(false);
    connect(BtnDefaultValues, &QPushButton::clicked, this, [this] { BtnDefaultValuesClick(); });
    bodyLayout->addWidget(BtnDefaultValues, 0, Qt::AlignRight);

    GroupBoxGrid = new QGroupBox(QStringLiteral("Gittergeometrie"), body);
    auto* gridForm = new QFormLayout(GroupBoxGrid);
    EdtMaxInnerArea =
        AddEdit(gridForm, QStringLiteral("EdtMaxInnerArea"),
                QStringLiteral("Innerer Bereich: Max. Elementfläche [m²]"), QStringLiteral("z.B. 5"),
                QStringLiteral("größte Oberfläche des Elements im inneren Bereich"));
    EdtMaxOuterArea = AddEdit(gridForm, QStringLiteral("EdtMaxOuterArea"),
                              QStringLiteral("Äußerer Bereich: Max. Elementfläche [m²]"),
                              QStringLiteral("sollte > innerer Bereich sein"),
                              QStringLiteral("größte Oberfläche des Elements im äußeren Bereich"));
    EdtScaleFactorInner = AddEdit(gridForm, QStringLiteral("EdtScaleFactorInner"),
                                  QStringLiteral("Skalierungsfaktor innerer Bereich"), QStringLiteral("> 1"),
                                  QStringLiteral("größte Oberfläche des Elements im inneren Bereich"));
    EdtMinDistance =
        AddEdit(gridForm, QStringLiteral("EdtMinDistance"),
                QStringLiteral("Mindestabstand \"Bounding Box\" innen/außen [m]"), QStringLiteral("z.B. 50"));
    bodyLayout->addWidget(GroupBoxGrid);
    layout->addWidget(body);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    // Fixed size: the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs only after every edit exists, because RangeFields dereferences all eleven pointers.
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);
}

void TDlgInitalParams::SetData(const TModelParamsEditData& D)
{
    EdtLambda->setText(D.Lambda);
    EdtRhoCP->setText(D.RhoCP);
    EdtThickness->setText(D.Thickness);
    EdtAirTemperature->setText(D.AirTemperature);
    EdtAlpha->setText(D.Alpha);
    EdtQEarth->setText(D.QEarth);
    EdtFA->setText(D.FA);
    EdtMaxInnerArea->setText(D.MaxInnerArea);
    EdtMaxOuterArea->setText(D.MaxOuterArea);
    EdtScaleFactorInner->setText(D.ScaleFactorInner);
    EdtMinDistance->setText(D.MinDistance);
}

TModelParamsEditData TDlgInitalParams::Data() const
{
    TModelParamsEditData d;
    d.Lambda = EdtLambda->text();
    d.RhoCP = EdtRhoCP->text();
    d.Thickness = EdtThickness->text();
    d.AirTemperature = EdtAirTemperature->text();
    d.Alpha = EdtAlpha->text();
    d.QEarth = EdtQEarth->text();
    d.FA = EdtFA->text();
    d.MaxInnerArea = EdtMaxInnerArea->text();
    d.MaxOuterArea = EdtMaxOuterArea->text();
    d.ScaleFactorInner = EdtScaleFactorInner->text();
    d.MinDistance = EdtMinDistance->text();
    return d;
}

void TDlgInitalParams::BtnDefaultValuesClick()
{
    // Only the edit texts change, and nothing reaches the model before OK. The values are
    // formatted by FloatToStr, so they pass through the same range checks as typed ones.
    EdtLambda->setText(FloatToStr(DefaultLambda));
    EdtRhoCP->setText(FloatToStr(DefaultRhoCP));
    EdtThickness->setText(FloatToStr(DefaultThickness));
    EdtAirTemperature->setText(FloatToStr(DefaultAirTemperature));
    EdtAlpha->setText(FloatToStr(DefaultAlphaSurface));
    EdtQEarth->setText(FloatToStr(DefaultQEarth));
    EdtFA->setText(FloatToStr(DefaultFA));
    EdtMaxInnerArea->setText(FloatToStr(DefaultGridInnerArea));
    EdtMaxOuterArea->setText(FloatToStr(DefaultGridOuterArea));
    EdtScaleFactorInner->setText(FloatToStr(DefaultGridScaleFactor));
    EdtMinDistance->setText(FloatToStr(DefaultGridDeltaBorder));
}

std::vector<TNumberField> TDlgInitalParams::RangeFields() const
{
    // The model converts all eleven texts after OK and meshes with them; a
    // conductivity of 0 or less gives a model that blows up days into the
    // run. Every value is held to what the model takes at meshing and run
    // start: taken here, 1E308 as the inner element area was refused only by
    // "Erzeugen", and 1E308 as the conductivity meshed and was refused only
    // by "Run", both pointing back to this dialog.
    using namespace ModelRange;
    // The list order is the order of the checks, and it follows the dialog from top to bottom, so
    // the first bad edit in this list is the one reported. Air temperature and FA share one
    // temperature range. Alpha may be 0, which the tooltip describes as no transfer. The
    // geothermal flux may go down to -MaxQEarth.
    return {TNumberField::Within(EdtLambda, MinLambda, MaxLambda),
            TNumberField::Within(EdtRhoCP, MinRhoCP, MaxRhoCP),
            TNumberField::Within(EdtThickness, MinThickness, MaxThickness),
            TNumberField::Within(EdtAirTemperature, MinTemperature, MaxTemperature),
            TNumberField::Within(EdtAlpha, 0, MaxAlphaSurface),
            TNumberField::Within(EdtQEarth, -MaxQEarth, MaxQEarth),
            TNumberField::Within(EdtFA, MinTemperature, MaxTemperature),
            TNumberField::Within(EdtMaxInnerArea, MinElementArea, MaxInnerArea),
            TNumberField::Within(EdtMaxOuterArea, MinElementArea, MaxOuterArea),
            TNumberField::Within(EdtScaleFactorInner, MinScaleFactor, MaxScaleFactor),
            TNumberField::Within(EdtMinDistance, MinDeltaBorder, MaxDeltaBorder)};
}

bool TDlgInitalParams::CheckValues()
{
    // The field list is built anew on each call, so the texts are checked as they stand at the
    // moment of OK.
    return CheckNumberFields(RangeFields());
}

void TDlgInitalParams::done(int R)
{
    // Only acceptance is checked: Cancel and closing the window always pass through to
    // QDialog::done, while a failed check returns without closing.
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}
