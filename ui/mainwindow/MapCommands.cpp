/*
 * Builds the probes page's map, zoom, picture and print commands, puts them on the map toolbar as
 * drop-down and plain buttons, and connects each action to its Execute method through Guarded.
 * UpdateActions enables them by MapActionRules, which CurrentInputs feeds from the project, its
 * mesh and the run state. The map commands change the project's background picture, shift the plan
 * view's world origin to follow it, and then call RefreshAndChanged. The output commands render
 * the plan into a bitmap and save it as PNG, print it or write it as PDF. The printer is made on
 * first use and kept, so the page set-up chosen in the dialog also applies to later printouts and
 * PDF page layouts.
 */
#include "ui/mainwindow/MapCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>

#include "model/control/ProjectControl.h"
#include "model/fe/NumModel.h"
#include "model/map/BackgroundObject.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "model/run/MainLoopObj.h"
#include "model/settings/KPSettings.h"
#include "plan/D2DPaintbox.h"
#include "plan/PlanView.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/MyCursor.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/FormLoad.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/PlanExport.h"
#include "ui/mainwindow/PlanZoom.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/ResultCommands.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/print/MapPrinter.h"
#include "ui/print/PageObj.h"
#include "ui/print/PrintInfo.h"

namespace {

// The pictures Qt reads here; the Windows metafiles are not among them.
QString MapPictureFilter()
{
    // Caption and pattern pairs separated by "|", in the form Prompter's OpenFileName receives
    // here; the first pair offers every listed type at once.
    return QStringLiteral(
        "Alle (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico|"
        "GIF-Bild (*.gif)|*.gif|"
        "Portable Network Graphics (*.png)|*.png|"
        "JPEG-Bild (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
        "Bitmap (*.bmp)|*.bmp|"
        "TIFF-Bild (*.tif;*.tiff)|*.tif;*.tiff|"
        "Symbol (*.ico)|*.ico");
}

// Each pointer is tested before it is followed, so a null project, model or field model gives
// false, and so does a mesh with zero nodes.
bool HasNodes(const TProject* P)
{
    return P && P->Model() && P->Model()->FieldModel() && P->Model()->FieldModel()->NodeCount() > 0;
}

} // namespace

TMapActionRules MapActionRules(const TMapActionInputs& In)
{
    // Every rule starts false, so each line below can only grant.
    TMapActionRules r;
    // A new map moves the world origin and rebuilds the plan and grid items
    // that a held run still refers to.
    r.Map = In.HasProject && !In.RunActive;
    // Zooming only moves the view, so a run does not block it.
    r.Zoom = In.HasProject;
    // Zooming to the model needs nodes, because the extent comes from the mesh.
    r.ZoomModel = In.HasProject && In.HasMesh;
    // Unlike Map, output is tested against the loop flag, not RunActive.
    r.Output = In.HasProject && In.HasMesh && !In.RunLoopActive;
    return r;
}

// The actions must exist before BuildToolBar, which hands their pointers to menus and buttons, and
// before Wire, which connects them; FPrintInfo is parented to this object.
TMapCommands::TMapCommands(TFormLoad& Window)
    : QObject(&Window), FWindow(Window), FPrintInfo(new TPrintInfo(this)), FPageHeader(std::make_unique<TPageHeader>())
{
    MapOpenImage = Make(QStringLiteral("MapOpenImage"), QStringLiteral("Öffnen..."), QStringLiteral("Karte laden"),
                        iiOpen);
    MapGeoreference = Make(QStringLiteral("MapGeoreference"), QStringLiteral("Georeferenzieren..."),
                           QStringLiteral("Karte georeferenzieren"), iiEdit);
    MapDelete = Make(QStringLiteral("MapDelete"), QStringLiteral("Löschen"), QStringLiteral("Karte löschen"), iiDelete);
    ZoomModel = Make(QStringLiteral("ZoomModel"), QStringLiteral("auf Modellgröße"),
                     QStringLiteral("Ansicht auf FE-Modell"), iiMesh);
    ZoomMap = Make(QStringLiteral("ZoomMap"), QStringLiteral("auf Karte"),
                   QStringLiteral("Ansicht auf Kartengröße anpassen"), iiMap);
    // Image -1 makes Make skip the icon, and the empty hint leaves Qt's default tooltip taken from
    // the caption.
    ZoomOneToOne = Make(QStringLiteral("ZoomOneToOne"), QStringLiteral("1:1"), QString(), -1);
    ZoomIn = Make(QStringLiteral("ZoomIn"), QString(), QStringLiteral("Vergrößern"), iiZoomIn);
    ZoomOut = Make(QStringLiteral("ZoomOut"), QString(), QStringLiteral("Verkleinern"), iiZoomOut);
    MapSave = Make(QStringLiteral("MapSave"), QStringLiteral("Karte speichern..."), QString(), iiExport);
    MapPrint = Make(QStringLiteral("MapPrint"), QStringLiteral("Karte drucken"), QString(), iiPrint);
    FilePrintSetup1 = Make(QStringLiteral("FilePrintSetup1"), QStringLiteral("&Druckeinstellungen..."),
                           QStringLiteral("Druckeinstellungen"), -1);
    BuildToolBar();
    Wire();
}

