// Proof of the check after each test (tests/StateCheck.h): each test of
// StateCheckLeak leaves one part of the program-wide state changed and must
// fail by its name with the entry, its value before and after; the test that
// changes every part and puts it back (first here, so that no leak came
// before it) must pass. CTest runs this binary only through the entries of
// tests/statecheck/CMakeLists.txt, which expect exactly that.
#include <QLocale>
#include <QSettings>

#include "model/settings/KPSettings.h"
#include "tests/SettingsStoreScope.h"
#include "tests/model/TestLocale.h"

#include <clocale>
#include <gtest/gtest.h>

// Every part changed and put back: the check stays silent.
TEST(StateCheckRestored, EveryPartPutBack)
{
    {
        TSettingsStoreScope store;
        TLocaleScope locale(QLocale::German);
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Mirvatek"),
                    QStringLiteral("KP"));
        s.setValue(QStringLiteral("2.0/Model/RhoCP"), QStringLiteral("2.25"));
        s.sync();
        DefaultRhoCP = 2.25;
        ResetProgramSettings();
    }
    // The settings read again find the store as it was.
    ProgramSettings();
    EXPECT_EQ(DefaultRhoCP, DefaultRhoCP0);
}

TEST(StateCheckLeak, AProgramSetting)
{
    DefaultRhoCP = 2.25;
}

TEST(StateCheckLeak, TheSettingsStore)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Mirvatek"),
                QStringLiteral("KP"));
    s.setValue(QStringLiteral("2.0/Model/RhoCP"), QStringLiteral("2.25"));
}

TEST(StateCheckLeak, TheDefaultLocale)
{
    QLocale::setDefault(QLocale(QLocale().language() == QLocale::German ? QLocale::French : QLocale::German));
}

TEST(StateCheckLeak, TheNumericLocale)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
}
