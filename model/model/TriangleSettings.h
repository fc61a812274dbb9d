#pragma once

// The mesh generator as the program settings configure it.

class TTriangleWrapper;

// The wrapper with the program and switches of the program settings. A
// program or switches the user gives when the program is missing go back
// into the settings, so that the next run uses them instead of asking again.
TTriangleWrapper TriangleFromProgramSettings();
// The wrapper's program and switches become the program settings and are stored.
void StoreTriangleSettings(const TTriangleWrapper& Wrapper);
