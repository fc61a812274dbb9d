// What a user types into a page stays typed: every editable field of the
// main window's pages is typed into key by key, left with Tab, with Enter
// or not at all, another page is shown and the first again, the project is
// saved and reopened, and the field shows what was typed each time. Users
// work in such sequences; a field that takes its value only at a later
// command, or that a page's refresh overwrites, loses what was typed.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "Screenshot.h"
#include "TypingSupport.h"
#include "model/base/DateTime.h"
#include "model/loads/LoadObject.h"
#include "model/model/MainModelObj.h"
#include "model/run/MainLoopObj.h"
#include "ui/common/DateEdit.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/MainActions.h"
#include "ui/mainwindow/PipingCard.h"
#include "ui/mainwindow/ProjectCommands.h"
#include "ui/mainwindow/SimulationCard.h"
#include "ui/mainwindow/ViewBar.h"

#include <gtest/gtest.h>

namespace {

using Kind = TScriptedPrompter::TKind;

// How the user leaves the field after typing.
enum class TLeave { Tab, Enter, ByPageChange };

const char* LeaveName(TLeave L)
{
    switch (L) {
    case TLeave::Tab:
        return "Tab";
    case TLeave::Enter:
        return "Enter";
    case TLeave::ByPageChange:
        return "page change";
    }
    return "";
}

// One field: its page, the load kind that shows it (−1: any), its object
// name, the keys typed (empty: a click on a check box) and what it shows
// afterwards.
struct TField {
    TMainCard Page;
    int LoadKind;
    const char* Name;
    QString Typed;
    QString Shown;
};

// What a field shows: its text, or "an"/"aus" for a check box.
QString ShownText(QWidget* W)
{
    if (auto* b = qobject_cast<QCheckBox*>(W))
        return b->isChecked() ? QStringLiteral("an") : QStringLiteral("aus");
    if (auto* s = qobject_cast<QAbstractSpinBox*>(W)) return s->text();
    if (auto* e = qobject_cast<QLineEdit*>(W)) return e->text();
    return QStringLiteral("?");
}

class FieldsKeepTyped : public MainWindowFixture
{
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TFormLoad& w = Window();
        w.resize(1366, 768);
        w.NewProject();
        FFile = Path(QStringLiteral("Felder.kpm"));
        ASSERT_TRUE(w.Commands()->FileSaveAsModelAccept(FFile));
        Activate();
    }

    void Activate()
    {
        W->activateWindow();
        QApplication::setActiveWindow(W.get());
        Settle();
    }

    // The page shown as the user shows it: its button on the view bar.
    void ShowPage(int Page)
    {
        QTest::mouseClick(W->ViewBar()->Button(Page), Qt::LeftButton);
        Settle();
        ASSERT_EQ(W->ActiveCard(), Page);
    }

    // Another page and the first one again.
    void LookElsewhereAndBack(int Page)
    {
        ShowPage(Page == mcProject ? mcMonitoring : mcProject);
        ShowPage(Page);
    }

    void SetLoadKind(int LoadKind)
    {
        if (LoadKind < 0 || W->Project()->LoadProfile()->LoadType() == LoadKind) return;
        ShowPage(mcLoad);
        TLoadCard& c = *W->LoadCard();
        QRadioButton* const buttons[] = {c.RBLoadConstant, c.RBLoadYearly, c.RBloadVariable,
                                         c.RBLoadMonthPower};
        // A switch that drops rows asks first: yes.
        const TLoadObj& load = *W->Project()->LoadProfile();
        if (load.Count() > 0 || (c.GridTyped() && load.LoadType() != ltConstant))
            ScriptedPrompter().QueueButton(QMessageBox::Ok);
        buttons[LoadKind]->click();
        Settle();
        ASSERT_EQ(W->Project()->LoadProfile()->LoadType(), LoadKind);
    }

