// Dates typed as a user types them, key by key, into the time-series grid of
// the load page and into every date field: each is kept as typed or refused
// with a German message, never replaced by a date nobody typed. In the German
// and in the C locale.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "RunTestSupport.h"
#include "TypingSupport.h"
#include "Screenshot.h"
#include "model/base/DateTime.h"
#include "model/loads/LoadObject.h"
#include "ui/common/DateEdit.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadGrid.h"
#include "ui/mainwindow/SimulationCard.h"

#include <gtest/gtest.h>

namespace {

// This load-page fixture types as a user does, into a grid cell or a date field. It also reads
// back what a cell holds and what it shows.
class DateEntry : public LoadPageTyping
{
public:
    // Types Text into the cell as a user does: selecting the cell opens its
    // editor (or the first key does), the keys go to it, Enter takes it.
    // Empty text: everything in the editor selected and deleted.
    void TypeIntoCell(int Row, int Column, const QString& Text)
    {
        Grid().setFocus();
        Grid().setCurrentCell(Row, Column);
        // If selecting the cell left the focus on the grid, no editor has opened yet, so F2 opens
        // one.
        if (QApplication::focusWidget() == &Grid()) QTest::keyClick(&Grid(), Qt::Key_F2);
        ASSERT_NE(QApplication::focusWidget(), &Grid()) << "the cell's editor has the focus";
        // Ctrl+A and then Delete clear what the editor already holds. The typed text then replaces
        // the cell as a whole instead of being inserted into it.
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
        TypeKeys(Text);
        Press(Qt::Key_Return);
    }

    // Replaces the field's text by Text, key by key, and presses Enter.
    static void TypeIntoField(TDateEdit* Field, const QString& Text)
    {
        Field->setFocus();
        // The helper stops here if the field did not get the focus, because the keys would go
        // elsewhere.
        ASSERT_EQ(QApplication::focusWidget(), Field);
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
        TypeKeys(Text);
        Press(Qt::Key_Return);
    }

    // The text the cell shows.
    QString Shown(int Row, int Column) const
    {
        // The cell's EditRole data is formatted with the grid's own delegate and the default
        // QLocale. The result is the text a user sees, not the stored QDate, QTime or string.
        const QModelIndex i = Grid().model()->index(Row, Column);
        return static_cast<TLoadGridDelegate*>(Grid().itemDelegate())
            ->displayText(i.data(Qt::EditRole), QLocale());
    }

    QVariant Cell(int Row, int Column) const
    {
        // A missing item yields an invalid QVariant, the same as a cell without data.
        const QTableWidgetItem* i = Grid().item(Row, Column);
        return i ? i->data(Qt::EditRole) : QVariant();
    }
};

// What each typed text must become; an invalid date means refused.
struct TTyped {
    // The text, typed key by key.
    QString Text;
    // The date the text must be read as; it is invalid when the text must be refused.
    QDate Date;
};

// Accepted texts include two-digit years, single-digit day and month, 29 February of the leap year
// 2028 and the ISO form. Refused ones are impossible days (including 29.02.2027, which is not a
// leap year), month 13, a missing or three-digit year, slashes and a word.
const TTyped TypedDates[] = {
    {QStringLiteral("15.12.2027"), QDate(2027, 12, 15)},
    {QStringLiteral("20.12.2027"), QDate(2027, 12, 20)},
    {QStringLiteral("1.2.2027"), QDate(2027, 2, 1)},
    {QStringLiteral("01.02.27"), QDate(2027, 2, 1)},
    {QStringLiteral("9.11.27"), QDate(2027, 11, 9)},
    {QStringLiteral("29.02.2028"), QDate(2028, 2, 29)},
    {QStringLiteral("2027-03-04"), QDate(2027, 3, 4)},
    {QStringLiteral("31.02.2027"), QDate()},
    {QStringLiteral("29.02.2027"), QDate()},
    {QStringLiteral("15.13.2027"), QDate()},
    {QStringLiteral("15.12."), QDate()},
    {QStringLiteral("15.12.202"), QDate()},
    {QStringLiteral("15/12/2027"), QDate()},
    {QStringLiteral("morgen"), QDate()},
};

} // namespace

