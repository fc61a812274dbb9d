#include "ui/groundwater/DlgGWFlow.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "model/base/InputRange.h"
#include "model/base/NumberText.h"
#include "model/groundwater/GWGrid.h"
#include "model/base/FieldLabels.h"
#include "model/model/GroundwaterInputRanges.h"
#include "model/model/ModelInputRanges.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/groundwater/GWCheckRunner.h"

#include <cmath>

namespace {

const QString SFilter = QStringLiteral("Filtergeschwindigkeit");
const QString SDistance = QStringLiteral("Abstandsgeschwindigkeit");
const QString SGridSize = QStringLiteral("Gittergröße");

QLineEdit* AddEdit(QFormLayout* Form, const QString& Name, const QString& Label, const QString& TextHint,
                   const QString& Hint = QString())
{
    auto* e = new QLineEdit(Form->parentWidget());
    e->setObjectName(Name);
    e->setPlaceholderText(TextHint);
    e->setToolTip(Hint);
    auto* l = new QLabel(Label, Form->parentWidget());
    l->setBuddy(e);
    Form->addRow(l, e);
    return e;
}

QLabel* AddLabel(QFormLayout* Form, const QString& Name, const QString& Text)
{
    auto* l = new QLabel(Text, Form->parentWidget());
    l->setObjectName(Name);
    Form->addRow(l);
    return l;
}

QString LabelOf(const QLineEdit* E)
{
    auto* form = qobject_cast<QFormLayout*>(E->parentWidget()->layout());
    auto* label = qobject_cast<QLabel*>(form ? form->labelForField(const_cast<QLineEdit*>(E)) : nullptr);
    return label ? label->text() : E->objectName();
}

QString LabelText(const QString& Caption, const QString& Pattern, double V, const QString& Unit)
{
    if (!std::isfinite(V)) return Caption + QStringLiteral(": -");
    return Caption + QStringLiteral(": ") + FormatFloat(Pattern, V) + Unit;
}

// The wait for the mesh's answer takes the focus when it shows, so that
// Escape ends it at once. It shows itself once the wait has lasted, not at
// a key or click of the user, and a window manager hands the focus to such
// a window only when asked: Escape went to the blocked dialog below it.
class TCheckProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;

protected:
    void showEvent(QShowEvent* Event) override
    {
        QProgressDialog::showEvent(Event);
        // Once the window is on the screen: asked before, it is not there to
        // be activated yet.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isVisible()) return;
                raise();
                activateWindow();
            },
            Qt::QueuedConnection);
    }
};

} // namespace

