/*
 * Drives the external mesh generator for one input file. Execute first deletes the .1.node and
 * .1.ele files of an earlier run, then CheckFiles confirms that the program and the input exist,
 * and RunGenerator starts the program through QProcess with the split switch string followed by
 * the input's base path. WaitForGenerator waits for the program in short slices. In each slice it
 * asks the installed TTriangleDialogs hook whether to go on and enforces FTimeoutMs, and it turns
 * a failed start, a crash, a nonzero exit or a missing output into an exception. FPathToExe,
 * FCommandLineParams and FInputFile are the state these steps read, and SettingsDialog writes the
 * first two back only when its dialog is confirmed.
 */
#include "model/mesh/TriangleComp.h"

#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The generator's own words end the message; a chatty one is cut short.
constexpr qsizetype MaxOutputChars = 4000;
// After a kill the process must be gone quickly; this only bounds the wait.
constexpr int KillWaitMs = 5000;
// How often a running generator asks whether the user cancelled it.
constexpr int PollMs = 50;

QString WithOutput(const QString& Message, const QString& Output)
{
    // Puts the generator's text after a blank line; with no text the message stays alone, without
    // trailing blank lines.
    return Output.isEmpty() ? Message : Message + QStringLiteral("\n\n") + Output;
}

QString ProcessOutput(QProcess& P)
{
    QString Out = QString::fromLocal8Bit(P.readAll()).trimmed();
    // Keeps only the tail and marks the cut with a leading ellipsis; 4500 characters of output
    // become "…" plus the last 4000.
    if (Out.size() > MaxOutputChars) Out = QStringLiteral("…") + Out.right(MaxOutputChars);
    return Out;
}

}  // namespace

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    const qsizetype Slash = FileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    // Only '/' counts as a separator, and a dot counts only after the last slash. So "run.1/mesh"
    // with ".poly" gives "run.1/mesh.poly", while "a/b.node" with an empty Ext gives "a/b".
    return (Dot > Slash ? FileName.left(Dot) : FileName) + Ext;
}

// Starts with the switches -pq and the program beside the application; the input stays empty until
// SetInputFile.
TTriangleWrapper::TTriangleWrapper()
    : FCommandLineParams(QStringLiteral("-pq")), FPathToExe(DefaultPathToExe())
{
}

QString TTriangleWrapper::DefaultPathToExe()
{
    // Without a QCoreApplication instance the bare name "triangle" is returned, which QFileInfo
    // then resolves against the current directory.
    const QString Dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return Dir.isEmpty() ? QStringLiteral("triangle") : QDir(Dir).filePath(QStringLiteral("triangle"));
}

QString TTriangleWrapper::BasePath() const
{
    // OutputNodeFile and OutputEleFile append their suffixes to this same base, so output names
    // follow the input's name.
    const QString Base = ChangeFileExt(FInputFile, QString());
    // A relative name beginning with "-" would be read as switches.
    return Base.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + Base : Base;
}

QStringList TTriangleWrapper::Arguments() const
{
    // The switch string is split like a shell command line, so "-pq -a0.5" becomes two arguments;
    // the base path always comes last.
    return QProcess::splitCommand(FCommandLineParams) << BasePath();
}

QString TTriangleWrapper::InputPath() const
{
    // Any letter p anywhere in the switch string selects the .poly input: "-pq" gives .poly, "-q"
    // gives .node.
    const bool Poly = FCommandLineParams.contains(QLatin1Char('p'));
    return ChangeFileExt(FInputFile, Poly ? QStringLiteral(".poly") : QStringLiteral(".node"));
}

QString TTriangleWrapper::OutputNodeFile() const
{
    return BasePath() + QStringLiteral(".1.node");
}

QString TTriangleWrapper::OutputEleFile() const
{
    return BasePath() + QStringLiteral(".1.ele");
}

bool TTriangleWrapper::CheckFiles()
{
    // The program is checked first, so a missing program ends the check even when the input is
    // missing too.
    if (!QFileInfo(FPathToExe).isFile()) {
        const QString Msg = QStringLiteral("Die ausführbare Datei für Triangle \"%1\" wurde nicht gefunden.\r\n\r\n"
                                           "Möchten Sie jetzt den Dateiort angeben?")
                                .arg(FPathToExe);
        // This run still ends here; what the user chose is what the next one uses.
        if (ModelUI<TPrompts>().AskYesNo(Msg) == TPromptResult::Yes && SettingsDialog() == mrOk && OnSettingsChosen)
            OnSettingsChosen(*this);
        return false;
    }
    const QString Input = InputPath();
    if (QFileInfo(Input).isFile()) return true;
    // Uses the same p test as InputPath, so the message names exactly the file that was looked
    // for.
    if (FCommandLineParams.contains(QLatin1Char('p')))
        ModelUI<TPrompts>().ShowError(QStringLiteral("POLY-Datei nicht gefunden!\r\nDer Aufruf von Triangle erfolgt "
                                                     "mit dem Parameter -p.\r\nDie Eingabedatei \"%1\" wurde aber "
                                                     "nicht gefunden.")
                                          .arg(Input));
    else
        ModelUI<TPrompts>().ShowError(QStringLiteral("NODE-Datei nicht gefunden!\r\nDer Aufruf von Triangle erfolgte "
                                                     "ohne den Parameter -p.\r\nDie Eingabedatei \"%1\" wurde aber "
                                                     "nicht gefunden.")
                                          .arg(Input));
    return false;
}

