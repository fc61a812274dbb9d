// Two running copies of the program share the heat-pump list and the
// probe-type list. Each writes its whole list; without a lock and a merge the
// copy that wrote last dropped what the other had added. Both lists, the same
// cases: two list objects on one file stand for the two copies.

#include "model/base/KPError.h"
#include "model/base/ListFileSync.h"
#include "model/base/MVStreamList.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/LoadStreamClasses.h"
#include "model/probes/BHETypelistObj.h"
#include "tests/HeldListLock.h"
#include "tests/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One kind of list: how the test makes, adds to and changes it.
struct TListKind {
    const char* What;
    const char* FileName;
    std::function<std::unique_ptr<TMVObjectList>()> Make;
    std::function<TListFileFormat()> Format;
    // Appends an entry Name whose one telling value is Value.
    std::function<void(TMVObjectList&, const QString&, double)> Add;
    std::function<void(TObject&, double)> SetValue;
    std::function<double(const TObject&)> Value;
};

const TListKind Kinds[] = {
    {"heat pumps", "heatpumps.kph", [] { return std::unique_ptr<TMVObjectList>(new THeatPumplist); },
     HeatPumpListFormat,
     [](TMVObjectList& L, const QString& Name, double V) {
         THeatpump* hp = static_cast<THeatPumplist&>(L).AddHeatPump();
         hp->SetName(Name);
         hp->SetWaterTemperature(V);
     },
     [](TObject& O, double V) { static_cast<THeatpump&>(O).SetWaterTemperature(V); },
     [](const TObject& O) { return static_cast<const THeatpump&>(O).WaterTemperature(); }},
    {"probe types", "bhetypes.xml", [] { return std::unique_ptr<TMVObjectList>(new TBHETypelist); },
     BHETypeListFormat,
     [](TMVObjectList& L, const QString& Name, double V) {
         auto t = std::make_unique<TBHE>();
         t->SetName(Name);
         t->SetCasingLength(V);
         static_cast<TBHETypelist&>(L).Add(std::move(t));
     },
     [](TObject& O, double V) { static_cast<TBHE&>(O).SetCasingLength(V); },
     [](const TObject& O) { return static_cast<const TBHE&>(O).CasingLength(); }},
};

// One running copy: its list in memory and its view of the file.
struct TCopy {
    TCopy(const TListKind& K, const QString& File)
        : Kind(K), FileName(File), List(K.Make()), Sync(QStringLiteral("Die Liste"), K.Format())
    {
        if (QFile::exists(File)) List = K.Format().Read(File);
        Sync.Loaded(*List);
    }
    TListMergeReport Save() { return Sync.Save(FileName, *List); }
    TObject* Find(const QString& Name) const
    {
        const TListFileFormat f = Kind.Format();
        for (int i = 0; i < List->Count(); ++i)
            if (f.Name(*List->Items(i)) == Name) return List->Items(i);
        return nullptr;
    }
    void Remove(const QString& Name) { List->Remove(Find(Name)); }
    const TListKind& Kind;
    QString FileName;
    std::unique_ptr<TMVObjectList> List;
    TListFileSync Sync;
};

// Name=value of every entry, in order, of the list in File.
QStringList OnDisk(const TListKind& K, const QString& File)
{
    const TListFileFormat f = K.Format();
    const std::unique_ptr<TMVObjectList> l = f.Read(File);
    QStringList r;
    for (int i = 0; i < l->Count(); ++i)
        r << f.Name(*l->Items(i)) + QLatin1Char('=') + QString::number(K.Value(*l->Items(i)));
    return r;
}

class ListFileSync : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        RegisterLoadStreamClasses();
        File = Dir.filePath(QString::fromLatin1(Kind().FileName));
        // The list both copies start from.
        TCopy first(Kind(), File);
        Kind().Add(*first.List, QStringLiteral("A"), 10);
        Kind().Add(*first.List, QStringLiteral("B"), 20);
        first.Save();
    }
    const TListKind& Kind() const { return Kinds[GetParam()]; }
    QTemporaryDir Dir;
    QString File;
};

