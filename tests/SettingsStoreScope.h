#pragma once

// The settings store as a scope found it, put back when the scope ends: a test
// that stores options (OK in the options dialog, a recent file, a window's
// place) leaves none of them to the tests after it. Put back through QSettings,
// whose cache of each file the program's own settings objects share, so that
// they read what the scope put back.
//
// The program's settings read from the store stay as they are: reset them
// (ResetProgramSettings) where the test changed them.

#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "StateCheck.h"

class TSettingsStoreScope
{
public:
    TSettingsStoreScope()
    {
        for (const QString& file : SettingsStoreFiles()) {
            const QSettings s(file, QSettings::IniFormat);
            QMap<QString, QVariant>& values = FSaved[file];
            for (const QString& key : s.allKeys()) values.insert(key, s.value(key));
        }
    }
    ~TSettingsStoreScope()
    {
        QStringList files = SettingsStoreFiles() + FSaved.keys();
        files.removeDuplicates();
        for (const QString& file : files) {
            QSettings s(file, QSettings::IniFormat);
            s.clear();
            const QMap<QString, QVariant> values = FSaved.value(file);
            for (auto it = values.begin(); it != values.end(); ++it) s.setValue(it.key(), it.value());
            s.sync();
        }
    }
    TSettingsStoreScope(const TSettingsStoreScope&) = delete;
    TSettingsStoreScope& operator=(const TSettingsStoreScope&) = delete;

private:
    QMap<QString, QMap<QString, QVariant>> FSaved;
};
