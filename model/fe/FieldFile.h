#pragma once

// Field files: the node dumps the run writes ("x<TAB>y<TAB>T" per node, "."
// as decimal separator) read back as the isotherms' custom values and as the
// temperature surface. Both read them here, line by line: memory holds a
// line and what the caller keeps of each, never the file, so a file of a
// few hundred megabytes of empty or foreign lines costs no more than a
// fitting one. The same bounds hold for both: three finite numbers a line,
// temperatures within ±MaxFieldTemperature.

#include <QByteArrayView>
#include <QString>

#include <functional>

// Largest magnitude, in °C, a field file's value may have. Rock melts far
// below it, so only a corrupt or foreign file exceeds it; its value would
// give the legend, the surface and the automatic isotherm levels a range of
// no use (an infinite one for nan, inf or 1e308).
inline constexpr double MaxFieldTemperature = 1000;

// The most lines a field file can have that belongs to no given mesh: the
// nodes of the mesh generator's largest mesh, with room to spare.
inline constexpr qint64 MaxFieldFileLines = 4'000'000;

struct TFieldPoint {
    double X = 0;
    double Y = 0;
    double T = 0;
};

// X, Y and T of one line: its first three tab-separated fields (more are
// ignored), each a finite number with "." as decimal separator, and |T| at
// most MaxFieldTemperature. False for anything else, an empty line included.
bool ParseFieldLine(QByteArrayView Line, TFieldPoint& P);

struct TFieldFileShape {
    // The file must have exactly this many lines (a mesh's node count);
    // reading stops at the first line beyond it.
    qint64 Lines = -1;
    // Without Lines, at most this many points are taken; a file with more
    // is refused at the first line beyond.
    qint64 MaxLines = MaxFieldFileLines;
    // Empty lines are passed over instead of ending the reading.
    bool SkipEmptyLines = false;
};

enum class TFieldFileFault {
    None,
    TooFewLines,  // fewer lines than Shape.Lines
    TooManyLines, // a line beyond Shape.Lines or Shape.MaxLines
    BadLine,      // a line ParseFieldLine refuses
    NoPoints      // without Shape.Lines: not one line with a point
};

struct TFieldFileResult {
    TFieldFileFault Fault = TFieldFileFault::None;
    // The lines counted: all of them for TooFewLines, the limit + 1 for
    // TooManyLines.
    qint64 Lines = 0;
    // The first refused line, counted from 1 (BadLine).
    qint64 BadLine = 0;
    // Its text, cut to 80 characters.
    QString BadText;
};

// Reads FileName and gives Take every point in file order up to the first
// fault. With Shape.Lines, a bad line is reported only when the line count
// fits (a file of another mesh is told as such): the lines after it are
// counted, not parsed, and the counting stops at the first one too many.
// EFileError or EReadError for a file the file reader refuses (missing,
// no regular file, no text, too large, a line far too long).
TFieldFileResult ReadFieldFile(const QString& FileName, const TFieldFileShape& Shape,
                               const std::function<void(const TFieldPoint&)>& Take);