TEST_P(ListFileSync, WhatEitherCopyAddedIsKept)
{
    TCopy one(Kind(), File), two(Kind(), File);
    Kind().Add(*one.List, QStringLiteral("Eins"), 1);
    EXPECT_TRUE(one.Save().Empty());
    Kind().Add(*two.List, QStringLiteral("Zwei"), 2);
    EXPECT_TRUE(two.Save().Empty());
    EXPECT_EQ(OnDisk(Kind(), File), (QStringList{"A=10", "B=20", "Zwei=2", "Eins=1"}));
    // The second copy's list now holds the first one's entry as well; the
    // first sees the second's with its next save, and nothing goes.
    EXPECT_NE(two.Find(QStringLiteral("Eins")), nullptr);
    Kind().Add(*one.List, QStringLiteral("Drei"), 3);
    one.Save();
    EXPECT_EQ(OnDisk(Kind(), File), (QStringList{"A=10", "B=20", "Eins=1", "Drei=3", "Zwei=2"}));
    EXPECT_EQ(one.List->Count(), 5);
    // No lock is left behind.
    EXPECT_FALSE(QFile::exists(File + QStringLiteral(".lock")));
}

// What one copy does to its list before it saves: remove or change the
// Index-th entry, or add one.
struct TStep {
    enum { Remove, Set, Add } Kind;
    int Index;
    const char* Name;
    double Value;
};

// First saves one, then two; the file and two's report must show that no
// entry either side added or changed was lost, none removed came back, and
// no entry only one side touched changed.
struct TMergeCase {
    const char* What;
    QStringList Start;
    std::vector<TStep> One, Two;
    QStringList Expected;
    QStringList AddedBoth, BothChanged, RemovedThere, RemovedHere;
};

const TMergeCase MergeCases[] = {
    {"both add one name with different values: both kept",
     {"A=10"}, {{TStep::Add, 0, "Gleich", 40}}, {{TStep::Add, 0, "Gleich", 55}},
     {"A=10", "Gleich=55", "Gleich=40"}, {"Gleich"}, {}, {}, {}},
    {"both add the same entry: one",
     {"A=10"}, {{TStep::Add, 0, "Gleich", 40}}, {{TStep::Add, 0, "Gleich", 40}},
     {"A=10", "Gleich=40"}, {}, {}, {}, {}},
    {"one removes the first X, the other changes the second",
     {"X=1", "X=2"}, {{TStep::Remove, 0, "", 0}}, {{TStep::Set, 1, "", 20}},
     {"X=20"}, {}, {}, {}, {}},
    {"one changes the second X, the other removes the first",
     {"X=1", "X=2"}, {{TStep::Set, 1, "", 20}}, {{TStep::Remove, 0, "", 0}},
     {"X=20"}, {}, {}, {}, {}},
    {"one removes the first X, the other changes that one",
     {"A=10", "B=20", "X=1", "X=2"}, {{TStep::Remove, 2, "", 0}}, {{TStep::Set, 2, "", 11}},
     {"A=10", "B=20", "X=11", "X=2"}, {}, {}, {"X"}, {}},
    {"one changes the first X, the other removes that one",
     {"A=10", "B=20", "X=1", "X=2"}, {{TStep::Set, 2, "", 11}}, {{TStep::Remove, 2, "", 0}},
     {"A=10", "B=20", "X=2", "X=11"}, {}, {}, {}, {"X"}},
    {"each changes another X",
     {"X=1", "X=2"}, {{TStep::Set, 0, "", 10}}, {{TStep::Set, 1, "", 20}},
     {"X=10", "X=20"}, {}, {}, {}, {}},
    {"both change the same X",
     {"X=1", "X=2"}, {{TStep::Set, 0, "", 10}}, {{TStep::Set, 0, "", 12}},
     {"X=12", "X=2"}, {}, {"X"}, {}, {}},
    {"one removes one of two equal entries, the other changes one",
     {"X=1", "X=1"}, {{TStep::Remove, 0, "", 0}}, {{TStep::Set, 1, "", 5}},
     {"X=5"}, {}, {}, {}, {}},
    {"both change A, one removes B, the other changes it",
     {"A=10", "B=20"}, {{TStep::Set, 0, "", 11}, {TStep::Remove, 1, "", 0}},
     {{TStep::Set, 0, "", 12}, {TStep::Set, 1, "", 22}},
     {"A=12", "B=22"}, {}, {"A"}, {"B"}, {}},
    {"a change on one side, a removal of another entry on the other",
     {"A=10", "B=20"}, {{TStep::Set, 1, "", 23}}, {{TStep::Remove, 0, "", 0}},
     {"B=23"}, {}, {}, {}, {}},
};

