/*
 * Reads field files line by line into points: ParseNumber checks one field, ParseFieldLine splits
 * a line into X, Y and T and bounds T, and ReadFieldFile counts lines against the shape's exact or
 * maximum count, hands each good point to the caller and records the first fault.
 */
#include "model/fe/FieldFile.h"

#include "model/base/FileBounds.h"
#include "model/base/FileRead.h"

#include <charconv>
#include <cmath>

namespace {

// Far beyond three numbers at round-trip precision and a few more fields.
constexpr qsizetype MaxFieldLineBytes = 4096;

// Only spaces and tabs are trimmed.
QByteArrayView Trimmed(QByteArrayView S)
{
    while (!S.isEmpty() && (S.front() == ' ' || S.front() == '\t')) S = S.sliced(1);
    while (!S.isEmpty() && (S.back() == ' ' || S.back() == '\t')) S.chop(1);
    return S;
}

// A finite number in the C locale's form, the whole field.
bool ParseNumber(QByteArrayView Field, double& Value)
{
    Field = Trimmed(Field);
    if (!Field.isEmpty() && Field.front() == '+') Field = Field.sliced(1);
    if (Field.isEmpty()) return false;
    const char* b = Field.data();
    const char* e = b + Field.size();
    // std::from_chars takes no leading '+' but does take words such as inf or nan; requiring a
    // digit or '.' first, after an optional '-', rules the words out, and a lone '-' too.
    const char first = *b == '-' && Field.size() > 1 ? b[1] : *b;
    if (!(first == '.' || (first >= '0' && first <= '9'))) return false;
    const auto res = std::from_chars(b, e, Value);
    // The whole field must be consumed: "1.5x" fails because parsing stops before the x.
    return res.ec == std::errc() && res.ptr == e && std::isfinite(Value);
}

} // namespace

bool ParseFieldLine(QByteArrayView Line, TFieldPoint& P)
{
    double v[3];
    for (double& value : v) {
        const qsizetype tab = Line.indexOf('\t');
        if (!ParseNumber(tab < 0 ? Line : Line.first(tab), value)) return false;
        Line = tab < 0 ? QByteArrayView() : Line.sliced(tab + 1);
        // A line that ends before its third field fails, as "1\t2" does; after the third field the
        // rest is not looked at, so "1.5\t-2\t30\textra" gives X 1.5, Y −2, T 30.
        if (tab < 0 && &value != &v[2]) return false;
    }
    if (!(std::fabs(v[2]) <= MaxFieldTemperature)) return false;
    P = {v[0], v[1], v[2]};
    return true;
}

TFieldFileResult ReadFieldFile(const QString& FileName, const TFieldFileShape& Shape,
                               const std::function<void(const TFieldPoint&)>& Take)
{
    TFileLineReader reader(FileName, TextFileKind(FileName, QStringLiteral("Feld-Datei"), MaxMeshTextFileBytes),
                           MaxFieldLineBytes);
    const bool exact = Shape.Lines >= 0;
    const qint64 limit = exact ? Shape.Lines : Shape.MaxLines;
    TFieldFileResult result;
    qint64 lines = 0;
    QByteArrayView line;
    while (reader.Next(line)) {
        if (Shape.SkipEmptyLines && Trimmed(line).isEmpty()) continue;
        // Skipped empty lines are not counted; going past the limit ends reading at once, with
        // Lines = limit + 1, and this fault replaces an earlier BadLine.
        if (++lines > limit) {
            result.Fault = TFieldFileFault::TooManyLines;
            result.Lines = lines;
            return result;
        }
        // After a bad line an exact count only counts the rest, so a file of another size is still
        // told as such.
        if (result.Fault == TFieldFileFault::BadLine) continue;
        TFieldPoint p;
        if (ParseFieldLine(line, p)) {
            Take(p);
            continue;
        }
        result.Fault = TFieldFileFault::BadLine;
        // The reader's own line number, skipped empty lines included, not the count of lines
        // taken.
        result.BadLine = reader.LineNumber();
        result.BadText = QString::fromUtf8(line.first(std::min<qsizetype>(line.size(), 80)));
        // Without a count to check, nothing after the bad line matters.
        if (!exact) break;
    }
    result.Lines = lines;
    // A short file is reported as TooFewLines even when a bad line was found before.
    if (exact && lines < Shape.Lines) result.Fault = TFieldFileFault::TooFewLines;
    // Empty lines alone would show as an empty picture, with nothing said.
    if (!exact && lines == 0) result.Fault = TFieldFileFault::NoPoints;
    return result;
}