TMapCommands::~TMapCommands() = default;

QAction* TMapCommands::Make(const QString& Name, const QString& Caption, const QString& Hint, int Image)
{
    auto* a = new QAction(Caption, this);
    a->setObjectName(Name);
    if (!Hint.isEmpty()) {
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
    }
    if (Image >= 0) a->setIcon(KPIcon(TImageIndex(Image)));
    // Every action starts disabled until the first UpdateActions.
    a->setEnabled(false);
    return a;
}

void TMapCommands::BuildToolBar()
{
    // The bar belongs to the probes card and is shared: TMeshCommands appends its own buttons to
    // the same ToolBarMap.
    QToolBar* bar = FWindow.ProbesCard()->ToolBarMap;
    // With a null action the button triggers nothing, and the caller must set its text and icon.
    auto button = [bar](const QString& Name, QAction* Action, Qt::ToolButtonStyle Style) {
        auto* b = new QToolButton(bar);
        b->setObjectName(Name);
        if (Action) b->setDefaultAction(Action);
        b->setToolButtonStyle(Style);
        bar->addWidget(b);
        return b;
    };
    // A drop-down has no default action, so its menu is the only thing it offers.
    auto dropDown = [&](const QString& Name, const QString& Caption, int Image, QMenu* Menu) {
        QToolButton* b = button(Name, nullptr, Qt::ToolButtonTextBesideIcon);
        b->setText(Caption);
        b->setIcon(KPIcon(TImageIndex(Image)));
        b->setMenu(Menu);
        // A plain click opens the menu.
        b->setPopupMode(QToolButton::InstantPopup);
        return b;
    };
    PopupMenuMap = new QMenu(bar);
    PopupMenuMap->setObjectName(QStringLiteral("PopupMenuMap"));
    PopupMenuMap->addActions({MapOpenImage, MapGeoreference, MapDelete});
    PopupMenuZoom = new QMenu(bar);
    PopupMenuZoom->setObjectName(QStringLiteral("PopupMenuZoom"));
    PopupMenuZoom->addActions({ZoomModel, ZoomMap, ZoomOneToOne});
    PopupMenuMapPrint = new QMenu(bar);
    PopupMenuMapPrint->setObjectName(QStringLiteral("PopupMenuMapPrint"));
    PopupMenuMapPrint->addAction(FilePrintSetup1);

    // The leading separator is added only when the bar already holds items, so an empty bar does
    // not start with one.
    if (!bar->actions().isEmpty()) bar->addSeparator();
    tbMap = dropDown(QStringLiteral("tbMap"), QStringLiteral("Karte"), iiMap, PopupMenuMap);
    tbZoom = dropDown(QStringLiteral("tbZoom"), QStringLiteral("Zoom"), iiZoomAll, PopupMenuZoom);
    tbZoomIn = button(QStringLiteral("tbZoomIn"), ZoomIn, Qt::ToolButtonIconOnly);
    tbZoomOut = button(QStringLiteral("tbZoomOut"), ZoomOut, Qt::ToolButtonIconOnly);
    bar->addSeparator();
    tbSaveMap = button(QStringLiteral("tbSaveMap"), MapSave, Qt::ToolButtonIconOnly);
    tbPrintMap = button(QStringLiteral("tbPrintMap"), MapPrint, Qt::ToolButtonIconOnly);
    tbPrintMap->setMenu(PopupMenuMapPrint);
    // The main part of the button prints; the arrow opens the page set-up menu.
    tbPrintMap->setPopupMode(QToolButton::MenuButtonPopup);
    // The PDF action is owned by the window's action set; Wire registers its command there.
    QAction* pdf = FWindow.Actions()->MapCreatePDF;
    tbCreatePDF = button(QStringLiteral("tbCreatePDF"), pdf, Qt::ToolButtonIconOnly);
    // A button added as a widget does not follow its action's visibility: it
    // stood greyed and without a hint while PDF output is switched off.
    QAction* slot = bar->actions().constLast();
    slot->setVisible(pdf->isVisible());
    // QAction::changed also fires on visibility changes, so the button follows the PDF action from
    // then on.
    connect(pdf, &QAction::changed, slot, [pdf, slot] { slot->setVisible(pdf->isVisible()); });
}

