// A typed number under a point-decimal and a comma-decimal locale: both marks
// are understood, a text that is only part of a number is no number (never
// its prefix), and the edit shows it while it is so.
#include "ui/common/NumberEdit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTest>

#include "tests/model/TestLocale.h"

#include <cmath>
#include <gtest/gtest.h>

// Each text is read under three locales, so a comma or a point works as the decimal mark in each
// of them. A thousands-grouped text, repeated marks, "nan", "inf" and the out-of-range "1e400" are
// invalid, and only whitespace counts as Empty.
TEST(NumberEdit, ReadsBothDecimalMarksInEveryLocale)
{
    const struct {
        const char* Text;
        TNumberText Kind;
        double Value;
    } cases[] = {
        {"2,5", TNumberText::Number, 2.5},
        {"2.5", TNumberText::Number, 2.5},
        {" -0,25 ", TNumberText::Number, -0.25},
        {"1e3", TNumberText::Number, 1000},
        {"12", TNumberText::Number, 12},
        {"", TNumberText::Empty, 0},
        {"   ", TNumberText::Empty, 0},
        {"2,5x", TNumberText::Invalid, 0},
        {"1.234,5", TNumberText::Invalid, 0},
        {"1,2,3", TNumberText::Invalid, 0},
        {"abc", TNumberText::Invalid, 0},
        {"nan", TNumberText::Invalid, 0},
        {"inf", TNumberText::Invalid, 0},
        {"1e400", TNumberText::Invalid, 0},
    };
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        TLocaleScope scope(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " \"" + c.Text + "\"");
            // -99 shows whether anything was written: it must survive every Empty and Invalid
            // case.
            double v = -99;
            EXPECT_EQ(ReadNumberText(QString::fromUtf8(c.Text), v), c.Kind);
            if (c.Kind == TNumberText::Number) EXPECT_DOUBLE_EQ(v, c.Value);
            else EXPECT_EQ(v, -99) << "nothing is stored for a text that is no number";
        }
    }
}

// Without the second argument an empty edit counts as no number and is marked. The edit's own
// tooltip is put back exactly once the text is a number again, and the style sheet is cleared.
TEST(NumberEdit, MarksTheEditWhileItsTextIsNoNumber)
{
    TLocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    QLineEdit edit;
    edit.setToolTip(QStringLiteral("Durchfluss"));
    WatchNumberEdit(&edit);
    // The edit is marked as soon as it is watched, before any text is typed.
    EXPECT_TRUE(NumberEditMarked(&edit)) << "empty is no number here";
    edit.show();
    // Typed key by key: every prefix of "2,5" is a number or on its way there.
    QTest::keyClicks(&edit, QStringLiteral("2,5"));
    EXPECT_FALSE(NumberEditMarked(&edit));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Durchfluss"));
    // Adding "x" makes "2,5x" invalid: the tooltip then contains the error text, and a style sheet
    // is set.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_TRUE(NumberEditMarked(&edit));
    EXPECT_TRUE(edit.toolTip().contains(QStringLiteral("Keine gültige Zahl")));
    EXPECT_FALSE(edit.styleSheet().isEmpty());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_FALSE(NumberEditMarked(&edit));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Durchfluss"));
    EXPECT_TRUE(edit.styleSheet().isEmpty());

    QLineEdit optional;
    // true allows an empty text, so an empty edit is not marked, while "1.2.3" still is.
    WatchNumberEdit(&optional, true);
    EXPECT_FALSE(NumberEditMarked(&optional)) << "empty means not set";
    optional.setText(QStringLiteral("1.2.3"));
    EXPECT_TRUE(NumberEditMarked(&optional));
}

