#pragma once

// The mesh a new project gives its probes, made by our generator from the
// builder's input: the node ring at Ring metres round each probe, inner
// elements of at most InnerArea m², the other switches the defaults; ground
// of conductivity Lambda and heat capacity RhoC (per m³) over Thickness, at
// 10 °C. Only where the tests know the generator.

#if defined(KP_TRIANGLE_EXE)

#include <QPointF>
#include <QTemporaryDir>

#include "model/fe/NumModel.h"
#include "model/mesh/MeshInputBuilder.h"
#include "model/mesh/TriangleComp.h"
#include "model/settings/ModelDefaults.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace runtest {

inline std::unique_ptr<T2DTriangleTransient> GeneratedProbeMesh(const std::vector<QPointF>& Probes,
                                                                double Ring, double InnerArea, double Lambda,
                                                                double RhoC, double Thickness)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("KPMOD.poly"));
    TDblPointList probes;
    for (const QPointF& p : Probes) probes.emplace_back(p.x(), p.y());
    EXPECT_TRUE(GeneratePolyFile(probes, DefaultGridScaleFactor, DefaultGridDeltaBorder, InnerArea,
                                 DefaultGridOuterArea, Ring, input));
    TTriangleWrapper generator;
    generator.SetPathToExe(QStringLiteral(KP_TRIANGLE_EXE));
    generator.SetCommandLineParams(QStringLiteral("-pqa"));
    generator.SetInputFile(input);
    EXPECT_EQ(generator.Execute(), TTriangleWrapper::mrOk);
    auto m = std::make_unique<T2DTriangleTransient>();
    m->GenerateGridFromTriangle(generator.OutputNodeFile());
    m->InitElementParams(Lambda * Thickness, 0, 1e30, RhoC * Thickness, Thickness);
    m->InitNodeParams(10, 10);
    return m;
}

} // namespace runtest

#endif
