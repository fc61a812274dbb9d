/*
 * Switches a tool bar's buttons between their own style and picture only by comparing the bar's
 * width with a cached width of all visible items in their own style. The event filter marks the
 * cache dirty when actions change and calls Fit on resize, show and layout requests; Fit measures
 * again first when the cache is dirty. Each button's own style is kept in FButtons, so measuring
 * while the bar is narrow does not mistake picture-only for the button's own style.
 */
#include "ui/mainwindow/ToolBarFit.h"

#include <QAction>
#include <QEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

TToolBarFit::TToolBarFit(QToolBar* Bar) : QObject(Bar), FBar(Bar)
{
    Bar->installEventFilter(this);
}

int TToolBarFit::Extra() const
{
    // Frame and margins on both sides; a separator is about as wide as the spacing.
    QStyle* s = FBar->style();
    // The extension button's extent is added as well, so the wide width keeps room for it.
    return 2 * (s->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, FBar) +
                s->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, FBar)) +
           s->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, FBar);
}

void TToolBarFit::Measure()
{
    FDirty = false;
    const int spacing = FBar->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, FBar);
    const int separator = FBar->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, FBar);
    std::vector<TButton> buttons;
    int wide = Extra(), narrow = Extra();
    for (QAction* a : FBar->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) {
            wide += separator + spacing;
            narrow += separator + spacing;
            continue;
        }
        auto* b = qobject_cast<QToolButton*>(FBar->widgetForAction(a));
        if (!b) {
            if (QWidget* w = FBar->widgetForAction(a)) {
                wide += w->sizeHint().width() + spacing;
                narrow += w->sizeHint().width() + spacing;
            }
            continue;
        }
        const auto known = std::find_if(FButtons.begin(), FButtons.end(),
                                         [b](const TButton& K) { return K.Button == b; });
        // A button measured before keeps its remembered style, because while the bar is narrow its
        // current style is picture only; a new button takes its current style as its own.
        TButton m{b, known != FButtons.end() ? known->Style : int(b->toolButtonStyle())};
        // The style is set in turn to read each size hint, then the style matching FWide is
        // restored.
        b->setToolButtonStyle(Qt::ToolButtonStyle(m.Style));
        m.WideWidth = b->sizeHint().width();
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m.NarrowWidth = b->sizeHint().width();
        b->setToolButtonStyle(FWide ? Qt::ToolButtonStyle(m.Style) : Qt::ToolButtonIconOnly);
        wide += m.WideWidth + spacing;
        narrow += m.NarrowWidth + spacing;
        buttons.push_back(m);
    }
    FButtons = std::move(buttons);
    FWideWidth = wide;
    // The minimum is the picture-only total, so the layout cannot squeeze the bar below what the
    // pictures need.
    FBar->setMinimumWidth(narrow);
}

void TToolBarFit::Fit()
{
    if (FDirty) Measure();
    // With FWideWidth 600, a width of 600 shows texts and 599 shows pictures only; while the form
    // stays the same nothing is restyled.
    const bool wide = FBar->width() >= FWideWidth;
    if (wide == FWide) return;
    FWide = wide;
    for (const TButton& b : FButtons)
        b.Button->setToolButtonStyle(wide ? Qt::ToolButtonStyle(b.Style) : Qt::ToolButtonIconOnly);
}

bool TToolBarFit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FBar) {
        switch (Event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            // This only marks the cache, so several action changes in a row cost one measurement
            // at the next Fit.
            FDirty = true;
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            Fit();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
