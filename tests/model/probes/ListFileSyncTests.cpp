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

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

TEST_P(ListFileSync, ChangesAndRemovalsMergeAndConflictsAreReported)
{
    TCopy one(Kind(), File), two(Kind(), File);
    // One changes A and removes B; the other changes B and changes A too.
    Kind().SetValue(*one.Find(QStringLiteral("A")), 11);
    one.Remove(QStringLiteral("B"));
    one.Save();
    Kind().SetValue(*two.Find(QStringLiteral("A")), 12);
    Kind().SetValue(*two.Find(QStringLiteral("B")), 22);
    const TListMergeReport report = two.Save();
    EXPECT_EQ(report.BothChanged, QStringList{QStringLiteral("A")});
    EXPECT_EQ(report.KeptChanged, QStringList{QStringLiteral("B")});
    EXPECT_EQ(OnDisk(Kind(), File), (QStringList{"A=12", "B=22"}));
    const QString message = two.Sync.Message(report);
    EXPECT_TRUE(message.contains(QStringLiteral("Beide Programme haben „A“ geändert"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("gelöscht und im anderen geändert: „B“"))) << message.toStdString();

    // A change on one side only is taken; a removal of an unchanged entry too.
    TCopy three(Kind(), File), four(Kind(), File);
    Kind().SetValue(*three.Find(QStringLiteral("B")), 23);
    three.Save();
    four.Remove(QStringLiteral("A"));
    EXPECT_TRUE(four.Save().Empty());
    EXPECT_EQ(OnDisk(Kind(), File), QStringList{"B=23"});
    EXPECT_EQ(Kind().Value(*four.Find(QStringLiteral("B"))), 23);
}

TEST_P(ListFileSync, ASaveWhileAnotherCopyHoldsTheLockWritesNothing)
{
    TCopy one(Kind(), File);
    Kind().Add(*one.List, QStringLiteral("Neu"), 5);
    const QByteArray before = [&] {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QLockFile other(File + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    try {
        one.Save();
        ADD_FAILURE() << "saved although the list was locked";
    } catch (const EFileError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("wird gerade von einem anderen Programm gespeichert")))
            << e.Message().toStdString();
    }
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    other.unlock();
    one.Save();
    EXPECT_EQ(OnDisk(Kind(), File), (QStringList{"A=10", "B=20", "Neu=5"}));
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFileSync, ::testing::Values(0, 1),
                         [](const auto& Info) { return std::string(Info.param == 0 ? "HeatPumps" : "ProbeTypes"); });

} // namespace
