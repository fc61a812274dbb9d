#pragma once

// The ground between a probe's borehole wall and the probe's mesh node.
//
// A probe's heat flow is fixed at one node of linear triangles. The node then
// shows the line source's temperature not at the borehole wall but at an
// effective radius that the elements around it set (about 0.155 m with the
// ring of twelve nodes at 1 m of a new project). A probe that takes heat out
// has its wall colder than its node by the heat flow times the resistance of
// the ground between the two radii, ln(r_eff / r_b) / (2π·T), T the layer's
// transmissivity. On a mesh finer round the probe (a ring closer than about
// half a metre, small inner elements) the effective radius lies inside the
// borehole: the node shows ground the borehole stands in, the wall is warmer
// than the node in extraction, and the resistance is negative.
//
// The effective radius is found the way reservoir models find a well's: the
// steady flow from a unit source at the node is solved on the elements within
// PatchRadius, with the line source's values on the patch's rim. It takes in
// the coarse elements beyond the ring, whose error the node carries as well
// once the cooled ground has reached them. Until then, where the ring is much
// finer than the elements beyond it, the wall is shown too cold by what they
// have not yet added (ring at 0.2 m: 0.35 K after a week, 0.15 K after a
// month, nothing after a year).

#include <QString>

#include <vector>

class TBHEDataWrapper;
class TNumModel;

class TBoreholeWall {
public:
    // Within a few metres the ground around a probe runs steady after the
    // first weeks; the elements there decide the node's temperature.
    static constexpr double PatchRadius = 5;

    // Keeps a reference to the model; its mesh must not change meanwhile.
    explicit TBoreholeWall(const TNumModel& Model);

    // Radius, m, at which the line source has the node's temperature; NaN for
    // a node that is no inner node of the mesh or an index out of range.
    double EffectiveRadius(int Node) const;
    // K/W, signed: the wall is colder than the node by this times the heat
    // the probe takes out of the ground, warmer where it is negative (the
    // node stands for a radius inside the borehole). 0 (the node stands for
    // the wall) without a positive borehole radius and for a node without an
    // effective radius.
    double Resistance(int Node, double BoreholeRadius) const;

private:
    // The node's temperature over a unit source, −ln(r_eff)/(2π·T), and the
    // transmissivity T; false when the patch gives none.
    bool Response(int Node, double& U, double& T) const;

    const TNumModel& FModel;
    std::vector<std::vector<int>> FElementsOfNode;
    std::vector<std::vector<int>> FNodesOfElement;
};

// Borehole radius, m, a probe runs with when it has none: that of the
// built-in probe types. A type made in the type dialog carries no radius, and
// neither dialog lets the user give one.
inline constexpr double DefaultBoreholeRadius = 0.075;

// The wall resistance one probe runs with, and the log line that tells the
// user what it assumed or limited (empty when nothing).
struct TProbeWall {
    double Resistance = 0;
    QString Note;
};

// A negative resistance takes part of the probe's own borehole resistance
// RB / L away between the fluid and the node. Where the mesh is so fine that
// it would take all of it, the fluid would meet the node's temperature or a
// warmer one and the circuit's conductance would run to infinity: the
// resistance is held at −(1 − MinNodeShare)·RB / L and the user is told.
TProbeWall ProbeWallResistance(const TBoreholeWall& Wall, const TBHEDataWrapper& W);
