// The probe page's scrolled side panel as a user meets it: the wheel scrolls
// the panel, also over a slider, and a project opens with the probe types
// in view.
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>
#include <QWheelEvent>

#include "MainWindowFixture.h"
#include "ui/mainwindow/ProbesCard.h"

namespace {

class ProbesSidePanel : public MainWindowFixture
{
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TFormLoad& w = Window();
        w.NewProject();
        w.SetActiveCard(mcMap);
        // Small enough for the panel to scroll.
        w.resize(1366, 700);
        Settle();
        Scroll = w.ProbesCard()->findChild<QScrollArea*>(QStringLiteral("SidePanelScroll"));
        ASSERT_NE(Scroll, nullptr);
        ASSERT_GT(Scroll->verticalScrollBar()->maximum(), 0);
    }

    // One notch of the wheel, downwards, over the middle of Target; true
    // when Target took it. One it leaves goes on to the panel, which scrolls
    // (Qt passes on only the wheel events of the window system: a test sees
    // the slider leave the event).
    static bool WheelDown(QWidget* Target)
    {
        const QPointF at = QRectF(Target->rect()).center();
        QWheelEvent e(at, Target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Target, &e);
        return e.isAccepted();
    }

    int ScrollValue() const { return Scroll->verticalScrollBar()->value(); }

    QScrollArea* Scroll = nullptr;
};

} // namespace

TEST_F(ProbesSidePanel, TheWheelOverASliderScrollsThePanelUnlessTheSliderHasTheFocus)
{
    QSlider* slider = W->ProbesCard()->TBMapOpacity;
    const int value = slider->value();
    EXPECT_FALSE(WheelDown(slider));
    EXPECT_EQ(slider->value(), value) << "the opacity changed while the panel was scrolled";

    // Focused (clicked or tabbed to), the slider is the user's target.
    W->activateWindow();
    slider->setFocus();
    Settle();
    ASSERT_TRUE(slider->hasFocus());
    EXPECT_TRUE(WheelDown(slider));
    EXPECT_NE(slider->value(), value);
}

// A panel left scrolled down (to the isotherm files at its bottom) hid
// "Sondentypen" when the next project was opened.
TEST_F(ProbesSidePanel, AnOpenedProjectShowsThePanelFromItsTop)
{
    const QString file = MakeProject(QStringLiteral("zwei.kpm"), QStringLiteral("Zwei"));
    Scroll->verticalScrollBar()->setValue(Scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(W->OpenProject(file));
    Settle();
    EXPECT_EQ(ScrollValue(), 0);
    QLabel* types = nullptr;
    for (QLabel* l : W->ProbesCard()->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Sondentypen")) types = l;
    ASSERT_NE(types, nullptr);
    const QRect inViewport(types->mapTo(Scroll->viewport(), QPoint()), types->size());
    EXPECT_TRUE(Scroll->viewport()->rect().contains(inViewport));
}

// The saved fields' list in the narrow panel showed "walk_2…".
TEST_F(ProbesSidePanel, TheSavedFieldsShowTheirWholeFileNames)
{
    auto* files = W->ProbesCard()->findChild<QTreeWidget*>(QStringLiteral("LVDataFiles"));
    ASSERT_NE(files, nullptr);
    auto* month = new QTreeWidgetItem(files, {QStringLiteral("März")});
    const QString name = QStringLiteral("walk_2027_03_01_00_00.txt");
    new QTreeWidgetItem(month, {name, QStringLiteral("2027")});
    month->setExpanded(true);
    Settle();
    EXPECT_GE(files->columnWidth(0), files->indentation() + files->fontMetrics().horizontalAdvance(name));
}
