/*
 * Keeps the values a run records at monitored probes and mesh nodes, and stores the monitoring
 * setup in the project file. A list calls each item's RecordNow with the interval level of the
 * current step; an item whose interval is above that level records nothing. Otherwise it appends a
 * time-stamped value to its parameters, and SaveDatapoints writes these out as text lines. Read
 * and Write store only the setup (names, flags, interval, the watched object's index), never the
 * recorded values, and Read clears the values a parameter held.
 */
#include "model/monitoring/Monitoring.h"

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/SafeFile.h"
#include "model/base/StreamStrings.h"
#include "model/fe/NumNodes.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

const QStringList& MonitoringIntervalNames()
{
    static const QStringList names{QStringLiteral("immer"),       QStringLiteral("stündlich"),
                                   QStringLiteral("täglich"),     QStringLiteral("wöchentlich"),
                                   QStringLiteral("monatlich"),   QStringLiteral("jährlich")};
    return names;
}

// Levels at or below 0 give miAlways and levels at or above MonitoringIntervalMaxOrdinal give
// miYear; any level between is taken as the enum's own ordinal.
TMonitoringInterval MonitoringIntervalOfLevel(int ALevel)
{
    if (ALevel <= 0) return miAlways;
    if (ALevel >= MonitoringIntervalMaxOrdinal) return miYear;
    return static_cast<TMonitoringInterval>(ALevel);
}

namespace {

// The user's short date with a four-digit year: a data file must not make
// 1925 and 2025 look alike.
QString UserDateTimePattern()
{
    QString date = UserLocale().dateFormat(QLocale::ShortFormat);
    // The check keeps a pattern that already has four digits from growing to eight; for example,
    // "dd.MM.yy" becomes "dd.MM.yyyy HH:mm:ss".
    if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return date + QStringLiteral(" HH:mm:ss");
}

}  // namespace

