#pragma once

// Typing as a user does, in the two locales the program meets: a German
// desktop, and a system that names no language (the program then speaks
// German, but the user may type the C locale's decimal point).

#include <QApplication>
#include <QLocale>
#include <QTest>

#include "RunTestSupport.h"
#include "tests/model/TestLocale.h"
#include "ui/mainwindow/LoadCard.h"

inline const QLocale Locales[] = {QLocale(QLocale::German, QLocale::Germany), QLocale::c()};

// Keys to whatever has the focus, as a keyboard delivers them.
inline void TypeKeys(const QString& Text)
{
    for (QChar ch : Text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

inline void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Key, Mods);
}

// A new project's load page, shown and active, for typing into its grid.
class LoadPageTyping : public RunFixture
{
public:
    void SetUp() override
    {
        RunFixture::SetUp();
        Window().NewProject();
        W->SetActiveCard(mcLoad);
        W->activateWindow();
        QApplication::setActiveWindow(W.get());
        Settle();
    }

    TLoadCard& Card() const { return *W->LoadCard(); }
    TLoadGrid& Grid() const { return *Card().LoadGrid; }
    TLoadObj& Load() const { return *W->Project()->LoadProfile(); }
};