TEST(DateText, ReadsDatesAndTimesAsTyped)
{
    // A fixed today keeps the two-digit-year cases independent of the clock. With it, 75 reads as
    // 2075, 76 as 1976 and 99 as 1999.
    const QDate today(2025, 6, 1);
    // Surrounding spaces are ignored, and blank text counts as Empty, not Invalid. Day 0, the year
    // 1899, a three-digit year, an added time, commas and a missing year are Invalid.
    const struct {
        const char* Text;
        TDateText Kind;
        QDate Date;
    } dates[] = {
        {"15.12.2027", TDateText::Valid, QDate(2027, 12, 15)},
        {" 1.2.2027 ", TDateText::Valid, QDate(2027, 2, 1)},
        {"01.02.27", TDateText::Valid, QDate(2027, 2, 1)},
        {"1.1.75", TDateText::Valid, QDate(2075, 1, 1)},
        {"1.1.76", TDateText::Valid, QDate(1976, 1, 1)},
        {"31.12.99", TDateText::Valid, QDate(1999, 12, 31)},
        {"2027-12-15", TDateText::Valid, QDate(2027, 12, 15)},
        {"", TDateText::Empty, QDate()},
        {"  ", TDateText::Empty, QDate()},
        {"31.02.2027", TDateText::Invalid, QDate()},
        {"0.1.2027", TDateText::Invalid, QDate()},
        {"1.1.1899", TDateText::Invalid, QDate()},
        {"1.1.027", TDateText::Invalid, QDate()},
        {"1.1.2027 12:00", TDateText::Invalid, QDate()},
        {"1,1,2027", TDateText::Invalid, QDate()},
        {"15.12", TDateText::Invalid, QDate()},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.Text);
        // Any date outside the cases works as a marker. After an empty text, as after a refused
        // one, the marker must still be there.
        QDate d(1999, 9, 9);
        EXPECT_EQ(ReadDateText(QString::fromLatin1(c.Text), d, today), c.Kind);
        EXPECT_EQ(d, c.Kind == TDateText::Valid ? c.Date : QDate(1999, 9, 9))
            << "a refused text leaves the date alone";
    }
    // For times, an hour alone means the full hour and minutes need two digits. 24:00 is out of
    // range, and a dot is not a separator.
    const struct {
        const char* Text;
        TDateText Kind;
        QTime Time;
    } times[] = {{"6:30", TDateText::Valid, QTime(6, 30)},
                 {"06:30", TDateText::Valid, QTime(6, 30)},
                 {"23:59:30", TDateText::Valid, QTime(23, 59, 30)},
                 {"7", TDateText::Valid, QTime(7, 0)},
                 {"", TDateText::Empty, QTime()},
                 {"24:00", TDateText::Invalid, QTime()},
                 {"6:5", TDateText::Invalid, QTime()},
                 {"6.30", TDateText::Invalid, QTime()}};
    for (const auto& c : times) {
        SCOPED_TRACE(c.Text);
        QTime t;
        EXPECT_EQ(ReadTimeText(QString::fromLatin1(c.Text), t), c.Kind);
        // The time is compared only for accepted texts; what a refused text leaves in t is not
        // checked.
        if (c.Kind == TDateText::Valid) {
            EXPECT_EQ(t, c.Time);
        }
    }
    // Dates are written back with a two-digit day and month and a four-digit year.
    EXPECT_EQ(DateText(QDate(2027, 2, 1)), QStringLiteral("01.02.2027"));
    // The error quotes the text, names the TT.MM.JJJJ form and gives an example, with a no-break
    // space inside "z. B.".
    EXPECT_EQ(
        DateTextError(QStringLiteral("31.02.2027")),
        QStringLiteral(
            "\"31.02.2027\" ist kein gültiges Datum. Bitte als TT.MM.JJJJ eingeben, z.\u00A0B. 15.12.2027."));
}

