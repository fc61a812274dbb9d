/*
 * Builds the view bar: one checkable button per ViewButtons entry, in an exclusive button group
 * whose id is the entry's index (its tag). User clicks are reported through OnViewClick. SetDown
 * checks a button from code. An application-wide event filter clears hover highlighting left on
 * buttons the cursor is no longer over.
 */
#include "ui/mainwindow/ViewBar.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QToolButton>

#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"

namespace {

struct TViewButton {
    const char* Name;
    const char* Caption;
    const char* Hint;
    TImageIndex Image;
};

// The order defines the tags that Button, SetDown, DownTag and OnViewClick use, so reordering
// entries changes which view each tag means.
const TViewButton ViewButtons[TViewBar::ButtonCount] = {
    {"BtnViewProject", "Projekt", "Allgemeine Projekteinstellungen", iiEdit},
    {"BtnViewLoad", "Lastseite", "Energiebedarf zum Heizen und Kühlen", iiLoadProfile},
    {"BtnViewHeatpump", "Wärmepumpe", "Kennwerte der Wärmepumpe", iiHeatpump},
    {"BtnViewPiping", "Rohrleitung", "Kennwerte der Rohrleitung", iiSetup},
    {"BtnViewBHEs", "Erdwärmesonden", "Anzahl und Lage der Sonden bestimmen", iiProbeField},
    {"BtnViewRun", "Simulation", "Modellierung ausführen", iiRun},
};

} // namespace

TViewBar::TViewBar(QWidget* Parent) : QToolBar(Parent)
{
    setObjectName(QStringLiteral("RzToolbarViewmodes"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
    FGroup = new QButtonGroup(this);
    FGroup->setExclusive(true);
    for (int tag = 0; tag < ButtonCount; ++tag) {
        const TViewButton& v = ViewButtons[tag];
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(v.Name));
        b->setText(QString::fromUtf8(v.Caption));
        b->setToolTip(QString::fromUtf8(v.Hint));
        b->setIcon(KPIcon(v.Image));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumWidth(96);
        FGroup->addButton(b, tag);
        addWidget(b);
    }
    // The first view starts checked, so DownTag is 0 before any click.
    Button(0)->setChecked(true);
    // Every widget's enter event: the mouse has moved somewhere new.
    QCoreApplication::instance()->installEventFilter(this);
    // idClicked follows user clicks only, so SetDown's setChecked does not reach OnViewClick.
    connect(FGroup, &QButtonGroup::idClicked, this, Guarded([this](int Tag) {
                if (OnViewClick) OnViewClick(Tag);
            }));
}

QToolButton* TViewBar::Button(int Tag) const
{
    // Null for a tag outside the group, which SetDown then skips.
    return qobject_cast<QToolButton*>(FGroup->button(Tag));
}

void TViewBar::SetDown(int Tag)
{
    if (QToolButton* b = Button(Tag)) b->setChecked(true);
    ClearStaleHover();
}

void TViewBar::ClearStaleHover()
{
    for (QAbstractButton* b : FGroup->buttons())
        if (b->testAttribute(Qt::WA_UnderMouse) && !b->rect().contains(b->mapFromGlobal(QCursor::pos()))) {
            b->setAttribute(Qt::WA_UnderMouse, false);
            b->update();
        }
}

bool TViewBar::eventFilter(QObject* Watched, QEvent* Event)
{
    // Every Enter event of every widget in the application passes here, so the check runs only
    // while the bar is visible; the event always continues on to its target.
    if (Event->type() == QEvent::Enter && isVisible()) ClearStaleHover();
    return QToolBar::eventFilter(Watched, Event);
}

int TViewBar::DownTag() const
{
    return FGroup->checkedId();
}
