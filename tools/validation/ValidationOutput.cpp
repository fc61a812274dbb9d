/*
 * Collects output lines in memory and writes each file whole only on Save. TTsv writes
 * tab-separated numbers under a '#' header; TTable writes a Markdown table with the first column
 * left-aligned and the rest right-aligned. Fixed, Signed and Percent format the table cells, with
 * a dash for non-finite values.
 */
#include "tools/validation/ValidationOutput.h"

#include "model/base/SafeFile.h"

#include <QDir>
#include <cmath>

namespace validation {

TTsv::TTsv(const QString& Dir, const QString& Name, const QStringList& Columns)
    : FPath(QDir(Dir).filePath(Name + QStringLiteral(".tsv")))
{
    FLines << QStringLiteral("# ") + Columns.join(QLatin1Char('\t'));
}

void TTsv::Row(const std::vector<double>& Values)
{
    QStringList cells;
    // Infinities are also written as NaN; 9 significant digits.
    for (double v : Values) cells << (std::isfinite(v) ? QString::number(v, 'g', 9) : QStringLiteral("NaN"));
    FLines << cells.join(QLatin1Char('\t'));
}

void TTsv::Save() const { WriteFileBytes(FPath, (FLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()); }

TTable::TTable(const QString& Dir, const QString& Name, const QStringList& Header)
    : FPath(QDir(Dir).filePath(Name + QStringLiteral(".md")))
{
    FLines << QStringLiteral("| ") + Header.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    QStringList rule;
    for (qsizetype i = 0; i < Header.size(); ++i) rule << (i == 0 ? QStringLiteral("---") : QStringLiteral("---:"));
    FLines << QStringLiteral("|") + rule.join(QLatin1Char('|')) + QStringLiteral("|");
}

void TTable::Row(const QStringList& Cells)
{
    FLines << QStringLiteral("| ") + Cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}

void TTable::Save() const { WriteFileBytes(FPath, (FLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()); }

QString Fixed(double X, int Digits)
{
    if (!std::isfinite(X)) return QStringLiteral("–");
    return QString::number(X, 'f', Digits);
}

QString Signed(double X, int Digits)
{
    // A value that rounds to zero prints without a sign: −0.0004 at 3 digits gives "0.000", not
    // "-0.000".
    if (Fixed(std::abs(X), Digits) == Fixed(0, Digits)) return Fixed(0, Digits);
    return (X > 0 ? QStringLiteral("+") : QString()) + Fixed(X, Digits);
}

QString Percent(double A, double B)
{
    // B = 0 gives infinity or NaN, shown as a dash; A 105 and B 100 give "+5.0 %".
    const double p = 100 * (A - B) / B;
    if (!std::isfinite(p)) return QStringLiteral("–");
    return Signed(p, 1) + QStringLiteral(" %");
}

}  // namespace validation
