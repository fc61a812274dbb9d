// What must hold before a run starts. A run that would divide by zero or
// feed non-numbers into the field is refused with the reason, before
// anything changes.

#include "model/run/MainLoopObj.h"

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadObject.h"
#include "model/probes/BHEObj.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Infinities and NaN fail here as well as zero and negatives; without the isfinite test an
// infinite step or length would pass.
bool Positive(double X) { return std::isfinite(X) && X > 0; }

// The months in which a step of the run (From, To] can ask the profile for a
// power inside its validity window; outside the window it gives 0 kW.
std::array<bool, 12> MonthsAsked(const TLoadObj& P, TDateTime From, TDateTime To)
{
    // All months start unasked; an empty or non-finite window returns them so, and then every
    // month may stay empty.
    std::array<bool, 12> asked{};
    // The run's span is clipped to the profile's start and end dates where it uses them.
    if (P.UseStartDate()) From = std::max(From, P.StartDate());
    if (P.UseEndDate()) To = std::min(To, P.EndDate());
    // The negated comparison also catches a NaN bound, which would make To >= From false.
    if (!(To >= From) || !std::isfinite(From) || !std::isfinite(To)) return asked;
    int year = YearOf(From);
    int month = MonthOf(From);
    TDateTime first = 0;
    // Walks month by month from From's month and stops at the first month whose first day lies
    // after To, after twelve months, or where the date cannot be encoded. From 15 March to 10 May
    // marks March, April and May; 1 June > To ends it. A span of a year or more marks all twelve.
    for (int k = 0; k < 12 && TryEncodeDate(year, month, 1, first) && first <= To; ++k) {
        asked[static_cast<size_t>(month - 1)] = true;
        // December wraps to January of the next year.
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return asked;
}

// Formats the message and throws, so a caller may use a pointer it has just refused as null on the
// next line.
[[noreturn]] void Refuse(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    throw EKPError(Format(Fmt, Args));
}

}  // namespace

// The first failing check throws. CheckSolverTimeStep and CheckProbes read FFieldModel, so
// CheckMesh must come before them.
void TMainLoop::CheckRunnable() const
{
    if (!Positive(FTimeEngine->TimeStep()))
        throw EKPError(QStringLiteral("Der Zeitschritt muss eine positive Zahl sein."));
    CheckMesh();
    CheckSolverTimeStep();
    CheckProbes();
    // Profiles that no probe entry uses are skipped; messages count profiles from 1.
    if (FLoadProfils)
        for (int i = 0; i < FLoadProfils->Count(); ++i) {
            const TEntries entries = EntriesOf(i);
            if (entries.empty()) continue;
            const TLoadObj* p = Profile(i);
            if (!p) Refuse(QStringLiteral("Das Lastprofil Nr. %d ist kein Lastprofil."), {std::int64_t{i + 1}});
            CheckProfile(*p, entries);
        }
    if (FUseGW) CheckGroundwater();
}

void TMainLoop::CheckMesh() const
{
    // A missing model and a model without nodes both mean no mesh; SaveNodes relies on this throw
    // when it has no field model.
    if (!FFieldModel || FFieldModel->NodeCount() == 0)
        throw EKPError(QStringLiteral("Das Modell hat kein Finite-Elemente-Netz. Bitte zuerst das Netz erzeugen."));
    if (!Positive(FFieldModel->DeltaTime()))
        throw EKPError(QStringLiteral("Der Zeitschritt des Untergrundmodells muss größer als 0 sein."));
}

void TMainLoop::CheckProbes() const
{
    for (int i = 0; i < EntryCount(); ++i) {
        const TBHEDataWrapper* w = Entry(i);
        if (!w || !w->BHE())
            Refuse(QStringLiteral("Den Sondendaten Nr. %d ist keine Sonde zugeordnet."), {std::int64_t{i + 1}});
        // The probe's node index must address a node of the current mesh, or the run would read
        // outside the node list.
        if (w->NodeIndex() < 0 || w->NodeIndex() >= FFieldModel->NodeCount())
            Refuse(QStringLiteral("Die Sonde \"%s\" liegt auf keinem Knoten des Netzes. Bitte das Netz neu erzeugen."),
                   {w->BHE()->Name()});
    }
}