QString TRecordedValue::AsText() const
{
    const TDateTimeParts p = DecodeDateTime(PointOfTime);
    const QDateTime dt(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
    // A line is the date and time, a tab, then the value with three decimals, so 12.3456 is
    // written as 12.346.
    return UserLocale().toString(dt, UserDateTimePattern()) + QLatin1Char('\t') +
           FormatFloat(QStringLiteral("0.000"), Data);
}

// ---------------------------------------------------------------- TMonitorParam

TMonitorParam::TMonitorParam(const QString& AName, bool IsEnabled) : FName(AName), FEnabled(IsEnabled) {}

void TMonitorParam::RecordNow(TDateTime APointOfTime, double AData)
{
    fDataPoints.push_back(TRecordedValue{APointOfTime, AData});
}

void TMonitorParam::SaveDatapoints(const QString& AFilename) const
{
    QString text;
    // Thirty-two characters per value is only an estimate for the reservation; longer lines just
    // grow the string.
    text.reserve(static_cast<qsizetype>(fDataPoints.size()) * 32);
    for (const TRecordedValue& v : fDataPoints) {
        text += v.AsText();
        // Every value ends with a CR LF pair, including the last one.
        text += QStringLiteral("\r\n");
    }
    WriteFileBytes(AFilename, text.toUtf8());
}

void TMonitorParam::Read(TStream& S)
{
    // All fields are read into locals first, so a read that throws partway leaves this parameter
    // as it was.
    const QString name = ReadStringFromStream(S);
    const bool enabled = S.ReadBoolean();
    const std::int32_t colStart = S.ReadInt32();
    const bool drawTimeCol = S.ReadBoolean();
    FName = name;
    FEnabled = enabled;
    FColStart = colStart;
    FDrawTimeCol = drawTimeCol;
    // Recorded values are never stored in the stream, so a loaded parameter starts empty.
    FCurrentRow = 0;
    fDataPoints.clear();
}

void TMonitorParam::Write(TStream& S)
{
    // The field order must stay the same as in Read.
    WriteStringToStream(S, FName);
    S.WriteBoolean(FEnabled);
    S.WriteInt32(FColStart);
    S.WriteBoolean(FDrawTimeCol);
}

// -------------------------------------------------------------- TMonitoringItem

TMonitoringItem::TMonitoringItem()
    : FParams(std::make_unique<TMVObjectList>(true)),
      FDests(std::make_unique<TMVObjectList>(false)),
      FInterval(miAlways),
      FEnabled(true),
      FIndexOfItem(-1)
{
}

// Only the two lists are made here; Read sets the interval, the flag and the index.
TMonitoringItem::TMonitoringItem(TBlank)
    : FParams(std::make_unique<TMVObjectList>(true)), FDests(std::make_unique<TMVObjectList>(false))
{
}

TMonitoringItem::~TMonitoringItem() = default;

void TMonitoringItem::RecordNow(TDateTime ADateTime, TMonitoringInterval ALevel)
{
    (void)ADateTime;
    (void)ALevel;
}

QString TMonitoringItem::GetDescription() const { return QStringLiteral("Abstract"); }

void TMonitoringItem::AddParam(const QString& AName) { FParams->Add(new TMonitorParam(AName, true)); }

void TMonitoringItem::Read(TStream& S)
{
    const QString name = ReadStringFromStream(S);
    auto params = std::make_unique<TMVObjectList>(true);
    params->ReadData(S);
    for (int i = 0; i < params->Count(); ++i)
        if (!dynamic_cast<TMonitorParam*>(params->Items(i)))
            throw EReadError(QStringLiteral("Ungültiger Parameter \"%1\" in einem Überwachungselement")
                                 .arg(params->Items(i)->ClassName()));
    // Destinations are never filled by the program; whatever a file holds
    // there belongs to nobody, so it is read and dropped instead of leaked.
    TMVObjectList dests(true);
    dests.ReadData(S);
    // The item is changed only after every field has been read, so a failing read leaves the item
    // unchanged.
    const auto interval = S.ReadEnum<TMonitoringInterval>(MonitoringIntervalMaxOrdinal, "Überwachungsintervall");
    const bool enabled = S.ReadBoolean();
    const std::int32_t index = S.ReadInt32();

    FName = name;
    FParams = std::move(params);
    // FDests does not own its entries, unlike the owning FParams list.
    FDests = std::make_unique<TMVObjectList>(false);
    FInterval = interval;
    FEnabled = enabled;
    FIndexOfItem = index;
}

// The field order must match the order in which Read reads the fields.
void TMonitoringItem::Write(TStream& S)
{
    WriteStringToStream(S, FName);
    FParams->WriteData(S);
    FDests->WriteData(S);
    S.WriteEnum(FInterval);
    S.WriteBoolean(FEnabled);
    S.WriteInt32(FIndexOfItem);
}

// ----------------------------------------------------------- TBHEMonitoringItem

TBHEMonitoringItem::TBHEMonitoringItem()
{
    // A new probe item records daily and has four parameters: supply temperature, return
    // temperature, borehole wall temperature and transferred power.
    SetInterval(miDay);
    AddParam(QStringLiteral("ϑ Vorlauf"));
    AddParam(QStringLiteral("ϑ Rücklauf"));
    AddParam(QStringLiteral("ϑ Bohrlochwand"));
    AddParam(QStringLiteral("übertr. Leistung"));
}

void TBHEMonitoringItem::RecordNow(TDateTime ADateTime, TMonitoringInterval ALevel)
{
    (void)ADateTime;
    (void)ALevel;
}

// ---------------------------------------------------------- TNodeMonitoringItem

TNodeMonitoringItem::TNodeMonitoringItem()
{
    SetInterval(miDay);
    AddParam(QStringLiteral("ϑ [°C]"));
}

void TNodeMonitoringItem::RecordNow(TDateTime ADateTime, TMonitoringInterval ALevel)
{
    // A step whose level is below this item's interval is skipped, so a daily item ignores hourly
    // steps.
    if (ALevel < Interval()) return;
    // An item whose node was not found again after loading records nothing.
    const auto* node = dynamic_cast<const TNode*>(Item());
    if (!node || ParamCount() == 0) return;
    // Only the first parameter is used; it takes the node's current value F().
    Param(0)->RecordNow(ADateTime, node->F());
}

QString TNodeMonitoringItem::GetDescription() const
{
    const auto* node = dynamic_cast<const TNode*>(Item());
    if (!node) return QStringLiteral("Node nicht zugeordnet");
    // The node's coordinates are shown with two decimals.
    return Format(QStringLiteral("Node (x=%s; y=%s)"), {FormatFloat(QStringLiteral("0.00"), node->X()),
                                                         FormatFloat(QStringLiteral("0.00"), node->Y())});
}

void RegisterMonitoringStreamClasses()
{
    // These registrations let stream lists create items and parameters of these four classes when
    // a file is read.
    RegisterStreamClass<TMonitoringItem>();
    RegisterStreamClass<TBHEMonitoringItem>();
    RegisterStreamClass<TNodeMonitoringItem>();
    RegisterStreamClass<TMonitorParam>();
}
