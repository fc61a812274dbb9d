// The model's inputs that a run or a new mesh cannot do with. A value that
// is no finite number (NaN: "not set", or infinite) would be spread over
// every node of the field by the initialisation and saved with the project;
// it is refused where the run starts and where a mesh is initialised, with
// the name of the field the user has to correct.

#include "model/base/NumberText.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/model/MainModelObj.h"

#include <cmath>
#include <initializer_list>

namespace {

struct TInput {
    const char* Field; // as the dialogs label it, with its article
    double Value;
};

const QString InModelParams = QStringLiteral("Bitte geben Sie in den Modellparametern (FE-Netz erstellen) "
                                             "einen gültigen Wert an.");

QString FirstNotANumber(std::initializer_list<TInput> Inputs, const QString& Hint)
{
    for (const TInput& in : Inputs)
        if (!std::isfinite(in.Value))
            return QString::fromUtf8(in.Field) + QStringLiteral(" ist keine gültige Zahl. ") + Hint;
    return QString();
}

} // namespace

QString TThermModel::InvalidMeshDefaults() const
{
    return FirstNotANumber({{"Die Wärmeleitfähigkeit [W/m/K]", FDefLambda},
                            {"Die vol. Wärmekapazität [MJ/m³/K]", FDefRhoCP},
                            {"Die Mächtigkeit [m]", FDefThickness},
                            {"Die Lufttemperatur [°C]", FDefAirTemperature},
                            {"Der Wärmeübergangskoeffizient [W/m²/K]", FDefAlphaSurface},
                            {"Der geothermische Wärmestrom [W/m²]", FDefQEarth},
                            {"Die Temperatur bei t=0 [°C]", FDefFA}},
                           InModelParams);
}

QString TThermModel::InvalidRunInput() const
{
    QString bad = FirstNotANumber(
        {{"Die Temperatur bei t=0 [°C]", FDefFA}, {"Die Lufttemperatur [°C]", FDefAirTemperature}},
        InModelParams);
    if (bad.isEmpty())
        bad =
            FirstNotANumber({{"Die Anfangstemperatur des Fluids [°C]", FInitalFluidTemperature}},
                            QStringLiteral("Sie wird beim Erstellen des FE-Netzes aus der Temperatur bei t=0 "
                                           "übernommen; bitte das FE-Netz neu erstellen."));
    if (bad.isEmpty())
        bad = FirstNotANumber({{"Der Durchfluß [m³/h]", FFluxFluid}},
                              QStringLiteral("Bitte geben Sie auf der Seite der Verrohrung einen Wert an."));
    if (!bad.isEmpty() || !FFieldModel) return bad;
    for (int i = 0; i < FFieldModel->ElementCount(); ++i) {
        const auto* e = dynamic_cast<const TLeakyTriElement*>(FFieldModel->GetElement(i));
        if (!e) continue;
        for (const TInput& in :
             {TInput{"die Wärmeleitfähigkeit", e->T()}, TInput{"die Wärmekapazität", e->Storage()},
              TInput{"die Mächtigkeit", e->Thickness()},
              TInput{"der geothermische Wärmestrom", e->Infiltration()},
              TInput{"der Wärmeübergang zur Luft", e->Leakage()}})
            if (!std::isfinite(in.Value))
                return Format(
                    QStringLiteral("Im Element Nr. %d des FE-Netzes ist %s keine gültige Zahl. Bitte die "
                                   "Parameter der Elemente prüfen oder das FE-Netz neu erstellen."),
                    {std::int64_t{i + 1}, QString::fromUtf8(in.Field)});
    }
    return QString();
}
