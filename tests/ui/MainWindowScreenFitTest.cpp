// The main window on a 1366 × 768 screen with a panel: its minimum size fits,
// and every command of the plan's tool bar is reachable through something
// visible, a button on the bar or an entry of the main menu.
#include "MainWindowFixture.h"
#include "Screenshot.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QToolButton>

#include "model/model/MainModelObj.h"
#include "plan/PlanView.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/MapCommands.h"
#include "ui/mainwindow/MeshCommands.h"
#include "ui/mainwindow/MainRunDisplay.h"
#include "ui/mainwindow/ProbesCard.h"
#include "ui/mainwindow/RunControl.h"
#include "ui/mainwindow/SimulationCard.h"

#include <iostream>

namespace {

using ScreenFit = MainWindowFixture;

// The entries of Menu and its submenus, disabled ones included.
void CollectMenu(const QMenu* Menu, QList<const QAction*>& Into)
{
    for (const QAction* a : Menu->actions()) {
        if (a->menu()) CollectMenu(a->menu(), Into);
        else if (!a->isSeparator()) Into << a;
    }
}

// The command of Action is in reach: a visible button of the bar that shows
// it (or opens a menu holding it), or an entry of the main menu.
bool Reachable(TFormLoad& W, const QAction* Action)
{
    QList<const QAction*> inMenu;
    for (const QAction* top : W.menuBar()->actions())
        if (top->menu() && top->isVisible()) CollectMenu(top->menu(), inMenu);
    if (inMenu.contains(Action)) return true;
    QToolBar* bar = W.ProbesCard()->ToolBarMap;
    for (QToolButton* b : bar->findChildren<QToolButton*>()) {
        if (!b->isVisible() || !bar->rect().contains(b->geometry())) continue;
        if (b->defaultAction() == Action) return true;
        QList<const QAction*> own;
        if (b->menu()) CollectMenu(b->menu(), own);
        if (own.contains(Action)) return true;
    }
    return false;
}

} // namespace

TEST_F(ScreenFit, AtTheSizeOfASmallScreenEveryPageAndPlanCommandFits)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.Control().AddProbe(nullptr, 0, 0);
    Settle();
    ASSERT_TRUE(w.ProjectViewShown());
    for (int card = 0; card < mcCount; ++card) {
        SCOPED_TRACE(card);
        w.SetActiveCard(card);
        Settle();
        const QSize min = w.minimumSizeHint().expandedTo(w.minimumSize());
        std::cerr << "card " << card << " min " << min.width() << 'x' << min.height() << " card "
                  << w.CardPanelMain()->widget(card)->minimumSizeHint().width() << 'x'
                  << w.CardPanelMain()->widget(card)->minimumSizeHint().height() << '\n';
        EXPECT_LE(min.width(), 1300);
        EXPECT_LE(min.height(), 700);
    }
    w.resize(1366, 768);
    w.SetActiveCard(mcMap);
    Settle();
    // The smallest window: what fits there fits on any screen it opens on.
    w.resize(w.minimumSizeHint());
    Settle();
    const TMapCommands& map = *w.MapCommands();
    const TMeshCommands& mesh = *w.MeshCommands();
    for (const QAction* a : std::initializer_list<const QAction*>{
             map.ZoomModel, map.ZoomMap, map.ZoomOneToOne, map.ZoomIn, map.ZoomOut, map.MapSave, map.MapPrint,
          map.FilePrintSetup1, map.MapOpenImage, map.MapGeoreference, map.MapDelete,
          w.Actions()->MapCreatePDF, mesh.GridGenerate, mesh.GridLoad, mesh.TriExceute,
          mesh.ModelAddGW, mesh.Fixedtemperature1, mesh.FixedFlow1, mesh.None1, mesh.ActionSelectElements,
          mesh.ActionSelectNodes, mesh.ActionClearSelection, mesh.Isotherms})
        EXPECT_TRUE(Reachable(w, a)) << a->objectName().toStdString();
}

