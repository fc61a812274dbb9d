/*
 * Turns numbers into user-facing text and back. A double becomes an exact decimal digit string
 * with an exponent, built from the shortest round-trip output of to_chars. Rounding, half away
 * from zero, works on those digits, and the fixed, general, scientific and pattern forms are all
 * assembled from them using the user locale's separators. Format walks a %-spec string over
 * variant arguments, and FormatFloat picks a positive, negative or zero pattern section. Parsing
 * takes ',' or '.' as the decimal mark, while the C variants write and read '.' and spell NaN and
 * infinity as words.
 */
#include "model/base/NumberText.h"

#include "model/base/KPError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// A finite non-negative value as 0.d1d2d3… × 10^Exp; no digits means zero.
struct TDecimal {
    std::string Digits;
    int Exp = 0;
};

// The sign is dropped, and callers add it. For 123.5, to_chars gives "1.235e+02", so Digits is
// "1235" and Exp is 2+1 = 3, that is 0.1235×10^3. For 100, "1e+02" gives Digits "1" and Exp 3 once
// trailing zeros are stripped.
TDecimal ToDecimal(double X)
{
    TDecimal d;
    X = std::fabs(X);
    if (X == 0) return d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, X, std::chars_format::scientific);
    const std::string s(buf, res.ptr);
    const auto e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.Digits += s[i];
    d.Exp = std::stoi(s.substr(e + 1)) + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    return d;
}

// Keeps Count digits, rounding half away from zero; Count <= 0 may round up to 0.1×10^(Exp+1).
void RoundDigits(TDecimal& D, int Count)
{
    // Count < 0 means the first kept position lies beyond the leading digit's neighbour, so the
    // value rounds to zero: 0.06 has Exp -1, which asks for -1 digits. Count == 0 goes on, and
    // Digits[0] decides: 0.6 with no decimals becomes "1" with Exp 1, which is 1.
    if (Count < 0) {
        D.Digits.clear();
        return;
    }
    if (static_cast<int>(D.Digits.size()) <= Count) return;
    // Only the first dropped digit decides the rounding: "1235" kept to 3 digits looks at '5',
    // rounds up and gives "124".
    const bool up = D.Digits[static_cast<size_t>(Count)] >= '5';
    D.Digits.resize(static_cast<size_t>(Count));
    if (up) {
        int i = Count - 1;
        // The carry drops trailing nines. "1995" kept to 3 digits becomes "199", then "1", then
        // "2". "995" kept to 2 digits loses every digit, so it becomes "1" with Exp raised by one:
        // 0.995 becomes 0.1×10^1.
        while (i >= 0 && D.Digits[static_cast<size_t>(i)] == '9') {
            D.Digits.pop_back();
            --i;
        }
        if (i < 0) {
            D.Digits = "1";
            ++D.Exp;
        } else {
            ++D.Digits[static_cast<size_t>(i)];
        }
    }
    while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
}

// Positions outside the digit string read as '0', which supplies the padding zeros on both sides.
char DigitAt(const TDecimal& D, int Index)
{
    return Index >= 0 && Index < static_cast<int>(D.Digits.size()) ? D.Digits[static_cast<size_t>(Index)] : '0';
}

QString DecimalSeparator() { return UserLocale().decimalPoint(); }

// A separator goes before each group of three counted from the right: with n = 7, "1234567" gets
// one before index 1 and one before index 4, giving 1·234·567.
QString GroupDigits(const QString& Int)
{
    const QString sep = UserLocale().groupSeparator();
    QString out;
    const qsizetype n = Int.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += Int[i];
    }
    return out;
}

// Fixed notation with exactly Decimals decimals (digits already rounded).
QString FixedText(TDecimal D, int Decimals, bool Group)
{
    // Rounds to Decimals places and reads Exp only afterwards, because a carry can raise it. For
    // 9.96 with 1 decimal, "996" at Exp 1 becomes "1" at Exp 2, which prints as "10.0".
    RoundDigits(D, D.Exp + Decimals);
    QString intPart;
    for (int i = 0; i < D.Exp; ++i) intPart += QLatin1Char(DigitAt(D, i));
    // An Exp of 0 or less yields no integer digits, so a single "0" is shown.
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
    if (Group) intPart = GroupDigits(intPart);
    QString frac;
    for (int i = 0; i < Decimals; ++i) frac += QLatin1Char(DigitAt(D, D.Exp + i));
    return Decimals > 0 ? intPart + DecimalSeparator() + frac : intPart;
}

