#pragma once

// What the validation writes: tab-separated columns for the plots (a header
// line starting with "#") and Markdown tables for the page. Numbers always
// with a decimal point: these files are read by gnuplot and shown in the
// English documentation.

#include <QString>
#include <QStringList>
#include <vector>

namespace validation {

class TTsv {
public:
    TTsv(const QString& Dir, const QString& Name, const QStringList& Columns);
    void Row(const std::vector<double>& Values);
    // Writes the file through the program's safe-file helper.
    void Save() const;

private:
    QString FPath;
    QStringList FLines;
};

class TTable {
public:
    TTable(const QString& Dir, const QString& Name, const QStringList& Header);
    void Row(const QStringList& Cells);
    void Save() const;

private:
    QString FPath;
    QStringList FLines;
};

// X with Digits decimals.
QString Fixed(double X, int Digits);
// X with Digits decimals and its sign; what rounds to 0 has none.
QString Signed(double X, int Digits);
// 100·(A − B)/B with one decimal and its sign, "%".
QString Percent(double A, double B);

}  // namespace validation
