// kp_validation OUTDIR [--quick] [case …]: runs the model cases of the
// validation page and writes their plot data and tables into OUTDIR.
// Cases: single, steps, switched, scan, short, paused, inner, walls, decades,
// heatpump, pumpdaily, seasons, groundwater (all by default).

#include "tools/validation/ValidationCases.h"

#include "model/base/KPError.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <functional>
#include <map>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Numbers are printed and parsed with a '.' decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = app.arguments().mid(1);
    validation::TOptions options;
    // --quick may stand anywhere among the arguments; it is removed before the output directory is
    // taken.
    options.Quick = args.removeAll(QStringLiteral("--quick")) > 0;
    // Without an output directory the usage is printed and the exit code is 2.
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kp_validation OUTDIR [--quick] [single|steps|switched|scan|short|paused|inner|walls|decades|"
                     "heatpump|pumpdaily|seasons|groundwater …]\n");
        return 2;
    }
    // The first remaining argument is the output directory; any others are case names.
    options.Dir = args.takeFirst();
    // mkpath also creates missing parents and succeeds when the directory already exists.
    if (!QDir().mkpath(options.Dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(options.Dir));
        return 1;
    }
    // The program's settings of this user stay untouched: every value a case
    // depends on is set by the case.
    QTemporaryDir work;
    // Both settings formats and the XDG config location point into the temporary directory, which
    // is removed when main returns.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, work.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    qputenv("XDG_CONFIG_HOME", work.path().toUtf8());
    RegisterStreamClasses();
    // The settings are reset inside the temporary location, so every case starts from the
    // program's defaults.
    ResetProgramSettings();
    ProgramSettings();
    // The model's temporary files go into the same temporary directory.
    TempDir = work.filePath(QStringLiteral("tmp"));
#if defined(KP_TRIANGLE_EXE)
    TriangleLocation = QStringLiteral(KP_TRIANGLE_EXE);
#endif

    const std::map<QString, std::function<void(const validation::TOptions&)>> cases = {
        {QStringLiteral("single"), validation::SingleProbe},     {QStringLiteral("steps"), validation::StepSettings},
        {QStringLiteral("switched"), validation::SwitchedLoads},
        {QStringLiteral("inner"), validation::InnerElements},
        {QStringLiteral("pumpdaily"), validation::HeatpumpDailySolves},
        {QStringLiteral("walls"), validation::FieldWalls},
        {QStringLiteral("decades"), validation::FieldDecades},   {QStringLiteral("heatpump"), validation::Heatpump},
        {QStringLiteral("groundwater"), validation::Groundwater},
        {QStringLiteral("scan"), validation::WallStepScan},
        {QStringLiteral("short"), validation::ShortLoadSteps},
        {QStringLiteral("paused"), validation::PausedStepChanges},
        {QStringLiteral("seasons"), validation::HeatpumpSeasons}};
    const QStringList order = {QStringLiteral("single"),   QStringLiteral("steps"),     QStringLiteral("switched"),
                               QStringLiteral("scan"),     QStringLiteral("short"),     QStringLiteral("paused"),
                               QStringLiteral("inner"),    QStringLiteral("walls"),     QStringLiteral("heatpump"),
                               QStringLiteral("pumpdaily"), QStringLiteral("seasons"),  QStringLiteral("groundwater"),
                               QStringLiteral("decades")};
    // Named cases run in the order given, and a name given twice runs twice.
    const QStringList chosen = args.isEmpty() ? order : args;
    for (const QString& name : chosen) {
        const auto c = cases.find(name);
        // An unknown name stops with code 2, after any earlier cases have already written their
        // files.
        if (c == cases.end()) {
            std::fprintf(stderr, "unknown case %s\n", qPrintable(name));
            return 2;
        }
        QElapsedTimer timer;
        timer.start();
        try {
            c->second(options);
        } catch (const EKPError& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(e.Message()));
            return 1;
        }
        // Each finished case prints its name and its time in seconds.
        std::printf("%-12s %6.1f s\n", qPrintable(name), timer.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    return 0;
}