    // The field of the page shown, found by its name, visible and enabled.
    QWidget* Field(const TField& F)
    {
        auto* w = W->CardPanelMain()->currentWidget()->findChild<QWidget*>(QString::fromLatin1(F.Name));
        EXPECT_NE(w, nullptr) << F.Name;
        if (!w) return nullptr;
        EXPECT_TRUE(w->isVisible()) << F.Name;
        EXPECT_TRUE(w->isEnabled()) << F.Name;
        return w->isVisible() && w->isEnabled() ? w : nullptr;
    }

    // Keys into the field, as a user types them, replacing its text.
    static void Type(QWidget* Field, const QString& Text, TLeave Leave)
    {
        if (auto* b = qobject_cast<QCheckBox*>(Field)) {
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
            return;
        }
        Field->setFocus();
        ASSERT_TRUE(Field->hasFocus() || Field->isAncestorOf(QApplication::focusWidget()));
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
        TypeKeys(Text);
        if (Leave == TLeave::Tab) Press(Qt::Key_Tab);
        if (Leave == TLeave::Enter) Press(Qt::Key_Return);
    }

    void Save()
    {
        ScriptedPrompter().Reset();
        W->Actions()->ActionFileSave->trigger();
        Settle();
        EXPECT_TRUE(ScriptedPrompter().Asked().empty());
        EXPECT_FALSE(W->IsChanged());
    }

    // Opened again from its file; nothing to ask: it was saved.
    void Reopen()
    {
        ScriptedPrompter().Reset();
        ASSERT_TRUE(W->OpenProject(FFile));
        Settle();
        EXPECT_TRUE(ScriptedPrompter().Asked().empty())
            << "a saved project asks nothing when it is opened again";
        Activate();
    }

    QString FFile;
};

// Every field of the pages that the user types into or ticks.
std::vector<TField> PageFields(const QString& Folder)
{
    return {
        {mcProject, -1, "EdtProjectname", QStringLiteral("Schule am Hang"), QStringLiteral("Schule am Hang")},
        {mcProject, -1, "EdtClient", QStringLiteral("Stadtwerke Nord"), QStringLiteral("Stadtwerke Nord")},
        {mcProject, -1, "EdtUser", QStringLiteral("B. Meier"), QStringLiteral("B. Meier")},
        {mcLoad, ltConstant, "EdtLoadProfilName", QStringLiteral("Heizung Ost"),
         QStringLiteral("Heizung Ost")},
        {mcLoad, ltConstant, "EdtConstantLoad", QStringLiteral("12,5"), QStringLiteral("12,5")},
        {mcLoad, ltConstant, "CBoxStartDate", QString(), QStringLiteral("an")},
        {mcLoad, ltConstant, "DateTimeLoadStart", QStringLiteral("3.4.2027"), QStringLiteral("03.04.2027")},
        {mcLoad, ltConstant, "CBoxEndDate", QString(), QStringLiteral("an")},
        {mcLoad, ltConstant, "DateTimeLoadEnd", QStringLiteral("30.9.27"), QStringLiteral("30.09.2027")},
        {mcLoad, ltYearProfile, "EdtCoolingTemp", QStringLiteral("16,5"), QStringLiteral("16,5")},
        {mcLoad, ltMonthProfile, "EdtCOPHeat", QStringLiteral("4,2"), QStringLiteral("4,2")},
        {mcLoad, ltMonthProfile, "EdtCOPCool", QStringLiteral("5"), QStringLiteral("5")},
        {mcPiping, ltYearProfile, "EditFlux", QStringLiteral("2,5"), QStringLiteral("2,5")},
        {mcMonitoring, -1, "EditDuration", QStringLiteral("730"), QStringLiteral("730")},
        {mcMonitoring, -1, "RzDateTimeEditStart", QStringLiteral("15.12.2027"), QStringLiteral("15.12.2027")},
        {mcMonitoring, -1, "EdtDeltaTime", QStringLiteral("45"), QStringLiteral("45")},
        {mcMonitoring, -1, "SpinEditTimeMulti", QStringLiteral("5"), QStringLiteral("5")},
        {mcMonitoring, -1, "CBoxUseGW", QString(), QStringLiteral("an")},
        {mcMonitoring, -1, "EdtDataDir", Folder, Folder},
        {mcMonitoring, -1, "EdtDataFile", QStringLiteral("Feld"), QStringLiteral("Feld")},
    };
}

} // namespace

