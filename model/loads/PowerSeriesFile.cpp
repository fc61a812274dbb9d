/*
 * Turns a text file of timed power values into samples: each nonblank line holds a date, a time
 * and a power, split by tabs, semicolons, commas or blanks. ParsePowerSeries drops a UTF-8
 * byte-order mark, skips blank lines and treats a first line that does not start with a date as a
 * header. It throws EReadError at the first line that does not read, naming its line number, or
 * when no sample is left. ReadPowerSeriesFile reads the file within its size bound and parses it
 * under GuardFileMemory.
 */
#include "model/loads/PowerSeriesFile.h"

#include <QByteArray>
#include <QDir>
#include <QList>

#include "model/base/FileBounds.h"
#include "model/base/FileRead.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"

#include <cmath>
#include <optional>

namespace {

// A field of digits only, as a whole number; nullopt for anything else.
std::optional<int> Digits(QStringView S, int MinLen, int MaxLen)
{
    // Example: ("2024", 4, 4) gives 2024, while "20a4" or an empty field give nullopt. With at
    // most four digits, v stays far from overflow.
    if (S.size() < MinLen || S.size() > MaxLen) return std::nullopt;
    int v = 0;
    for (QChar c : S) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

std::optional<TDateTime> ParseDate(QStringView S)
{
    // A dot selects day.month.year, as in "05.03.2024"; otherwise the field reads as
    // year-month-day, as in "2024-03-05". The year takes exactly four digits, and TryEncodeDate
    // refuses dates such as 31.02.
    const bool german = S.contains(QLatin1Char('.'));
    const QList<QStringView> parts = S.split(german ? QLatin1Char('.') : QLatin1Char('-'));
    if (parts.size() != 3) return std::nullopt;
    const auto year = german ? Digits(parts[2], 4, 4) : Digits(parts[0], 4, 4);
    const auto month = Digits(parts[1], 1, 2);
    const auto day = german ? Digits(parts[0], 1, 2) : Digits(parts[2], 1, 2);
    TDateTime d;
    if (!year || !month || !day || !TryEncodeDate(*year, *month, *day, d)) return std::nullopt;
    return d;
}

std::optional<double> ParseTime(QStringView S)
{
    const QList<QStringView> parts = S.split(QLatin1Char(':'));
    // The hour takes one or two digits, the minutes and seconds exactly two. Example: "7:30" gives
    // (7 · 3600 + 30 · 60) / SecsPerDay = 27000 / 86400 = 0.3125 of a day.
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const auto h = Digits(parts[0], 1, 2);
    const auto m = Digits(parts[1], 2, 2);
    const auto s = parts.size() == 3 ? Digits(parts[2], 2, 2) : std::optional<int>(0);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return (*h * 3600.0 + *m * 60.0 + *s) / SecsPerDay;
}

std::optional<double> ParsePower(QStringView S, bool CommaIsDecimal)
{
    QString t = S.toString();
    // With the comma as the decimal mark, "12,5" reads as 12.5.
    if (CommaIsDecimal) t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v;
    // Unset values have no place in an imported series: every line is a power.
    if (!TryStrToFloatC(t, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

QList<QStringView> SplitFields(QStringView Line, bool& CommaIsDecimal)
{
    // Tabs, then semicolons, then commas, then blanks choose the separator. Only a comma-separated
    // line makes the dot the decimal mark; runs of blanks count as one separator.
    CommaIsDecimal = true;
    QList<QStringView> fields;
    if (Line.contains(QLatin1Char('\t')))
        fields = Line.split(QLatin1Char('\t'));
    else if (Line.contains(QLatin1Char(';')))
        fields = Line.split(QLatin1Char(';'));
    else if (Line.contains(QLatin1Char(','))) {
        fields = Line.split(QLatin1Char(','));
        CommaIsDecimal = false;
    } else
        fields = Line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QStringView& f : fields) f = f.trimmed();
    return fields;
}

// A line's point, or why the line does not read (Error empty when it does).
struct TLineResult {
    TPowerSample Sample;
    QString Error;
    bool StartsWithDate = false;
};

// Date and time given in one field become two: a date alone never holds a
// blank or a "T".
void SplitDateAndTime(QList<QStringView>& F)
{
    if (F.isEmpty()) return;
    // Example: "2024-03-05T07:30" becomes "2024-03-05" and "07:30". A first field with no blank or
    // "T", or with one at its start, is left as it is.
    const QStringView first = F[0];
    qsizetype gap = 0;
    while (gap < first.size() && first[gap] != QLatin1Char(' ') && first[gap] != QLatin1Char('T')) ++gap;
    if (gap == 0 || gap == first.size()) return;
    F[0] = first.left(gap);
    F.insert(1, first.mid(gap + 1).trimmed());
}

TLineResult ParseLine(QStringView Line)
{
    TLineResult r;
    bool commaIsDecimal;
    QList<QStringView> f = SplitFields(Line, commaIsDecimal);
    // The error message quotes the field as it stood before SplitDateAndTime cut it.
    const QStringView dateField = f.isEmpty() ? QStringView() : f[0];
    SplitDateAndTime(f);
    // StartsWithDate is set before the field count is checked, so a short header line is still
    // recognised as one.
    const auto date = f.isEmpty() ? std::nullopt : ParseDate(f[0]);
    r.StartsWithDate = date.has_value();
    if (f.size() < 3) {
        r.Error = QStringLiteral("Datum, Uhrzeit und Leistung erwartet.");
        return r;
    }
    if (!date) {
        r.Error = QStringLiteral("\"%1\" ist kein gültiges Datum (TT.MM.JJJJ oder JJJJ-MM-TT).").arg(dateField);
        return r;
    }
    const auto time = ParseTime(f[1]);
    if (!time) {
        r.Error = QStringLiteral("\"%1\" ist keine gültige Uhrzeit (hh:mm oder hh:mm:ss).").arg(f[1]);
        return r;
    }
    const auto power = ParsePower(f[2], commaIsDecimal);
    if (!power) {
        r.Error = QStringLiteral("\"%1\" ist keine gültige Leistung.").arg(f[2]);
        return r;
    }
    r.Sample = {*date + *time, *power};
    return r;
}

}  // namespace

std::vector<TPowerSample> ParsePowerSeries(const QByteArray& Text, const QString& Source)
{
    std::vector<TPowerSample> samples;
    QByteArray body = Text;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    const QList<QByteArray> lines = body.split('\n');
    bool firstLine = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of a CRLF line.
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty()) continue;
        const TLineResult r = ParseLine(line);
        // Only the first nonblank line may be a header; any later line without a date throws
        // below.
        const bool header = firstLine && !r.StartsWithDate;
        firstLine = false;
        if (header) continue;
        if (!r.Error.isEmpty())
            throw EReadError(QStringLiteral("Datei \"%1\", Zeile %2: %3").arg(Source).arg(i + 1).arg(r.Error));
        samples.push_back(r.Sample);
    }
    if (samples.empty())
        throw EReadError(QStringLiteral("Die Datei \"%1\" enthält keine Leistungswerte.").arg(Source));
    return samples;
}

std::vector<TPowerSample> ReadPowerSeriesFile(const QString& FileName)
{
    const QByteArray text = ReadFileContent(
        FileName, TextFileKind(FileName, QStringLiteral("Zeitreihe"), MaxTimeSeriesFileBytes));
    return GuardFileMemory(FileName,
                           [&] { return ParsePowerSeries(text, QDir::toNativeSeparators(FileName)); });
}
