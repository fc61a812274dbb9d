/*
 * Turns plain numbers from a run into the strings and value structs the run display shows: time
 * estimates, end and date texts, dashboard cells, and the gauge window's LEDs and best/worst
 * gauges. None of these functions keeps state between calls. BlankGaugeValues gives a starting
 * TGaugeValues, and FillLEDTexts and FillBestWorst then overwrite parts of it.
 */
#include "model/run/RunTexts.h"

#include "model/base/NumberText.h"
#include "model/base/Rounding.h"
#include "model/run/CounterTable.h"
#include "model/run/MainLoopObj.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

// Days and hours are truncated, each subtracted before the next unit is taken, and a unit that
// comes out zero is left out. For example, 86 460 s reads "1 d 1 min " with no hour part and a
// trailing space.
QString RemainingTimeText(double RemainingSeconds)
{
    QString text = QStringLiteral("Verbleibende Berechnungsdauer: ");
    if (RemainingSeconds < 60) return text + QStringLiteral(" < 1 Minute");
    const int d = TruncInt(RemainingSeconds / 86400);
    if (d > 0) text += IntToStr(d) + QStringLiteral(" d ");
    double r = RemainingSeconds - d * 86400.0;
    const int h = TruncInt(r / 3600);
    if (h > 0) text += IntToStr(h) + QStringLiteral(" h ");
    // r is now the seconds below one hour. r·60 is rounded to a whole number, then divided by 3600
    // and truncated: r = 150 s gives 9000 / 3600 = 2.5, which reads as 2 min.
    r -= h * 3600.0;
    // The whole minutes of r.
    const int m = TruncInt(static_cast<double>(RoundEven64(r * 60)) / 3600);
    if (m > 0) text += IntToStr(m) + QStringLiteral(" min ");
    return text;
}

double EstimateRemaining(int Total, int Done, double Elapsed, int MeasuredSteps)
{
    // Mean seconds per measured step times the steps left, with MeasuredSteps of zero or less
    // counted as one. Total 100, Done 40 and 10 steps in 30 s give 60 · 30 / 10 = 180 s.
    return static_cast<double>(Total - Done) * Elapsed / std::max(1, MeasuredSteps);
}

QString RunEndText(double CurrentTime, double Endtime, TDateTime RealCurrentTime)
{
    // The engine steps up to the end time; rounding of the last step is no stop.
    if (CurrentTime >= Endtime - 1e-6) return QStringLiteral("Simulationsende erreicht");
    return QStringLiteral("Simulation gestoppt am ") +
           FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), RealCurrentTime);
}

QString RunDateText(TDateTime Time) { return FormatDateTime(QStringLiteral("hh:nn:ss dd.mm.yyyy"), Time); }

QString GaugeDateText(TDateTime Time)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Time);
}

QString TimeSpanText(double Seconds)
{
    // Whole days, then whole hours of the rest, both truncated: 90 000 s gives 1 day 1 hour, and
    // 3599 s gives 0 days 0 hours.
    const std::int64_t days = Trunc64(Seconds / 86400);
    const std::int64_t hours = Trunc64((Seconds - days * 86400.0) / 3600);
    return Format(QStringLiteral("Time Span: %d days %d hours"), {days, hours});
}

QString LEDDurationText(std::int64_t Ticks)
{
    // Integer division drops partial minutes, and hours are not wrapped at a day. Ticks for 90 min
    // 59 s give 90 minutes, which reads "01 h 30 min".
    const std::int64_t minutes = Ticks / (60 * TCounterTable::TicksPerSecond);
    return Format(QStringLiteral("%.2d h %.2d min"), {minutes / 60, minutes % 60});
}

QString NodeDumpFileName(const QString& Location, TDateTime Time)
{
    const TDateTimeParts p = DecodeDateTime(Time);
    // Fixed, zero-padded widths for every date part, so the names of one Location sort in time
    // order.
    return Format(QStringLiteral("%s_%.4u_%.2u_%.2u_%.2u_%.2u%s"),
                  {Location, std::int64_t{p.Year}, std::int64_t{p.Month}, std::int64_t{p.Day}, std::int64_t{p.Hour},
                   std::int64_t{p.Minute}, QStringLiteral(".txt")});
}

TDashboardValues MakeDashboardValues(double CurrentTime, const TEnergyCounter& Total,
                                     const TEnergyCounter& Geothermal, const TEnergyCounter& Electric,
                                     double InitialQuantity, double Quantity)
{
    TDashboardValues v;
    // CurrentTime in seconds is shown in days with %f.
    v.LblElapsedTime = Format(QStringLiteral("Zeit seit Simulationsbeginn: %f [d]"), {CurrentTime / 86400});
    const TEnergyCounter* rows[3] = {&Total, &Geothermal, &Electric};
    const QString pattern = QStringLiteral("0.0");
    for (int r = 0; r < 3; ++r) {
        // Heat is shown as its magnitude; the other three columns keep their sign.
        v.Counters[r][0] = FormatFloat(pattern, std::abs(rows[r]->Heat()));
        v.Counters[r][1] = FormatFloat(pattern, rows[r]->Cool());
        v.Counters[r][2] = FormatFloat(pattern, rows[r]->Balance());
        v.Counters[r][3] = FormatFloat(pattern, rows[r]->Sum());
    }
    // Joules are divided by 3 600 000 J per kWh, so 7.2e6 J reads 2.0.
    v.InitialQuantity = FormatFloat(pattern, InitialQuantity / 3600000);
    v.CurrentQuantity = FormatFloat(pattern, Quantity / 3600000);
    v.DeltaQuantity = FormatFloat(pattern, (Quantity - InitialQuantity) / 3600000);
    return v;
}

