// A page never makes the main window wider than the user left it, nor its
// least size larger than the window's own: the month profile's chart and the
// load grid each took the width they wanted, and their sum pushed a 1200
// pixel wide window on a 1280 × 1024 screen to 1302 pixels, its right part
// with the chart and the close button off the screen.
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "model/base/DateTime.h"
#include "model/loads/LoadObject.h"
#include "ui/app/MainWindowPlacement.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/ProjectCommands.h"

#include <functional>

namespace {

using WindowWidth = MainWindowFixture;

QSize LeastSize(const QWidget& W)
{
    return W.minimumSizeHint().expandedTo(W.minimumSize());
}

} // namespace

TEST_F(WindowWidth, NoPageAndNoLoadKindWidensTheMainWindow)
{
    TFormLoad& w = Window();
    const int startWidth = LeastSize(w).width();
    w.NewProject();
    w.Control().AddProbe(nullptr, 0, 0);
    w.Control().AddProbe(nullptr, 12, 5);
    Settle();
    // The least size of a new project's window, on its first page: what
    // every page must make do with. It fits a 1280 pixel wide screen.
    const QSize least = LeastSize(w);
    EXPECT_EQ(least.width(), startWidth);
    const QMargins frame = AssumedFrameMargins();
    EXPECT_LE(least.width() + frame.left() + frame.right(), 1280);
    // The window as the program first opens it on a 1280 × 1024 screen.
    w.resize(1200, 800);
    Settle();
    const QSize size = w.size();
    const auto check = [&](const std::string& Where) {
        SCOPED_TRACE(Where);
        EXPECT_LE(LeastSize(w).width(), least.width());
        EXPECT_LE(LeastSize(w).height(), least.height());
        EXPECT_EQ(w.size(), size);
    };

    TLoadCard& card = *w.LoadCard();
    const struct {
        const char* Case;
        QRadioButton* Kind;
        std::function<void(TLoadObj&)> Fill;
    } kinds[] = {
        {"month profile", card.RBLoadMonthPower, [](TLoadObj&) {}},
        {"month profile of a large field", card.RBLoadMonthPower,
         [](TLoadObj& L) {
             for (int m = 1; m <= 12; ++m) {
                 L.MonthEntry(m)->SetHeatLoad(12500000 + m);
                 L.MonthEntry(m)->SetCoolingLoad(6200000);
             }
         }},
        // A constant profile keeps the month grid and chart.
        {"constant", card.RBLoadConstant, [](TLoadObj&) {}},
        {"year profile", card.RBLoadYearly,
         [](TLoadObj& L) {
             for (int m = 1; m <= 12; ++m) L.AddPoint(15, m, 40000.0 * m);
         }},
        {"time series", card.RBloadVariable,
         [](TLoadObj& L) {
             for (int i = 0; i < 400; ++i) L.AddPoint(EncodeDate(2013, 1, 1) + i, -123456.25 + i);
         }},
    };
    for (int card = 0; card < mcCount; ++card) {
        w.SetActiveCard(card);
        Settle();
        check("page " + std::to_string(card));
    }
    w.SetActiveCard(mcLoad);
    for (const auto& k : kinds) {
        k.Kind->click();
        w.Control().EditLoadValues(k.Fill);
        w.RefreshLoadPage();
        Settle();
        check(k.Case);
        // Every other page with the load page's last kind.
        for (int other = 0; other < mcCount; ++other) {
            w.SetActiveCard(other);
            Settle();
            check(std::string(k.Case) + ", then page " + std::to_string(other));
        }
        w.SetActiveCard(mcLoad);
    }
    // Closing the project shows the start page again, as narrow as ever.
    w.SetIsChanged(false);
    w.Commands()->FileCloseExecute();
    Settle();
    ASSERT_FALSE(w.ProjectViewShown());
    check("start page");
}