QString NonFinite(double X)
{
    if (std::isnan(X)) return QStringLiteral("NAN");
    return X > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// General format: Precision significant digits, scientific when the
// exponent is above Precision or below -3.
QString GeneralText(double X, int Precision)
{
    if (!std::isfinite(X)) return NonFinite(X);
    TDecimal d = ToDecimal(X);
    // Rounds to Precision significant digits, and the minus is left off when the result is zero.
    RoundDigits(d, Precision);
    const QString sign = X < 0 && !d.Digits.empty() ? QStringLiteral("-") : QString();
    if (d.Digits.empty()) return QStringLiteral("0");
    const int nd = static_cast<int>(d.Digits.size());
    // For 1234567 at precision 3, the digits are "123" with Exp 7 > 3, so it prints "1.23E6".
    // 0.0001 has Exp -3 and stays fixed, while 0.00001 has Exp -4 and prints "1E-5".
    if (d.Exp > Precision || d.Exp < -3) {
        QString m = QString(QLatin1Char(d.Digits[0]));
        if (nd > 1) m += DecimalSeparator() + QString::fromLatin1(d.Digits.substr(1).c_str());
        return sign + m + QStringLiteral("E") + QString::number(d.Exp - 1);
    }
    // The decimals shown are exactly the significant digits past the point: 12.5 is "125" at Exp
    // 2, so 1 decimal.
    return sign + FixedText(d, std::max(0, nd - d.Exp), false);
}

// The mantissa always has exactly Precision digits, padded with zeros, and the exponent has at
// least MinExpDigits digits. 1234.5 at precision 3 rounds to "123" with Exp 4, which gives
// "1.23E+003" when AlwaysSign is set and MinExpDigits is 3.
QString ScientificText(double X, int Precision, int MinExpDigits, bool AlwaysSign)
{
    if (!std::isfinite(X)) return NonFinite(X);
    TDecimal d = ToDecimal(X);
    RoundDigits(d, Precision);
    // Zero is written as a zero mantissa with exponent 0.
    const bool zero = d.Digits.empty();
    const int exp = zero ? 0 : d.Exp - 1;
    QString m = QString(QLatin1Char(zero ? '0' : d.Digits[0]));
    if (Precision > 1) {
        m += DecimalSeparator();
        for (int i = 1; i < Precision; ++i) m += QLatin1Char(zero ? '0' : DigitAt(d, i));
    }
    QString e = QString::number(std::abs(exp)).rightJustified(MinExpDigits, QLatin1Char('0'));
    e = (exp < 0 ? QStringLiteral("-") : (AlwaysSign ? QStringLiteral("+") : QString())) + e;
    return (X < 0 && !zero ? QStringLiteral("-") : QString()) + m + QStringLiteral("E") + e;
}

// One section of a FormatFloat pattern.
struct TPattern {
    QString Prefix, Suffix;
    // IntZeros counts the '0's before the point, which fix the minimum integer digits. FracPlaces
    // is the most decimals, and FracZeros is the position of the last '0' after the point, so
    // decimals up to it always show. "#,##0.0#" gives 4, 1, 2, 1 and sets Group.
    int IntZeros = 0, IntPlaces = 0, FracZeros = 0, FracPlaces = 0;
    bool Group = false, Sci = false, ExpSignAlways = false;
    // This is the number of '0's after E+ or E-, the minimum number of exponent digits.
    int ExpDigits = 0;
};

// A single pass over the pattern. Text before the first placeholder is the prefix, quoted text is
// copied literally, and the first other character after the number ends it, so everything from
// there on is the suffix.
TPattern ParsePattern(const QString& P)
{
    TPattern t;
    bool inNumber = false, seenPoint = false, done = false;
    for (qsizetype i = 0; i < P.size(); ++i) {
        const QChar c = P[i];
        QString& lit = inNumber || done ? t.Suffix : t.Prefix;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype k = i + 1;
            while (k < P.size() && P[k] != c) ++k;
            lit += P.mid(i + 1, k - i - 1);
            // A quote inside the number ends the number, while a quote before it stays part of the
            // prefix.
            if (inNumber) done = true, inNumber = false;
            i = k;
        } else if (!done && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            inNumber = true;
            const bool zero = c == QLatin1Char('0');
            if (seenPoint) {
                ++t.FracPlaces;
                // The last '0' decides, so ".#0" makes both decimals mandatory.
                if (zero) t.FracZeros = t.FracPlaces;
            } else {
                ++t.IntPlaces;
                if (zero) ++t.IntZeros;
            }
        } else if (!done && c == QLatin1Char('.') && !seenPoint) {
            inNumber = true;
            seenPoint = true;
        } else if (!done && c == QLatin1Char(',') && inNumber && !seenPoint) {
            // A ',' anywhere between the first placeholder and the point only switches grouping
            // on, and is never printed itself.
            t.Group = true;
        } else if (inNumber && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < P.size() &&
                   (P[i + 1] == QLatin1Char('+') || P[i + 1] == QLatin1Char('-'))) {
            t.Sci = true;
            t.ExpSignAlways = P[i + 1] == QLatin1Char('+');
            // Skips the 'E' and its sign and counts the zeros; the --i leaves the loop's own
            // increment landing on the next character.
            i += 2;
            while (i < P.size() && P[i] == QLatin1Char('0')) ++t.ExpDigits, ++i;
            --i;
            done = true;
            inNumber = false;
        } else {
            // Any other character ends the number and joins the suffix, or joins the prefix while
            // no number has started yet.
            if (inNumber) done = true, inNumber = false;
            (done ? t.Suffix : t.Prefix) += c;
        }
    }
    return t;
}

