#include "StateCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <clocale>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct TStateSource {
    std::function<void(TStateEntries&)> Read;
    std::function<void()> Prepare;
};

std::vector<TStateSource>& Sources()
{
    static std::vector<TStateSource> s;
    return s;
}

QStringList& StoreFolders()
{
    static QStringList f;
    return f;
}

QString CLocale(int Category)
{
    const char* name = std::setlocale(Category, nullptr);
    return name ? QString::fromLocal8Bit(name) : QStringLiteral("(none)");
}

void ReadLocale(TStateEntries& E)
{
    const QLocale l;
    E.insert(QStringLiteral("locale QLocale()"),
             QStringLiteral("%1, number options %2").arg(l.name()).arg(int(l.numberOptions())));
    E.insert(QStringLiteral("locale LC_ALL"), CLocale(LC_ALL));
    E.insert(QStringLiteral("locale LC_NUMERIC"), CLocale(LC_NUMERIC));
}

// The store's files are small INI files; they are read as text rather than
// through QSettings, whose objects share one cache per file with the
// program's own: a reading here must never write what a test left pending.
void ReadStoreFile(const QString& Root, const QString& File, TStateEntries& E)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) {
        E.insert(QStringLiteral("store %1").arg(File), QStringLiteral("(unreadable)"));
        return;
    }
    const QString name = QStringLiteral("store ") + QDir(Root).relativeFilePath(File);
    QString section;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq).trimmed();
        E.insert(QStringLiteral("%1 %2 %3").arg(name, section, key),
                 eq < 0 ? QString() : line.mid(eq + 1).trimmed());
    }
}

void ReadStore(TStateEntries& E)
{
    if (StoreFolders().isEmpty()) return;
    // Named from the temporary home: "user/Mirvatek/KP.conf".
    const QString home = QFileInfo(StoreFolders().first()).path();
    for (const QString& file : SettingsStoreFiles()) ReadStoreFile(home, file, E);
}

TStateEntries ReadState()
{
    TStateEntries e;
    ReadLocale(e);
    ReadStore(e);
    for (const TStateSource& s : Sources()) s.Read(e);
    return e;
}

QString Shown(const TStateEntries& E, const QString& Key)
{
    const auto it = E.find(Key);
    return it == E.end() ? QStringLiteral("(none)") : QStringLiteral("\"%1\"").arg(*it);
}

// What differs between two readings, one line per entry; empty when nothing
// does.
QString StateDifferences(const TStateEntries& Before, const TStateEntries& After)
{
    QStringList keys = Before.keys() + After.keys();
    keys.removeDuplicates();
    keys.sort();
    QString text;
    for (const QString& k : keys) {
        const QString before = Shown(Before, k), after = Shown(After, k);
        if (before != after) text += QStringLiteral("  %1: before %2, after %3\n").arg(k, before, after);
    }
    return text;
}

class TStateCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        for (const TStateSource& s : Sources())
            if (s.Prepare) s.Prepare();
    }
    void OnTestStart(const ::testing::TestInfo&) override { FBefore = ReadState(); }
    // Runs before the result is printed (listeners end in reverse order), so
    // the failure counts for this test.
    void OnTestEnd(const ::testing::TestInfo& Info) override
    {
        const QString changed = StateDifferences(FBefore, ReadState());
        if (!changed.isEmpty())
            ADD_FAILURE() << Info.test_suite_name() << "." << Info.name()
                          << " leaves program-wide state changed (entry: before, after):\n"
                          << changed.toStdString();
    }

private:
    TStateEntries FBefore;
};

} // namespace

void AddStateSource(const std::function<void(TStateEntries&)>& Read, const std::function<void()>& Prepare)
{
    Sources().push_back({Read, Prepare});
}

void InstallStateCheck(const QStringList& Folders)
{
    StoreFolders() = Folders;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TStateCheck);
}

QStringList SettingsStoreFiles()
{
    QStringList files;
    // QSettings' own files (the native format's and the INI format's), not
    // the lock files a write leaves for a moment.
    const QStringList names{QStringLiteral("*.conf"), QStringLiteral("*.ini")};
    for (const QString& root : StoreFolders()) {
        QDirIterator it(root, names, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    return files;
}
