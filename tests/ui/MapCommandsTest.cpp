// The map, zoom, export and print commands in the main window: a TIFF placed
// by its world file, a map georeferenced anew carrying the plan's origin, the
// zoom buttons, the PDF path without a printer, and the rules that enable the
// commands.
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

#include "model/fe/NumModel.h"
#include "model/fe/NumNodes.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/PlanZoom.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/map/GeoRefDlg.h"

#include <cmath>

namespace {

// Each test starts from Shown, which sizes the window to 1000 × 700, opens a new project and
// switches to the map page, then lets Settle finish the layout before the commands are used.
class MapCommands : public MainWindowFixture {
protected:
    // A new project on the probes page.
    TFormLoad& Shown()
    {
        TFormLoad& w = Window();
        w.resize(1000, 700);
        w.NewProject();
        w.SetActiveCard(mcMap);
        Settle();
        return w;
    }
    void AddNodes(TFormLoad& W, std::initializer_list<QPointF> Points)
    {
        // Nodes go straight into the field model's node list; the plan's items are not rebuilt
        // here, so a test that needs node items calls RebuildPlanItems itself.
        for (QPointF p : Points)
            W.Project()->Model()->FieldModel()->NodesList().Add(std::make_unique<TNode>(p.x(), p.y()));
    }
    // 200 × 100 pixels, left half red, right half blue; 0.5 m per pixel from
    // (1000, 2000) at the top-left corner.
    QString GeoTIFF()
    {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) img.setPixelColor(x, y, Qt::red);
        const QString file = Path(QStringLiteral("lageplan.tif"));
        // EXPECT rather than ASSERT, since an ASSERT cannot return from a function that returns a
        // value.
        EXPECT_TRUE(img.save(file, "TIFF"));
        QFile world(Path(QStringLiteral("lageplan.tfw")));
        EXPECT_TRUE(world.open(QIODevice::WriteOnly | QIODevice::Text));
        // Standard world file order: pixel width 0.5, two rotation terms 0, pixel height -0.5
        // (rows run downwards), then x and y of the top-left pixel. So 200 px give 100 m in x and
        // 100 px give 50 m in y.
        QTextStream(&world) << "0.5\n0\n0\n-0.5\n1000\n2000\n";
        return file;
    }
};

// Maps a world point to plan, then to screen coordinates, and scales by the grabbed image's device
// pixel ratio, because grab() yields device pixels; the position is truncated to whole pixels.
QColor ScreenColour(TFormLoad& W, const QImage& Shot, QPointF World)
{
    const TPlanView& v = *W.PlanView();
    const QPointF s = v.Mapping().PlanToScreen(v.WorldToPlan(World)) * Shot.devicePixelRatio();
    return Shot.pixelColor(int(s.x()), int(s.y()));
}

} // namespace

TEST(MapActionRules, Table)
{
    // Each row gives the inputs and the four rules expected. The last two rows differ only in the
    // third input, which decides whether Output is allowed; Map stays off in both.
    const struct {
        TMapActionInputs In;
        bool Map, Zoom, ZoomModel, Output;
    } cases[] = {
        {{false, false, false}, false, false, false, false},
        {{true, false, false}, true, true, false, false},
        {{true, true, false}, true, true, true, true},
        {{true, true, true, true}, false, true, true, false},  // the run owns the node values
        {{true, true, false, true}, false, true, true, true},  // paused: the map stays as the run knows it
    };
    for (const auto& c : cases) {
        const TMapActionRules r = MapActionRules(c.In);
        EXPECT_EQ(r.Map, c.Map);
        EXPECT_EQ(r.Zoom, c.Zoom);
        EXPECT_EQ(r.ZoomModel, c.ZoomModel);
        EXPECT_EQ(r.Output, c.Output);
    }
}