// Uses the magnitude of X. In scientific form the exponent makes intDigits digits stand before the
// point: "0.00E+00" applied to 1234.5 rounds to "123" at Exp 4, giving "1.23E+03".
QString ApplyPattern(const TPattern& T, double X)
{
    TDecimal d = ToDecimal(X);
    QString body;
    if (T.Sci) {
        const int intDigits = std::max(1, T.IntPlaces);
        RoundDigits(d, intDigits + T.FracPlaces);
        const int exp = d.Digits.empty() ? 0 : d.Exp - intDigits;
        QString intPart;
        for (int i = 0; i < intDigits; ++i) intPart += QLatin1Char(DigitAt(d, i));
        QString frac;
        for (int i = 0; i < T.FracPlaces; ++i) frac += QLatin1Char(DigitAt(d, intDigits + i));
        while (frac.size() > T.FracZeros && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        body = intPart + (frac.isEmpty() ? QString() : DecimalSeparator() + frac);
        QString e = QString::number(std::abs(exp)).rightJustified(std::max(1, T.ExpDigits), QLatin1Char('0'));
        body += QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : (T.ExpSignAlways ? QStringLiteral("+") : QString())) + e;
    } else {
        RoundDigits(d, d.Exp + T.FracPlaces);
        QString intPart;
        for (int i = 0; i < d.Exp; ++i) intPart += QLatin1Char(DigitAt(d, i));
        while (intPart.size() < T.IntZeros) intPart.prepend(QLatin1Char('0'));
        if (T.Group) intPart = GroupDigits(intPart);
        QString frac;
        for (int i = 0; i < T.FracPlaces; ++i) frac += QLatin1Char(DigitAt(d, d.Exp + i));
        while (frac.size() > T.FracZeros && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        body = intPart + (frac.isEmpty() ? QString() : DecimalSeparator() + frac);
        // A pattern of only '#' yields no digits for zero, so a "0" stands in.
        if (body.isEmpty()) body = QStringLiteral("0");
    }
    return T.Prefix + body + T.Suffix;
}

// Rounds exactly as ApplyPattern does, so the zero section is chosen exactly when the shown value
// would be zero; 0.004 with "0.00" counts as zero.
bool IsZeroAfterRounding(const TPattern& T, double X)
{
    TDecimal d = ToDecimal(X);
    RoundDigits(d, T.Sci ? std::max(1, T.IntPlaces) + T.FracPlaces : d.Exp + T.FracPlaces);
    return d.Digits.empty();
}

// Integers convert to double, while strings raise EConvertError.
double ToDouble(const TVarRec& V)
{
    if (auto p = std::get_if<double>(&V)) return *p;
    if (auto p = std::get_if<std::int64_t>(&V)) return static_cast<double>(*p);
    throw EConvertError(QStringLiteral("Format: Zahl erwartet"));
}

QString ToText(const TVarRec& V)
{
    if (auto p = std::get_if<QString>(&V)) return *p;
    if (auto p = std::get_if<std::int64_t>(&V)) return QString::number(*p);
    return FloatToStr(std::get<double>(V));
}

// The type letter is matched regardless of case.
QString FormatOne(QChar Type, const TVarRec& Arg, int Prec)
{
    switch (Type.toLower().toLatin1()) {
    case 'd':
    case 'u': {
        // A double rounds to the nearest integer, halves away from zero, and Prec pads with zeros
        // after the sign: -5 with precision 3 gives "-005".
        const std::int64_t v = std::holds_alternative<std::int64_t>(Arg)
                                   ? std::get<std::int64_t>(Arg)
                                   : static_cast<std::int64_t>(std::llround(ToDouble(Arg)));
        QString s = QString::number(std::llabs(v));
        if (Prec > 0) s = s.rightJustified(Prec, QLatin1Char('0'));
        return v < 0 ? QStringLiteral("-") + s : s;
    }
    case 'x': {
        // Only integer arguments are formatted; any other argument prints as 0. A negative value
        // shows its 64-bit two's complement, so -1 gives sixteen F's.
        const std::int64_t v = std::holds_alternative<std::int64_t>(Arg) ? std::get<std::int64_t>(Arg) : 0;
        QString s = QString::number(static_cast<qulonglong>(v), 16).toUpper();
        return Prec > 0 ? s.rightJustified(Prec, QLatin1Char('0')) : s;
    }
    case 's': {
        const QString s = ToText(Arg);
        // The precision cuts the string to that many characters.
        return Prec >= 0 ? s.left(Prec) : s;
    }
    case 'f':
    case 'n':
    case 'm': {
        const double x = ToDouble(Arg);
        if (!std::isfinite(x)) return NonFinite(x);
        // Two decimals by default. 'n' and 'm' group the integer digits and 'f' does not, and 'm'
        // adds the locale's currency symbol after a space.
        const int digits = Prec >= 0 ? Prec : 2;
        TDecimal d = ToDecimal(x);
        RoundDigits(d, d.Exp + digits);
        // The sign is chosen after rounding, so -0.001 with 2 decimals prints "0.00" without a
        // minus.
        const QString sign = x < 0 && !d.Digits.empty() ? QStringLiteral("-") : QString();
        QString s = sign + FixedText(d, digits, Type.toLower() != QLatin1Char('f'));
        if (Type.toLower() == QLatin1Char('m')) s += QStringLiteral(" ") + UserLocale().currencySymbol();
        return s;
    }
    case 'e':
        // The precision counts significant digits (at least 1, default 15), and the exponent gets
        // a sign and at least three digits.
        return ScientificText(ToDouble(Arg), Prec >= 0 ? std::max(1, Prec) : 15, 3, true);
    case 'g':
        // A precision of 0 or none means 15 significant digits.
        return GeneralText(ToDouble(Arg), Prec > 0 ? Prec : 15);
    default:
        throw EConvertError(QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument").arg(Type));
    }
}

// One leading '+' is skipped, because from_chars rejects it. The first character after the sign
// must be a digit or '.', which refuses "inf", "nan" and leading spaces, and the whole string must
// be consumed.
bool ParseC(const std::string& S, double& Value)
{
    if (S.empty()) return false;
    const char* b = S.data();
    const char* e = b + S.size();
    if (*b == '+') ++b;
    const char* first = *b == '-' ? b + 1 : b;
    if (first == e || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.')) return false;
    auto res = std::from_chars(b, e, Value);
    return res.ec == std::errc() && res.ptr == e;
}

}  // namespace

QLocale UserLocale()
{
    QLocale l;
    // QLocale's own number output never groups; GroupDigits inserts separators wherever they are
    // wanted.
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l;
}

QString FloatToFixedOrEmpty(double X, int Digits)
{
    if (!std::isfinite(X)) return QString();
    // Uses QLocale's formatting rather than the digit routines here; a negative Digits counts as
    // 0.
    return UserLocale().toString(X, 'f', std::max(0, Digits));
}

QString FloatToStr(double X) { return GeneralText(X, 15); }

QString IntToStr(std::int64_t X) { return QString::number(X); }

QString FormatFloat(const QString& Pattern, double X)
{
    if (!std::isfinite(X)) return NonFinite(X);
    // Section 0 is for positive values, 1 for negative and 2 for zero.
    const QStringList sections = Pattern.split(QLatin1Char(';'));
    TPattern pos = ParsePattern(sections.value(0));
    // The zero section applies when X is 0 or rounds to 0 under the positive pattern. When the
    // zero section is missing or empty, the positive pattern is applied to 0.
    if (X == 0 || IsZeroAfterRounding(pos, X)) {
        if (sections.size() >= 3 && !sections[2].isEmpty()) return ApplyPattern(ParsePattern(sections[2]), 0.0);
        return ApplyPattern(pos, 0.0);
    }
    if (X < 0) {
        // A negative section gets the magnitude and supplies any sign in its own text. Without
        // one, the minus goes before the positive result, ahead of its prefix.
        if (sections.size() >= 2 && !sections[1].isEmpty()) return ApplyPattern(ParsePattern(sections[1]), -X);
        return QStringLiteral("-") + ApplyPattern(pos, -X);
    }
    return ApplyPattern(pos, X);
}

// Each spec is %[index:][-][width][.prec]type, and "%%" is a literal percent. An index resets the
// next argument, so the specs after it continue from there.
QString Format(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    QString out;
    const TVarRec* args = Args.begin();
    const int argc = static_cast<int>(Args.size());
    int next = 0;
    const qsizetype n = Fmt.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (Fmt[i] != QLatin1Char('%')) {
            out += Fmt[i];
            continue;
        }
        if (i + 1 < n && Fmt[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype k = i + 1;
        auto number = [&]() {
            int v = 0;
            bool any = false;
            while (k < n && Fmt[k].isDigit()) v = v * 10 + Fmt[k++].digitValue(), any = true;
            return any ? v : -1;
        };
        // The first number is the index when a ':' follows it, and the width otherwise.
        int v = number();
        if (k < n && Fmt[k] == QLatin1Char(':')) {
            next = std::max(0, v);
            ++k;
            v = -1;
        }
        bool left = false;
        // A '-' counts only when no width came before it.
        if (v < 0 && k < n && Fmt[k] == QLatin1Char('-')) {
            left = true;
            ++k;
        }
        const int width = v >= 0 ? v : number();
        int prec = -1;
        if (k < n && Fmt[k] == QLatin1Char('.')) {
            ++k;
            prec = std::max(0, number());
        }
        // A spec that runs off the end of the string, with no type letter, raises.
        if (k >= n) throw EConvertError(QStringLiteral("Format '%1' ungültig").arg(Fmt));
        if (next >= argc) throw EConvertError(QStringLiteral("Format '%1' ungültig: zu wenige Argumente").arg(Fmt));
        QString s = FormatOne(Fmt[k], args[next++], prec);
        // Pads with spaces to the width, on the right when '-' was given.
        if (width > s.size()) s = left ? s.leftJustified(width) : s.rightJustified(width);
        out += s;
        // The loop resumes after the type letter.
        i = k;
    }
    return out;
}

bool TryStrToFloat(const QString& S, double& Value)
{
    // Numbers are shown without group separators, so a single "," or "."
    // can only be the decimal mark: "2,5" and "2.5" both mean two and a half
    // whatever the locale (a "2,5" read as 2 would be a silent loss).
    QString t = S.trimmed();
    const QString dp = UserLocale().decimalPoint();
    // Any locale decimal mark other than '.' or ',' is mapped to '.' first.
    if (dp != QStringLiteral(".") && dp != QStringLiteral(",")) t.replace(dp, QStringLiteral("."));
    // Text holding both marks, such as "1.234,5", is refused, because neither can be taken as the
    // decimal mark.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return ParseC(t.toStdString(), Value);
}

double StrToFloat(const QString& S)
{
    double v;
    if (!TryStrToFloat(S, v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(S));
    return v;
}

double StrToFloatDef(const QString& S, double Default)
{
    double v;
    return TryStrToFloat(S, v) ? v : Default;
}

bool TryStrToInt(const QString& S, int& Value)
{
    bool ok = false;
    // Base 10 after trimming; a value outside int's range fails and leaves Value untouched.
    const int v = S.trimmed().toInt(&ok, 10);
    if (ok) Value = v;
    return ok;
}

int StrToInt(const QString& S)
{
    int v;
    if (!TryStrToInt(S, v)) throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(S));
    return v;
}

QString FloatToStrC(double X)
{
    // Gives "NaN" where NonFinite gives "NAN"; TryStrToFloatC reads either, since it ignores case.
    if (std::isnan(X)) return QStringLiteral("NaN");
    if (std::isinf(X)) return X > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buf[64];
    // Shortest round-trip output that always uses '.', so TryStrToFloatC reads back the same
    // double.
    auto res = std::to_chars(buf, buf + sizeof buf, X);
    return QString::fromLatin1(buf, res.ptr - buf);
}

bool TryStrToFloatC(QStringView S, double& Value)
{
    const QString t = S.trimmed().toString();
    if (t.compare(QStringLiteral("nan"), Qt::CaseInsensitive) == 0) {
        Value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t.compare(QStringLiteral("inf"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("+inf"), Qt::CaseInsensitive) == 0) {
        Value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t.compare(QStringLiteral("-inf"), Qt::CaseInsensitive) == 0) {
        Value = -std::numeric_limits<double>::infinity();
        return true;
    }
    return ParseC(t.toStdString(), Value);
}
