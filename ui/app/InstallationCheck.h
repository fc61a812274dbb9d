#pragma once

// What the started program needs beside itself, looked for as the program
// looks for it: the mesh generator it would run (the settings' location while
// it holds a program, else the one next to the program). `kp
// --check-installation` prints the report and ends with 0 when everything is
// there, 1 otherwise, so that a build or an installation can be checked
// without opening a window, on a machine without a display as well.

#include "model/settings/GeneratorLocation.h"

#include <QString>

struct TInstallationReport {
    TGeneratorLocation Generator;

    bool Complete() const { return Generator.Found(); }
    // German lines for the terminal: what was looked for, where, and why there.
    QString Text() const;
};

// The report for the settings as they stand (after the settings were read).
TInstallationReport CheckInstallation();

// The command-line switch that asks for the report instead of the window.
QString CheckInstallationSwitch();
// True when the raw command line asks for the report; looked at before any
// application object exists, since the report needs no window system.
bool AsksForInstallationCheck(int argc, const char* const* argv);
// The report for the program as started: reads the settings, prints the
// report, and returns the exit code. Needs a QCoreApplication.
int RunInstallationCheck();