TEST_F(MapCommands, GeoTIFFIsDrawnAtItsWorldPlace)
{
    TFormLoad& w = Shown();
    TMapCommands& m = *w.MapCommands();
    // Reset, so that Asked afterwards holds only the prompt raised by this trigger.
    ScriptedPrompter().Reset();
    ScriptedPrompter().QueueText(GeoTIFF());
    // Enabled states are read after UpdateActions has worked them out for the new project.
    w.Actions()->UpdateActions();
    ASSERT_TRUE(m.MapOpenImage->isEnabled());
    m.MapOpenImage->trigger();
    ASSERT_EQ(ScriptedPrompter().Asked().size(), 1u);
    // The prompt's DialogName carries the file filter offered: TIFF must be in it, wmf and emf
    // not.
    const QString filter = ScriptedPrompter().Asked()[0].DialogName;
    EXPECT_TRUE(filter.contains(QStringLiteral("*.tif"))) << filter.toStdString();
    EXPECT_FALSE(filter.contains(QStringLiteral("wmf")) || filter.contains(QStringLiteral("emf")));
    const TBackgroundPict& map = *w.Project()->MapImage;
    EXPECT_DOUBLE_EQ(map.X1(), 1000);
    // 2000 at the top edge minus 100 rows × 0.5 m gives the lower edge at 1950; likewise 1000 +
    // 200 × 0.5 = 1100 on the right.
    EXPECT_DOUBLE_EQ(map.Y1(), 1950);
    EXPECT_DOUBLE_EQ(map.X2(), 1100);
    EXPECT_DOUBLE_EQ(map.Y2(), 2000);
    EXPECT_TRUE(map.HasPicture());
    // The plan's world origin moves to the map's lower-left corner.
    EXPECT_EQ(w.PlanView()->D2WorldOrg(), QPointF(1000, 1950));
    EXPECT_TRUE(w.IsChanged());
    // The map's top edge is the view's top.
    EXPECT_NEAR(w.PlanView()->Mapping().PlanToScreen(w.PlanView()->WorldToPlan(QPointF(1000, 2000))).y(), 0, 1e-9);

    m.ZoomMap->trigger();
    Settle();
    const QImage shot = w.ProbesCard()->MVPaintBoxD2->grab().toImage();
    // 1025 lies in the red left half (x below 1050), 1075 in the blue right half, and 1975 is half
    // way up the map.
    const QColor left = ScreenColour(w, shot, QPointF(1025, 1975));
    const QColor right = ScreenColour(w, shot, QPointF(1075, 1975));
    EXPECT_GT(left.red(), left.blue() + 100) << left.name().toStdString();
    EXPECT_GT(right.blue(), right.red() + 100) << right.name().toStdString();

    // The map object is kept and only emptied, so the reference taken above stays usable.
    m.MapDelete->trigger();
    EXPECT_TRUE(map.Filename().isEmpty());
    EXPECT_FALSE(map.HasPicture());
    // Clears the changed flag that the map commands set.
    w.Control().SetIsChanged(false);
}

// Georeferencing places the map anew, and the plan's origin goes with it as when
// a map is opened: the map's corner stays where the view shows it, the plan keeps
// to small coordinates and the node items are made at the new origin.
TEST_F(MapCommands, GeoreferencingCarriesThePlanOriginWithTheMap)
{
    TFormLoad& w = Shown();
    TMapCommands& m = *w.MapCommands();
    TPlanView& plan = *w.PlanView();
    ScriptedPrompter().QueueText(GeoTIFF());
    w.Actions()->UpdateActions();
    m.MapOpenImage->trigger();
    // A node far from the old origin, lying 54.83 m east and 24.58 m north of the new corner set
    // below.
    const QPointF node(32512400.5, 5812270.25);
    AddNodes(w, {node});
    plan.RebuildPlanItems();
    // Screen position of the map's lower-left corner before georeferencing; it must not move.
    const QPointF cornerBefore = plan.Mapping().PlanToScreen(plan.WorldToPlan(QPointF(1000, 1950)));
    // The edits take comma decimals: the corners span 100 × 50 m, the map's own extent, with the
    // lower-left at 32512345.67, 5812245.67.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TGeoRefDlg&>(d);
        dlg.edtllx->setText(QStringLiteral("32512345,67"));
        dlg.edtlly->setText(QStringLiteral("5812245,67"));
        dlg.edturx->setText(QStringLiteral("32512445,67"));
        dlg.edtury->setText(QStringLiteral("5812295,67"));
        dlg.FrameOKCancel1->BtnOK->click();
        return dlg.result();
    });
    // Cleared first, so that IsChanged below shows georeferencing set it.
    w.Control().SetIsChanged(false);
    m.MapGeoreference->trigger();
    const QPointF corner(32512345.67, 5812245.67);
    EXPECT_EQ(plan.D2WorldOrg(), corner);
    const QPointF cornerAfter = plan.Mapping().PlanToScreen(plan.WorldToPlan(corner));
    EXPECT_NEAR(cornerAfter.x(), cornerBefore.x(), 1e-9);
    EXPECT_NEAR(cornerAfter.y(), cornerBefore.y(), 1e-9);
    ASSERT_EQ(plan.D2NodesList().size(), 1u);
    const QPointF centre = plan.D2NodesList()[0]->PlanCenter(), expected = plan.WorldToPlan(node);
    EXPECT_NEAR(centre.x(), expected.x(), 1e-6);
    EXPECT_NEAR(centre.y(), expected.y(), 1e-6);
    // The node's plan centre is near (54.83, 24.58), far below the bound, because plan coordinates
    // count from the new origin.
    EXPECT_LT(std::abs(centre.x()) + std::abs(centre.y()), 2000);
    EXPECT_TRUE(w.IsChanged());

    // Cancelled, nothing moves.
    ScriptedPrompter().QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<TGeoRefDlg&>(d);
        dlg.edtllx->setText(QStringLiteral("0"));
        dlg.FrameOKCancel1->BtnCancel->click();
        return dlg.result();
    });
    m.MapGeoreference->trigger();
    EXPECT_EQ(plan.D2WorldOrg(), corner);
    w.Control().SetIsChanged(false);
}