TEST_F(DateEntry, SeriesGridKeepsTypedDatesOrNamesThem)
{
    // Every case runs under each locale in Locales, and the locale is set only while scope lives.
    for (const QLocale& locale : Locales) {
        const TLocaleScope scope(locale);
        for (const TTyped& t : TypedDates) {
            SCOPED_TRACE((locale.name() + QLatin1Char(' ') + t.Text).toStdString());
            // Each case starts from an empty variable load, so rows from earlier cases do not
            // count.
            Card().RBloadVariable->click();
            Load().Clear();
            W->RefreshLoadPage();
            TypeIntoCell(0, 0, t.Text);
            TypeIntoCell(0, 1, QStringLiteral("6:30"));
            TypeIntoCell(0, 2, QStringLiteral("4"));
            // The time cell already holds a QTime after Enter, before any load is taken.
            EXPECT_EQ(Cell(0, 1), QVariant(QTime(6, 30)));
            ScriptedPrompter().Reset();
            // The date cell is checked when the load data is taken. The prompter was reset just
            // before, so only messages from this step count.
            Card().BtnGetLoadData->click();
            if (t.Date.isValid()) {
                EXPECT_EQ(Cell(0, 0), QVariant(t.Date));
                // An accepted date is stored as a QDate and shown in DateText form, however it was
                // typed.
                EXPECT_EQ(Shown(0, 0), DateText(t.Date));
                EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
                ASSERT_EQ(Load().Count(), 1);
                // The single point lies at the typed date plus the 6:30 from the time cell.
                EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->PointOfTime(),
                                 EncodeDateTime(t.Date.year(), t.Date.month(), t.Date.day(), 6, 30, 0, 0));
            } else {
                // Kept as typed, shown as typed, and refused by name.
                EXPECT_EQ(Cell(0, 0), QVariant(t.Text));
                EXPECT_EQ(Shown(0, 0), t.Text);
                // The cell's tooltip carries the same error the prompter shows; the prompter's
                // message also has the row and column in front.
                EXPECT_EQ(Grid().item(0, 0)->toolTip(), DateTextError(t.Text));
                ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
                EXPECT_EQ(ScriptedPrompter().Messages().first(),
                          QStringLiteral("Zeile 1, Spalte \"Datum\": ") + DateTextError(t.Text));
                // A refused date puts no point into the load.
                EXPECT_EQ(Load().Count(), 0);
            }
        }
    }
}

TEST_F(DateEntry, SeriesGridCellsEditAgainAndEmpty)
{
    Card().RBloadVariable->click();
    Load().Clear();
    // One point on 5 January 2027 at 12:00 fills row 0 with a date, a time and a power to
    // overtype.
    Load().AddPoint(EncodeDateTime(2027, 1, 5, 12, 0, 0, 0), 3);
    W->RefreshLoadPage();
    // Overtyping a filled cell replaces it as a whole.
    TypeIntoCell(0, 0, QStringLiteral("7.1.27"));
    EXPECT_EQ(Cell(0, 0), QVariant(QDate(2027, 1, 7)));
    TypeIntoCell(0, 1, QStringLiteral("8"));
    EXPECT_EQ(Cell(0, 1), QVariant(QTime(8, 0)));
    // An impossible time is kept as typed text, like a refused date, and is reported only when the
    // load is taken.
    TypeIntoCell(0, 1, QStringLiteral("25:00"));
    EXPECT_EQ(Cell(0, 1), QVariant(QStringLiteral("25:00")));
    ScriptedPrompter().Reset();
    Card().BtnGetLoadData->click();
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_EQ(ScriptedPrompter().Messages().first(),
              QStringLiteral("Zeile 1, Spalte \"Uhrzeit\": ") + TimeTextError(QStringLiteral("25:00")));
    TypeIntoCell(0, 1, QString());
    EXPECT_FALSE(Cell(0, 1).isValid()) << "an emptied time is midnight";
    // An emptied date in a row with a power is missing.
    TypeIntoCell(0, 0, QString());
    EXPECT_FALSE(Cell(0, 0).isValid());
    ScriptedPrompter().Reset();
    // With the date gone and the power still there, taking the load reports the missing date and
    // nothing else.
    Card().BtnGetLoadData->click();
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_EQ(ScriptedPrompter().Messages().first(),
              QStringLiteral("Zeile 1, Spalte \"Datum\": Das Datum fehlt."));
    TypeIntoCell(0, 0, QStringLiteral("07.01.2027"));
    ScriptedPrompter().Reset();
    Card().BtnGetLoadData->click();
    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
    ASSERT_EQ(Load().Count(), 1);
    // The time cell was emptied, so the point falls at midnight, which is EncodeDate alone without
    // a time.
    EXPECT_DOUBLE_EQ(Load().PowerPoint(0)->PointOfTime(), EncodeDate(2027, 1, 7));
}