TDialogGWFlow::TDialogGWFlow(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DialogGWFlow"));
    setWindowTitle(QStringLiteral("Grundwasser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvPanel1 = new QLabel(QStringLiteral("Advektiver Grundwasserstrom berücksichtigen"), this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedHeight(41);
    AdvPanel1->setMargin(10);
    AdvPanel1->setFrameShape(QFrame::StyledPanel);
    QFont bold = AdvPanel1->font();
    bold.setBold(true);
    AdvPanel1->setFont(bold);
    layout->addWidget(AdvPanel1);

    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(12, 10, 12, 6);
    form->setVerticalSpacing(8);
    EdtDirection =
        AddEdit(form, QStringLiteral("EdtDirection"), FieldLabel::GWDirection, QStringLiteral("0-360"));
    EdtKf = AddEdit(form, QStringLiteral("EdtKf"), FieldLabel::GWKf, QStringLiteral("1E-2 bis 1E-5"));
    EdtGradient =
        AddEdit(form, QStringLiteral("EdtGradient"), FieldLabel::GWGradient,
                QStringLiteral("typ. 0,01 bis 0,001"), QStringLiteral("Neigung der Grundwasseroberfläche"));
    EdtPorosity = AddEdit(form, QStringLiteral("EdtPorosity"), FieldLabel::GWPorosity,
                          QStringLiteral("typ. 0,05 bis 0,25"));
    EdtThickness = AddEdit(form, QStringLiteral("EdtThickness"), FieldLabel::GWThickness, QString(),
                           QStringLiteral("< Mächtigkeit geotherm. Modell"));
    LblVFilter =
        AddLabel(form, QStringLiteral("LblVFilter"), QStringLiteral("Filtergeschwindigkeit: xx m/s"));
    LblVDistance =
        AddLabel(form, QStringLiteral("LblVDistance"), QStringLiteral("Abstandsgeschwindigkeit: xx m/s"));
    EdtGridTime = AddEdit(form, QStringLiteral("EdtGridTime"), FieldLabel::GWTransportStep,
                          QStringLiteral("typ. 0,05 bis 0,25"));
    LblGridSize = AddLabel(form, QStringLiteral("LblGridSize"), QStringLiteral("Gittergröße: yy,yy m"));
    LblRefusal = AddLabel(form, QStringLiteral("LblRefusal"), QString());
    LblRefusal->setWordWrap(true);
    LblRefusal->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(panel, 1);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    setMinimumSize(328, 351);

    CheckTimer = new QTimer(this);
    CheckTimer->setSingleShot(true);
    CheckTimer->setInterval(CheckDelay);
    connect(CheckTimer, &QTimer::timeout, this, [this] { ShowRefusal(CheckValues(false, TMeasure::Paused)); });
    CheckRunner = new TGWCheckRunner(this);
    connect(CheckRunner, &TGWCheckRunner::Checked, this, &TDialogGWFlow::Checked);
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);
    for (QLineEdit* e : {EdtKf, EdtGradient, EdtPorosity, EdtGridTime})
        connect(e, &QLineEdit::textChanged, this, [this] { ShowRefusal(CheckValues(true, TMeasure::Typing)); });
    // Thickness and direction change no label, but what the mesh allows.
    for (QLineEdit* e : {EdtThickness, EdtDirection})
        connect(e, &QLineEdit::textChanged, this, [this] { ShowRefusal(CheckValues(false, TMeasure::Typing)); });
    // Values changed after OK need OK again.
    for (QLineEdit* e : {EdtDirection, EdtKf, EdtGradient, EdtPorosity, EdtThickness, EdtGridTime})
        connect(e, &QLineEdit::textChanged, this, &TDialogGWFlow::EndWait);
}

void TDialogGWFlow::SetData(const TGWEditData& D)
{
    EdtDirection->setText(D.Direction);
    EdtKf->setText(D.Kf);
    EdtGradient->setText(D.Gradient);
    EdtPorosity->setText(D.Porosity);
    EdtThickness->setText(D.Thickness);
    EdtGridTime->setText(D.GridTime);
    FCheck = D.Check;
    CheckRunner->SetCheck(FCheck);
    FChecked.reset();
    // The window opens at once; the mesh's check follows.
    ShowRefusal(CheckValues(true, TMeasure::Typing));
}

TGWEditData TDialogGWFlow::Data() const
{
    TGWEditData d;
    d.Direction = EdtDirection->text();
    d.Gradient = EdtGradient->text();
    d.Porosity = EdtPorosity->text();
    d.Kf = EdtKf->text();
    d.Thickness = EdtThickness->text();
    d.GridTime = EdtGridTime->text();
    d.Check = FCheck;
    return d;
}

bool TDialogGWFlow::UpdateLabels()
{
    return ShowRefusal(CheckValues(true, TMeasure::Paused));
}

bool TDialogGWFlow::AwaitingCheck() const
{
    return FTyped && FChecked != FTyped;
}

void TDialogGWFlow::Checked(const TGWSettings& Settings, const TGWRefusal& Refusal)
{
    // Values typed over meanwhile get their own answer.
    if (FTyped != Settings) return;
    FChecked = Settings;
    FCheckedRefusal = Refusal;
    ShowRefusal(CheckValues(false, TMeasure::Typing));
    if (FOkOnAnswer != Settings) return;
    EndWait();
    done(QDialog::Accepted);
}

void TDialogGWFlow::AwaitCheck()
{
    FOkOnAnswer = FTyped;
    if (!CheckProgress) {
        CheckProgress =
            new TCheckProgressDialog(QStringLiteral("Die Grundwasserwerte werden auf dem Netz geprüft …"),
                                     QStringLiteral("Abbrechen"), 0, 1000, this);
        CheckProgress->setObjectName(QStringLiteral("CheckProgress"));
        CheckProgress->setWindowTitle(windowTitle());
        CheckProgress->setWindowModality(Qt::WindowModal);
        CheckProgress->setAutoClose(false);
        CheckProgress->setAutoReset(false);
        // Its button, its close box and Escape.
        connect(CheckProgress, &QProgressDialog::canceled, this, &TDialogGWFlow::EndWait);
        connect(CheckProgress, &QDialog::rejected, this, &TDialogGWFlow::EndWait);
        FProgressTimer = new QTimer(this);
        FProgressTimer->setInterval(100);
        connect(FProgressTimer, &QTimer::timeout, this, [this] {
            CheckProgress->setValue(static_cast<int>(std::lround(CheckRunner->Progress() * 1000)));
        });
    }
    // An answer remembered from before comes within a moment: no window
    // flashes up for it.
    CheckProgress->setMinimumDuration(CheckProgressDelay);
    CheckProgress->setValue(0);
    FProgressTimer->start();
}

void TDialogGWFlow::EndWait()
{
    FOkOnAnswer.reset();
    if (!CheckProgress) return;
    FProgressTimer->stop();
    CheckProgress->hide();
    CheckProgress->reset();
}

bool TDialogGWFlow::ShowRefusal(bool Ok)
{
    // Only the refusals of values that are numbers are shown while typing:
    // a half-typed number needs no message.
    LblRefusal->setText(Ok || FRefusal.startsWith(QStringLiteral("Bitte für")) ? QString() : FRefusal);
    FitRefusal();
    return Ok;
}

void TDialogGWFlow::FitRefusal()
{
    // A window does not ask a wrapped label in its layout how high it must be
    // at the width it gets: the refusal was cut after two lines, and what to
    // type was only seen after OK. The label is given its height, and the
    // window grows to show it whole. The layouts hold their sizes until the
    // event loop reaches them: asked at once, the window kept its height and
    // the panel cut the label off (OK grew it, after its message had run the
    // loop).
    LblRefusal->setMinimumHeight(
        LblRefusal->text().isEmpty() ? 0 : LblRefusal->heightForWidth(RefusalWidth(width())));
    QWidget* panel = LblRefusal->parentWidget();
    panel->layout()->invalidate();
    panel->updateGeometry();
    layout()->activate();
    const int needed = layout()->totalMinimumSize().height();
    if (isVisible() && height() < needed) resize(this->width(), needed);
}

void TDialogGWFlow::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    if (!LblRefusal->text().isEmpty() &&
        LblRefusal->heightForWidth(RefusalWidth(Event->size().width())) != LblRefusal->minimumHeight())
        FitRefusal();
}

