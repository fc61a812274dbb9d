#pragma once

// The labels of the fields whose values the model checks again where they
// come in from a file or start a run: the windows label their fields with
// them, and the checks quote them, so that a refusal names the field as the
// user sees it.

#include <QString>

namespace FieldLabel {

// The run page.
inline const QString Duration = QStringLiteral("Dauer [d]");
inline const QString FieldStep = QStringLiteral("Δt Untergrundmodell [min]");
inline const QString TimeMultiplier = QStringLiteral("Multiplikator Lastseite");
inline const QString DataFileStem = QStringLiteral("Datei Stammname");

// The piping page.
inline const QString FieldFlow = QStringLiteral("Durchfluß [m³/h]");

// The month profile of the load page.
inline const QString COPHeating = QStringLiteral("COP Heizen");
inline const QString COPCooling = QStringLiteral("COP Kühlen");

// The probe dialog and the lists of probes and probe types. RB is written
// with one unit sign wherever it is shown.
inline const QString ProbeLength = QStringLiteral("Länge [m]");
inline const QString ProbeRB = QStringLiteral("RB [m·K/W]");
inline const QString ProbeX = QStringLiteral("X [m]");
inline const QString ProbeY = QStringLiteral("Y [m]");
// No window edits it: it comes with the probe type.
inline const QString BoreholeRadius = QStringLiteral("Bohrlochradius [m]");

// The groundwater dialog.
inline const QString GWDirection = QStringLiteral("Richtung °");
inline const QString GWKf = QStringLiteral("Durchlässigkeitsbeiwert Kf m/s");
inline const QString GWGradient = QStringLiteral("Gradient");
inline const QString GWPorosity = QStringLiteral("Porosität");
inline const QString GWThickness = QStringLiteral("wasserdurchströmte Mächtigkeit m");
inline const QString GWTransportStep = QStringLiteral("Transportschritt d");

} // namespace FieldLabel