// At the smallest size and on a small screen every month and its check box
// are in view without scrolling, each row in the middle of its cell (rows at
// the top of their cells put the first row's box flush against the frame,
// where it looked cut), and the run log keeps its newest line in view.
TEST_F(ScreenFit, TheRunPageShowsEveryMonthAndTheNewestLogLine)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcMonitoring);
    Settle();
    QListWidget& months = *w.SimulationCard()->ListMonthSave;
    for (const QSize size : {w.minimumSizeHint(), QSize(1366, 768 - 40)}) {
        SCOPED_TRACE(size.height());
        w.resize(size);
        Settle();
        const QSize grid = months.gridSize();
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const QRect row = months.visualItemRect(months.item(i));
            EXPECT_TRUE(months.viewport()->rect().contains(row));
            // The box where the style paints it: centred on the item's row.
            QStyleOptionViewItem opt;
            opt.initFrom(months.viewport());
            opt.rect = row;
            opt.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
            opt.text = months.item(i)->text();
            const QRect box =
                months.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &months);
            const QRect cell(QPoint((i / 6) * grid.width(), (i % 6) * grid.height()), grid);
            EXPECT_TRUE(cell.contains(box)) << box.y() << " in " << cell.y();
            EXPECT_NEAR(box.center().y(), cell.center().y(), 1);
            EXPECT_GE(box.top(), 2);
        }
    }
    QPlainTextEdit& log = *w.SimulationCard()->MemoLog;
    for (int i = 1; i <= 200; ++i) w.RunControl()->RunDisplay().AddLogLine(QStringLiteral("Zeile %1").arg(i));
    Settle();
    EXPECT_GT(log.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
}

// The first road: pick a saved field in the list "Isothermen" of the side
// panel and tick the layer "Isothermen" under "Ebenen". On a 1366 × 768
// screen (the window maximised, its frame included) both lay below the
// panel's visible part, the layer as the ninth row of a five-row list.
TEST_F(ScreenFit, TheIsothermListAndItsLayerAreInViewAt1366x768)
{
    TFormLoad& w = Window();
    w.NewProject();
    w.SetActiveCard(mcMap);
    w.resize(1366, 768 - 40);
    Settle();
    w.ProbesCard()->ScrollSidePanelToTop();
    Settle();
    auto* scroll = w.ProbesCard()->findChild<QScrollArea*>(QStringLiteral("SidePanelScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget* view = scroll->viewport();
    const auto inView = [view](const QWidget* W, const QRect& R) {
        return view->rect().contains(QRect(W->mapTo(view, R.topLeft()), R.size()));
    };
    auto* files = w.findChild<QTreeWidget*>(QStringLiteral("LVDataFiles"));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(inView(files, files->rect())) << files->mapTo(view, QPoint()).y() << " + " << files->height()
                                              << " in " << view->height();
    // Room for a few saved fields, not a sliver.
    EXPECT_GE(files->viewport()->height(), 3 * QFontMetrics(files->font()).height());
    QListWidget& layers = *w.ProbesCard()->ListViewMap;
    ASSERT_EQ(layers.item(plContours)->text(), QStringLiteral("Isothermen"));
    for (int i = 0; i < layers.count(); ++i) {
        SCOPED_TRACE(layers.item(i)->text().toStdString());
        const QRect row = layers.visualItemRect(layers.item(i));
        EXPECT_TRUE(layers.viewport()->rect().contains(row));
        EXPECT_TRUE(inView(layers.viewport(), row));
    }
    if (!ScreenshotDir().isEmpty()) SaveScreenshot(w, QStringLiteral("mainwindow-1366-side-panel.png"));
}

// Pictures of every page at the screen size a small notebook offers.
TEST_F(ScreenFit, ScreenshotsOfEveryPageAt1366x768)
{
    SkipWithoutScreenshotDir();
    TFormLoad& w = Window();
    w.NewProject();
    w.Control().AddProbe(nullptr, 0, 0);
    w.Control().AddProbe(nullptr, 12, 5);
    w.resize(1366, 768 - 40);
    for (int card = 0; card < mcCount; ++card) {
        w.SetActiveCard(card);
        Settle();
        SaveScreenshot(w, QStringLiteral("mainwindow-1366-card%1.png").arg(card));
    }
    // The run page at the smallest size, where its month list is tightest.
    w.SetActiveCard(mcMonitoring);
    w.resize(w.minimumSizeHint());
    Settle();
    SaveScreenshot(w, QStringLiteral("mainwindow-minimum-run-page.png"));
}
