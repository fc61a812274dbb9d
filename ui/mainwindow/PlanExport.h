#pragma once

// The plan drawn off-screen into a picture, for the PNG export and the
// printout: the mesh's extent at about ExportPixelBudget pixels, drawn as the
// window draws its plan (see plan/PlanPicture.h).

#include <QImage>
#include <QString>

#include "plan/PlanPicture.h"

class TPlanView;

// The picture export's pixel budget, in units of 2^20 pixels.
inline constexpr int ExportPixelBudgetMega = 8;
inline constexpr int ExportPixelBudget = ExportPixelBudgetMega << 20;

// The picture's frame: the mesh's extent at the pixel budget, with the probes'
// spacing in mind; sets the view's export mapping (metres per pixel, world
// point of pixel (0, 0)). Empty Pixels without a project or mesh nodes.
TPlanPictureFrame PlanExportFrame(TPlanView& View);

// Draws the project of View into Bitmap (replaced by a white picture of the
// mesh's extent) with the plan's layers and opacities. False without a
// project, without mesh nodes, or when the picture cannot be allocated. The
// picture has conversions and items of its own; the isotherms are drawn from
// a copy of the contour map, so the plan (its lines, items and the project's
// conversion) is the same before and after in every run state.
bool RenderPlanToBitmap(TPlanView& View, QImage& Bitmap);

// The picture as a PNG file (8-bit RGB with alpha), written through a
// temporary file. Raises EKPError naming the file when it cannot be written.
void SavePlanPNG(const QImage& Bitmap, const QString& FileName);