void TMainLoop::CheckProfile(const TLoadObj& P, const TEntries& Entries) const
{
    const QString& name = P.Name();
    switch (P.LoadType()) {
    case ltConstant:
        // A constant profile has one load to check.
        if (!std::isfinite(P.ConstantLoad()))
            Refuse(QStringLiteral("Die Last des Lastprofils \"%s\" ist keine gültige Zahl."), {name});
        break;
    case ltFile:
        // A point without a power runs as 0 kW; a point without a time is damage.
        for (int k = 0; k < P.Count(); ++k) {
            const TPowerPoint* pt = P.PowerPoint(k);
            // Only each point's time is checked; its power is not, since a missing power runs as 0
            // kW.
            if (!std::isfinite(pt->PointOfTime()))
                Refuse(QStringLiteral("Die Zeitreihe des Lastprofils \"%s\" enthält im Punkt %d keine gültige Zahl."),
                       {name, std::int64_t{k + 1}});
        }
        break;
    case ltMonthProfile: {
        // Months the run never asks for may stay empty.
        const std::array<bool, 12> asked = MonthsAsked(P, RunStart(), RunEnd());
        // For each asked month the entry must exist, its heating COP must not be exactly 0 (it is
        // divided by), and its power must be finite.
        for (int m = 1; m <= 12; ++m) {
            if (!asked[static_cast<size_t>(m - 1)]) continue;
            const THeatCoolLoad* e = P.MonthEntry(m);
            if (!e) Refuse(QStringLiteral("Dem Lastprofil \"%s\" fehlt der Monat %d."), {name, std::int64_t{m}});
            if (e->COPHeating() == 0)
                Refuse(QStringLiteral("Die Leistungszahl für Heizen des Lastprofils \"%s\" ist im Monat %d gleich 0."),
                       {name, std::int64_t{m}});
            if (!std::isfinite(e->PowerValue()))
                Refuse(QStringLiteral("Das Lastprofil \"%s\" ergibt im Monat %d keine gültige Leistung."),
                       {name, std::int64_t{m}});
        }
        break;
    }
    case ltYearProfile:
        CheckYearProfile(P, Entries);
        break;
    }
}

void TMainLoop::CheckYearProfile(const TLoadObj& P, const TEntries& Entries) const
{
    const QString& name = P.Name();
    bool heating = false;
    bool cooling = false;
    // A positive daily load means heating and a negative one cooling; 0 sets neither, so a profile
    // of zeros checks no curve values.
    for (int k = 0; k < P.Count(); ++k) {
        const double load = P.LoadPoint(k)->LoadValue();
        if (!std::isfinite(load))
            Refuse(QStringLiteral("Das Jahreslastprofil \"%s\" enthält im Punkt %d keine gültige Tageslast."),
                   {name, std::int64_t{k + 1}});
        heating = heating || load > 0;
        cooling = cooling || load < 0;
    }
    const THeatpump* hp = FHeatPump;
    // All four curves must exist whichever modes occur, but only the values of the modes the
    // profile uses are checked, at the circuit's current inlet temperature.
    if (!hp || !hp->COP() || !hp->HeatPower() || !hp->CoolCOP() || !hp->CoolPower())
        Refuse(QStringLiteral("Für das Jahreslastprofil \"%s\" ist keine vollständige Wärmepumpe festgelegt."), {name});
    const double tin = FCircuit.TemperatureIn;
    if (!std::isfinite(tin))
        throw EKPError(QStringLiteral("Die Eintrittstemperatur der Wärmepumpe ist keine gültige Zahl."));
    if (heating) {
        CheckHeatpumpValue(hp->COP()->Value(tin), THeatpumpLine::COP, tin);
        CheckHeatpumpValue(hp->HeatPower()->Value(tin), THeatpumpLine::HeatPower, tin);
    }
    if (cooling) {
        CheckHeatpumpValue(hp->CoolCOP()->Value(tin), THeatpumpLine::CoolCOP, tin);
        CheckHeatpumpValue(hp->CoolPower()->Value(tin), THeatpumpLine::CoolPower, tin);
    }
    // The field's flow, and each probe's length, flow and fluid heat capacity, must be positive
    // and finite.
    if (!Positive(Flux())) throw EKPError(QStringLiteral("Der Volumenstrom des Sondenfelds muss größer als 0 sein."));
    for (const TBHEDataWrapper* w : Entries) {
        const QString& probe = w->BHE()->Name();
        if (!Positive(w->BHE()->CasingLength()))
            Refuse(QStringLiteral("Die Sonde \"%s\" hat keine positive Länge."), {probe});
        if (!Positive(w->Flux()))
            Refuse(QStringLiteral("Der Volumenstrom der Sonde \"%s\" muss größer als 0 sein."), {probe});
        if (!Positive(w->RhoCP()))
            Refuse(QStringLiteral("Die Wärmekapazität des Fluids der Sonde \"%s\" muss größer als 0 sein."), {probe});
    }
}

