#pragma once

// Which load profile a run reports on. The probes run on the profiles they
// are assigned, whichever profile the load page shows; the counter table's
// layout and rows, the heat-pump gauges and the LEDs can follow one of them.
// They follow the shown profile while a probe runs on it, otherwise the one
// most probes run on (the first of equals), so that a profile no probe uses
// never fills the table with a power nothing drew.

#include <vector>

class TLoadObj;
class TMVObjectList;

// Current when a probe runs on it or no probe runs on any of Profils;
// otherwise the profile of Profils most of ProbeProfiles (each probe's
// profile index; out of range: none) refer to.
TLoadObj* ReportedProfile(const TMVObjectList* Profils, TLoadObj* Current, const std::vector<int>& ProbeProfiles);