TEST_F(DateEntry, YearGridTakesTypedDaysOrNamesThem)
{
    // The yearly grid accepts 29 February because it has no year. 30 February is blamed on the day
    // column, month 13 on the month column, and a fractional day is not a whole number. M and D
    // are not read in refused cases.
    const struct {
        const char* Month;
        const char* Day;
        int M, D;
        const char* Error;
    } cases[] = {
        {"12", "15", 12, 15, nullptr},
        {"02", "29", 2, 29, nullptr},
        {"2", "30", 0, 0, "Zeile 1, Spalte \"Tag\": Den Tag 30.2. gibt es nicht."},
        {"13", "1", 0, 0, "Zeile 1, Spalte \"Monat\": Den Tag 1.13. gibt es nicht."},
        {"1", "1,5", 0, 0, "Zeile 1, Spalte \"Tag\": \"1,5\" ist keine ganze Zahl."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Day);
        Card().RBLoadYearly->click();
        Load().Clear();
        W->RefreshLoadPage();
        TypeIntoCell(0, 0, QString::fromLatin1(c.Month));
        TypeIntoCell(0, 1, QString::fromLatin1(c.Day));
        TypeIntoCell(0, 2, QStringLiteral("120"));
        ScriptedPrompter().Reset();
        Card().BtnGetLoadData->click();
        if (!c.Error) {
            EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
            ASSERT_EQ(Load().Count(), 1);
            // The loaded point carries the typed month and day as numbers, so "02" becomes 2.
            EXPECT_EQ(Load().LoadPoint(0)->Month(), c.M);
            EXPECT_EQ(Load().LoadPoint(0)->Day(), c.D);
        } else {
            ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
            EXPECT_EQ(ScriptedPrompter().Messages().first(), QString::fromUtf8(c.Error));
            EXPECT_EQ(Load().Count(), 0);
        }
    }
}

