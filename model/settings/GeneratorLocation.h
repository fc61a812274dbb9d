#pragma once

// Which mesh generator the program runs. The location in the settings counts
// while it holds an executable program; once it does not (a build folder
// deleted, a generator moved), the generator beside the program runs instead,
// so that an installed program keeps working with the settings an earlier
// copy of it left behind. Only a location the user gave is stored (see
// TProgramSettings::WriteSettings); the one beside the program is found again
// by whichever copy starts.

#include <QString>

struct TGeneratorLocation {
    enum class TSource {
        Settings,  // the location the settings name
        Beside,    // the program's own, beside it
        Fallback,  // beside the program, because the settings' location holds none
        Missing,   // none found; Path is the settings' location
    };
    QString Path;
    TSource Source = TSource::Missing;
    QString PassedOver;  // the settings' location, when it was not used

    bool Found() const { return Source != TSource::Missing; }
    // Why this one, a German sentence for the installation check.
    QString Reason() const;
};

// The generator for the settings as they stand and the files as they are now.
TGeneratorLocation MeshGeneratorInUse();

// True when Path names the generator beside the program (DefaultTriangleLocation).
bool IsDefaultTriangleLocation(const QString& Path);

// The location the user gave in the generator's settings dialog, which showed
// Shown: a location left as shown is no choice (the one found beside the
// program is not pinned that way), an empty one means the program's own.
void ChooseTriangleLocation(const QString& Shown, const QString& Given);

// The German line for the hints when the settings' location is passed over,
// the first time in this run for that location; empty otherwise.
QString TakeGeneratorFallbackNote();