int TDialogGWFlow::RefusalWidth(int WindowWidth) const
{
    // The label spans the panel, which spans the window; before the window
    // is first shown it gets at least its minimum width.
    const QMargins m = LblRefusal->parentWidget()->layout()->contentsMargins();
    const int window = isVisible() ? WindowWidth : std::max(minimumWidth(), WindowWidth);
    return window - m.left() - m.right();
}

bool TDialogGWFlow::CheckValues(bool ShowLabels, TMeasure Measure)
{
    CheckTimer->stop();
    FRefusal.clear();
    FRefusedEdit = nullptr;
    FTyped.reset();
    double kf = 0, i = 0, n = 0, d = 0, thickness = 0, direction = 0;
    const std::pair<QLineEdit*, double*> fields[] = {
        {EdtKf, &kf},      {EdtGradient, &i},          {EdtPorosity, &n},
        {EdtGridTime, &d}, {EdtThickness, &thickness}, {EdtDirection, &direction}};
    for (const auto& [edit, value] : fields) {
        if (TryStrToFloat(edit->text(), *value) && std::isfinite(*value)) continue;
        if (ShowLabels) {
            LblVFilter->setText(SFilter + QStringLiteral(": -"));
            LblVDistance->setText(SDistance + QStringLiteral(": -"));
            LblGridSize->setText(SGridSize + QStringLiteral(": -"));
        }
        FRefusal = NoNumberMessage(LabelOf(edit));
        FRefusedEdit = edit;
        return false;
    }
    const double vFilter = kf * i;
    const double vDistance = vFilter / n * 86400;
    const double gridSize = vDistance * d;
    if (ShowLabels) {
        LblVFilter->setText(LabelText(SFilter, QStringLiteral("0.##E+0"), vFilter, QStringLiteral(" m/s")));
        LblVDistance->setText(
            LabelText(SDistance, QStringLiteral("0.####"), vDistance, QStringLiteral(" m/d")));
        LblGridSize->setText(LabelText(SGridSize, QStringLiteral("0.##"), gridSize, QStringLiteral(" m")));
    }
    // Infinite or undefined velocities would give the grid no usable cell
    // size, and a transport step of 0 or less would move nothing (or move
    // heat upstream).
    if (!std::isfinite(vFilter) || !std::isfinite(vDistance) || !std::isfinite(gridSize)) {
        const bool porosity = n == 0;
        FRefusal = porosity
                       ? FractionMessage(LabelOf(EdtPorosity), n)
                       : QStringLiteral("Aus diesen Werten ergeben sich keine endlichen Geschwindigkeiten.");
        FRefusedEdit = porosity ? EdtPorosity : EdtKf;
        return false;
    }
    if (d <= 0) {
        FRefusal = QStringLiteral("Der Transportschritt muss größer als 0 sein.");
        FRefusedEdit = EdtGridTime;
        return false;
    }
    for (const TNumberField& f : RangeFields()) {
        FRefusal = NumberFieldError(f);
        if (FRefusal.isEmpty()) continue;
        FRefusedEdit = f.Edit;
        return false;
    }
    if (!FCheck) return true;
    constexpr double Degree = 3.14159265358979323846 / 180;
    const TGWSettings settings{direction * Degree, kf, i, n, thickness, d * 86400, 0};
    FTyped = settings;
    if (FChecked != settings) {
        if (Measure == TMeasure::Paused)
            CheckRunner->Start(settings);
        else if (CheckRunner->Pending() != settings)
            CheckTimer->start();
        return true;
    }
    if (!FCheckedRefusal.Refused()) return true;
    FRefusal = FCheckedRefusal.Message;
    FRefusedEdit = FCheckedRefusal.Field == TGWRefusal::Thickness ? EdtThickness : EdtGridTime;
    return false;
}