TGaugeValues BlankGaugeValues(const QString& DateTime, const QString& Duration)
{
    TGaugeValues v;
    v.LblDateTime = DateTime;
    v.LblDuration = Duration;
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Each gauge is set to NaN rather than 0, so no value is told apart from a zero reading.
    for (double* g :
         {&v.GaugeHeatpumpPower, &v.GaugeElectricity, &v.GaugeCOP, &v.GaugeHeatpumpIn, &v.GaugeHeatpumpOut,
          &v.GaugeBHEBestT, &v.GaugeBHEBestP, &v.GaugeBHEWorstT, &v.GaugeBHEWorstP, &v.GaugeBHEAverageP})
        *g = none;
    v.StatusHeatpumpColor = 0xC0C0C0;
    return v;
}

void FillLEDTexts(TGaugeValues& Values, const THeatpumpCircuit& Circuit, const TEnergyCounter& YearOutput,
                  const TEnergyCounter& YearGeothermal, const TEnergyCounter& YearElectric)
{
    const QString kWh1 = QStringLiteral("%.1f kWh");
    const QString kWh0 = QStringLiteral("%.0f kWh");
    Values.LEDDisplayEnergy = Format(kWh1, {Circuit.DailyHeatPower});
    Values.LEDDisplayDuration = LEDDurationText(Circuit.DailyTimeCounter);
    // YearOpsTime in seconds, rounded to whole hours: 5400 s is 1.5 h, which rounds to 2.
    Values.LEDDisplayAnnualOpTime = Format(QStringLiteral("%d h"), {RoundEven64(Circuit.YearOpsTime / 3600)});
    // The day's electricity is the heat delivered less the energy drawn from the field.
    Values.LEDDisplayElectricity = Format(kWh1, {Circuit.DailyHeatPower - Circuit.DailyFieldEnergy});
    Values.LEDDisplayEnergyYear = Format(kWh0, {YearElectric.Sum()});
    Values.LEDDisplayAnnualEnergy = Format(kWh0, {YearOutput.Sum()});
    // Heat() is negated and Cool() is not, so a negative heating count reads as a positive number.
    Values.LEDDisplayAnnualHeating = Format(kWh0, {-YearOutput.Heat()});
    Values.LEDDisplayAnnualCooling = Format(kWh0, {YearOutput.Cool()});
    Values.LEDDisplayGeothermalAnnualHeating = Format(kWh0, {-YearGeothermal.Heat()});
    Values.LEDDisplayGeothermalAnnualCooling = Format(kWh0, {YearGeothermal.Cool()});
}

void FillBestWorst(TGaugeValues& Values, const std::vector<double>& Temperatures, const std::vector<double>& Powers)
{
    // With either list empty, every field keeps what an earlier call wrote.
    if (Temperatures.empty() || Powers.empty()) return;
    const double n = static_cast<double>(Temperatures.size());
    const double mean = std::accumulate(Temperatures.begin(), Temperatures.end(), 0.0) / n;
    const double tMax = *std::max_element(Temperatures.begin(), Temperatures.end());
    const double tMin = *std::min_element(Temperatures.begin(), Temperatures.end());
    // The threshold is in °C. Outlets 10.0, 10.0 and 10.6 (mean 10.2) show both gauges; 10.0,
    // 10.05 and 10.1 (mean 10.05) hide both. A NaN mean fails the comparison, so it counts as
    // standing out.
    const double threshold = 0.1;
    const QString lineBreak = QStringLiteral("\r\n");
    const QString none = lineBreak + QStringLiteral("no BHE exceeds %g °C threshold");
    // A probe stands out only when it lies more than the threshold from the mean.
    Values.BestGaugesVisible = !(std::abs(mean - tMax) <= threshold);
    if (Values.BestGaugesVisible) {
        Values.LblBest = QStringLiteral("Best:");
        Values.GaugeBHEBestT = tMax;
        // The largest power of any probe, taken apart from which probe is hottest; the worst side
        // likewise takes the smallest.
        Values.GaugeBHEBestP = *std::max_element(Powers.begin(), Powers.end());
    } else {
        // Format fills %g with the threshold, giving "0.1".
        Values.LblBest = Format(QStringLiteral("Best:") + none, {threshold});
    }
    Values.WorstGaugesVisible = !(std::abs(mean - tMin) <= threshold);
    if (Values.WorstGaugesVisible) {
        Values.LblWorst = QStringLiteral("Worst:");
        Values.GaugeBHEWorstT = tMin;
        Values.GaugeBHEWorstP = *std::min_element(Powers.begin(), Powers.end());
    } else {
        Values.LblWorst = Format(QStringLiteral("Worst:") + none, {threshold});
    }
    // The mean power is written whether or not either pair of gauges is shown.
    Values.GaugeBHEAverageP = std::accumulate(Powers.begin(), Powers.end(), 0.0) / static_cast<double>(Powers.size());
}
