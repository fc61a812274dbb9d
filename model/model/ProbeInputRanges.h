#pragma once

// What a probe, a probe type and a field of probes can be, shared by the
// dialogs that take the values (and by the model's own checks), so that
// a dialog refuses what would give no probe the model can compute with.
namespace ModelRange {

// Probe length, m: a probe of no length takes no heat (its resistance per
// metre divides by it); the deepest borehole heat exchangers reach about
// 2,5 km.
inline constexpr double MinProbeLength = 1;
inline constexpr double MaxProbeLength = 5000;
// Borehole thermal resistance RB, m·K/W: a grouted probe has 0,05 to 0,2;
// even a dry, ungrouted borehole stays below 1. 0 is computed with the
// usual 0,1 (TBHE::EffectiveRB).
inline constexpr double MinRB = 0;
inline constexpr double MaxRB = 5;
// Radius of the borehole, m: drilled boreholes are some 5 to 10 cm wide
// across their radius. It comes with the probe type; the wall's step
// response is taken at it, and a radius of metres would put the wall beyond
// the neighbouring nodes the response is computed on.
inline constexpr double MinBoreholeRadius = 0.01;
inline constexpr double MaxBoreholeRadius = 1;
// A probe's position, m. Map coordinates with the zone in front of the
// easting (32 500 000) stay well inside; beyond it the mesh's coordinates
// lose the centimetres that tell neighbouring nodes apart.
inline constexpr double MaxCoordinate = 1e8;
// Spacing of a new field's probes, m: a few metres in practice; the mesh
// needs some centimetres between probes.
inline constexpr double MinProbeSpacing = 0.1;
inline constexpr double MaxProbeSpacing = 1000;
// Radius of the node ring the mesh lays around each probe, m: it must fit
// between neighbouring probes and inside the mesh's border.
inline constexpr double MinRingRadius = 0.01;
inline constexpr double MaxRingRadius = 100;
// Flow of the fluid through the probe field, m³/h: a single probe takes
// about 1 to 3, a large field some hundreds.
inline constexpr double MinFieldFlow = 0.001;
inline constexpr double MaxFieldFlow = 10000;
} // namespace ModelRange
