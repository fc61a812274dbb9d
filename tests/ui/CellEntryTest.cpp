// Numbers, dates and times typed into the grid of the load page, key by key
// as a user types them, in the German and in the C locale: what is stored is
// what was typed, or the text is refused with a German message naming the
// cell. A cell merely entered and left keeps its value, also where it shows
// that value shortened; times stay on their hour in a German time zone.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "RunTestSupport.h"
#include "TypingSupport.h"
#include "ScriptedPrompter.h"
#include "model/base/DateTime.h"
#include "model/loads/LoadObject.h"
#include "ui/mainwindow/LoadCard.h"
#include "ui/mainwindow/LoadGrid.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The local time zone of a German user for the scope, where daylight saving
// skips 02:00–03:00 on the last Sunday of March.
struct TTimeZoneScope {
    QByteArray Old = qgetenv("TZ");
    bool Had = qEnvironmentVariableIsSet("TZ");
    explicit TTimeZoneScope(const char* Zone)
    {
        qputenv("TZ", Zone);
        tzset();
    }
    ~TTimeZoneScope()
    {
        if (Had)
            qputenv("TZ", Old);
        else
            qunsetenv("TZ");
        tzset();
    }
};

// A typed text and what it must become: a number, or refused (nullopt).
struct TTypedNumber {
    const char* Text;
    std::optional<double> Value;
};

const TTypedNumber TypedNumbers[] = {
    {"2,5", 2.5}, {"2.5", 2.5}, {"1.234,5", std::nullopt}, {"1,234.5", std::nullopt}, {"1E3", 1000},
    {"-0", 0},    {" 3 ", 3},   {"abc", std::nullopt},     {"2,5x", std::nullopt},    {"0,1", 0.1},
};

class CellEntry : public LoadPageTyping
{
public:
    // Opens the cell's editor as a user does; Text (when given) replaces
    // what it holds; Leave then takes the user out of the cell.
    void EditCell(int Row, int Column, const std::optional<QString>& Text, const std::function<void()>& Leave)
    {
        Grid().setFocus();
        Grid().setCurrentCell(Row, Column);
        if (QApplication::focusWidget() == &Grid()) QTest::keyClick(&Grid(), Qt::Key_F2);
        ASSERT_NE(QApplication::focusWidget(), &Grid()) << "the cell's editor has the focus";
        if (Text) {
            Press(Qt::Key_A, Qt::ControlModifier);
            Press(Qt::Key_Delete);
            TypeKeys(*Text);
        }
        Leave();
    }
    void TypeIntoCell(int Row, int Column, const QString& Text)
    {
        EditCell(Row, Column, Text, [] { Press(Qt::Key_Return); });
    }
    // Applies the grid; the prompter's messages.
    QStringList Apply()
    {
        ScriptedPrompter().Reset();
        Card().BtnGetLoadData->click();
        return ScriptedPrompter().Messages();
    }
};

} // namespace

TEST_F(CellEntry, NumberCellsTakeBothDecimalMarksOrNameTheCell)
{
    // The value column of each layout and how the stored value is read.
    const struct {
        const char* Name;
        std::function<void(TLoadObj&)> Prepare;
        int Column;
        const char* Header;
        std::function<double(const TLoadObj&)> Stored;
    } layouts[] = {
        {"year",
         [](TLoadObj& L) {
             L.SetLoadType(ltYearProfile);
             L.Clear();
             L.AddPoint(15, 3, 1.0);
         },
         2, "Energie [kWh/d]", [](const TLoadObj& L) { return L.LoadPoint(0)->LoadValue(); }},
        {"series",
         [](TLoadObj& L) {
             L.SetLoadType(ltFile);
             L.Clear();
             L.AddPoint(EncodeDateTime(2027, 1, 5, 6, 0, 0, 0), 1.0);
         },
         2, "Leistung [kW]", [](const TLoadObj& L) { return L.PowerPoint(0)->Power(); }},
        {"month", [](TLoadObj& L) { L.SetLoadType(ltMonthProfile); }, 1, "Heizenergie [kWh]",
         [](const TLoadObj& L) { return L.MonthEntry(1)->HeatLoad(); }},
    };
    for (const QLocale& locale : Locales) {
        const TLocaleScope scope(locale);
        for (const auto& l : layouts) {
            for (const TTypedNumber& t : TypedNumbers) {
                SCOPED_TRACE(locale.name().toStdString() + " " + l.Name + " \"" + t.Text + "\"");
                l.Prepare(Load());
                if (Load().MonthEntry(1)) Load().MonthEntry(1)->SetHeatLoad(1.0);
                W->RefreshLoadPage();
                TypeIntoCell(0, l.Column, QString::fromLatin1(t.Text));
                const QStringList messages = Apply();
                if (t.Value) {
                    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
                    EXPECT_EQ(l.Stored(Load()), *t.Value);
                } else {
                    ASSERT_EQ(messages.size(), 1);
                    EXPECT_EQ(messages.first(),
                              QStringLiteral("Zeile 1, Spalte \"%1\": \"%2\" ist keine Zahl.")
                                  .arg(QString::fromUtf8(l.Header), QString::fromLatin1(t.Text)));
                    EXPECT_EQ(l.Stored(Load()), 1.0) << "the profile keeps its value";
                }
            }
        }
    }
}

