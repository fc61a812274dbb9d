// Numbers typed into the program's spin boxes, key by key as a user types
// them, in the German and in the C locale: "2,5" and "2.5" are two and a half
// (Qt's own boxes took "2.5" as 25 under German and "2,5" as 25 in whole-number
// boxes), and a text that is no number the box can take is refused with a
// German message, the previous value shown again.
#include "ui/common/NumberSpinBox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "RunTestSupport.h"
#include "ScriptedPrompter.h"
#include "TypingSupport.h"
#include "model/settings/KPSettings.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/dialogs/ToolsOptionsDlg.h"
#include "ui/mainwindow/SimulationCard.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A spin box's message that it did not take what was typed. Letters are
// not taken as keys at all, so "abc" leaves an empty box.
bool Refusal(const QString& Message)
{
    return Message.endsWith(QStringLiteral("wird nicht übernommen.")) ||
           Message == SpinTextError(QString(), false, 0, 1);
}

// Types Text into Box key by key and takes it with Enter; the messages.
template <typename TBox> QStringList TypeIntoBox(TBox& Box, const QString& Text)
{
    Box.setFocus();
    Box.selectAll();
    QTest::keyClick(&Box, Qt::Key_Delete);
    QTest::keyClicks(&Box, Text);
    ScriptedPrompter().Reset();
    QTest::keyClick(&Box, Qt::Key_Return);
    return ScriptedPrompter().Messages();
}

} // namespace

TEST(NumberSpinBox, TakesBothDecimalMarksOrRefusesWithAMessage)
{
    const struct {
        const char* Text;
        std::optional<double> Decimal; // in a box with one decimal, 0 to 100
        std::optional<int> Whole;      // in a whole-number box, 0 to 100
    } cases[] = {
        {"2,5", 2.5, std::nullopt},
        {"2.5", 2.5, std::nullopt},
        {"25", 25, 25},
        {"1.234,5", std::nullopt, std::nullopt},
        {"1,234.5", std::nullopt, std::nullopt},
        {"1E1", 10, 10},
        {"-0", 0, 0},
        {" 3 ", 3, 3},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"250", std::nullopt, std::nullopt},
        {"2,0", 2, 2},
    };
    for (const QLocale& locale : Locales) {
        const TLocaleScope scope(locale);
        QWidget window;
        auto* decimal = new TNumberSpinBox(&window);
        decimal->setDecimals(1);
        decimal->setRange(0, 100);
        auto* whole = new TIntSpinBox(&window);
        whole->setRange(0, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " \"" + c.Text + "\"");
            decimal->setValue(7);
            int changes = 0;
            auto counter = QObject::connect(decimal, &QDoubleSpinBox::valueChanged, [&] { ++changes; });
            QStringList messages = TypeIntoBox(*decimal, QString::fromLatin1(c.Text));
            QObject::disconnect(counter);
            if (c.Decimal) {
                EXPECT_EQ(decimal->value(), *c.Decimal);
                EXPECT_TRUE(messages.isEmpty());
                EXPECT_LE(changes, 1) << "taken once, when the user is done";
            } else {
                EXPECT_EQ(decimal->value(), 7);
                EXPECT_EQ(decimal->text(), decimal->textFromValue(7)) << "the previous value shown again";
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(Refusal(messages.first())) << messages.first().toStdString();
                EXPECT_EQ(changes, 0);
            }
            whole->setValue(7);
            messages = TypeIntoBox(*whole, QString::fromLatin1(c.Text));
            if (c.Whole) {
                EXPECT_EQ(whole->value(), *c.Whole);
                EXPECT_TRUE(messages.isEmpty());
            } else {
                EXPECT_EQ(whole->value(), 7);
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(Refusal(messages.first())) << messages.first().toStdString();
            }
        }
        // A fraction in a whole-number box is refused as such.
        whole->setValue(7);
        const QStringList messages = TypeIntoBox(*whole, QStringLiteral("2,5"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first(),
                  QStringLiteral("„2,5“ ist keine ganze Zahl: der Wert wird nicht übernommen."));
        EXPECT_EQ(whole->value(), 7);
    }
    // While typed, a text the box will not take is marked and says why.
    QWidget window;
    auto* box = new TIntSpinBox(&window);
    box->setRange(0, 100);
    box->setToolTip(QStringLiteral("Rasterweite"));
    window.resize(160, 40);
    box->setGeometry(10, 8, 120, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2,5"));
    EXPECT_TRUE(box->Marked());
    EXPECT_EQ(box->toolTip(), QStringLiteral("„2,5“ ist keine ganze Zahl: der Wert wird nicht übernommen."));
    if (!qEnvironmentVariableIsEmpty("KP_SCREENSHOT_DIR"))
        window.grab().save(
            QDir(qEnvironmentVariable("KP_SCREENSHOT_DIR")).filePath(QStringLiteral("spinbox-marked.png")));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_FALSE(box->Marked()) << box->text().toStdString();
    EXPECT_EQ(box->toolTip(), QStringLiteral("Rasterweite"));

    EXPECT_EQ(
        SpinTextError(QStringLiteral("2,5x"), false, 0, 100),
        QStringLiteral(
            "„2,5x“ ist keine gültige Zahl (z.\u00A0B. 2,5 oder 2.5): der Wert wird nicht übernommen."));
}