void TMapCommands::Wire()
{
    auto on = [this](QAction* A, void (TMapCommands::*Command)()) {
        connect(A, &QAction::triggered, this, Guarded([this, Command] { (this->*Command)(); }));
    };
    on(MapOpenImage, &TMapCommands::MapOpenImageExecute);
    on(MapGeoreference, &TMapCommands::MapGeoreferenceExecute);
    on(MapDelete, &TMapCommands::MapDeleteExecute);
    on(ZoomModel, &TMapCommands::ZoomModelExecute);
    on(ZoomMap, &TMapCommands::ZoomMapExecute);
    on(ZoomOneToOne, &TMapCommands::ZoomOneToOneExecute);
    // Both zoom directions share tbZoomInClick; false zooms in and true zooms out.
    connect(ZoomIn, &QAction::triggered, this, Guarded([this] { tbZoomInClick(false); }));
    connect(ZoomOut, &QAction::triggered, this, Guarded([this] { tbZoomInClick(true); }));
    on(MapSave, &TMapCommands::MapSaveExecute);
    on(MapPrint, &TMapCommands::MapPrintExecute);
    on(FilePrintSetup1, &TMapCommands::FilePrintSetup1Execute);
    FWindow.Actions()->SetCommand(FWindow.Actions()->MapCreatePDF, [this] { MapCreatePDFExecute(); });
}

TMapActionInputs TMapCommands::CurrentInputs() const
{
    TMapActionInputs in;
    const TProject* p = FWindow.Project();
    in.HasProject = p != nullptr;
    in.HasMesh = HasNodes(p);
    in.RunLoopActive = FWindow.Control().IsRunLoopActive();
    in.RunActive = FWindow.Control().IsRunActive();
    return in;
}

void TMapCommands::UpdateActions()
{
    const TMapActionRules r = MapActionRules(CurrentInputs());
    // The three map actions and the map drop-down share r.Map, so they are all usable or all
    // blocked together.
    for (QAction* a : {MapOpenImage, MapGeoreference, MapDelete}) a->setEnabled(r.Map);
    for (QAction* a : {ZoomMap, ZoomOneToOne, ZoomIn, ZoomOut}) a->setEnabled(r.Zoom);
    ZoomModel->setEnabled(r.ZoomModel);
    MapSave->setEnabled(r.Output);
    MapPrint->setEnabled(r.Output);
    // The page set-up works on the printer alone, so it stays usable without a project.
    FilePrintSetup1->setEnabled(true);
    tbMap->setEnabled(r.Map);
    tbZoom->setEnabled(r.Zoom);
    // Visible per the window's rule (PDFEnable); usable only with something to print.
    QAction* pdf = FWindow.Actions()->MapCreatePDF;
    // PDF is only ever switched off here; when output is allowed, whatever the window's rules set
    // stands, which is why this must run after them.
    if (!r.Output) pdf->setEnabled(false);
}

// ---- map

