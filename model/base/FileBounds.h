#pragma once

// The size bounds of the files the program reads, in one place. Each is
// generous for real work and only keeps a file that cannot be what it claims
// from being read into memory whole. Measured for comparison: a field of
// 1024 probes meshed with an inner element area of 1 m² (252,000 nodes,
// 505,000 elements) writes a project file of 67 MB, generator files ".node"
// and ".ele" of 14 and 15 MB, a node dump of 9 MB, a node temperature file
// of 2 MB and an XML project of 0.8 MB. The generator's largest mesh (three
// million added points) gives some 800 MB of project file and 180 MB per
// generator file; the bounds below still hold it.

#include <QtGlobal>

inline constexpr qint64 FileBoundMiB = 1024 * 1024;

// Project file ".kpm".
inline constexpr qint64 MaxProjectFileBytes = 1024 * FileBoundMiB;
// XML documents: project, thermal model, probe types.
inline constexpr qint64 MaxXmlFileBytes = 64 * FileBoundMiB;
// Heat-pump list and other object-list files.
inline constexpr qint64 MaxListFileBytes = 64 * FileBoundMiB;
// Node temperature file ".kpt": eight bytes per node.
inline constexpr qint64 MaxNodeTemperatureFileBytes = 64 * FileBoundMiB;
// The generator's ".node" and ".ele" files and node dumps (text, a line per
// node or element): the generator's largest mesh fits.
inline constexpr qint64 MaxMeshTextFileBytes = 512 * FileBoundMiB;
// Time series of loads (text).
inline constexpr qint64 MaxTimeSeriesFileBytes = 128 * FileBoundMiB;
// Spreadsheets of loads (".xls").
inline constexpr qint64 MaxSpreadsheetFileBytes = 256 * FileBoundMiB;
// Pictures: the background map and the logo.
inline constexpr qint64 MaxPictureFileBytes = 1024 * FileBoundMiB;
// World file beside a picture: only its first lines count, so only this much
// of it is read.
inline constexpr qint64 MaxWorldFileBytes = 64 * 1024;