TEST_F(CellEntry, ACellEnteredAndLeftKeepsTheStoredValue)
{
    // Values the grid shows shortened: a third in fifteen digits, a time
    // with seconds and milliseconds.
    const double third = 1.0 / 3.0;
    const TDateTime moment = EncodeDateTime(2027, 1, 5, 12, 0, 30, 250);
    const std::function<void()> leaves[] = {
        [] { Press(Qt::Key_Return); },
        [] { Press(Qt::Key_Tab); },
        [] { Press(Qt::Key_Escape); },
        [this] { Card().EdtLoadProfilName->setFocus(); },
    };
    for (const QLocale& locale : Locales) {
        const TLocaleScope scope(locale);
        for (size_t k = 0; k < std::size(leaves); ++k) {
            SCOPED_TRACE(locale.name().toStdString() + " leave " + std::to_string(k));
            Load().SetLoadType(ltFile);
            Load().Clear();
            Load().AddPoint(moment, third);
            Load().AddPoint(moment + 1, 2.0);
            W->RefreshLoadPage();
            for (int c = 0; c < 3; ++c) EditCell(0, c, std::nullopt, leaves[k]);
            EXPECT_TRUE(Apply().isEmpty());
            ASSERT_EQ(Load().Count(), 2);
            EXPECT_EQ(Load().PowerPoint(0)->PointOfTime(), moment);
            EXPECT_EQ(Load().PowerPoint(0)->Power(), third);
            EXPECT_EQ(Load().PowerPoint(1)->PointOfTime(), moment + 1);

            Load().SetLoadType(ltMonthProfile);
            Load().MonthEntry(2)->SetHeatLoad(third);
            Load().MonthEntry(2)->SetCoolingLoad(2 * third);
            W->RefreshLoadPage();
            EditCell(1, 1, std::nullopt, leaves[k]);
            EditCell(1, 2, std::nullopt, leaves[k]);
            EXPECT_TRUE(Apply().isEmpty());
            EXPECT_EQ(Load().MonthEntry(2)->HeatLoad(), third);
            EXPECT_EQ(Load().MonthEntry(2)->CoolingLoad(), 2 * third);
        }
    }
    // Shown with its seconds, so that what is seen is what is kept.
    Load().SetLoadType(ltFile);
    Load().Clear();
    Load().AddPoint(EncodeDateTime(2027, 1, 5, 12, 0, 30, 0), 1);
    W->RefreshLoadPage();
    const QModelIndex time = Grid().model()->index(0, 1);
    EXPECT_EQ(Grid().itemDelegate()->metaObject()->className(), std::string("TLoadGridDelegate"));
    EXPECT_EQ(static_cast<TLoadGridDelegate*>(Grid().itemDelegate())
                  ->displayText(time.data(Qt::EditRole), QLocale()),
              QStringLiteral("12:00:30"));
}