void TMainLoop::CheckHeatpumpValue(double Value, THeatpumpLine Line, double Tin) const
{
    // The coefficients of performance are divided by; the powers multiply.
    const QString hp = FHeatPump->Name();
    // An exact 0 COP gets its own message first; a NaN or infinite value passes that test and is
    // caught by the finiteness check below.
    const bool isCOP = Line == THeatpumpLine::COP || Line == THeatpumpLine::CoolCOP;
    if (isCOP && Value == 0)
        Refuse(Line == THeatpumpLine::COP
                   ? QStringLiteral("Die Leistungszahl (COP) der Wärmepumpe \"%s\" ist bei %.1f °C gleich 0.")
                   : QStringLiteral("Die Leistungszahl für Kühlen der Wärmepumpe \"%s\" ist bei %.1f °C gleich 0."),
               {hp, Tin});
    if (!std::isfinite(Value))
        Refuse(isCOP ? QStringLiteral("Die Leistungszahl der Wärmepumpe \"%s\" ist bei %.1f °C keine gültige Zahl.")
                     : QStringLiteral("Die Leistung der Wärmepumpe \"%s\" ist bei %.1f °C keine gültige Zahl."),
               {hp, Tin});
}

void TMainLoop::CheckCircuitFluid(double Outlet) const
{
    const TFluid fluid = Fluid();
    // Water may go down to 0 °C, any other fluid to −10 °C; 100 °C is the upper limit for all.
    const double low = fluid == flWasser ? 0 : -10;
    // NaN fails both comparisons, so it falls through to the isnan branch and not to the too-hot
    // one.
    if (Outlet >= low && Outlet <= 100) return;
    const QString when = FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), FTimeEngine->RealCurrentTime());
    if (std::isnan(Outlet))
        Refuse(QStringLiteral(
                   "Die Vorlauftemperatur der Wärmepumpe zu den Sonden ist am %s keine gültige Zahl."),
               {when});
    // Past the NaN case the outlet is out of range: too hot, water below 0 °C, or another fluid
    // below −10 °C, in that order.
    if (Outlet > 100)
        Refuse(
            QStringLiteral("Die Wärmepumpe müsste den Wärmeträger am %s auf %.1f °C erwärmen, über 100 °C, "
                           "damit die Sonden die Wärme abgeben. Mehr oder längere Sonden, eine kleinere "
                           "Kühlleistung oder ein geringerer Kühlbedarf ändern das."),
            {when, Outlet});
    if (fluid == flWasser)
        Refuse(QStringLiteral(
                   "Der Wärmeträger Wasser würde am %s mit %.1f °C in die Sonden fließen und gefrieren. "
                   "Ein Wasser-Glykol-Gemisch als Wärmeträger, mehr oder längere Sonden, eine kleinere "
                   "Wärmepumpe oder ein geringerer Wärmebedarf ändern das."),
               {when, Outlet});
    Refuse(QStringLiteral(
               "Der Wärmeträger %s würde am %s mit %.1f °C in die Sonden fließen, unter -10 °C, der "
               "tiefsten Temperatur, für die seine Stoffwerte bekannt sind. Mehr oder längere Sonden, eine "
               "kleinere Wärmepumpe oder ein geringerer Wärmebedarf ändern das."),
           {FluidName(fluid), when, Outlet});
}

void TMainLoop::CheckGroundwater() const
{
    if (!FGWModel) throw EKPError(QStringLiteral("Das Modell hat kein Grundwassermodell."));
    if (!Positive(FGWModel->TimeForGrid()))
        throw EKPError(QStringLiteral("Die Dauer einer Grundwasserperiode muss größer als 0 sein."));
}

TDateTime TMainLoop::RunStart() const
{
    // RealStartTime is a date in days while StartTime is in seconds; dividing by SecsPerDay turns
    // 86400 s into one day.
    return FTimeEngine->RealStartTime() + FTimeEngine->StartTime() / SecsPerDay;
}

TDateTime TMainLoop::RunEnd() const
{
    // The end is the start date plus Endtime in days: an Endtime of 31 536 000 s ends 365 days
    // after the start date.
    return FTimeEngine->RealStartTime() + FTimeEngine->Endtime() / SecsPerDay;
}

void TMainLoop::CheckSolverTimeStep() const
{
    // The solve spreads the loads of FieldMultiplier steps over the field's
    // time step: any other step would give the field another energy than the
    // counters count.
    const double step = FTimeEngine->TimeStep();
    const double expected = step * FFieldMultiplier;
    const double dt = FFieldModel->DeltaTime();
    // The tolerance is relative: with a 3600 s step and multiplier 4 the expected 14400 s accepts
    // a field step within 1.44e-5 s.
    if (std::abs(dt - expected) <= 1e-9 * expected) return;
    Refuse(QStringLiteral("Der Zeitschritt des Untergrundmodells (%s s) stimmt nicht mit dem Zeitschritt der "
                          "Simulation mal Multiplikator (%s s × %d = %s s) überein. Bitte die Zeitschritte "
                          "neu festlegen."),
           {FloatToStr(dt), FloatToStr(step), std::int64_t{FFieldMultiplier}, FloatToStr(expected)});
}