TEST_F(MapCommands, ZoomButtonsAndFitting)
{
    TFormLoad& w = Shown();
    TMapCommands& m = *w.MapCommands();
    AddNodes(w, {QPointF(0, 0), QPointF(400, 100)});
    w.Actions()->UpdateActions();
    TPlanMapping& map = w.PlanView()->Mapping();
    // Scale 0.5 with offset (12, -7). ZoomIn multiplies the scale by 1.1 (0.5 to 0.55); ZoomOut
    // then brings back both the scale and the offsets.
    map.SetTransform(QTransform(0.5, 0, 0, 0.5, 12, -7));
    const QTransform start = map.Transform();
    m.ZoomIn->trigger();
    EXPECT_NEAR(map.Transform().m11(), 0.55, 1e-12);
    m.ZoomOut->trigger();
    EXPECT_NEAR(map.Transform().dx(), start.dx(), 1e-9);
    EXPECT_NEAR(map.Transform().dy(), start.dy(), 1e-9);
    EXPECT_NEAR(map.Transform().m11(), 0.5, 1e-12);
    m.ZoomOneToOne->trigger();
    EXPECT_TRUE(map.Transform().isIdentity());
    // Enabled because the model has nodes.
    ASSERT_TRUE(m.ZoomModel->isEnabled());
    m.ZoomModel->trigger();
    EXPECT_TRUE(w.ProbesCard()->MemoMsg->toPlainText().endsWith(ZoomScaleLine(map.Transform().m11())));
    // The model's centre is the control's centre.
    const QSize size = w.ProbesCard()->MVPaintBoxD2->size();
    // The two nodes span (0, 0) to (400, 100), so the model's centre is (200, 50).
    const QPointF c = map.PlanToScreen(w.PlanView()->WorldToPlan(QPointF(200, 50)));
    EXPECT_NEAR(c.x(), size.width() / 2.0, 1e-6);
    EXPECT_NEAR(c.y(), size.height() / 2.0, 1e-6);
    w.Control().SetIsChanged(false);
}

// Switched off in the settings, "Karte als PDF speichern" is not shown: its
// button on the plan's tool bar stood there greyed and without a hint.
TEST_F(MapCommands, ThePDFButtonShowsOnlyWhilePDFIsSwitchedOn)
{
    // PDFEnable is a global setting; it is saved here and put back at the end.
    const bool oldEnable = PDFEnable;
    TFormLoad& w = Shown();
    AddNodes(w, {QPointF(0, 0), QPointF(40, 20)});
    QToolButton* button = w.MapCommands()->tbCreatePDF;
    // Off, on, off again: the action and its button must follow the setting both ways.
    for (bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        PDFEnable = on;
        w.Actions()->UpdateActions();
        // Lets the tool bar take up the action's new visibility before the button is checked.
        QApplication::processEvents();
        EXPECT_EQ(w.Actions()->MapCreatePDF->isVisible(), on);
        EXPECT_EQ(button->isVisible(), on);
        if (on) EXPECT_TRUE(button->isEnabled());
    }
    PDFEnable = oldEnable;
    w.Control().SetIsChanged(false);
}

TEST_F(MapCommands, PDFWithoutInstalledPrinterGoesToAFile)
{
    const bool oldEnable = PDFEnable;
    const QString oldDriver = PDFDriver;
    PDFEnable = true;
    // A driver name that no installed printer has, so the PDF goes to a file.
    PDFDriver = QStringLiteral("Kein solcher Drucker");
    TFormLoad& w = Shown();
    AddNodes(w, {QPointF(0, 0), QPointF(40, 20)});
    w.Actions()->UpdateActions();
    QAction* pdf = w.Actions()->MapCreatePDF;
    ASSERT_TRUE(pdf->isVisible());
    ASSERT_TRUE(pdf->isEnabled());
    // Each run pairs an action with the base name that the prompter gives as the output file; the
    // file written carries ".pdf".
    std::vector<std::pair<QAction*, QString>> runs{{pdf, QStringLiteral("karte-pdf")}};
    // "Karte drucken" takes the same path when there is no printer at all.
    if (QPrinterInfo::availablePrinters().isEmpty())
        runs.emplace_back(w.MapCommands()->MapPrint, QStringLiteral("karte-druck"));
    for (auto [action, name] : runs) {
        ScriptedPrompter().Reset();
        ScriptedPrompter().QueueText(Path(name));
        action->trigger();
        // No message may be raised on the way to the file.
        EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty()) << ScriptedPrompter().Messages().join(u'\n').toStdString();
        QFile file(Path(name + QStringLiteral(".pdf")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Every PDF file begins with "%PDF".
        EXPECT_TRUE(file.read(4).startsWith("%PDF"));
        const QPointF p(12, 3);
        // After output, the project again converts world points as the plan does.
        EXPECT_EQ(w.Project()->ConvertFunction()(p), w.PlanView()->WorldToPlan(p));
    }
    PDFEnable = oldEnable;
    PDFDriver = oldDriver;
    w.Control().SetIsChanged(false);
}