// NumberFieldError returns an empty string for an accepted text, else a message naming the field
// "λ". Count takes "4,0" because it is whole-valued, but rejects "2,5", 0 and "1e9". A word is
// matched with surrounding spaces trimmed and in any letter case, a near-miss such as "Autom" gets
// a message offering the word, and a number is still range-checked when a word is allowed.
TEST(NumberEdit, FieldRangesGiveGermanMessagesNamingTheField)
{
    QLineEdit edit;
    const struct {
        const char* Text;
        TNumberRange Range;
        bool EmptyAllowed;
        QString Message;
        // Defaults to an empty string, so cases without a word pass no word.
        const char* Word = "";
    } cases[] = {
        {"0", TNumberRange::Positive, false, QStringLiteral("„λ“ muss größer als 0 sein.")},
        {"-0,1", TNumberRange::NotNegative, false, QStringLiteral("„λ“ darf nicht kleiner als 0 sein.")},
        {"0", TNumberRange::NotNegative, false, QString()},
        {"1,5", TNumberRange::Fraction, false, QStringLiteral("„λ“ muss größer als 0 und höchstens 1 sein.")},
        {"1", TNumberRange::Fraction, false, QString()},
        {"0,99", TNumberRange::AtLeastOne, false, QStringLiteral("„λ“ muss mindestens 1 sein.")},
        {"", TNumberRange::Positive, true, QString()},
        {"", TNumberRange::Any, false, QStringLiteral("Bitte für „λ“ eine Zahl eingeben.")},
        {"-7", TNumberRange::Any, false, QString()},
        {"5", TNumberRange::Count, false, QString()},
        {"4,0", TNumberRange::Count, false, QString()},
        {"2,5", TNumberRange::Count, false, QStringLiteral("„λ“ muss eine ganze Zahl von 1 bis 1000 sein.")},
        {"0", TNumberRange::Count, false, QStringLiteral("„λ“ muss eine ganze Zahl von 1 bis 1000 sein.")},
        {"1e9", TNumberRange::Count, false, QStringLiteral("„λ“ muss eine ganze Zahl von 1 bis 1000 sein.")},
        {" auto ", TNumberRange::Positive, false, QString(), "Auto"},
        {"Autom", TNumberRange::Positive, false, QStringLiteral("Bitte für „λ“ eine Zahl oder „Auto“ eingeben."),
         "Auto"},
        {"-1", TNumberRange::Positive, false, QStringLiteral("„λ“ muss größer als 0 sein."), "Auto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        edit.setText(QString::fromUtf8(c.Text));
        // Initializer order: edit, range, whether empty is allowed, field name, word.
        EXPECT_EQ(NumberFieldError({&edit, c.Range, c.EmptyAllowed, QStringLiteral("λ"), QString::fromUtf8(c.Word)}),
                  c.Message);
    }
}

// The third argument is a word accepted beside numbers, in any case ("AUTO"). "Autos" is still
// marked, as is any text that is neither the word nor a number.
TEST(NumberEdit, AWordBesideTheNumbersIsNotMarked)
{
    QLineEdit edit;
    WatchNumberEdit(&edit, true, QStringLiteral("Auto"));
    for (const char* text : {"Auto", "AUTO", "", "2,5", "-3.5"}) {
        edit.setText(QString::fromUtf8(text));
        EXPECT_FALSE(NumberEditMarked(&edit)) << text;
    }
    for (const char* text : {"Autos", "zwei", "1,2,3"}) {
        edit.setText(QString::fromUtf8(text));
        EXPECT_TRUE(NumberEditMarked(&edit)) << text;
    }
}

// A page's refresh fills its edits with their signals blocked (a refresh
// never marks the project changed): the mark still follows the text shown.
TEST(NumberEdit, AFillWithBlockedSignalsIsCheckedBeforeItIsSeen)
{
    QLineEdit edit;
    WatchNumberEdit(&edit);
    edit.show();
    // Waits until the window is shown, so the repaint below actually paints the edit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    ASSERT_TRUE(NumberEditMarked(&edit)) << "empty";
    for (const char* text : {"3,6", "drei", "3.6"}) {
        {
            const QSignalBlocker blocker(&edit);
            edit.setText(QString::fromUtf8(text));
        }
        edit.repaint();
        QCoreApplication::processEvents();
        // Of the three fills, only "drei" must leave the edit marked.
        EXPECT_EQ(NumberEditMarked(&edit), std::string(text) == "drei") << text;
    }
}
