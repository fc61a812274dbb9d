#pragma once

// What the started program needs beside itself, looked for as the program
// looks for it: the mesh generator at the path of its settings (by default
// "triangle" next to the program). `kp --check-installation` prints the
// report and ends with 0 when everything is there, 1 otherwise, so that a
// build or an installation can be checked without opening a window.

#include <QString>

struct TInstallationReport {
    QString GeneratorPath;
    bool GeneratorFound = false;

    bool Complete() const { return GeneratorFound; }
    // German lines for the terminal, one per thing looked for.
    QString Text() const;
};

// The report for the settings as they stand (after StartUp).
TInstallationReport CheckInstallation();

// The command-line switch that asks for the report instead of the window.
QString CheckInstallationSwitch();