void TMapCommands::MapOpenImageExecute()
{
    TProject* project = FWindow.Project();
    if (!project) return;
    const QString file = Prompter().OpenFileName(QStringLiteral("Karte laden"), QString(), MapPictureFilter());
    if (file.isEmpty()) return;
    TBackgroundPict& map = *project->MapImage;
    map.LoadGraphic(file, true);
    map.SetFilename(file);
    TPlanView& view = *FWindow.PlanView();
    // The world origin moves to the map's corner, which keeps plan coordinates small near the map.
    view.MoveWorldOrg(QPointF(map.X1(), map.Y1()), false);
    // The map's top edge comes to the top of the view.
    TPlanMapping& mapping = view.Mapping();
    const QTransform& t = mapping.Transform();
    // Every entry of the current transform is kept except the vertical offset, which becomes the
    // map's height in plan units times the vertical scale; for example, a map 100 plan units high
    // with m22 = 2 gets dy = 200.
    mapping.SetTransform(QTransform(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.dx(),
                                    mapping.WorldLengthToPlan(map.WorldHeight()) * t.m22(), t.m33()));
    // Probes and a mesh far from the map keep the origin amid them.
    view.FollowContent();
    FWindow.RefreshAndChanged();
}

void TMapCommands::MapGeoreferenceExecute()
{
    TProject* project = FWindow.Project();
    if (!project) return;
    const TBackgroundPict& map = *project->MapImage;
    const QPointF before(map.X1(), map.Y1());
    // The corner is read before GeoreferenceMap may move it; when that returns false, the view and
    // the project's changed state are left alone.
    if (!project->GeoreferenceMap()) return;
    // The plan's origin goes as far as the map's corner did, so the map stays
    // where the view shows it; then it settles on the map's corner (or amid
    // probes and mesh far from it) with the screen kept. Left behind, a map
    // placed at a UTM easting with its zone would put the plan hundreds of
    // millions of DIPs away, where the single-precision drawing steps by 32 DIPs.
    TPlanView& view = *FWindow.PlanView();
    // The origin moves by the corner's displacement; for example, a corner moving from (0, 0) to
    // (500000, 5400000) shifts the origin by that same delta.
    view.MoveWorldOrg(view.D2WorldOrg() + (QPointF(map.X1(), map.Y1()) - before), false);
    view.FollowContent();
    FWindow.RefreshAndChanged();
}

void TMapCommands::MapDeleteExecute()
{
    TProject* project = FWindow.Project();
    if (!project) return;
    project->MapImage->Delete();
    FWindow.RefreshAndChanged();
}

// ---- zoom

void TMapCommands::tbZoomInClick(bool ZoomOut)
{
    // Zooming out uses the reciprocal of ZoomStep, so one step out undoes one step in, taken about
    // the centre of the paint box.
    const double f = ZoomOut ? 1 / ZoomStep : ZoomStep;
    ZoomAboutCentre(FWindow.PlanView()->Mapping(), f, FWindow.ProbesCard()->MVPaintBoxD2->size());
    FWindow.PlanView()->Repaint();
}

void TMapCommands::ZoomOneToOneExecute()
{
    // The identity drops the scale and all offsets, including the vertical one MapOpenImage sets.
    FWindow.PlanView()->Mapping().SetTransform(QTransform());
    FWindow.PlanView()->Repaint();
}

void TMapCommands::ZoomModelExecute()
{
    const TProject* project = FWindow.Project();
    double x1, x2, y1, y2;
    // HasNodes is tested first, so Model() and FieldModel() are known to be non-null before
    // GetModelExtend runs; a failed extent leaves the view as it is.
    if (!HasNodes(project) || !project->Model()->FieldModel()->GetModelExtend(x1, x2, y1, y2)) return;
    ZoomToExtent(x1, x2, y1, y2);
}

void TMapCommands::ZoomMapExecute()
{
    const TProject* project = FWindow.Project();
    if (!project) return;
    const TBackgroundPict& map = *project->MapImage;
    ZoomToExtent(map.X1(), map.X2(), map.Y1(), map.Y2());
}

void TMapCommands::ZoomToExtent(double X1, double X2, double Y1, double Y2)
{
    TProbesCard& card = *FWindow.ProbesCard();
    const double zoom = ::ZoomToExtent(FWindow.PlanView()->Mapping(), card.MVPaintBoxD2->size(), X1, X2, Y1, Y2);
    // A non-positive zoom from the fit leaves both the memo and the view untouched.
    if (zoom <= 0) return;
    card.MemoMsg->appendPlainText(ZoomScaleLine(zoom));
    FWindow.PlanView()->Repaint();
}

