/*
 * Builds the piping page and keeps it in step with the model: the flow edit and the fluid radio
 * buttons write through the project controller, and RefreshPipingPage writes the model's values
 * back into them. The flow is shown per hour and stored per second, converted by SecondsPerHour in
 * both directions. The refresh blocks the widgets' signals while it sets them, so showing a value
 * is not taken as a user edit. Until SetControl and SetProject are called the handlers and the
 * refresh change nothing in the model.
 */
#include "ui/mainwindow/PipingCard.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/loads/LoadObject.h"
#include "model/base/FieldLabels.h"
#include "model/model/MainModelObj.h"
#include "model/model/ProbeInputRanges.h"
#include "model/project/ProjectObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/NumberEdit.h"
#include "ui/mainwindow/EditRollback.h"
#include "ui/mainwindow/RunLock.h"

#include <cmath>

namespace {

constexpr double SecondsPerHour = 3600;

} // namespace

TPipingCard::TPipingCard(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CardPipline"));
    auto* outer = new QVBoxLayout(this);
    GroupBoxPiping = new QGroupBox(QStringLiteral("Fluid und Rohrleitung"), this);
    GroupBoxPiping->setObjectName(QStringLiteral("GroupBoxPiping"));
    auto* piping = new QVBoxLayout(GroupBoxPiping);
    auto* form = new QFormLayout;
    EditFlux = new QLineEdit(GroupBoxPiping);
    EditFlux->setObjectName(QStringLiteral("EditFlux"));
    EditFlux->setMaximumWidth(120);
    form->addRow(FieldLabel::FieldFlow, EditFlux);
    piping->addLayout(form);

    RGFluid = new QGroupBox(QStringLiteral("Fluid"), GroupBoxPiping);
    RGFluid->setObjectName(QStringLiteral("RGFluid"));
    auto* fluids = new QGridLayout(RGFluid);
    FluidButtons = new QButtonGroup(this);
    const QStringList names = {QStringLiteral("Wasser"), QStringLiteral("Propylenglykol 25 %"),
                               QStringLiteral("Propylenglykol 33 %"), QStringLiteral("Ethylenglykol 25 %"),
                               QStringLiteral("Ethylenglykol 33 %")};
    // Three columns, filled column by column; the id is the fluid.
    const int rows = 2;
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QRadioButton(names[i], RGFluid);
        // The button id is the index into names; RGFluidClick hands it to SetFluid, and
        // RefreshPipingPage checks the button whose id matches model->Fluid().
        FluidButtons->addButton(b, i);
        fluids->addWidget(b, i % rows, i / rows);
    }
    piping->addWidget(RGFluid);
    outer->addWidget(GroupBoxPiping);

    GroupBoxFluidInfo = new QGroupBox(QStringLiteral("Information"), this);
    GroupBoxFluidInfo->setObjectName(QStringLiteral("GroupBoxFluidInfo"));
    auto* info = new QVBoxLayout(GroupBoxFluidInfo);
    auto* text = new QLabel(
        QStringLiteral("Beim gewählten Lasttyp sind keine weiteren Angaben zu Fluid und Rohrleitung erforderlich."),
        GroupBoxFluidInfo);
    text->setWordWrap(true);
    info->addWidget(text);
    // Hidden until RefreshPipingPage finds a load that is not a year profile.
    GroupBoxFluidInfo->hide();
    outer->addWidget(GroupBoxFluidInfo);
    outer->addStretch(1);

    // A flow the run cannot compute with is not taken (EditFluxChange): the
    // edit says so instead of showing "-1" over the flow the run then uses,
    // and leaving it takes the flow it had when the user entered it again.
    RefuseWhenLeft(FluxField(), Guarded([this](const QString& Text) {
                       EditFlux->setText(Text);
                       EditFluxChange(Text);
                   }));
    // Before the handler: the rollback remembers the flow first.
    new TEditRollback(
        EditFlux,
        [this]() -> std::function<void()> {
            // Without a controller or model nothing is captured, and the returned action does
            // nothing.
            if (!FControl || !FControl->Model()) return [] {};
            // The model's flow is read now, at the start of the edit, and held in the returned
            // action.
            const double flux = FControl->Model()->FluxFluid();
            return [this, flux] {
                // Only a finite, positive flow is written back, so a NaN or zero flow captured
                // from the model is never restored.
                if (FControl && FControl->Model() && std::isfinite(flux) && flux > 0)
                    FControl->SetFluxFluid(flux);
            };
        },
        [this] {
            double v = 0;
            // Counts as unchanged when there is no model, or when the text parses and its
            // per-second value equals the model's flow exactly; text that does not parse counts as
            // changed.
            return !FControl || !FControl->Model() ||
                   (TryStrToFloat(EditFlux->text(), v) &&
                    FControl->Model()->FluxFluid() == v / SecondsPerHour);
        },
        [this] { RefreshPipingPage(); });
    // textEdited fires only for the user's typing, not for setText, so the text the refresh puts
    // into the edit does not reach EditFluxChange.
    connect(EditFlux, &QLineEdit::textEdited, this, Guarded([this](const QString& T) { EditFluxChange(T); }));
    connect(FluidButtons, &QButtonGroup::idClicked, this, Guarded([this](int Id) { RGFluidClick(Id); }));
}

