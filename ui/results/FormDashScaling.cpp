#include "ui/results/FormDashScaling.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/settings/KPSettings.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/common/WindowPlacement.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

#include <cmath>

namespace {

QLineEdit* AddEdit(QFormLayout* Form, const QString& Label, const QString& Name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(Name);
    Form->addRow(Label, edit);
    return edit;
}

// A text the dialog would refuse keeps Default.
double NumberDef(const QString& Text, double Default)
{
    double v = 0;
    return ReadNumberText(Text, v) == TNumberText::Number ? v : Default;
}

int CountDef(const QString& Text, int Default)
{
    const double v = NumberDef(Text, Default);
    return v >= 1 && v <= MaxCount && v == std::floor(v) ? static_cast<int>(v) : Default;
}

} // namespace

TDashScalingValues TDashScalingValues::FromSettings()
{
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
    for (QLineEdit* e : {MaxHP, SecHP, MaxCOP, SecCOP, MaxElec, SecElec}) WatchNumberEdit(e);
    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    setSizeGripEnabled(false);
    FitWidthToTitle(*this);
}

void TFormDashScaling::SetValues(const TDashScalingValues& V)
{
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
    v.HPMax = NumberDef(MaxHP->text(), Previous.HPMax);
    v.HPSeg = CountDef(SecHP->text(), Previous.HPSeg);
    v.COPMax = NumberDef(MaxCOP->text(), Previous.COPMax);
    v.COPSeg = CountDef(SecCOP->text(), Previous.COPSeg);
    v.ElecMax = NumberDef(MaxElec->text(), Previous.ElecMax);
    v.ElecSeg = CountDef(SecElec->text(), Previous.ElecSeg);
    // What OK would have refused never reaches the gauges.
    if (!(v.HPMax > TDashScalingValues::HPMin)) v.HPMax = Previous.HPMax;
    if (!(v.COPMax > TDashScalingValues::COPMin)) v.COPMax = Previous.COPMax;
    if (!(v.ElecMax > TDashScalingValues::ElecMin)) v.ElecMax = Previous.ElecMax;
    return v;
}

bool TFormDashScaling::CheckValues()
{
    const QString hp = QStringLiteral("Wärmepumpe Leistung, ");
    const QString cop = QStringLiteral("Wärmepumpe COP, ");
    const QString elec = QStringLiteral("Elektrische Leistung, ");
    const QString segments = QStringLiteral("Segmente");
    using R = TNumberRange;
    if (!CheckNumberFields({{MaxHP, R::Positive, false, hp + QStringLiteral("Max [kW]")},
                            {SecHP, R::Count, false, hp + segments},
                            {MaxCOP, R::Any, false, cop + QStringLiteral("Max")}}))
        return false;
    // The COP gauge starts at its fixed minimum: its maximum lies above it.
    double v = 0;
    ReadNumberText(MaxCOP->text(), v);
    if (!(v > TDashScalingValues::COPMin)) {
        Prompter().ShowError(QStringLiteral("„%1Max“ muss größer als %2 sein.")
                                 .arg(cop, FloatToStr(TDashScalingValues::COPMin)));
        MaxCOP->setFocus();
        MaxCOP->selectAll();
        return false;
    }
    return CheckNumberFields({{SecCOP, R::Count, false, cop + segments},
                              {MaxElec, R::Positive, false, elec + QStringLiteral("Max [kW]")},
                              {SecElec, R::Count, false, elec + segments}});
}

void TFormDashScaling::accept()
{
    if (CheckValues()) QDialog::accept();
}
