/*
 * Builds the "Temperaturfeld" window: a toolbar, then a splitter with a TSurfaceView on the left
 * and a tree of field files on the right. PopulateFilelist remembers the folder and base name and
 * fills twelve month groups with the files whose names parse to a date. Selecting a file under a
 * group calls LoadFile, which reads it through ReadFieldFile and hands the points to the view.
 * Refresh lists again with the remembered folder and base; Clear empties both the list and the
 * surface.
 */
#include "ui/results/SurfaceForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/fe/FieldFile.h"
#include "model/run/RunDisplay.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/UIUtilities.h"
#include "ui/common/WindowPlacement.h"
#include "ui/results/SurfaceView.h"

#include <algorithm>

TSurfaceForm::TSurfaceForm(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("SurfaceForm"));
    setWindowTitle(QStringLiteral("Temperaturfeld"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(24, 24));
    BtnRefresh = AddCaptionedToolButton(ToolBar1, QStringLiteral("Aktualisieren"), iiOpen);
    BtnCopy = AddCaptionedToolButton(ToolBar1, QStringLiteral("Bild kopieren"), iiCopy);
    BtnEditChart = AddCaptionedToolButton(ToolBar1, QStringLiteral("Graph bearbeiten"), iiEdit);
    layout->addWidget(ToolBar1);

    Splitter = new QSplitter(Qt::Horizontal, this);
    ChartSurface = new TSurfaceView(Splitter);
    LVDataFiles = new QTreeWidget(Splitter);
    LVDataFiles->setObjectName(QStringLiteral("LVDataFiles"));
    LVDataFiles->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Jahr")});
    LVDataFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVDataFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Names as long as they are ("feld_2027_07_01_00_00.txt"): the list gets
    // the room they need (FitFileList).
    LVDataFiles->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Without stretching, the year column keeps its content width and the name column is not
    // squeezed.
    LVDataFiles->header()->setStretchLastSection(false);
    Splitter->addWidget(ChartSurface);
    Splitter->addWidget(LVDataFiles);
    // Only the surface grows when the window is widened.
    Splitter->setStretchFactor(0, 1);
    Splitter->setSizes({620, 260});
    layout->addWidget(Splitter, 1);

    auto* menu = new QMenu(BtnEditChart);
    connect(menu->addAction(QStringLiteral("Ansicht zurücksetzen")), &QAction::triggered, this,
            [this] { ChartSurface->ResetView(); });
    QAction* edges = menu->addAction(QStringLiteral("Dreieckskanten anzeigen"));
    edges->setCheckable(true);
    connect(edges, &QAction::toggled, this, [this](bool On) { ChartSurface->SetShowEdges(On); });
    BtnEditChart->setMenu(menu);
    BtnEditChart->setPopupMode(QToolButton::InstantPopup);

    connect(BtnRefresh, &QToolButton::clicked, this, Guarded([this] { BtnRefreshClick(); }));
    connect(BtnCopy, &QToolButton::clicked, this, Guarded([this] { BtnCopyClick(); }));
    connect(LVDataFiles, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* Item, QTreeWidgetItem*) { LVDataFilesSelectItem(Item); }));
    // The window starts with the twelve empty month groups, since no folder is known yet.
    PopulateFilelist(QString(), QString());
    resize(900, 520);
    PlaceOnShow(*this, TPlacement::CentreOnOwner);
}