int TTriangleWrapper::Execute()
{
    // Gone first, whatever follows: a mesh left from an earlier run must
    // never be read back as the result of this one.
    if (!FInputFile.isEmpty()) RemoveOldOutputs();
    // A failed check returns mrCancel without throwing; CheckFiles has already shown the user a
    // message.
    if (!CheckFiles()) return mrCancel;
    RunGenerator();
    return mrOk;
}

void TTriangleWrapper::RemoveOldOutputs() const
{
    // Only existing files are deleted. One that exists but cannot be removed raises EFileError,
    // which escapes Execute before CheckFiles runs.
    for (const QString& F : {OutputNodeFile(), OutputEleFile()})
        if (QFileInfo::exists(F) && !QFile::remove(F))
            throw EFileError(QStringLiteral("Die alte Ausgabedatei \"%1\" von Triangle konnte nicht gelöscht werden.")
                                 .arg(F));
}

void TTriangleWrapper::RunGenerator() const
{
    QProcess P;
    // Standard error is merged into standard output, so ProcessOutput collects both from one
    // stream.
    P.setProcessChannelMode(QProcess::MergedChannels);
    // The file CheckFiles found, not a namesake somewhere on the search path.
    P.setProgram(QFileInfo(FPathToExe).absoluteFilePath());
    P.setArguments(Arguments());
    // The hook is fetched once, so GeneratorStarted and GeneratorFinished reach the same object;
    // Finished is sent on both the normal and the exception path.
    TTriangleDialogs& Hooks = ModelUI<TTriangleDialogs>();
    Hooks.GeneratorStarted();
    try {
        WaitForGenerator(P);
    } catch (...) {
        Hooks.GeneratorFinished();
        throw;
    }
    Hooks.GeneratorFinished();
}

void TTriangleWrapper::WaitForGenerator(QProcess& P) const
{
    P.start(QIODevice::ReadOnly);
    // -1 waits for the start without any limit.
    if (!P.waitForStarted(-1))
        throw EKPError(QStringLiteral("Triangle \"%1\" konnte nicht gestartet werden: %2")
                           .arg(FPathToExe, P.errorString()));
    // Waiting in short slices lets the user interface stay alive and end
    // the generator; a half-written mesh is removed then.
    const auto Stop = [&] {
        // kill ends the process at once, so its files may be half written; the removal below
        // deletes them.
        P.kill();
        P.waitForFinished(KillWaitMs);
        const QString Output = ProcessOutput(P);
        try {
            RemoveOldOutputs();
        } catch (const EKPError&) {
            // The generator's end is what the user must learn about.
        }
        return Output;
    };
    QElapsedTimer Clock;
    Clock.start();
    // waitForFinished returns false both when the slice ran out and when the process had already
    // ended, so the state is checked again before the slice is treated as still running.
    while (P.state() != QProcess::NotRunning && !P.waitForFinished(PollMs)) {
        if (P.state() == QProcess::NotRunning) break;
        if (!ModelUI<TTriangleDialogs>().GeneratorRunning()) {
            Stop();
            throw EMeshCancelled(QStringLiteral("Triangle wurde abgebrochen. Das FE-Netz bleibt unverändert."));
        }
        // A time-out of zero or less disables the limit; the message gives the limit in seconds as
        // FTimeoutMs / 1000.
        if (FTimeoutMs > 0 && Clock.elapsed() >= FTimeoutMs) {
            const QString Output = Stop();
            throw EKPError(WithOutput(QStringLiteral("Triangle ist nach %1 s nicht fertig geworden und wurde abgebrochen.")
                                          .arg(FloatToStr(FTimeoutMs / 1000.0)),
                                      Output));
        }
    }
    const QString Output = ProcessOutput(P);
    // A crash is reported before the exit code, whose value only means something after a normal
    // exit. The output files are checked only after exit code 0.
    if (P.exitStatus() == QProcess::CrashExit)
        throw EKPError(WithOutput(QStringLiteral("Triangle ist abgestürzt."), Output));
    if (P.exitCode() != 0)
        throw EKPError(
            WithOutput(QStringLiteral("Triangle ist mit dem Fehlercode %1 beendet worden.").arg(P.exitCode()), Output));
    // A zero exit alone is not enough: both result files must exist as regular files.
    for (const QString& F : {OutputNodeFile(), OutputEleFile()})
        if (!QFileInfo(F).isFile())
            throw EKPError(WithOutput(QStringLiteral("Triangle hat die Datei \"%1\" nicht erzeugt.").arg(F), Output));
}

int TTriangleWrapper::SettingsDialog()
{
    // Works on a copy, so a cancelled dialog leaves both fields unchanged.
    TTriangleSettingsData Data{FPathToExe, FCommandLineParams};
    if (!ModelUI<TTriangleDialogs>().EditTriangleSettings(Data)) return mrCancel;
    FPathToExe = Data.PathToExe;
    FCommandLineParams = Data.CommandLineParams;
    return mrOk;
}