TEST_F(FieldsKeepTyped, EveryPageFieldKeepsWhatWasTypedAcrossPagesSaveAndReopen)
{
    const TLocaleScope german(Locales[0]);
    for (TLeave leave : {TLeave::Tab, TLeave::Enter, TLeave::ByPageChange}) {
        // A fresh project each round: every field changes its value again.
        W->NewProject();
        ASSERT_TRUE(W->Commands()->FileSaveAsModelAccept(FFile));
        Activate();
        for (const TField& f : PageFields(Path(QStringLiteral("felder")))) {
            SCOPED_TRACE(std::string(f.Name) + ", left with " + LeaveName(leave));
            if (f.Name == std::string("EdtDataDir")) ASSERT_TRUE(QDir().mkpath(f.Typed));
            SetLoadKind(f.LoadKind);
            ShowPage(f.Page);
            QWidget* field = Field(f);
            ASSERT_NE(field, nullptr);
            if (f.Typed.isEmpty()) ASSERT_EQ(ShownText(field), QStringLiteral("aus"));
            ScriptedPrompter().Reset();
            Type(field, f.Typed, leave);
            EXPECT_TRUE(ScriptedPrompter().Asked().empty()) << "nothing to refuse";
            LookElsewhereAndBack(f.Page);
            EXPECT_EQ(ShownText(Field(f)), f.Shown) << "after another page";
            EXPECT_TRUE(W->IsChanged());
            Save();
            Reopen();
            ShowPage(f.Page);
            EXPECT_EQ(ShownText(Field(f)), f.Shown) << "reopened";
        }
    }
}

// The start date as the README's road meets it: typed or picked on
// "Simulation", another page looked at, saved with Ctrl+S, reopened, and the
// run's engine starting from it.
TEST_F(FieldsKeepTyped, StartDateTypedOrPickedIsTheModelsAndSaved)
{
    const TLocaleScope german(Locales[0]);
    TSimulationCard& c = *W->SimulationCard();
    const TTimeEngine& engine = W->Control().Model()->MainLoop()->TimeEngine();
    ShowPage(mcMonitoring);

    // Typed and left with Enter: the model's at once, the project changed.
    Type(c.RzDateTimeEditStart, QStringLiteral("15.12.2027"), TLeave::Enter);
    EXPECT_EQ(engine.RealStartTime(), EncodeDate(2027, 12, 15));
    EXPECT_TRUE(W->IsChanged());
    LookElsewhereAndBack(mcMonitoring);
    EXPECT_EQ(c.RzDateTimeEditStart->text(), QStringLiteral("15.12.2027"));

    // Picked with the calendar.
    c.RzDateTimeEditStart->actions().first()->trigger();
    auto* calendar = QApplication::activePopupWidget()
                         ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>()
                         : nullptr;
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2028, 2, 29));
    emit calendar->clicked(QDate(2028, 2, 29));
    Settle();
    Activate();
    EXPECT_EQ(engine.RealStartTime(), EncodeDate(2028, 2, 29));
    LookElsewhereAndBack(mcMonitoring);
    EXPECT_EQ(c.RzDateTimeEditStart->text(), QStringLiteral("29.02.2028"));
    Save();

    // Typed and saved with Ctrl+S while the focus is still in the field.
    Type(c.RzDateTimeEditStart, QStringLiteral("1.3.2029"), TLeave::ByPageChange);
    ASSERT_EQ(QApplication::focusWidget(), c.RzDateTimeEditStart);
    QTest::keyClick(c.RzDateTimeEditStart, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(W->IsChanged());
    Reopen();
    ShowPage(mcMonitoring);
    EXPECT_EQ(c.RzDateTimeEditStart->text(), QStringLiteral("01.03.2029"));
    EXPECT_EQ(W->Control().Model()->MainLoop()->TimeEngine().RealStartTime(), EncodeDate(2029, 3, 1));

    // Typed, not left, and the project closed: the question comes and Yes
    // saves the date.
    Type(c.RzDateTimeEditStart, QStringLiteral("2.4.2029"), TLeave::ByPageChange);
    ScriptedPrompter().Reset();
    ScriptedPrompter().QueueButton(QMessageBox::Yes);
    W->Actions()->FileClose->trigger();
    Settle();
    EXPECT_EQ(ScriptedPrompter().Asked().size(), 1u) << "Änderungen speichern?";
    Reopen();
    EXPECT_EQ(W->Control().Model()->MainLoop()->TimeEngine().RealStartTime(), EncodeDate(2029, 4, 2));
}

