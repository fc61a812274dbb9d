#pragma once

// The plan as a picture, for the picture export and the printout, drawn by the
// window's own painting of the still layers: background map, mesh, isotherms and
// the probes with their names, in the window's colours, opacities and label grounds.
//
// A picture of a whole field is several thousand pixels wide and is looked at
// scaled down to a screen or printed on a page. Drawn in the window's proportions
// (names 1,1 m high at the default scale), a model of a few hundred metres would
// give names and isotherm lines a few pixels thick: unreadable on screen and on
// paper. The picture therefore shows the field as the window does when it fills a
// view of PictureViewDips: names, symbols, isotherm lines and their labels have
// their window size in that view and grow with the picture, while the mesh keeps
// its thickness relative to the field, as the window draws it. Only where probes
// stand closer than ProbeSpacingDips in that view (a dense field in a wide model)
// are they drawn smaller, down to the window's own proportions at most, so that
// their names do not run into each other.
//
// Items are made from the model at paint time in the picture's own frame; nothing
// the window keeps (items, mesh picture, isotherm layer) is used or changed.

#include <QImage>
#include <QSize>

#include "gfx/D2DResources.h"
#include "gfx/D2DTypes.h"
#include "plan/D2ElementWrapper.h"
#include "plan/PlanMapping.h"
#include "plan/PlanMeshPicture.h"

#include <memory>
#include <vector>

class T2DTriangleTransient;
class TDirect2DCanvas;
class TMVContourMap;
class TPlanView;
class TThermModel;

// The picture's longer side corresponds to a window view of this many DIPs.
inline constexpr double PictureViewDips = 1000;
// Room for a probe's name: the least distance of two probes in the picture's DIPs.
inline constexpr double ProbeSpacingDips = 60;

// Where the picture's pixels lie: plan DIPs of the picture's own scale (Mapping,
// world origin at the picture's top-left corner), mapped onto pixels by
// Mapping.Transform(), a plain scaling.
struct TPlanPictureFrame {
    TPlanMapping Mapping;
    QSize Pixels;
    // The window's plan DIPs per picture DIP: what keeps the mesh as thick,
    // relative to the field, as on the window.
    double WindowDipsPerDip = 1;

    // World to the picture's plan DIPs (a copy of the frame lives in the function).
    TConvertFunction WorldToPlan() const;
};

// The frame that shows the world rectangle at PxPerMetre pixels per metre; the
// picture is Pixels big (each side at least one pixel). WindowScale is the
// window's metres per plan DIP, ProbeSpacing the least distance of two probes
// in metres (not positive or not finite: none).
TPlanPictureFrame PlanPictureFrame(double MinX, double MaxX, double MinY, double MaxY, double PxPerMetre,
                                   double WindowScale, double ProbeSpacing = 0);
// The least distance of two probes of Model in metres; infinity for fewer than two.
double LeastProbeSpacing(const TThermModel& Model);

// Draws the project of View onto Picture (which keeps what it holds below), with
// View's layer switches and opacities: map, mesh, then Isotherms (lines in the
// frame's plan DIPs, none when null), then the probes.
void PaintPlanPicture(TPlanView& View, QImage& Picture, const TPlanPictureFrame& Frame,
                      TMVContourMap* Isotherms);

// ---- shared with the window's painting

// The mesh of Model through Convert (elements with a missing node left out).
void SetMeshOfModel(TPlanMeshPicture& Mesh, const T2DTriangleTransient& Model,
                    const TConvertFunction& Convert);

// The probes with their symbols (Bullets by image index; a circle without one)
// and names; with PaleGround each name lies on a pale ground, so that it stays
// readable where an isotherm's wide line runs under it.
void PaintProbeItems(TDirect2DCanvas& Canvas, const std::vector<std::unique_ptr<TD2BHE>>& Items,
                     const std::vector<TD2BitmapPtr>& Bullets, bool PaleGround);
