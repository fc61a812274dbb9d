// The model's inputs that a run or a new mesh cannot do with. A value that
// is no finite number (NaN: "not set", or infinite) would be spread over
// every node of the field by the initialisation and saved with the project;
// a value outside what the ground or the mesh can physically be (a heat
// capacity of 0, a negative one or one of 1e308, a conductivity of 1e308
// that overflows the conduction matrix, an element area or border so large
// that the mesh's coordinates overflow) runs on to infinite heat
// contents or reaches the generator as coordinates that are no numbers. Both
// are refused where the run starts and where a mesh is made, with the name of
// the field the user has to correct. Stored projects open with such values,
// so that the user can correct them.

#include "model/base/NumberText.h"
#include "model/fe/NumElements.h"
#include "model/fe/NumModel.h"
#include "model/base/FieldLabels.h"
#include "model/model/MainModelObj.h"
#include "model/model/ModelInputRanges.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

using namespace ModelRange;

constexpr double Unbounded = std::numeric_limits<double>::infinity();

struct TInput {
    const char* Field; // as the dialogs label it, with its article
    double Value;
    double Min = -Unbounded;
    double Max = Unbounded;
};

const QString InModelParams = QStringLiteral("Bitte geben Sie in den Modellparametern (FE-Netz erstellen) "
                                             "einen gültigen Wert an.");

// Empty when Value is a number within the input's range; otherwise what is
// wrong with it, after the field's name.
QString Fault(const TInput& In)
{
    if (!std::isfinite(In.Value)) return QStringLiteral("keine gültige Zahl");
    if (In.Value >= In.Min && In.Value <= In.Max) return QString();
    return Format(QStringLiteral("%s; gültig sind Werte von %s bis %s"),
                  {FloatToStr(In.Value), FloatToStr(In.Min), FloatToStr(In.Max)});
}

QString FirstInvalid(std::initializer_list<TInput> Inputs, const QString& Hint)
{
    for (const TInput& in : Inputs)
        if (const QString fault = Fault(in); !fault.isEmpty())
            return QString::fromUtf8(in.Field) + QStringLiteral(" ist ") + fault + QStringLiteral(". ") +
                   Hint;
    return QString();
}

QString InvalidElement(int Index, const TLeakyTriElement& E)
{
    const auto bad = [Index](const char* Field, const QString& Fault) {
        return Format(
            QStringLiteral("Im Element Nr. %d des FE-Netzes ist %s %s. Bitte die Parameter der Elemente "
                           "prüfen oder das FE-Netz neu erstellen."),
            {std::int64_t{Index + 1}, QString::fromUtf8(Field), Fault});
    };
    for (const TInput& in :
         {TInput{"die Wärmeleitfähigkeit", E.T()}, TInput{"die Wärmekapazität", E.Storage()},
          TInput{"die Mächtigkeit [m]", E.Thickness(), MinThickness, MaxThickness},
          TInput{"der geothermische Wärmestrom [W/m²]", E.Infiltration(), -MaxQEarth, MaxQEarth},
          TInput{"der Wärmeübergang zur Luft", E.Leakage()}})
        if (const QString fault = Fault(in); !fault.isEmpty()) return bad(in.Field, fault);
    // The element holds its conduction and capacity per area of the layer
    // (W/K, J/(m²·K)); the ranges are those of the ground it stands for.
    for (const TInput& in :
         {TInput{"die Wärmeleitfähigkeit [W/m/K]", E.T() / E.Thickness(), MinLambda, MaxLambda},
          TInput{"die vol. Wärmekapazität [MJ/m³/K]", E.Storage() / E.Thickness() / 1e6, MinRhoCP, MaxRhoCP}})
        if (const QString fault = Fault(in); !fault.isEmpty()) return bad(in.Field, fault);
    return QString();
}

} // namespace

QString TThermModel::InvalidMeshDefaults() const
{
    return FirstInvalid({{"Die Wärmeleitfähigkeit [W/m/K]", FDefLambda, MinLambda, MaxLambda},
                         {"Die vol. Wärmekapazität [MJ/m³/K]", FDefRhoCP, MinRhoCP, MaxRhoCP},
                         {"Die Mächtigkeit [m]", FDefThickness, MinThickness, MaxThickness},
                         {"Die Lufttemperatur [°C]", FDefAirTemperature, MinTemperature, MaxTemperature},
                         {"Der Wärmeübergangskoeffizient [W/m²/K]", FDefAlphaSurface, 0, MaxAlphaSurface},
                         {"Der geothermische Wärmestrom [W/m²]", FDefQEarth, -MaxQEarth, MaxQEarth},
                         {"Die Temperatur bei t=0 [°C]", FDefFA, MinTemperature, MaxTemperature}},
                        InModelParams);
}

QString TThermModel::InvalidGridGeometry() const
{
    return FirstInvalid(
        {{"Die max. Elementfläche im inneren Bereich [m²]", FGridInnerArea, MinElementArea, MaxInnerArea},
         {"Die max. Elementfläche im äußeren Bereich [m²]", FGridOuterArea, MinElementArea, MaxOuterArea},
         {"Der Skalierungsfaktor des inneren Bereichs", FGridScaleFactor, MinScaleFactor, MaxScaleFactor},
         {"Der Mindestabstand \"Bounding Box\" innen/außen [m]", FGridDeltaBorder, MinDeltaBorder,
          MaxDeltaBorder}},
        InModelParams);
}

QString TThermModel::InvalidRunInput() const
{
    QString bad =
        FirstInvalid({{"Die Temperatur bei t=0 [°C]", FDefFA, MinTemperature, MaxTemperature},
                      {"Die Lufttemperatur [°C]", FDefAirTemperature, MinTemperature, MaxTemperature}},
                     InModelParams);
    if (bad.isEmpty())
        bad = FirstInvalid({{"Die Anfangstemperatur des Fluids [°C]", FInitalFluidTemperature}},
                           QStringLiteral("Sie wird beim Erstellen des FE-Netzes aus der Temperatur bei t=0 "
                                          "übernommen; bitte das FE-Netz neu erstellen."));
    // The flow's range is the piping page's, checked with the run's ranges.
    if (bad.isEmpty() && !std::isfinite(FFluxFluid))
        bad = QStringLiteral(
                  "Der %1 ist keine gültige Zahl. Bitte geben Sie auf der Seite der Verrohrung einen "
                  "Wert an.")
                  .arg(FieldLabel::FieldFlow);
    if (!bad.isEmpty() || !FFieldModel) return bad;
    for (int i = 0; i < FFieldModel->ElementCount(); ++i)
        if (const auto* e = dynamic_cast<const TLeakyTriElement*>(FFieldModel->GetElement(i)))
            if (QString fault = InvalidElement(i, *e); !fault.isEmpty()) return fault;
    return QString();
}