// ---- picture and printing

bool TMapCommands::RenderPlanToBitmap(QImage& ABitmap)
{
    return ::RenderPlanToBitmap(*FWindow.PlanView(), ABitmap);
}

QString TMapCommands::ProposedName(const QString& Extension) const
{
    const QString file = FWindow.Control().FileName();
    // Without a project file there is no proposal, and the dialog opens with an empty name.
    if (file.isEmpty()) return QString();
    const QFileInfo info(file);
    // completeBaseName drops only the last suffix, so "site.old.prj" proposes "site.old.png" in
    // the same folder.
    return info.dir().filePath(info.completeBaseName() + Extension);
}

void TMapCommands::MapSaveExecute()
{
    const QString file =
        SaveFileNameChecked(QStringLiteral("Karte speichern"), ProposedName(QStringLiteral(".png")),
                            QStringLiteral("Portable Network Graphics (*.png)|*.png"), QStringLiteral("png"));
    if (file.isEmpty()) return;
    // The wait cursor lasts to the end of scope and covers both the render and the write.
    const TMyCursor wait;
    QImage bitmap;
    // A failed render ends the command without writing anything.
    if (!RenderPlanToBitmap(bitmap)) return;
    SavePlanPNG(bitmap, file);
}

TMapPageText TMapCommands::PageText() const
{
    TMapPageText t;
    const TProject* project = FWindow.Project();
    if (!project) return t;
    t.Project = project->Name();
    t.Client = project->Client();
    // The moment of the isotherms printed, not the clock of a run started
    // or paused since they were made.
    if (const TThermModel* m = project->Model(); m && FWindow.RunControl())
        t.SimulatedSeconds = FWindow.RunControl()->ResultCommands().ShownField.Seconds(*m);
    return t;
}

QPrinter& TMapCommands::Printer()
{
    // It is made once and kept, so the set-up dialog's choices persist across prints and
    // SaveMapPDF's page layout.
    if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *FPrinter;
}

void TMapCommands::PrintOn(QPrinter& Target)
{
    const TMyCursor wait;
    QImage bitmap;
    if (!RenderPlanToBitmap(bitmap)) return;
    PrintMapPage(Target, *FPageHeader, bitmap, PageText());
}

void TMapCommands::MapPrintExecute()
{
    // With no printer installed, printing falls back to writing a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        SaveMapPDF();
        return;
    }
    PrintOn(Printer());
}

void TMapCommands::MapCreatePDFExecute()
{
    // An empty PDFDriver, or a name that Qt finds no installed printer for, gives a null
    // QPrinterInfo and leads to Qt's own PDF output.
    const QPrinterInfo named = PDFDriver.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(PDFDriver);
    if (named.isNull()) {
        SaveMapPDF();
        return;
    }
    // This printer is made for one call, so the page set-up held by Printer() does not apply to
    // it.
    QPrinter printer(named, QPrinter::HighResolution);
    PrintOn(printer);
}

void TMapCommands::SaveMapPDF()
{
    QString file = SaveFileNameChecked(QStringLiteral("Karte als PDF speichern"), ProposedName(QStringLiteral(".pdf")),
                                       QStringLiteral("PDF-Dokument (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (file.isEmpty()) return;
    file = WithPDFExtension(file);
    const TMyCursor wait;
    QImage bitmap;
    if (!RenderPlanToBitmap(bitmap)) return;
    // The layout comes from the shared printer, so the page set-up chosen in the dialog also
    // shapes the PDF.
    WriteMapPDF(file, Printer().pageLayout(), *FPageHeader, bitmap, PageText());
}

void TMapCommands::FilePrintSetup1Execute()
{
    // QPageSetupDialog edits Printer() in place when the user accepts.
    QPageSetupDialog dialog(&Printer(), TPrompter::DialogParent());
    dialog.setObjectName(QStringLiteral("FilePrintSetup1"));
    if (Prompter().ExecDialog(dialog) == QDialog::Accepted) FilePrintSetup1Accept();
}

void TMapCommands::FilePrintSetup1Accept()
{
    // The printer information is read again from the printer the dialog has just changed.
    FPrintInfo->GetInfo(Printer());
}
