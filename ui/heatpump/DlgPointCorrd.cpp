/*
 * Builds the two-point dialog: each point group has a temperature edit and a value edit, and
 * RangeFields gives both temperatures the fluid range and both values 0 to MaxLoadPower, watched
 * from construction. On OK, done runs CheckValues: the range check, then Coefficients, which
 * parses the four texts and passes them to CharlineCoefficients. The heat-pump dialog calls
 * Coefficients again after the dialog was accepted.
 */
#include "ui/heatpump/DlgPointCorrd.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/loads/HeatpumpObj.h"
#include "model/model/LoadInputRanges.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

TDlgPointCorrd::TDlgPointCorrd(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgPointCorrd"));
    setWindowTitle(QStringLiteral("Koeffizienten berechnen"));
    Label1 = new QLabel(QStringLiteral("Geben Sie von 2 beliebigen Punkten die Koordinaten ein um die "
                                       "Koeffizienten zu berechnen"),
                        this);
    Label1->setWordWrap(true);
    GroupBoxP1 = PointGroup(QStringLiteral("Punkt 1"), EdtP1X, EdtP1Y);
    GroupBoxP2 = PointGroup(QStringLiteral("Punkt 2"), EdtP2X, EdtP2Y);
    FrameOKCancel1 = new TFrameOKCancel(this);
    // RangeFields reads the edit pointers, so it must come after both PointGroup calls have set
    // them.
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(GroupBoxP1);
    layout->addWidget(GroupBoxP2);
    layout->addStretch();
    layout->addWidget(FrameOKCancel1);
    resize(360, 244);
}

QGroupBox* TDlgPointCorrd::PointGroup(const QString& Caption, QLineEdit*& EdtX, QLineEdit*& EdtY)
{
    auto* group = new QGroupBox(Caption, this);
    auto* form = new QFormLayout(group);
    EdtX = new QLineEdit(group);
    EdtY = new QLineEdit(group);
    form->addRow(QStringLiteral("Soleeintrittstemperatur [°C]"), EdtX);
    form->addRow(QStringLiteral("Wert"), EdtY);
    return group;
}

std::vector<TNumberField> TDlgPointCorrd::RangeFields() const
{
    // A point of a data sheet: a fluid temperature the run can have, and a
    // power or coefficient of performance (the heat-pump dialog holds the
    // line it gives to their own ranges).
    using namespace ModelRange;
    auto field = [](QLineEdit* E, const QString& Name, double Min, double Max) {
        TNumberField f = TNumberField::Within(E, Min, Max);
        f.Name = Name;
        return f;
    };
    // The %1 is replaced by the point's number so a message names the point it is about.
    const QString t = QStringLiteral("Soleeintrittstemperatur von Punkt %1"),
                  v = QStringLiteral("Wert von Punkt %1");
    return {field(EdtP1X, t.arg(1), MinFluidTemperature, MaxFluidTemperature),
            field(EdtP1Y, v.arg(1), 0, MaxLoadPower),
            field(EdtP2X, t.arg(2), MinFluidTemperature, MaxFluidTemperature),
            field(EdtP2Y, v.arg(2), 0, MaxLoadPower)};
}

bool TDlgPointCorrd::CheckValues()
{
    if (!CheckNumberFields(RangeFields())) return false;
    double a = 0, b = 0;
    // Once every text passed its range check, a false here is reported as two points at one
    // temperature.
    if (Coefficients(a, b)) return true;
    Prompter().ShowError(QStringLiteral("Die beiden Punkte haben dieselbe Soleeintrittstemperatur; durch sie "
                                        "lässt sich keine Kennlinie legen."));
    EdtP2X->setFocus();
    EdtP2X->selectAll();
    return false;
}

void TDlgPointCorrd::done(int R)
{
    // Only OK is checked; Cancel closes without a check.
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}

bool TDlgPointCorrd::Coefficients(double& A, double& B) const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Any text that does not parse ends here with false, before CharlineCoefficients is reached.
    if (!TryStrToFloat(EdtP1X->text(), x1) || !TryStrToFloat(EdtP1Y->text(), y1)
        || !TryStrToFloat(EdtP2X->text(), x2) || !TryStrToFloat(EdtP2Y->text(), y2))
        return false;
    return CharlineCoefficients(x1, y1, x2, y2, A, B);
}