TEST_F(CellEntry, SeriesTimesStayOnTheirHourWhereDaylightSavingSkipsOne)
{
    const TTimeZoneScope zone("Europe/Berlin");
    const TDateTime skipped = EncodeDateTime(2027, 3, 28, 2, 30, 0, 0); // no such local time in Berlin
    const TDateTime twice = EncodeDateTime(2027, 10, 31, 2, 30, 0, 0);  // this one comes twice
    Load().SetLoadType(ltFile);
    Load().Clear();
    Load().AddPoint(skipped, 1);
    Load().AddPoint(twice, 2);
    W->RefreshLoadPage();
    EXPECT_EQ(Grid().item(0, 0)->data(Qt::EditRole), QVariant(QDate(2027, 3, 28)));
    EXPECT_EQ(Grid().item(0, 1)->data(Qt::EditRole), QVariant(QTime(2, 30)));
    EXPECT_TRUE(Apply().isEmpty());
    ASSERT_EQ(Load().Count(), 2);
    EXPECT_EQ(Load().PowerPoint(0)->PointOfTime(), skipped);
    EXPECT_EQ(Load().PowerPoint(1)->PointOfTime(), twice);

    // Typed: the same day and hour.
    TypeIntoCell(2, 0, QStringLiteral("28.03.2027"));
    TypeIntoCell(2, 1, QStringLiteral("2:15"));
    TypeIntoCell(2, 2, QStringLiteral("3,5"));
    EXPECT_TRUE(Apply().isEmpty());
    ASSERT_EQ(Load().Count(), 3);
    EXPECT_EQ(Load().PowerPoint(0)->PointOfTime(), EncodeDateTime(2027, 3, 28, 2, 15, 0, 0));
    EXPECT_EQ(Load().PowerPoint(0)->Power(), 3.5);
}

TEST_F(CellEntry, TypedValuesSurviveSaveAndReopen)
{
    Load().SetLoadType(ltFile);
    Load().Clear();
    W->RefreshLoadPage();
    TypeIntoCell(0, 0, QStringLiteral("28.3.27"));
    TypeIntoCell(0, 1, QStringLiteral("2:30"));
    TypeIntoCell(0, 2, QStringLiteral("2.5"));
    TypeIntoCell(1, 0, QStringLiteral("01.02.2027"));
    TypeIntoCell(1, 1, QStringLiteral("23:59:30"));
    TypeIntoCell(1, 2, QStringLiteral("-0,125"));
    ASSERT_TRUE(Apply().isEmpty());
    const QString file = Path(QStringLiteral("eingabe.kpm"));
    Window().Control().SaveProjectAs(file);
    W.reset();
    ASSERT_TRUE(Window().OpenProject(file));
    ASSERT_EQ(Load().Count(), 2);
    EXPECT_EQ(Load().PowerPoint(0)->PointOfTime(), EncodeDateTime(2027, 2, 1, 23, 59, 30, 0));
    EXPECT_EQ(Load().PowerPoint(0)->Power(), -0.125);
    EXPECT_EQ(Load().PowerPoint(1)->PointOfTime(), EncodeDateTime(2027, 3, 28, 2, 30, 0, 0));
    EXPECT_EQ(Load().PowerPoint(1)->Power(), 2.5);
}

TEST_F(CellEntry, MonthEnergiesTypedBeforeACOPChangeStay)
{
    Load().SetLoadType(ltMonthProfile);
    for (int m = 1; m <= 12; ++m) {
        Load().MonthEntry(m)->SetHeatLoad(1000);
        Load().MonthEntry(m)->SetCoolingLoad(0);
    }
    Load().SetCOPHeating(4);
    W->RefreshLoadPage();
    TypeIntoCell(0, 1, QStringLiteral("3100"));
    TypeIntoCell(1, 2, QStringLiteral("200,5"));
    // The COP typed next (clicking elsewhere ends the cell edit).
    Card().EdtCOPHeat->setFocus();
    Card().EdtCOPHeat->selectAll();
    QTest::keyClicks(Card().EdtCOPHeat, QStringLiteral("5"));
    EXPECT_EQ(Grid().item(0, 1)->data(Qt::EditRole), QVariant(3100.0)) << "typed, not yet applied";
    EXPECT_EQ(Grid().item(1, 2)->data(Qt::EditRole), QVariant(200.5));
    EXPECT_DOUBLE_EQ(Grid().item(2, 3)->data(Qt::EditRole).toDouble(), Load().MonthEntry(3)->HeatEff())
        << "the computed columns follow the COP";
    EXPECT_TRUE(Apply().isEmpty());
    EXPECT_EQ(Load().MonthEntry(1)->HeatLoad(), 3100);
    EXPECT_EQ(Load().MonthEntry(2)->CoolingLoad(), 200.5);
    EXPECT_EQ(Load().COPHeating(), 5);
}