std::vector<TNumberField> TDialogGWFlow::RangeFields() const
{
    // Values no aquifer can have: a porosity outside (0, 1], a negative
    // conductivity, an aquifer without thickness; and the bounds beyond
    // which the velocities and the cell size overflow.
    using namespace ModelRange;
    return {TNumberField::Within(EdtDirection, MinGWDirection, MaxGWDirection),
            TNumberField::Within(EdtKf, 0, MaxKf),
            TNumberField::Within(EdtGradient, 0, MaxGradient),
            TNumberField{EdtPorosity, TNumberRange::Fraction},
            TNumberField::Within(EdtThickness, MinThickness, MaxThickness),
            TNumberField::Within(EdtGridTime, MinGWTransportStep, MaxGWTransportStep)};
}

void TDialogGWFlow::done(int R)
{
    CheckTimer->stop();
    if (R == QDialog::Accepted && !UpdateLabels()) {
        Prompter().ShowError(FRefusal);
        if (FRefusedEdit) {
            FRefusedEdit->setFocus();
            FRefusedEdit->selectAll();
        }
        return;
    }
    // The measure takes seconds on a large mesh: made here it froze the
    // window with no way out.
    if (R == QDialog::Accepted && AwaitingCheck()) {
        AwaitCheck();
        return;
    }
    EndWait();
    CheckRunner->Stop();
    QDialog::done(R);
}

void TDialogGWFlow::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    ShowRefusal(CheckValues(true, TMeasure::Typing));
}