// Text on its way to a number passes values nobody meant; a field left with
// text that is no number puts back the value it had before the edit, not the
// last one typed on the way.
TEST_F(FieldsKeepTyped, NumberLeftUnfinishedKeepsTheValueBeforeTheEdit)
{
    const TLocaleScope german(Locales[0]);
    struct TCase {
        TField Field;
        QString Before;
        QString Typed; // passes a number on the way, ends as none
    } cases[] = {
        {{mcLoad, ltConstant, "EdtConstantLoad", {}, {}}, QStringLiteral("6"), QStringLiteral("1E3x")},
        {{mcLoad, ltMonthProfile, "EdtCOPHeat", {}, {}}, QStringLiteral("4"), QStringLiteral("3,x")},
        {{mcPiping, ltYearProfile, "EditFlux", {}, {}}, QStringLiteral("2"), QStringLiteral("0,5-")},
        {{mcMonitoring, -1, "EditDuration", {}, {}}, QStringLiteral("365"), QStringLiteral("10d")},
        {{mcMonitoring, -1, "EdtDeltaTime", {}, {}}, QStringLiteral("30"), QStringLiteral("15 min")},
    };
    for (const TCase& c : cases) {
        for (TLeave leave : {TLeave::Tab, TLeave::ByPageChange}) {
            SCOPED_TRACE(std::string(c.Field.Name) + ", left with " + LeaveName(leave));
            SetLoadKind(c.Field.LoadKind);
            ShowPage(c.Field.Page);
            Type(Field(c.Field), c.Before, TLeave::Tab);
            Type(Field(c.Field), c.Typed, leave);
            if (leave == TLeave::Tab) EXPECT_EQ(ShownText(Field(c.Field)), c.Before) << "when left";
            LookElsewhereAndBack(c.Field.Page);
            EXPECT_EQ(ShownText(Field(c.Field)), c.Before);
            Save();
            Reopen();
            ShowPage(c.Field.Page);
            EXPECT_EQ(ShownText(Field(c.Field)), c.Before) << "reopened";
        }
    }
}

