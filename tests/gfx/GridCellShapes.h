#pragma once

#include "gfx/GeometrySink.h"

#include <cmath>
#include <vector>

// A cell of a groundwater grid and a small triangle of a probe field's mesh, as our
// mesh generator and grid placed them: the cell's upper right corner lies on the
// triangle's diagonal edge T0-T2 but for rounding. The general clipper once
// returned the whole cell (585 m²) as their overlap.
inline const std::vector<TPointD> GridCell = {{-26.287999999999997, -2.0960000000000036},
                                              {-26.287999999999997, -26.288000000000011},
                                              {-2.0959999999999894, -26.288000000000011},
                                              {-2.0960000000000036, -2.0960000000000036}};
inline const std::vector<TPointD> MeshTriangle = {{-3.4701624163877942, -3.4701624163877955},
                                                  {-1.0670604175147653, -3.2151474394286108},
                                                  {-1.7961480737502025, -1.7961480737502034}};

// Their overlap by hand: the triangle lies below its diagonal y = x, so inside the
// cell (x, y <= -2.096) only the corner at T0 left of x = -2.096 remains, a triangle
// similar to the whole along both edges from T0.
inline double GridCellOverlap()
{
    const TPointD t0 = MeshTriangle[0], t1 = MeshTriangle[1], t2 = MeshTriangle[2];
    const double whole = std::abs((t1.x - t0.x) * (t2.y - t0.y) - (t1.y - t0.y) * (t2.x - t0.x)) / 2;
    const double cut = -2.0960000000000036 - t0.x;
    return whole * cut / (t1.x - t0.x) * cut / (t2.x - t0.x);
}
