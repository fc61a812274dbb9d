#include "ui/mainwindow/PlanExport.h"

#include <QBuffer>

#include "gfx/Canvas.h"
#include "model/base/KPError.h"
#include "model/base/Rounding.h"
#include "model/base/SafeFile.h"
#include "model/base/Stream.h"
#include "model/contours/ContourRefresh.h"
#include "model/base/Utilities.h"
#include "model/contours/MVContourObj.h"
#include "model/fe/NumModel.h"
#include "model/project/ProjectObj.h"
#include "plan/PlanView.h"

#include <cmath>
#include <memory>

namespace {

// While it lives the project draws in export pixels; afterwards it draws on the
// plan again, whatever happened in between. The contour map is not touched: the
// export draws its own copy of it.
class TExportConversion {
public:
    TExportConversion(TPlanView& View, TProject& Project) : FView(View), FProject(Project)
    {
        FProject.SetConvertFunction(FView.WorldToExportFunction());
    }
    ~TExportConversion() { FProject.SetConvertFunction(FView.WorldToPlanFunction()); }
    TExportConversion(const TExportConversion&) = delete;
    TExportConversion& operator=(const TExportConversion&) = delete;

private:
    TPlanView& FView;
    TProject& FProject;
};

// The isotherms in export pixels, from the model's current values with the
// contour map's styles, in a map of their own: the plan's lines (in plan DIPs)
// stay as they are, also while a run is paused and the plan cannot recompute them.
std::unique_ptr<TMVContourMap> ExportContours(TThermModel& Model, TConvertFunction Convert)
{
    auto map = std::make_unique<TMVContourMap>();
    TMemoryStream out;
    Model.ContourMap()->WriteData(out);
    TMemoryStream in(out.Data());
    map->ReadData(in);
    map->SetConvertFunction(std::move(Convert));
    RefreshContourLines(*map, *Model.FieldModel(), Model.ContourRefreshSettings());
    return map;
}

int PixelSide(double Length, double PxPerMetre)
{
    const double side = std::ceil(Length * PxPerMetre);
    return side >= 1 ? static_cast<int>(side) : 1;
}

} // namespace

bool RenderPlanToBitmap(TPlanView& View, QImage& Bitmap)
{
    TProject* project = View.Project();
    TThermModel* model = View.Model();
    if (!project || !model || !model->FieldModel()) return false;
    double minX, maxX, minY, maxY;
    if (!model->FieldModel()->GetModelExtend(minX, maxX, minY, maxY)) return false;
    const double b = ScaleForPixelCount(ExportPixelBudget, maxX - minX, maxY - minY);
    View.Mapping().SetExport(1.0 / b, QPointF(minX, maxY));
    const int w = PixelSide(maxX - minX, b), h = PixelSide(maxY - minY, b);
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return false;
    picture.fill(Qt::white);
    {
        TExportConversion conversion(View, *project);
        TCanvas canvas(&picture);
        const std::vector<QImage>& bullets = View.Bullets();
        const std::uint8_t opacity = static_cast<std::uint8_t>(RoundEven(View.D2MapOpacity() * 255.0));
        const TWorldRect world{minX, minY, maxX, maxY};
        const TRect pict{0, 0, w - 1, h - 1};
        const std::vector<QImage>* markers = bullets.empty() ? nullptr : &bullets;
        // Map and mesh, the isotherms, then the probes on top, as the project draws them.
        project->Draw(&canvas, View.Layer(plMap), false, false, View.Layer(plGrid), opacity, b, world, pict, markers);
        if (View.Layer(plContours)) ExportContours(*model, View.WorldToExportFunction())->Draw(&canvas);
        project->Draw(&canvas, false, false, View.Layer(plBHEs), false, opacity, b, world, pict, markers);
    }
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