TEST_P(ListFileSync, NoEntryIsLostOrComesBack)
{
    for (const TMergeCase& c : MergeCases) {
        SCOPED_TRACE(c.What);
        QFile::remove(File);
        {
            TCopy first(Kind(), File);
            first.List->Clear();
            for (const QString& e : c.Start)
                Kind().Add(*first.List, e.section('=', 0, 0), e.section('=', 1).toDouble());
            first.Save();
        }
        TCopy one(Kind(), File), two(Kind(), File);
        const auto apply = [this](TCopy& Copy, const std::vector<TStep>& Steps) {
            for (const TStep& s : Steps) {
                if (s.Kind == TStep::Remove) Copy.List->Delete(s.Index);
                if (s.Kind == TStep::Set) Kind().SetValue(*Copy.List->Items(s.Index), s.Value);
                if (s.Kind == TStep::Add) Kind().Add(*Copy.List, QString::fromUtf8(s.Name), s.Value);
            }
        };
        apply(one, c.One);
        apply(two, c.Two);
        EXPECT_TRUE(one.Save().Empty());
        const TListMergeReport report = two.Save();
        EXPECT_EQ(OnDisk(Kind(), File), c.Expected);
        EXPECT_EQ(report.AddedBoth, c.AddedBoth);
        EXPECT_EQ(report.BothChanged, c.BothChanged);
        EXPECT_EQ(report.RemovedThere, c.RemovedThere);
        EXPECT_EQ(report.RemovedHere, c.RemovedHere);
        // The list in memory is the file, and the first copy gets the same
        // entries with its next save.
        EXPECT_FALSE(two.Sync.Unsaved(*two.List));
        one.Save();
        QStringList after = OnDisk(Kind(), File), expected = c.Expected;
        after.sort();
        expected.sort();
        EXPECT_EQ(after, expected);
    }
}