TEST_F(DateEntry, DateFieldsKeepTypedDatesOrRefuseThem)
{
    // Each field comes with a getter for the widget and one for the date the model stores, reduced
    // to a QDate by year, month and day.
    struct TField {
        const char* Name;
        TMainCard Page;
        std::function<TDateEdit*()> Field;
        std::function<QDate()> Stored;
    } fields[] = {
        {"load start", mcLoad, [this] { return Card().DateTimeLoadStart; },
         [this] {
             return QDate(YearOf(Load().StartDate()), MonthOf(Load().StartDate()), DayOf(Load().StartDate()));
         }},
        {"load end", mcLoad, [this] { return Card().DateTimeLoadEnd; },
         [this] {
             return QDate(YearOf(Load().EndDate()), MonthOf(Load().EndDate()), DayOf(Load().EndDate()));
         }},
        {"simulation start", mcMonitoring, [this] { return W->SimulationCard()->RzDateTimeEditStart; },
         [this] {
             const TDateTime d = W->SimulationCard()->RunSettings().StartDate;
             return QDate(YearOf(d), MonthOf(d), DayOf(d));
         }},
    };
    for (const QLocale& locale : Locales) {
        const TLocaleScope scope(locale);
        for (const TField& f : fields) {
            // The field's page is made active and pending events are processed before the field is
            // looked up and focused.
            W->SetActiveCard(f.Page);
            Settle();
            TDateEdit* field = f.Field();
            // setDate reaches the model at once, so the stored date must already match before
            // typing starts.
            field->setDate(QDate(2026, 6, 30));
            ASSERT_EQ(f.Stored(), QDate(2026, 6, 30));
            for (const TTyped& t : TypedDates) {
                SCOPED_TRACE(
                    (locale.name() + QLatin1Char(' ') + QLatin1String(f.Name) + QLatin1Char(' ') + t.Text)
                        .toStdString());
                // before is taken for each text, because every accepted text moves the field's
                // date.
                const QDate before = field->date();
                ScriptedPrompter().Reset();
                TypeIntoField(field, t.Text);
                if (t.Date.isValid()) {
                    // An accepted text becomes the field's date, is rewritten in DateText form and
                    // reaches the model without any message.
                    EXPECT_EQ(field->date(), t.Date);
                    EXPECT_EQ(field->text(), DateText(t.Date));
                    EXPECT_EQ(f.Stored(), t.Date);
                    EXPECT_TRUE(ScriptedPrompter().Messages().isEmpty());
                } else {
                    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
                    EXPECT_EQ(ScriptedPrompter().Messages().first(), DateTextError(t.Text));
                    // A refused text shows its one message and leaves the field's date, its text
                    // and the stored date as they were.
                    EXPECT_EQ(field->date(), before);
                    EXPECT_EQ(field->text(), DateText(before));
                    EXPECT_EQ(f.Stored(), before);
                }
            }
            // Emptied: refused as well.
            ScriptedPrompter().Reset();
            TypeIntoField(field, QString());
            ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
            EXPECT_EQ(ScriptedPrompter().Messages().first(), DateTextError(QString()));
            // An empty field is refused like any other non-date, and the field still holds a valid
            // date.
            EXPECT_TRUE(field->date().isValid());
        }
    }
}

TEST_F(DateEntry, DateFieldTakesItsTextWhenLeftAndMarksWhatIsNoDate)
{
    TDateEdit* field = Card().DateTimeLoadStart;
    field->setDate(QDate(2026, 6, 30));
    field->setFocus();
    // Ctrl+A selects the field's text, so the typed keys replace it without a separate Delete.
    Press(Qt::Key_A, Qt::ControlModifier);
    TypeKeys(QStringLiteral("3.4.2027"));
    EXPECT_EQ(field->styleSheet(), QString()) << "a date is not marked";
    // Moving the focus away takes the typed date into the field and into the load's start date,
    // without Enter.
    Card().EdtLoadProfilName->setFocus();
    EXPECT_EQ(field->date(), QDate(2027, 4, 3));
    EXPECT_EQ(Load().StartDate(), EncodeDate(2027, 4, 3));

    field->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    // The text is typed in two steps so that the check can be seen after the key that makes the
    // year three digits long.
    TypeKeys(QStringLiteral("3.4.20"));
    TypeKeys(QStringLiteral("2"));
    EXPECT_FALSE(field->styleSheet().isEmpty()) << "\"3.4.202\" is no date";
    EXPECT_EQ(field->toolTip(), DateTextError(QStringLiteral("3.4.202")));
    // The last key completes 3.4.2028 and removes the mark at once.
    TypeKeys(QStringLiteral("8"));
    EXPECT_TRUE(field->styleSheet().isEmpty());
    EXPECT_EQ(Load().StartDate(), EncodeDate(2027, 4, 3)) << "taken when the field is left, not while typing";
    Card().EdtLoadProfilName->setFocus();
    EXPECT_EQ(Load().StartDate(), EncodeDate(2028, 4, 3));

    // Locked read-only (a paused run), the field offers no calendar either.
    QAction* calendar = field->actions().value(0);
    // The field's first action is its calendar. Read-only disables it, and leaving read-only
    // enables it again.
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isEnabled());
    field->setReadOnly(true);
    EXPECT_FALSE(calendar->isEnabled());
    field->setReadOnly(false);
    EXPECT_TRUE(calendar->isEnabled());
}

