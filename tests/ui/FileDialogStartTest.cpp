// File and folder dialogs open in the user's home folder unless they are given
// a place: Qt's own default, the working directory, was the source tree for a
// program started by the run script.
#include <QDir>

#include "ui/common/QtPrompter.h"

#include <gtest/gtest.h>

TEST(FileDialogStart, OpensInTheHomeFolderUnlessGivenAPlace)
{
    const QString home = QDir::homePath();
    const struct {
        const char* Name;
        QString Given;
        QString Start;
    } cases[] = {
        {"nothing given", QString(), home},
        {"a bare file name", QStringLiteral("karte.png"), home + QStringLiteral("/karte.png")},
        {"an absolute file", QStringLiteral("/srv/projekte/feld.kpm"),
         QStringLiteral("/srv/projekte/feld.kpm")},
        {"an absolute folder", QStringLiteral("/srv/projekte"), QStringLiteral("/srv/projekte")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FileDialogStart(c.Given), c.Start);
    }
}
