#pragma once

// What the ground and the mesh geometry of a thermal model can be, shared by
// the model's checks at meshing and run start and by the dialog that takes
// the values, so that the dialog refuses what the model would refuse later.
namespace ModelRange {

// Thermal conductivity of ground, W/(m·K): dry soils about 0.3, rock up to 7.
// Beyond a hundred the conduction of one element overflows the layer's
// matrix long before the run shows anything.
inline constexpr double MinLambda = 0.01;
inline constexpr double MaxLambda = 100;
// Heat transfer from the ground's surface to the air, W/(m²·K): still air
// about 5, strong wind about 100; 0 means no transfer.
inline constexpr double MaxAlphaSurface = 10000;
// Heat flow from the earth's interior, W/m²: about 0.06 on average, a few
// watts over hot springs; either sign.
inline constexpr double MaxQEarth = 1000;
// Air temperature and the ground's temperature at the start, °C.
inline constexpr double MinTemperature = -100;
inline constexpr double MaxTemperature = 100;

// Volumetric heat capacity of ground, MJ/(m³·K): dry soils hold about 1,
// water 4.2, rock 2 to 3. A hundredth of dry sand or five times water is no
// ground any more.
inline constexpr double MinRhoCP = 0.1;
inline constexpr double MaxRhoCP = 20;
// Layer thickness, m: the capacity and the conduction of an element are per
// layer, so a layer of no thickness holds no heat.
inline constexpr double MinThickness = 0.1;
inline constexpr double MaxThickness = 100000;
// The mesh geometry. The inner area also serves as a length (the width of
// the inner region, times the scale factor), and the border widens the
// field's box: with these bounds every coordinate the mesh input gets stays
// within some thousand kilometres of the probes, and no element is smaller
// than a tenth of a metre across.
inline constexpr double MinElementArea = 0.01;
inline constexpr double MaxInnerArea = 10000;
inline constexpr double MaxOuterArea = 1000000;
inline constexpr double MinScaleFactor = 1;
inline constexpr double MaxScaleFactor = 100;
inline constexpr double MinDeltaBorder = 0.01;
inline constexpr double MaxDeltaBorder = 10000;
} // namespace ModelRange