TEST_F(DateEntry, RunStartsAtTheStartDateStillBeingTyped)
{
    if (TestGenerator().isEmpty()) GTEST_SKIP() << "no mesh generator";
    ASSERT_TRUE(MakeMeshedProject(2, ltConstant, QStringLiteral("1")));
    // Focusing the field and typing into it below rely on W being the active window.
    QApplication::setActiveWindow(W.get());
    TSimulationCard& c = *W->SimulationCard();
    TDateEdit* field = c.RzDateTimeEditStart;
    const TTimeEngine& engine = W->Control().Model()->MainLoop()->TimeEngine();
    field->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    // The impossible date is typed but not confirmed, neither with Enter nor by leaving the field.
    TypeKeys(QStringLiteral("30.02.2027"));
    ScriptedPrompter().Reset();
    // Run reads the field's current text, refuses it with the date error and starts no time step.
    c.BtnRun->click();
    ASSERT_EQ(ScriptedPrompter().Messages().size(), 1);
    EXPECT_EQ(ScriptedPrompter().Messages().first(), DateTextError(QStringLiteral("30.02.2027")));
    EXPECT_EQ(engine.NumTimeStep(), 0) << "no run with a refused start date";

    field->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    // This text is also unconfirmed but valid, and the run finishes starting from 1 March 2027,
    // the date read from it.
    TypeKeys(QStringLiteral("1.3.27"));
    c.BtnRun->click();
    EXPECT_TRUE(engine.Finished());
    EXPECT_GT(engine.NumTimeStep(), 0);
    EXPECT_EQ(engine.RealStartTime(), EncodeDate(2027, 3, 1));
}

// The load page with a typed date that is none, as a user sees it, and the
// calendar of a date field.
TEST_F(DateEntry, ScreenshotsTypedDates)
{
    // The test is skipped without a screenshot directory, and the window gets a fixed size of 1366
    // by 768 for the pictures.
    SkipWithoutScreenshotDir();
    W->resize(1366, 768);
    Card().RBloadVariable->click();
    Load().Clear();
    W->RefreshLoadPage();
    TypeIntoCell(0, 0, QStringLiteral("15.12.2027"));
    TypeIntoCell(0, 1, QStringLiteral("6:30"));
    TypeIntoCell(0, 2, QStringLiteral("4"));
    // The second row holds an impossible date, which the cell keeps as typed.
    TypeIntoCell(1, 0, QStringLiteral("31.02.2027"));
    TypeIntoCell(1, 1, QStringLiteral("7"));
    TypeIntoCell(1, 2, QStringLiteral("5,5"));
    Card().CBoxStartDate->click();
    Card().DateTimeLoadStart->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    // An incomplete year leaves the start field marked for the first picture.
    TypeKeys(QStringLiteral("1.2.202"));
    Settle();
    SaveScreenshot(*W, QStringLiteral("dates-load-page.png"));
    Press(Qt::Key_Escape);
    Card().DateTimeLoadStart->setDate(QDate(2027, 1, 1));
    // Triggering the field's first action opens its calendar as the active popup, which the second
    // picture captures.
    Card().DateTimeLoadStart->actions().first()->trigger();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    SaveScreenshot(*popup, QStringLiteral("dates-calendar.png"));
    // The popup is closed so that it does not outlive the test.
    popup->close();
}