void TPipingCard::SetRunLocked(bool Locked)
{
    FRunLocked = Locked;
    RefreshPipingPage();
}

void TPipingCard::RefreshPipingPage()
{
    QList<QWidget*> controls = {EditFlux};
    for (QAbstractButton* b : FluidButtons->buttons()) controls << b;
    // The run lock is applied before the project check, so the controls follow it even when no
    // project is bound.
    ApplyRunLock(controls, FRunLocked);
    if (!FProject) return;
    const TLoadObj* load = FProject->LoadProfile();
    const TThermModel* model = FProject->Model();
    // The piping group shows only for a year-profile load with a model; in every other case the
    // information box shows, and the fields are left untouched.
    const bool yearProfile = load && load->LoadType() == ltYearProfile && model;
    GroupBoxPiping->setVisible(yearProfile);
    GroupBoxFluidInfo->setVisible(!yearProfile);
    if (!yearProfile) return;
    // Both blockers stay active until the end of the scope, covering the text and the checked
    // button set below.
    const QSignalBlocker b1(EditFlux);
    const QSignalBlocker b2(FluidButtons);
    // The edit shows the model's flow now: no edit to roll back.
    if (TEditRollback* r = TEditRollback::Of(EditFlux)) r->Forget();
    EditFlux->setText(FloatToStr(model->FluxFluid() * SecondsPerHour));
    // A fluid with no matching button leaves the buttons as they were.
    if (QAbstractButton* b = FluidButtons->button(static_cast<int>(model->Fluid()))) b->setChecked(true);
}

void TPipingCard::EditFluxChange(const QString& Text)
{
    if (!FControl || !FControl->Model()) return;
    // Only a flow that can run is taken; text on its way to a number (or
    // none) leaves the flow as it was.
    double v = 0;
    // The range check is made on the per-hour number as typed; only a number that passes is
    // divided into the model's per-second unit.
    if (TakeNumber(FluxField(), Text, v)) FControl->SetFluxFluid(v / SecondsPerHour);
    // Changed runs even when the text was not taken, so each edit is reported to the window.
    Changed();
}

TNumberField TPipingCard::FluxField() const
{
    // The limits are in the per-hour unit the edit shows, since TakeNumber checks the typed value
    // before the conversion.
    TNumberField f = TNumberField::Within(EditFlux, ModelRange::MinFieldFlow, ModelRange::MaxFieldFlow);
    f.Name = FieldLabel::FieldFlow;
    return f;
}

void TPipingCard::RGFluidClick(int Index)
{
    // The ids given to the buttons run from 0 to 4, so a negative id is never passed on.
    if (!FControl || !FControl->Model() || Index < 0) return;
    // A refused choice leaves the buttons showing the model's fluid.
    try {
        FControl->SetFluid(Index);
    } catch (...) {
        // After the buttons are reset the exception is thrown on, and Changed is skipped.
        RefreshPipingPage();
        throw;
    }
    Changed();
}

void TPipingCard::Changed()
{
    // Without an OnChanged handler nothing is reported.
    if (OnChanged) OnChanged();
}
