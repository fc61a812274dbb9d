/*
 * Decides which mesh generator runs and explains that choice. MeshGeneratorInUse checks the stored
 * location and the one beside the program anew on each call. Reason turns its result into a German
 * sentence, and TakeGeneratorFallbackNote reports a passed-over location once per run.
 * ChooseTriangleLocation is the one function here that writes TriangleLocation, and it does so
 * only when the dialog's text differs from what it showed.
 */
#include "model/settings/GeneratorLocation.h"

#include "model/settings/KPSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsExecutableProgram(const QString& Path)
{
    // Whitespace-only text counts as no program at all, whatever the file system would make of it.
    if (Path.trimmed().isEmpty()) return false;
    const QFileInfo f(Path);
    return f.isFile() && f.isExecutable();
}

QString Normalized(const QString& Path)
{
    // A relative path is made absolute against the current directory and "." or ".." parts are
    // removed, so two spellings of one file compare equal; links are not resolved.
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

QString Shown(const QString& Path)
{
    return QDir::toNativeSeparators(Path);
}

} // namespace

QString TGeneratorLocation::Reason() const
{
    switch (Source) {
    case TSource::Settings:
        return QStringLiteral("Ort aus den Einstellungen.");
    case TSource::Beside:
        return QStringLiteral("Neben dem Programm gefunden.");
    case TSource::Fallback:
        return QStringLiteral("Neben dem Programm gefunden; der eingestellte Ort \"%1\" enthält kein "
                              "ausführbares Programm und wird nicht verwendet.")
            .arg(Shown(PassedOver));
    case TSource::Missing:
        break;
    }
    // When the stored location is itself the one beside the program, only one place was tried, so
    // the sentence names no second place.
    if (IsDefaultTriangleLocation(Path))
        return QStringLiteral("Neben dem Programm liegt kein ausführbares Triangle.");
    return QStringLiteral("Weder am eingestellten Ort noch neben dem Programm (\"%1\") liegt ein "
                          "ausführbares Triangle.")
        .arg(Shown(DefaultTriangleLocation()));
}

TGeneratorLocation MeshGeneratorInUse()
{
    using S = TGeneratorLocation::TSource;
    const QString beside = DefaultTriangleLocation();
    // An empty setting counts as the location beside the program: "" becomes that path and is then
    // classed Beside, not Settings.
    const QString stored = TriangleLocation.trimmed().isEmpty() ? beside : TriangleLocation;
    const bool isBeside = IsDefaultTriangleLocation(stored);
    if (IsExecutableProgram(stored)) return {stored, isBeside ? S::Beside : S::Settings, {}};
    // The fallback is tried only when the stored location is another one; otherwise the same file
    // would be tested twice.
    if (!isBeside && IsExecutableProgram(beside)) return {beside, S::Fallback, stored};
    return {stored, S::Missing, {}};
}

bool IsDefaultTriangleLocation(const QString& Path)
{
    return Normalized(Path) == Normalized(DefaultTriangleLocation());
}

void ChooseTriangleLocation(const QString& Shown, const QString& Given)
{
    if (Given.trimmed().isEmpty()) {
        TriangleLocation = DefaultTriangleLocation();
        return;
    }
    // A field left as shown keeps whatever TriangleLocation holds, so a location found beside the
    // program is not turned into a pinned choice.
    if (Given != Shown) TriangleLocation = Given;
}

QString TakeGeneratorFallbackNote()
{
    // Function-local, so it lasts for the run: the note is returned again only when a different
    // passed-over location appears, and a second call with the same one gives an empty string.
    static QString noted;
    const TGeneratorLocation g = MeshGeneratorInUse();
    if (g.Source != TGeneratorLocation::TSource::Fallback || g.PassedOver == noted) return {};
    noted = g.PassedOver;
    return QStringLiteral("Triangle: Am eingestellten Ort \"%1\" liegt kein ausführbares Programm; "
                          "verwendet wird \"%2\" neben KP.")
        .arg(Shown(g.PassedOver), Shown(g.Path));
}