// Values typed into the load grid are the profile's when the page is left
// and when the project is saved: the run and the file never go without what
// the grid shows. A cell that cannot be read is named and stays for
// correction.
TEST_F(FieldsKeepTyped, LoadGridTypedIsTakenWhenThePageIsLeftOrSaved)
{
    const TLocaleScope german(Locales[0]);
    SetLoadKind(ltYearProfile);
    ShowPage(mcLoad);
    TLoadGrid& grid = *W->LoadCard()->LoadGrid;
    TLoadObj& load = *W->Project()->LoadProfile();
    const auto typeCell = [&grid](int Row, int Column, const QString& Text) {
        grid.setFocus();
        grid.setCurrentCell(Row, Column);
        if (QApplication::focusWidget() == &grid) QTest::keyClick(&grid, Qt::Key_F2);
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
        TypeKeys(Text);
    };
    const auto cell = [&grid](int Row, int Column) {
        const QTableWidgetItem* i = grid.item(Row, Column);
        return i ? i->data(Qt::EditRole).toString() : QString();
    };
    typeCell(0, 0, QStringLiteral("1"));
    Press(Qt::Key_Return);
    typeCell(0, 1, QStringLiteral("15"));
    Press(Qt::Key_Return);
    typeCell(0, 2, QStringLiteral("120,5"));
    // Left with the editor still open.
    ScriptedPrompter().Reset();
    LookElsewhereAndBack(mcLoad);
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty())
        << ScriptedPrompter().Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("15"));
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load.LoadPoint(0)->Month(), 1);
    EXPECT_EQ(load.LoadPoint(0)->Day(), 15);
    EXPECT_DOUBLE_EQ(load.LoadPoint(0)->LoadValue(), 120.5);
    EXPECT_EQ(cell(0, 2), QStringLiteral("120.5"));
    EXPECT_TRUE(W->IsChanged());

    // Typed and saved with Ctrl+S, the editor open.
    typeCell(1, 0, QStringLiteral("2"));
    Press(Qt::Key_Return);
    typeCell(1, 1, QStringLiteral("1"));
    Press(Qt::Key_Return);
    typeCell(1, 2, QStringLiteral("80"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(W->IsChanged());
    Reopen();
    ShowPage(mcLoad);
    ASSERT_EQ(W->Project()->LoadProfile()->Count(), 2);
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("80"));

    // A day that does not exist: named when the page is left, kept in the
    // grid for correction, the profile as it was.
    typeCell(2, 0, QStringLiteral("2"));
    Press(Qt::Key_Return);
    typeCell(2, 1, QStringLiteral("30"));
    Press(Qt::Key_Return);
    ScriptedPrompter().Reset();
    ShowPage(mcProject);
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_EQ(ScriptedPrompter().Messages().first(),
              QStringLiteral("Zeile 3, Spalte \"Tag\": Den Tag 30.2. gibt es nicht."));
    EXPECT_EQ(W->Project()->LoadProfile()->Count(), 2);
    ShowPage(mcLoad);
    EXPECT_EQ(cell(2, 1), QStringLiteral("30")) << "kept for correction";
    // Saving names it again and writes nothing.
    ScriptedPrompter().Reset();
    W->Actions()->ActionFileSave->trigger();
    EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
}

// The pages as they stand after typing and looking elsewhere: the run page
// with its start date, the load page with typed grid rows, the piping page.
class ScreenshotsFieldsKeepTyped : public FieldsKeepTyped
{
};

TEST_F(ScreenshotsFieldsKeepTyped, PagesAfterTypingAndLookingElsewhere)
{
    SkipWithoutScreenshotDir();
    const TLocaleScope german(Locales[0]);
    ShowPage(mcMonitoring);
    TSimulationCard& c = *W->SimulationCard();
    Type(c.RzDateTimeEditStart, QStringLiteral("15.12.2027"), TLeave::Tab);
    Type(c.EditDuration, QStringLiteral("730"), TLeave::Tab);
    Type(c.EdtDeltaTime, QStringLiteral("45"), TLeave::ByPageChange);
    LookElsewhereAndBack(mcMonitoring);
    SaveScreenshot(*W, QStringLiteral("fields-kept-simulation.png"));

    SetLoadKind(ltYearProfile);
    ShowPage(mcLoad);
    TLoadGrid& grid = *W->LoadCard()->LoadGrid;
    const double rows[][3] = {{1, 15, 120.5}, {2, 1, 80}, {3, 10, 64.25}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            grid.setFocus();
            grid.setCurrentCell(r, col);
            if (QApplication::focusWidget() == &grid) QTest::keyClick(&grid, Qt::Key_F2);
            Press(Qt::Key_A, Qt::ControlModifier);
            TypeKeys(QLocale().toString(rows[r][col]));
            Press(Qt::Key_Return);
        }
    Type(W->LoadCard()->EdtCoolingTemp, QStringLiteral("16,5"), TLeave::Tab);
    LookElsewhereAndBack(mcLoad);
    SaveScreenshot(*W, QStringLiteral("fields-kept-load.png"));

    ShowPage(mcPiping);
    Type(W->PipingCard()->EditFlux, QStringLiteral("2,5"), TLeave::Tab);
    LookElsewhereAndBack(mcPiping);
    SaveScreenshot(*W, QStringLiteral("fields-kept-piping.png"));
}
