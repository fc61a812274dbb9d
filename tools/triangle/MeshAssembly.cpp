/*
 * Builds the mesh to write from the read input. The unrefined constrained triangulation comes
 * first: its components are labelled, region seeds are applied and the domain is marked, and it is
 * checked so that every input vertex belongs to the domain. With refinement a copy is refined, and
 * its components come from the original through a locator, which is checked against the copy's
 * domain flags. The original stays the reference for area bounds, segment markers and attribute
 * interpolation, while the numbered mesh supplies triangles, added points and boundary flags.
 */
#include "MeshAssembly.h"

#include "Cdt.h"
#include "Errors.h"
#include "InputChecks.h"
#include "Markers.h"
#include "MeshNumbering.h"
#include "Refinement.h"
#include "Regions.h"
#include "Triangulation.h"

#include <string>
#include <utility>

namespace tri {

namespace {

// The triangulation of the input with its components, holes, regions and domain.
struct Prepared {
  std::vector<VertexHandle> handles;
  std::vector<Component> comps;
  std::size_t ignoredSeeds = 0;
};

// markDomain runs last, with the components as applySeeds left them, so the domain flags reflect
// the region and hole seeds.
void label(Cdt& cdt, const MeshInput& in, Prepared& p)
{
  p.comps = labelComponents(cdt);
  p.ignoredSeeds = static_cast<std::size_t>(applySeeds(cdt, p.comps, in));
  markDomain(cdt, p.comps);
}

// Every input vertex must be a corner of a triangle of the domain.
void checkVerticesInDomain(const Cdt& cdt, const Prepared& p, const MeshInput& in)
{
  bool any = false;
  // Stops at the first in-domain face, so an empty domain gets its own message before any vertex
  // is blamed.
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end() && !any; ++f)
    any = faceInDomain(cdt, p.comps, f);
  if (!any)
    throw Error("the segments enclose no area: there is no triangle inside the outer boundary");
  for (std::size_t i = 0; i < p.handles.size(); ++i) {
    bool used = false;
    // Circulates the faces around the vertex and stops at the first one in the domain; the
    // do-while tests the starting face too. Zero-based vertex 0 with firstIndex 1 is reported as
    // vertex 1.
    auto fc = cdt.incident_faces(p.handles[i]), end = fc;
    do {
      used = faceInDomain(cdt, p.comps, fc);
    } while (!used && ++fc != end);
    if (!used)
      throw Error("vertex " + std::to_string(i + static_cast<std::size_t>(in.firstIndex)) +
                  " lies outside the domain (outside the outer boundary or in a hole); every vertex must belong to the mesh");
  }
}

}  // namespace

MeshOutput makeMesh(const MeshInput& in, const Options& options, const Limits& limits, const Deadline& deadline,
                    MeshReport& report)
{
  Stopwatch clock;
  // The unrefined triangulation: checks, and the reference for regions and attributes.
  Cdt original;
  Prepared orig;
  // Indexed by input vertex number; SegmentMarkers later reads them against this same unrefined
  // triangulation.
  orig.handles = buildTriangulation(original, in, deadline);
  report.phases.triangulate = clock.lap();
  deadline.check("the triangulation");
  label(original, in, orig);
  deadline.check("the regions");
  checkVerticesInDomain(original, orig, in);
  // Built on the unrefined triangulation, so area bounds, component transfer and attributes all
  // locate points in the input's own triangles.
  const ComponentLocator locator(original, orig.comps);
  report.ignoredRegionSeeds = orig.ignoredSeeds;
  report.inputVertices = in.vertices.size();

  const AreaBounds bounds(options.maxArea, options.regionalArea, in, locator);
  // 0 disables the angle criterion of the refinement.
  const double minAngle = options.quality ? options.minAngle : 0.0;
  if (options.refine()) {
    // Refused here, input never reaches CGAL's mesher in a state it cannot handle.
    checkGeometryForRefinement(original, orig.comps, in);
    deadline.check("the input checks");
    checkRefinementWork(original, orig.comps, bounds, minAngle, limits.maxAdded);
  }
  deadline.check("the input checks");
  report.phases.regions = clock.lap();

  Cdt refined;
  // Without refinement the original itself is numbered, with its own components.
  Cdt* mesh = &original;
  std::vector<Component> comps = orig.comps;
  if (options.refine()) {
    // A copy keeps the constraints, the domain flags and the vertex numbers.
    refined = original;
    report.phases.triangulate += clock.lap();
    refineMesh(refined, minAngle, bounds, limits.maxAdded, deadline);
    report.phases.refine = clock.lap();
    comps = transferComponents(refined, locator);
    deadline.check("the regions");
    // Every refined face must keep the in-domain flag the transferred components give it; a
    // mismatch means the transfer and the mesher disagree.
    for (auto f = refined.finite_faces_begin(); f != refined.finite_faces_end(); ++f)
      if (f->is_in_domain() != faceInDomain(refined, comps, f))
        throw Error("internal error: the refined domain does not match the input domain");
    mesh = &refined;
    report.phases.regions += clock.lap();
  }

  // Only refined meshes with an actual area limit hand the bounds to the numbering.
  const AreaBounds* checkedBounds = options.refine() && bounds.limited() ? &bounds : nullptr;
  deadline.check("the regions");
  NumberedMesh numbered = numberMesh(*mesh, comps, in, checkedBounds);
  deadline.check("the numbering");
  const std::vector<VertexHandle>& written = numbered.written;
  report.phases.sort = clock.lap();

  MeshOutput out;
  out.firstIndex = in.firstIndex;
  out.numAttributes = in.numAttributes;
  const std::size_t n = in.vertices.size();
  out.x.reserve(written.size());
  out.y.reserve(written.size());
  for (std::size_t k = 0; k < written.size(); ++k) {
    // Output order puts the input vertices first, so the first n entries are taken from the input
    // rather than from the triangulation's points.
    if (k < n) {  // bit for bit as read
      out.x.push_back(in.vertices[k].x);
      out.y.push_back(in.vertices[k].y);
    } else {
      out.x.push_back(written[k]->point().x());
      out.y.push_back(written[k]->point().y());
    }
  }
  // Segment markers come from the unrefined triangulation, where every segment piece still joins
  // two input vertices; piece ends are found in the mesh that is written.
  const SegmentMarkers segments(in, original, orig.handles, deadline);
  const std::vector<std::pair<int, int>> pieceEnds =
    segmentPieceEnds(*mesh, written, numbered.onConstraint, deadline);
  out.markers = computeMarkers(in, segments, written, pieceEnds, numbered.onBoundary);
  out.attributes = computeAttributes(in, locator, written, pieceEnds, deadline);
  deadline.check("the attributes");
  report.phases.markers = clock.lap();

  out.triangleAttributes = options.regionAttributes;
  // Triangle regions index this list in input order.
  for (const MeshInput::Region& r : in.regions)
    out.regionAttributes.push_back(r.attribute);
  out.triangles = std::move(numbered.triangles);
  report.addedVertices = numbered.added;
  report.triangles = out.triangles.size();
  report.minAngle = numbered.minAngle;
  return out;
}

}  // namespace tri
