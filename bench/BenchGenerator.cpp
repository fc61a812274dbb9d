// The mesh generator on a long boundary: a polygon of many marked segments
// with input vertices lying on some of them, meshed without refinement, so
// that the run is the triangulation and the boundary-marker pass. Real time:
// the work happens in the generator process.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/BenchFields.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

// A regular N-gon of radius 1000 whose every edge is a marked segment, inside
// a square frame whose four sides are single segments running through N / 8
// input vertices each (every one of them split there).
QByteArray LongBoundaryPoly(int N)
{
    QByteArray text;
    const int frameSide = N / 8; // vertices on each side of the frame, inside the segment
    const int vertices = N + 4 + 4 * frameSide;
    text += QByteArray::number(vertices) + " 2 0 1\n";
    int id = 1;
    for (int k = 0; k < N; ++k) {
        const double a = 2 * std::numbers::pi * k / N;
        text += QByteArray::number(id++) + ' ' + QByteArray::number(1000 * std::cos(a), 'g', 17) + ' ' +
                QByteArray::number(1000 * std::sin(a), 'g', 17) + " 0\n";
    }
    // The frame 2000 m out: four corners, then vertices along each side.
    const double e = 3000;
    const int corner = id;
    for (const auto& c : {std::pair{-e, -e}, std::pair{e, -e}, std::pair{e, e}, std::pair{-e, e}})
        text += QByteArray::number(id++) + ' ' + QByteArray::number(c.first) + ' ' +
                QByteArray::number(c.second) + " 0\n";
    for (int side = 0; side < 4; ++side)
        for (int k = 1; k <= frameSide; ++k) {
            const double t = -e + 2 * e * k / (frameSide + 1);
            const double x = side == 0 ? t : side == 1 ? e : side == 2 ? -t : -e;
            const double y = side == 0 ? -e : side == 1 ? t : side == 2 ? e : -t;
            text += QByteArray::number(id++) + ' ' + QByteArray::number(x, 'g', 17) + ' ' +
                    QByteArray::number(y, 'g', 17) + " 0\n";
        }
    text += QByteArray::number(N + 4) + " 1\n";
    for (int k = 0; k < N; ++k)
        text += QByteArray::number(k + 1) + ' ' + QByteArray::number(k + 1) + ' ' +
                QByteArray::number((k + 1) % N + 1) + ' ' + QByteArray::number(2 + k % 3) + '\n';
    for (int s = 0; s < 4; ++s)
        text += QByteArray::number(N + s + 1) + ' ' + QByteArray::number(corner + s) + ' ' +
                QByteArray::number(corner + (s + 1) % 4) + " 3\n";
    text += "0\n";
    return text;
}

void BM_GeneratorLongBoundary(benchmark::State& State)
{
    const int n = static_cast<int>(State.range(0));
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("ring"));
    QFile poly(base + QStringLiteral(".poly"));
    if (!poly.open(QIODevice::WriteOnly) || poly.write(LongBoundaryPoly(n)) < 0) {
        State.SkipWithError("cannot write the input");
        return;
    }
    poly.close();
    const QString exe = qEnvironmentVariable("KP_TRIANGLE", BenchGeneratorPath());
    QMap<QString, double> phases;
    for (auto _ : State) {
        QProcess p;
        p.start(exe, {QStringLiteral("-pV"), base});
        if (!p.waitForFinished(900'000) || p.exitCode() != 0) {
            State.SkipWithError("generator did not run");
            return;
        }
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const qsizetype at = line.indexOf(QLatin1String("phases (s):"));
            if (at < 0) continue;
            for (const QString& item : line.mid(at + 11).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList parts = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (parts.size() == 2) phases[parts[0]] = parts[1].toDouble();
            }
        }
    }
    for (auto it = phases.begin(); it != phases.end(); ++it)
        State.counters[(it.key() + QStringLiteral("_ms")).toStdString()] = 1000 * it.value();
}

} // namespace

BENCHMARK(BM_GeneratorLongBoundary)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
