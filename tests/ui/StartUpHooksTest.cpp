// The program's start-up installs a dialog behind every model hook that opens
// one; a hook left at its headless default would answer "cancelled" to the user.
// The locale it chooses for the window.
#include <gtest/gtest.h>

#include <QLocale>

#include "model/control/ModelUISet.h"
#include "ui/app/StartUp.h"

TEST(StartUpHooks, EveryDialogHookOfTheModelIsInstalled)
{
    const TModelUISet set = TModelUISet::Installed();
    EXPECT_NE(set.Prompts, nullptr);
    EXPECT_NE(set.BHEDialogs, nullptr);
    EXPECT_NE(set.HeatpumpDialogs, nullptr);
    EXPECT_NE(set.ParameterSetDialogs, nullptr);
    EXPECT_NE(set.GWGridDialogs, nullptr);
    EXPECT_NE(set.ThermModelDialogs, nullptr);
    EXPECT_NE(set.TriangleDialogs, nullptr);
    EXPECT_NE(set.SettingsDialogs, nullptr);
    EXPECT_NE(set.FontDialogs, nullptr);
    EXPECT_NE(set.ProjectDialogs, nullptr);
}

TEST(ProgramLocale, GermanWhenTheSystemNamesNoLanguage)
{
    // LANG=C or POSIX: German months and decimal commas, not English ones.
    const QLocale bare = ProgramLocale(QLocale::c());
    EXPECT_EQ(bare.language(), QLocale::German);
    EXPECT_EQ(bare.monthName(3), QStringLiteral("März"));
    EXPECT_EQ(bare.decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(ProgramLocale(QLocale(QLocale::French, QLocale::France)).language(), QLocale::French);
    // Qt's own widgets and charts take the default locale: no "3.000,5".
    for (const QLocale& system : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)})
        EXPECT_EQ(ProgramLocale(system).toString(3000.5, 'f', 1), QStringLiteral("3000,5"));
}
