#pragma once

// What one test may change for every test after it in the same process: the
// program's settings (every option and default it keeps globally), the
// settings store and the locale. The test main installs one check that reads
// them when a test starts and again when it ends; a test that leaves any of
// them changed fails by its name, with each changed entry and its value before
// and after. Tests that change one of them on purpose put it back (see
// SettingsStoreScope.h and tests/model/TestLocale.h).

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Entry name → its value as text.
using TStateEntries = QMap<QString, QString>;

// A part of the program-wide state, for the binaries whose code keeps it (the
// program settings are added by tests/ProgramSettingsState.cpp where the
// settings library is linked). Prepare runs once before the first test: the
// state the program starts with.
void AddStateSource(const std::function<void(TStateEntries&)>& Read,
                    const std::function<void()>& Prepare = {});

// Installs the check into GoogleTest; StoreFolders hold the settings store's
// files (QSettings::setPath of the test main).
void InstallStateCheck(const QStringList& StoreFolders);

// The settings store's files as they are now (for SettingsStoreScope.h).
QStringList SettingsStoreFiles();
