#pragma once

// The mesh generator as the program settings configure it.

#include <QStringList>

class TTriangleWrapper;

// The wrapper with the generator the program runs (MeshGeneratorInUse) and the
// switches of the program settings; Hints, when given, receives the line that
// tells once that the settings' location was passed over. A
// program or switches the user gives when the program is missing go back
// into the settings, so that the next run uses them instead of asking again.
TTriangleWrapper TriangleFromProgramSettings(QStringList* Hints = nullptr);
// The wrapper's switches, and its program when the user changed it, become
// the program settings and are stored.
void StoreTriangleSettings(const TTriangleWrapper& Wrapper);