void TSurfaceForm::PopulateFilelist(const QString& ADir, const QString& ABase)
{
    BaseDirectory = ADir;
    BaseText = ABase;
    // Blocks currentItemChanged while the tree is cleared and refilled, so the rebuild cannot load
    // a file for an item that passes through as current.
    const QSignalBlocker block(LVDataFiles);
    LVDataFiles->clear();
    std::vector<QTreeWidgetItem*> groups;
    for (int m = 1; m <= 12; ++m) {
        auto* g = new QTreeWidgetItem(LVDataFiles, {UserLocale().standaloneMonthName(m, QLocale::LongFormat)});
        g->setData(0, Qt::UserRole, m);
        // Group items are enabled but not selectable, and LVDataFilesSelectItem ignores items
        // without a parent, so a month header never loads a file.
        g->setFlags(Qt::ItemIsEnabled);
        QFont f = g->font(0);
        f.setBold(true);
        g->setFont(0, f);
        groups.push_back(g);
    }
    if (!ADir.isEmpty()) {
        QDir dir(ADir);
        const QStringList names =
            dir.entryList({ABase + QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : names) {
            int year = 0, month = 0, day = 0, hour = 0, minute = 0;
            // Files whose name gives no date are left out; month must be 1 to 12 here, as it
            // indexes the twelve groups.
            if (!ParseDataFileDate(name, year, month, day, hour, minute)) continue;
            new QTreeWidgetItem(groups[month - 1], {name, IntToStr(year)});
        }
    }
    LVDataFiles->expandAll();
    FitFileList();
}

void TSurfaceForm::FitFileList()
{
    LVDataFiles->header()->resizeSections(QHeaderView::ResizeToContents);
    // The width the list needs is its columns plus the scroll bar, the frame on both sides and 4
    // px of slack. The minimum is capped at 420 so long names cannot crowd out the surface.
    const int need = LVDataFiles->header()->length() + LVDataFiles->verticalScrollBar()->sizeHint().width() +
                     2 * LVDataFiles->frameWidth() + 4;
    LVDataFiles->setMinimumWidth(std::min(need, 420));
    const QList<int> sizes = Splitter->sizes();
    if (sizes.size() == 2 && sizes[1] < need) {
        // Before the first layout the splitter has no width of its own yet.
        const int total = std::max(sizes[0] + sizes[1], width());
        // The surface keeps at least half. Example: sizes 620/260 and need 300 give total 880 and
        // sizes {max(440, 580), 300} = {580, 300}.
        Splitter->setSizes({std::max(total / 2, total - need), need});
    }
}

void TSurfaceForm::ReadFieldFile(const QString& APath, std::vector<TSurfacePoint>& Points)
{
    TFieldFileShape shape;
    shape.SkipEmptyLines = true;
    const TFieldFileResult r =
        ::ReadFieldFile(APath, shape, [&](const TFieldPoint& P) { Points.push_back({P.X, P.T, P.Y}); });
    const QString name = QDir::toNativeSeparators(APath);
    if (r.Fault == TFieldFileFault::TooManyLines) {
        // Only this fault discards what was read, so the view shows nothing; the other faults keep
        // the points read before them.
        Points.clear();
        throw EReadError(QStringLiteral("Die Datei \"%1\" hat mehr als %2 Zeilen; so viele Knoten hat kein FE-Netz. "
                                        "Sie wird nicht angezeigt.")
                             .arg(name)
                             .arg(MaxFieldFileLines));
    }
    if (r.Fault == TFieldFileFault::NoPoints)
        throw EReadError(QStringLiteral("Die Datei \"%1\" enthält keine Zeile mit Werten (x, y und Temperatur); "
                                        "sie wird nicht angezeigt.")
                             .arg(name));
    if (r.Fault == TFieldFileFault::BadLine)
        throw EConvertError(QStringLiteral("Zeile %1 der Datei \"%2\" enthält keine drei Zahlen (x, y und eine "
                                           "Temperatur von -%3 bis %3 °C): \"%4\"")
                                .arg(r.BadLine)
                                .arg(name)
                                .arg(MaxFieldTemperature)
                                .arg(r.BadText));
}

void TSurfaceForm::LoadFile(const QString& AFilename)
{
    const QString path = QDir(BaseDirectory).filePath(AFilename);
    // An empty name or a missing file returns quietly and leaves the previous surface shown.
    if (AFilename.isEmpty() || !QFileInfo::exists(path)) return;
    std::vector<TSurfacePoint> points;
    try {
        ReadFieldFile(path, points);
    } catch (...) {
        // The view still gets the points read before the error (none after TooManyLines) before
        // the exception goes on to the caller.
        ChartSurface->SetPoints(points);
        throw;
    }
    ChartSurface->SetPoints(points);
}

void TSurfaceForm::LVDataFilesSelectItem(QTreeWidgetItem* Item)
{
    // Null items and month groups are ignored.
    if (!Item || !Item->parent()) return;
    LoadFile(Item->text(0));
}

void TSurfaceForm::Clear()
{
    PopulateFilelist(QString(), QString());
    ChartSurface->Clear();
}

void TSurfaceForm::BtnRefreshClick()
{
    PopulateFilelist(BaseDirectory, BaseText);
}

void TSurfaceForm::BtnCopyClick()
{
    // The image is the view as it stands, surface and legend at the current size.
    QApplication::clipboard()->setImage(ChartSurface->grab().toImage());
}
