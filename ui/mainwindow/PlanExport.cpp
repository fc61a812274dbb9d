#include "ui/mainwindow/PlanExport.h"

#include <QBuffer>

#include "model/base/KPError.h"
#include "model/base/SafeFile.h"
#include "model/base/Utilities.h"
#include "model/contours/ContourRefresh.h"
#include "model/contours/MVContourObj.h"
#include "model/fe/NumModel.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "plan/PlanPicture.h"
#include "plan/PlanView.h"

#include <memory>

namespace {

// The isotherms in the picture's frame, from the model's current values with the
// contour map's styles, in a map of their own: the plan's lines (in the window's
// DIPs) stay as they are, also while a run is paused and the plan cannot
// recompute them.
std::unique_ptr<TMVContourMap> PictureContours(TThermModel& Model, TConvertFunction Convert)
{
    auto map = std::make_unique<TMVContourMap>();
    map->AssignSettings(*Model.ContourMap());
    map->SetConvertFunction(std::move(Convert));
    // Not counted as a refresh of the shown lines: the plan need not look at its own again.
    ComputeContourLines(*map, *Model.FieldModel(), Model.ContourRefreshSettings());
    return map;
}

} // namespace

TPlanPictureFrame PlanExportFrame(TPlanView& View)
{
    TThermModel* model = View.Model();
    double minX, maxX, minY, maxY;
    if (!View.Project() || !model || !model->FieldModel() ||
        !model->FieldModel()->GetModelExtend(minX, maxX, minY, maxY))
        return TPlanPictureFrame{};
    const double b = ScaleForPixelCount(ExportPixelBudget, maxX - minX, maxY - minY);
    View.Mapping().SetExport(1.0 / b, QPointF(minX, maxY));
    return PlanPictureFrame(minX, maxX, minY, maxY, b, View.ScaleFactorMap(), LeastProbeSpacing(*model));
}

bool RenderPlanToBitmap(TPlanView& View, QImage& Bitmap)
{
    const TPlanPictureFrame frame = PlanExportFrame(View);
    TThermModel* model = View.Model();
    if (frame.Pixels.isEmpty() || !model) return false;
    QImage picture(frame.Pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return false;
    picture.fill(Qt::white);
    std::unique_ptr<TMVContourMap> isotherms;
    if (View.Layer(plContours)) isotherms = PictureContours(*model, frame.WorldToPlan());
    PaintPlanPicture(View, picture, frame, isotherms.get());
    Bitmap = std::move(picture);
    return true;
}

void SavePlanPNG(const QImage& Bitmap, const QString& FileName)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !Bitmap.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw EKPError(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: das Bild lässt sich nicht als "
                                      "PNG kodieren.")
                           .arg(FileName));
    WriteFileBytes(FileName, png);
}