TEST_P(ListFileSync, TheReportSaysWhatHappened)
{
    TListMergeReport report;
    report.AddedBoth << QStringLiteral("Gleich");
    report.BothChanged << QStringLiteral("A");
    report.RemovedThere << QStringLiteral("B");
    report.RemovedHere << QStringLiteral("C") << QStringLiteral("D");
    const QString message = TCopy(Kind(), File).Sync.Message(report);
    for (const char* part : {"Beide Programme haben einen Eintrag „Gleich“ hinzugefügt",
                             "Beide Einträge sind erhalten", "Beide Programme haben „A“ geändert",
                             "Sie haben „B“ geändert, das andere Programm hat den Eintrag gelöscht",
                             "Sie haben „C“, „D“ gelöscht, das andere Programm hat die Einträge geändert"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part << "\n" << message.toStdString();
}

TEST_P(ListFileSync, AChangeStaysUnsavedUntilItIsSaved)
{
    TCopy one(Kind(), File);
    EXPECT_FALSE(one.Sync.Unsaved(*one.List));
    Kind().SetValue(*one.Find(QStringLiteral("A")), 12);
    EXPECT_TRUE(one.Sync.Unsaved(*one.List));
    one.Save();
    EXPECT_FALSE(one.Sync.Unsaved(*one.List));
}

// Files beside a list are the user's, whatever they are called: a copy kept
// as "<list>.backup" or "<list>.orig01", or one with six letters and digits
// after the dot as a temporary file would have. A save keeps them byte for
// byte. Only the program's own temporary copies, which a save cut off after
// naming one leaves, are removed.
TEST_P(ListFileSync, ASaveKeepsTheUsersFilesAndRemovesOnlyItsOwnCopies)
{
    const QString list = QString::fromLatin1(Kind().FileName);
    QFile original(File);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray copy = original.readAll();
    original.close();
    const QStringList users = {list + QStringLiteral(".backup"), list + QStringLiteral(".orig01"),
                               list + QStringLiteral(".Ab12Cd"), list + QStringLiteral(".QWERTZ"),
                               QLatin1Char('.') + list + QStringLiteral(".Ab12Cd"),
                               QLatin1Char('.') + list + QStringLiteral(".kp-temp-B3XK9ZZ"),
                               QLatin1Char('.') + list + QStringLiteral(".kp-temp-backup"),
                               QStringLiteral(".liste.xml.kp-temp-B3XK9Z")};
    for (const QString& n : users) WriteFile(Dir.filePath(n), copy + n.toUtf8());
    const QStringList own = {QLatin1Char('.') + list + QStringLiteral(".kp-temp-B3XK9Z"),
                             QLatin1Char('.') + list + QStringLiteral(".kp-temp-QWRTZ7")};
    for (const QString& n : own) WriteFile(Dir.filePath(n), "abgebrochen");

    TCopy one(Kind(), File);
    Kind().Add(*one.List, QStringLiteral("Neu"), 5);
    one.Save();
    for (const QString& n : users) {
        QFile f(Dir.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
        EXPECT_EQ(f.readAll(), copy + n.toUtf8()) << n.toStdString();
    }
    for (const QString& n : own) EXPECT_FALSE(QFile::exists(Dir.filePath(n))) << n.toStdString();
    EXPECT_EQ(OnDisk(Kind(), File), (QStringList{"A=10", "B=20", "Neu=5"}));
    // The save itself left nothing beside the list.
    QStringList expected = users;
    expected << list;
    QStringList present = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
    expected.sort();
    present.sort();
    EXPECT_EQ(present, expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFileSync, ::testing::Values(0, 1),
                         [](const auto& Info) { return std::string(Info.param == 0 ? "HeatPumps" : "ProbeTypes"); });

} // namespace

// The lock does not depend on the kind of list: the heat-pump list stands
// for both.
class ListFileLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterLoadStreamClasses();
        File = Dir.filePath(QStringLiteral("heatpumps.kph"));
    }
    // Saves a changed list while another program holds the lock: refused
    // with that program named, nothing written, the change kept unsaved; the
    // message is returned.
    QString RefusedSave(TCopy& Copy)
    {
        const QByteArray before = Bytes();
        Kinds[0].Add(*Copy.List, QStringLiteral("Neu"), 5);
        QString message;
        try {
            Copy.Save();
            ADD_FAILURE() << "saved although the list was locked";
        } catch (const EFileError& e) {
            message = e.Message();
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(Copy.Sync.Unsaved(*Copy.List));
        return message;
    }
    QByteArray Bytes() const
    {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir Dir;
    QString File;
};

// A program that saves just now is waited for a little, then the user is
// asked to try again soon.
TEST_F(ListFileLock, AProgramSavingJustNowIsNamed)
{
    TCopy one(Kinds[0], File);
    THeldListLock held(File + QStringLiteral(".lock"));
    ASSERT_TRUE(held.Holding());
    const QString message = RefusedSave(one);
    for (const QString& part : {QStringLiteral("Ein anderes laufendes Programm"),
                                QStringLiteral("Prozess %1").arg(held.Pid()), QStringLiteral("gleich noch einmal")})
        EXPECT_TRUE(message.contains(part)) << message.toStdString();
    // Once it ends, the change goes with the next save.
    held.End();
    one.Save();
    EXPECT_EQ(OnDisk(Kinds[0], File), QStringList{"Neu=5"});
}

// A program stuck for a minute is not waited for; the message says it
// hangs, since when, and what to do.
TEST_F(ListFileLock, AHungProgramIsNamedWithItsTime)
{
    TCopy one(Kinds[0], File);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-60);
    THeldListLock held(File + QStringLiteral(".lock"), since);
    ASSERT_TRUE(held.Holding());
    const QString message = RefusedSave(one);
    for (const QString& part :
         {QStringLiteral("Ein anderes laufendes Programm"), QStringLiteral("Prozess %1").arg(held.Pid()),
          QStringLiteral("seit ") + since.toString(QStringLiteral("dd.MM.yyyy, HH:mm:ss")),
          QStringLiteral("hängt vermutlich"), QStringLiteral("Beenden Sie es")})
        EXPECT_TRUE(message.contains(part)) << message.toStdString();
    // Still held: still refused, the change still kept.
    RefusedSave(one);
    held.End();
    one.Save();
    EXPECT_EQ(OnDisk(Kinds[0], File), (QStringList{"Neu=5", "Neu=5"}));
}