// After a refused entry (Enter or leaving the box) the box shows its valid
// value again, and with it no mark: the red frame stayed over the valid
// multiplier and symbol sizes. Marking changes no size, so the rows below
// stay where they are (they moved by 3 px).
TEST(NumberSpinBox, MarkGoesWithTheRefusedTextAndMovesNothing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* whole = new TIntSpinBox(&window);
    whole->setRange(1, 100);
    auto* decimal = new TNumberSpinBox(&window);
    decimal->setDecimals(1);
    decimal->setRange(0, 100);
    auto* below = new QLineEdit(&window);
    layout->addWidget(whole);
    layout->addWidget(decimal);
    layout->addWidget(below);
    layout->addStretch(1);
    window.resize(200, 160);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const QRect wholeAt = whole->geometry(), decimalAt = decimal->geometry(), belowAt = below->geometry();
    const QSize wholeHint = whole->sizeHint(), decimalHint = decimal->sizeHint();

    const auto settle = [&] {
        layout->activate();
        QCoreApplication::processEvents();
    };
    const auto unmoved = [&] {
        EXPECT_EQ(whole->geometry(), wholeAt);
        EXPECT_EQ(decimal->geometry(), decimalAt);
        EXPECT_EQ(below->geometry(), belowAt);
        EXPECT_EQ(whole->sizeHint(), wholeHint);
        EXPECT_EQ(decimal->sizeHint(), decimalHint);
    };
    const struct {
        const char* Name;
        QAbstractSpinBox* Box;
        std::function<bool()> Marked;
        const char* Text;
        bool Leave; // by the focus going elsewhere, else by Enter
    } cases[] = {
        {"multiplier, Enter", whole, [&] { return whole->Marked(); }, "250", false},
        {"multiplier, left", whole, [&] { return whole->Marked(); }, "0", true},
        {"symbol size, Enter", decimal, [&] { return decimal->Marked(); }, "-3", false},
        {"symbol size, left", decimal, [&] { return decimal->Marked(); }, "1000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        whole->setValue(5);
        decimal->setValue(8);
        c.Box->setFocus();
        c.Box->selectAll();
        QTest::keyClick(c.Box, Qt::Key_Delete);
        QTest::keyClicks(c.Box, QString::fromLatin1(c.Text));
        settle();
        EXPECT_TRUE(c.Marked());
        unmoved();
        ScriptedPrompter().Reset();
        if (c.Leave)
            below->setFocus();
        else
            QTest::keyClick(c.Box, Qt::Key_Return);
        settle();
        EXPECT_EQ(ScriptedPrompter().Messages().size(), 1);
        EXPECT_EQ(whole->value(), 5);
        EXPECT_EQ(decimal->value(), 8);
        EXPECT_FALSE(c.Marked()) << c.Box->text().toStdString();
        unmoved();
    }
}

class SpinEntry : public RunFixture
{
public:
    void SetUp() override
    {
        RunFixture::SetUp();
        Window().NewProject();
    }
};

TEST_F(SpinEntry, ProgramSpinBoxesTakeTypedNumbersAsTyped)
{
    // The probe symbol size of the options, in German: "2.5" was taken as 25.
    ResetProgramSettings();
    ProgramSettings();
    for (const QLocale& locale : Locales) {
        const TLocaleScope scope(locale);
        for (const char* text : {"2.5", "2,5"}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + text);
            ScriptedPrompter().QueueDialog([&](QDialog& d) {
                auto* dlg = dynamic_cast<TToolsOptionsDlg*>(&d);
                EXPECT_NE(dlg, nullptr);
                if (!dlg) return int(QDialog::Rejected);
                dlg->show();
                QApplication::setActiveWindow(dlg);
                dlg->PageControl->setCurrentIndex(0);
                TypeIntoBox(*dlg->SpinEditBHEMapSize, QString::fromLatin1(text));
                dlg->Frame->BtnOK->click();
                return dlg->result();
            });
            ASSERT_TRUE(ProgramSettings().Edit());
            EXPECT_FLOAT_EQ(BHESize, 2.5f);
        }
    }
    ResetProgramSettings();

    // The run's multiplier is a whole number: "2,5" is not 25.
    W->SetActiveCard(mcMonitoring);
    Settle();
    QSpinBox& multi = *W->SimulationCard()->SpinEditTimeMulti;
    multi.setValue(3);
    const QStringList messages = TypeIntoBox(multi, QStringLiteral("2,5"));
    EXPECT_EQ(multi.value(), 3);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(),
              QStringLiteral("„2,5“ ist keine ganze Zahl: der Wert wird nicht übernommen."));
    TypeIntoBox(multi, QStringLiteral("4"));
    EXPECT_EQ(multi.value(), 4);
    EXPECT_EQ(W->SimulationCard()->RunSettings().Multiplier, 4);
}
