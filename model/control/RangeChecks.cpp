#include "model/control/RangeChecks.h"

#include "model/base/InputRange.h"
#include "model/base/MVStreamList.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/loads/HeatpumpLines.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/base/FieldLabels.h"
#include "model/model/GroundwaterInputRanges.h"
#include "model/model/LoadInputRanges.h"
#include "model/model/MainModelObj.h"
#include "model/model/ModelInputRanges.h"
#include "model/model/ProbeInputRanges.h"
#include "model/model/RunInputRanges.h"
#include "model/probes/BHEObj.h"
#include "model/run/MainLoopObj.h"

#include <cmath>
#include <vector>

namespace {

using namespace ModelRange;

struct TFault {
    TRunField Field;
    QString Message; // as the run refuses it
    QString Hint;    // as the hints of a project opened name it, with what it holds
};

using TFaults = std::vector<TFault>;

// What the run computes with; everything when the project is opened.
struct TUse {
    bool HeatpumpHeating = true;
    bool HeatpumpCooling = true;
    bool Groundwater = true;
    std::vector<bool> Profiles; // by index; empty: every profile
};

// Refusal (a sentence) of a value that holds Stored; Suffix says more.
void Take(TFaults& Faults, TRunField Field, const QString& Prefix, const QString& Refusal, const QString& Stored,
          const QString& Suffix = {})
{
    if (Refusal.isEmpty()) return;
    Faults.push_back({Field, Prefix + Refusal + Suffix, Prefix + WithStoredValue(Refusal, Stored) + Suffix});
}

void TakeRange(TFaults& Faults, TRunField Field, const QString& Prefix, const QString& Name, double V, double Min,
               double Max, const QString& Suffix = {})
{
    Take(Faults, Field, Prefix, RangeMessage(Name, V, Min, Max), StoredValueText(V), Suffix);
}

void RunTimeFaults(double Days, double Minutes, TFaults& Faults)
{
    TakeRange(Faults, TRunField::Duration, {}, FieldLabel::Duration, Days, MinRunDays, MaxRunDays);
    TakeRange(Faults, TRunField::DeltaTime, {}, FieldLabel::FieldStep, Minutes, MinFieldStepMinutes,
              MaxFieldStepMinutes);
}

void ProbeFaults(const TBHE& B, TFaults& Faults)
{
    const QString probe = Format(QStringLiteral("Sonde \"%s\": "), {B.Name()});
    // A probe placed without a type has no length; only the heat pump's
    // coupling computes with it, and refuses a probe without one.
    if (!std::isnan(B.CasingLength()))
        TakeRange(Faults, TRunField::Probes, probe, FieldLabel::ProbeLength, B.CasingLength(), MinProbeLength,
                  MaxProbeLength);
    TakeRange(Faults, TRunField::Probes, probe, FieldLabel::ProbeRB, B.RB(), MinRB, MaxRB);
    // A position off the mesh's range would otherwise be refused only as a
    // probe without a node, which sends the user to the mesh.
    TakeRange(Faults, TRunField::Probes, probe, FieldLabel::ProbeX, B.X(), -MaxCoordinate, MaxCoordinate);
    TakeRange(Faults, TRunField::Probes, probe, FieldLabel::ProbeY, B.Y(), -MaxCoordinate, MaxCoordinate);
    // A radius not set (NaN, or 0 in older files) is taken as the usual one
    // where the wall is computed; any other is the user's, a negative one too.
    const double r = B.BoringRadius();
    if (!std::isnan(r) && r != 0)
        TakeRange(Faults, TRunField::Probes, probe, FieldLabel::BoreholeRadius, r, MinBoreholeRadius,
                  MaxBoreholeRadius,
                  QStringLiteral(" Er kommt mit dem Sondentyp: bitte die Sonde mit einem passenden Typ neu "
                                 "setzen."));
}

void HeatpumpFaults(const TThermModel& M, const TUse& Use, TFaults& Faults)
{
    TakeRange(Faults, TRunField::None, {}, FieldLabel::FieldFlow, M.FluxFluid() * 3600, MinFieldFlow,
              MaxFieldFlow);
    const THeatpump* hp = M.HeatPump();
    if (!hp) return;
    const QString prefix = Format(QStringLiteral("Wärmepumpe \"%s\": "), {hp->Name()});
    for (const THeatpumpFault& f : HeatpumpLinesFaults(*hp, Use.HeatpumpHeating, Use.HeatpumpCooling))
        Take(Faults, TRunField::None, prefix, f.Message, f.Stored);
}

void GroundwaterFaults(const TGWGrid& G, TFaults& Faults)
{
    const QString gw = QStringLiteral("Grundwasser: ");
    TakeRange(Faults, TRunField::None, gw, FieldLabel::GWDirection, G.Direction(), MinGWDirection,
              MaxGWDirection);
    TakeRange(Faults, TRunField::None, gw, FieldLabel::GWKf, G.KF(), 0, MaxKf);
    TakeRange(Faults, TRunField::None, gw, FieldLabel::GWGradient, G.Gradient(), 0, MaxGradient);
    Take(Faults, TRunField::None, gw, FractionMessage(FieldLabel::GWPorosity, G.Porosity()),
         StoredValueText(G.Porosity()));
    TakeRange(Faults, TRunField::None, gw, FieldLabel::GWThickness, G.Thickness(), MinThickness, MaxThickness);
    TakeRange(Faults, TRunField::None, gw, FieldLabel::GWTransportStep, G.TimeForGrid() / 86400,
              MinGWTransportStep, MaxGWTransportStep);
}

// The COPs of a month profile's months; not set (NaN) is a month without
// a heat pump.
void MonthCOPFaults(const TLoadObj& P, TFaults& Faults)
{
    if (P.LoadType() != ltMonthProfile) return;
    for (int m = 1; m <= 12; ++m) {
        const THeatCoolLoad* e = P.MonthEntry(m);
        if (!e) continue;
        const QString where =
            Format(QStringLiteral("Lastprofil \"%s\", Monat %d: "), {P.Name(), std::int64_t{m}});
        for (const auto& [name, cop] : {std::pair{FieldLabel::COPHeating, e->COPHeating()},
                                        std::pair{FieldLabel::COPCooling, e->COPCooling()}})
            if (!std::isnan(cop)) TakeRange(Faults, TRunField::None, where, name, cop, MinCOP, MaxCOP);
    }
}

void ModelFaults(const TThermModel& M, const TUse& Use, bool WithHeatpump, TFaults& Faults)
{
    if (WithHeatpump) HeatpumpFaults(M, Use, Faults);
    for (int i = 0; i < M.BHEs().Count(); ++i)
        if (const TBHE* b = M.BHE(i)) ProbeFaults(*b, Faults);
    if (Use.Groundwater && M.GW()) GroundwaterFaults(*M.GW(), Faults);
    const TMVObjectList* profiles = M.MainLoop()->LoadProfils();
    for (int i = 0; profiles && i < profiles->Count(); ++i) {
        if (!Use.Profiles.empty() && !(i < static_cast<int>(Use.Profiles.size()) && Use.Profiles[static_cast<size_t>(i)]))
            continue;
        if (const auto* p = dynamic_cast<const TLoadObj*>(profiles->Items(i))) MonthCOPFaults(*p, Faults);
    }
}

} // namespace

