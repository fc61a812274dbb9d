/*
 * A dialog for the maximum and segment count of the three scalable gauges: heat-pump power, COP
 * and electric power. TDashScalingValues carries the six numbers between the program settings
 * (FromSettings, ToSettings) and the dialog (SetValues, Values). accept runs CheckValues, which
 * checks the fields in screen order with the shared number-field checks plus one more rule: the
 * COP maximum must lie above the fixed COP minimum. Values reads the texts again and falls back,
 * field by field, to the previous values for anything it cannot use.
 */
#include "ui/results/FormDashScaling.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/model/DisplayInputRanges.h"
#include "model/settings/KPSettings.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/common/WindowPlacement.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

#include <cmath>

namespace {

using namespace ModelRange;

QLineEdit* AddEdit(QFormLayout* Form, const QString& Label, const QString& Name)
{
    // Made without a parent; addRow reparents it to the form's widget.
    auto* edit = new QLineEdit;
    edit->setObjectName(Name);
    Form->addRow(Label, edit);
    return edit;
}

// A text the dialog would refuse keeps Default.
double NumberDef(const QString& Text, double Default)
{
    double v = 0;
    // Anything ReadNumberText does not class as a number, such as an empty or unreadable text,
    // gives Default.
    return ReadNumberText(Text, v) == TNumberText::Number ? v : Default;
}

// A maximum outside the gauge's range keeps Default.
double MaxDef(const QString& Text, double Min, double Max, double Default)
{
    const double v = NumberDef(Text, Default);
    // Both ends are allowed, as in the range check the dialog uses.
    return v >= Min && v <= Max ? v : Default;
}

int CountDef(const QString& Text, int Default)
{
    const double v = NumberDef(Text, Default);
    // Only a whole number from 1 to MaxCount is taken: "4" gives 4, while "2.5" or "0" keeps
    // Default.
    return v >= 1 && v <= MaxCount && v == std::floor(v) ? static_cast<int>(v) : Default;
}

} // namespace

TDashScalingValues TDashScalingValues::FromSettings()
{
    // The brace list is positional: maximum then segments for power, COP and electricity, the
    // order ToSettings writes back.
    return {DashHPMax, DashHPSeg, DashCOPMax, DashCOPSeg, DashElecMax, DashElecSeg};
}

void TDashScalingValues::ToSettings() const
{
    DashHPMax = HPMax;
    DashHPSeg = HPSeg;
    DashCOPMax = COPMax;
    DashCOPSeg = COPSeg;
    DashElecMax = ElecMax;
    DashElecSeg = ElecSeg;
}

TFormDashScaling::TFormDashScaling(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FormDashScaling"));
    setWindowTitle(QStringLiteral("Skalierung Zeigerinstrumente"));
    auto* layout = new QVBoxLayout(this);
    // Builds one titled box with a maximum row and a "Segmente" row, stores the two edits in the
    // members passed by reference, and adds the box below the previous one.
    const auto group = [&](const QString& Title, const QString& MaxLabel, const QString& MaxName,
                           const QString& SegName, QLineEdit*& Max, QLineEdit*& Seg) {
        auto* box = new QGroupBox(Title, this);
        auto* form = new QFormLayout(box);
        Max = AddEdit(form, MaxLabel, MaxName);
        Seg = AddEdit(form, QStringLiteral("Segmente"), SegName);
        layout->addWidget(box);
    };
    group(QStringLiteral("Wärmepumpe Leistung"), QStringLiteral("Max [kW]"), QStringLiteral("MaxHP"),
          QStringLiteral("SecHP"), MaxHP, SecHP);
    group(QStringLiteral("Wärmepumpe COP"), QStringLiteral("Max"), QStringLiteral("MaxCOP"),
          QStringLiteral("SecCOP"), MaxCOP, SecCOP);
    group(QStringLiteral("Elektrische Leistung"), QStringLiteral("Max [kW]"), QStringLiteral("MaxElec"),
          QStringLiteral("SecElec"), MaxElec, SecElec);
    // The same field list CheckValues checks, in the same order.
    for (const TNumberField& f : Fields()) WatchNumberField(f);
    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    setSizeGripEnabled(false);
    FitWidthToTitle(*this);
}

void TFormDashScaling::SetValues(const TDashScalingValues& V)
{
    // Maxima are written as decimals, segment counts as integers.
    MaxHP->setText(FloatToStr(V.HPMax));
    SecHP->setText(IntToStr(V.HPSeg));
    MaxCOP->setText(FloatToStr(V.COPMax));
    SecCOP->setText(IntToStr(V.COPSeg));
    MaxElec->setText(FloatToStr(V.ElecMax));
    SecElec->setText(IntToStr(V.ElecSeg));
}

TDashScalingValues TFormDashScaling::Values(const TDashScalingValues& Previous) const
{
    TDashScalingValues v;
    // What OK would have refused never reaches the gauges.
    v.HPMax = MaxDef(MaxHP->text(), MinGaugePower, MaxGaugePower, Previous.HPMax);
    v.HPSeg = CountDef(SecHP->text(), Previous.HPSeg);
    v.COPMax = MaxDef(MaxCOP->text(), TDashScalingValues::COPMin, MaxGaugeCOP, Previous.COPMax);
    // MaxDef lets a maximum equal to COPMin through, because its ends count as inside; the COP
    // gauge needs a span above its fixed minimum, so that case keeps the previous value as well,
    // matching CheckValues.
    if (!(v.COPMax > TDashScalingValues::COPMin)) v.COPMax = Previous.COPMax;
    v.COPSeg = CountDef(SecCOP->text(), Previous.COPSeg);
    v.ElecMax = MaxDef(MaxElec->text(), MinGaugePower, MaxGaugePower, Previous.ElecMax);
    v.ElecSeg = CountDef(SecElec->text(), Previous.ElecSeg);
    return v;
}

std::vector<TNumberField> TFormDashScaling::Fields() const
{
    const QString hp = QStringLiteral("Wärmepumpe Leistung, ");
    const QString cop = QStringLiteral("Wärmepumpe COP, ");
    const QString elec = QStringLiteral("Elektrische Leistung, ");
    const QString segments = QStringLiteral("Segmente");
    // The name set here names the field in error texts, e.g. fields[2].Name in the COP message
    // below.
    const auto maximum = [](QLineEdit* Edit, double Min, double Max, const QString& Name) {
        TNumberField f = TNumberField::Within(Edit, Min, Max);
        f.Name = Name;
        return f;
    };
    using R = TNumberRange;
    // The order matters: CheckValues splits this list after the third entry and reads fields[2] as
    // the COP maximum.
    return {maximum(MaxHP, MinGaugePower, MaxGaugePower, hp + QStringLiteral("Max [kW]")),
            {SecHP, R::Count, false, hp + segments},
            maximum(MaxCOP, TDashScalingValues::COPMin, MaxGaugeCOP, cop + QStringLiteral("Max")),
            {SecCOP, R::Count, false, cop + segments},
            maximum(MaxElec, MinGaugePower, MaxGaugePower, elec + QStringLiteral("Max [kW]")),
            {SecElec, R::Count, false, elec + segments}};
}

bool TFormDashScaling::CheckValues()
{
    const std::vector<TNumberField> fields = Fields();
    // The fields up to the COP's maximum first: the COP gauge starts at its
    // fixed minimum, a maximum just on it is refused before the later fields.
    if (!CheckNumberFields(std::vector<TNumberField>(fields.begin(), fields.begin() + 3))) return false;
    double v = 0;
    // The result is not tested: the first three fields have already passed their checks here.
    ReadNumberText(MaxCOP->text(), v);
    // Written as not-greater so that NaN fails too; a maximum equal to the minimum passes the
    // range check, which includes its ends, and is caught only here.
    if (!(v > TDashScalingValues::COPMin)) {
        Prompter().ShowError(QStringLiteral("„%1“ muss größer als %2 sein.")
                                 .arg(fields[2].Name, FloatToStr(TDashScalingValues::COPMin)));
        // Focus and selection let the user retype the value at once.
        MaxCOP->setFocus();
        MaxCOP->selectAll();
        return false;
    }
    // Then the COP segments, the electric maximum and its segments, in screen order.
    return CheckNumberFields(std::vector<TNumberField>(fields.begin() + 3, fields.end()));
}

void TFormDashScaling::accept()
{
    // On failure the dialog stays open; Cancel goes through reject and is never checked.
    if (CheckValues()) QDialog::accept();
}