QStringList StoredRangeFaults(const TThermModel& Model)
{
    TFaults faults;
    const TMainLoop& loop = *Model.MainLoop();
    RunTimeFaults(loop.TimeEngine().Endtime() / 86400, Model.FieldModel()->DeltaTime() / 60, faults);
    ModelFaults(Model, TUse{}, true, faults);
    QStringList lines;
    for (const TFault& f : faults) lines << f.Hint;
    return lines;
}

TRunCheck CheckRunRanges(const TThermModel& Model, const TRunSettings& Settings)
{
    TFaults faults;
    double days = NAN, minutes = NAN;
    ParseRunNumber(Settings.Duration, days);
    ParseRunNumber(Settings.DeltaTime, minutes);
    RunTimeFaults(days, minutes, faults);
    TUse use;
    use.Groundwater = Model.MainLoop()->UseGW();
    const TMVObjectList* profiles = Model.MainLoop()->LoadProfils();
    const int count = profiles ? profiles->Count() : 0;
    use.Profiles.assign(static_cast<size_t>(count) + 1, false);
    bool year = false;
    use.HeatpumpHeating = use.HeatpumpCooling = false;
    for (int i = 0; i < Model.BHEs().Count(); ++i) {
        const int k = Model.BHE(i)->LoadProfilIndex();
        if (k < 0 || k >= count) continue;
        use.Profiles[static_cast<size_t>(k)] = true;
        const auto* p = dynamic_cast<const TLoadObj*>(profiles->Items(k));
        if (!p || p->LoadType() != ltYearProfile) continue;
        year = true;
        // The coupling asks the cooling lines only for days of cooling.
        for (int j = 0; j < p->Count(); ++j) {
            const double load = p->LoadPoint(j)->LoadValue();
            use.HeatpumpHeating = use.HeatpumpHeating || !(load < 0);
            use.HeatpumpCooling = use.HeatpumpCooling || load < 0;
        }
    }
    ModelFaults(Model, use, year, faults);
    if (faults.empty()) return {};
    return TRunCheck::Error(faults.front().Field, faults.front().Message);
}

QString DataFileStemFault(const QString& Stem)
{
    // Only a separator or a part ".." leads out of the folder; dots inside a
    // name ("Feld..2026") are part of the name.
    if (!Stem.contains(QLatin1Char('/')) && !Stem.contains(QLatin1Char('\\')) && Stem != QStringLiteral(".."))
        return QString();
    return QStringLiteral("„%1“ ist der Anfang eines Dateinamens im Speicherort und darf weder „/“ noch „\\“ "
                          "enthalten noch „..“ sein.")
        .arg(FieldLabel::DataFileStem);
}
