/*
 * Tests the probe-type list: the two built-in types CreateDummy makes, and writing them to XML and
 * reading them back with unset values kept as NaN. It also covers how a load replaces the content
 * or fails and leaves the list as it was, and the three cases of LoadOrCreate. Further tests check
 * where the list file lives, how the global BHETypesFile setting steers it, and adding a type
 * through the dialog interface. Each test builds its own TBHETypelist. Written files go into a
 * QTemporaryDir, while fixtures under KP_TEST_DATA/probes are only read or copied.
 */
#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/probes/BHEDialogs.h"
#include "model/probes/BHETypelistObj.h"
#include "model/settings/ModelDefaults.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Builds the path of a fixture in the directory named by the KP_TEST_DATA macro; Latin-1 is enough
// for the plain ASCII names passed here.
QString Fixture(const char* Name) { return QDir(QStringLiteral(KP_TEST_DATA "/probes")).filePath(QString::fromLatin1(Name)); }

// Checks that L holds exactly the two types a fresh CreateDummy makes. Names and IsType are
// compared against a newly built list, not against literals, so this follows any change to the
// built-ins; casing length 100 is checked on its own.
void ExpectBuiltIns(const TBHETypelist& L)
{
    // A failed ASSERT returns from this helper, so Items(i) below never reads past a shorter list.
    ASSERT_EQ(L.Count(), 2);
    TBHETypelist builtIn;
    builtIn.CreateDummy();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(L.Items(i)->Name(), builtIn.Items(i)->Name());
        EXPECT_TRUE(L.Items(i)->IsType(*builtIn.Items(i))) << i;
        EXPECT_EQ(L.Items(i)->CasingLength(), 100);
    }
}

}  // namespace

TEST(BHETypelist, BuiltInTypes)
{
    TBHETypelist l;
    l.CreateDummy();
    ASSERT_EQ(l.Count(), 2);
    struct Case {
        const char* Name;
        TTubeType Tube;
    } cases[] = {{"STD 2U", ttDoubleU}, {"STD 1U", ttSingleU}};
    for (int i = 0; i < 2; ++i) {
        const TBHE* t = l.Items(i);
        EXPECT_EQ(t->Name(), QString::fromLatin1(cases[i].Name));
        EXPECT_EQ(t->TubeType(), cases[i].Tube);
        EXPECT_EQ(t->CasingLength(), 100);
        // Compared exactly, so the stored values must be these very doubles and not results that
        // only round to them.
        EXPECT_EQ(t->BoringRadius(), 0.075);
        EXPECT_EQ(t->CasingRadius(), 0.0125);
        EXPECT_EQ(t->TubeX(), 0.035);
        EXPECT_EQ(t->TubeY(), 0.025);
        EXPECT_EQ(t->RB(), 0.1);
        EXPECT_EQ(t->ImageIndex(), i);  // a symbol of its own, so the type dialog takes it as it is
        // NaN marks a value the type leaves unset; built-ins leave the filling conductivity and
        // the position X unset.
        EXPECT_TRUE(std::isnan(t->FillConduc()));
        EXPECT_TRUE(std::isnan(t->X()));
        EXPECT_TRUE(t->IsType(*t));
    }
}

TEST(BHETypelist, SaveAndLoadKeepsTypesAndUnsetValues)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("bhetypes.xml"));
    TBHETypelist l;
    l.CreateDummy();
    ASSERT_TRUE(l.SaveXML(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The saved file is checked as text: a UTF-8 declaration, a BHETypes root, and NaN written out
    // literally for an unset conductivity.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(text.contains("<BHETypes>"));
    EXPECT_TRUE(text.contains("<FillConductivity>NaN</FillConductivity>"));

    // A fresh list, so everything ExpectBuiltIns sees comes from the file alone.
    TBHETypelist r;
    ASSERT_TRUE(r.LoadXML(file));
    ExpectBuiltIns(r);
    EXPECT_TRUE(std::isnan(r.Items(0)->FillConduc()));
    EXPECT_TRUE(std::isnan(r.Items(1)->X()));
}

TEST(BHETypelist, LoadReplacesTheContentInDocumentOrder)
{
    // The list is filled first, so the test shows that LoadXML drops the old entries instead of
    // appending to them.
    TBHETypelist l;
    l.CreateDummy();
    ASSERT_TRUE(l.LoadXML(Fixture("bhetypes.xml")));
    ASSERT_EQ(l.Count(), 2);
    // fromUtf8 because the name holds non-ASCII letters, which must come through the fixture's
    // encoding intact.
    EXPECT_EQ(l.Items(0)->Name(), QString::fromUtf8("Große Sonde 2U"));
    EXPECT_EQ(l.Items(0)->CasingLength(), 150);
    EXPECT_EQ(l.Items(0)->ImageIndex(), 2);
    EXPECT_EQ(l.Items(1)->Name(), QStringLiteral("Koax"));
    EXPECT_EQ(l.Items(1)->TubeType(), ttCoax);
    EXPECT_EQ(l.Items(1)->RB(), 0.08);
}

TEST(BHETypelist, FailedLoadsLeaveTheListUnchanged)
{
    QTemporaryDir dir;
    // A well-formed file whose BHETypes root holds no type elements.
    const QString noRoot = QDir(dir.path()).filePath(QStringLiteral("empty.xml"));
    {
        QFile f(noRoot);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<BHETypes><Other/></BHETypes>");
    }
    // Another program's XML is no list of types, not even an empty one.
    const QString project = QDir(dir.path()).filePath(QStringLiteral("projekt.xml"));
    {
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<BHEModelingProject><Models/></BHEModelingProject>");
    }
    // Raises says whether LoadXML must throw something catchable as EKPError. CountAfter is 2
    // where the dummy list must survive, and 0 where a valid empty file clears it.
    struct Case {
        QString File;
        bool Raises;
        int CountAfter;
    } cases[] = {
        {QDir(dir.path()).filePath(QStringLiteral("fehlt.xml")), true, 2},
        {Fixture("bhetypes-truncated.xml"), true, 2},
        {project, true, 2},
        {noRoot, false, 0}, // a well-formed file without types is an empty list
    };
    for (const Case& c : cases) {
        TBHETypelist l;
        l.CreateDummy();
        if (c.Raises)
            EXPECT_THROW(l.LoadXML(c.File), EKPError) << c.File.toStdString();
        else
            EXPECT_TRUE(l.LoadXML(c.File));
        EXPECT_EQ(l.Count(), c.CountAfter) << c.File.toStdString();
    }
    TBHETypelist l;
    l.CreateDummy();
    // The same missing file must also be catchable as EFileError, the more specific type.
    EXPECT_THROW(l.LoadXML(QDir(dir.path()).filePath(QStringLiteral("fehlt.xml"))), EFileError);
    // The message shown at start-up for a damaged list: German throughout.
    try {
        l.LoadXML(Fixture("bhetypes-truncated.xml"));
        ADD_FAILURE() << "a truncated list loads";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message().toStdString(),
                  QStringLiteral("Die XML-Datei \"%1\" ist fehlerhaft: Start- und End-Tag passen nicht "
                                 "zusammen (Zeile 5, Spalte 9).")
                      .arg(QDir::toNativeSeparators(Fixture("bhetypes-truncated.xml")))
                      .toStdString());
    }
    // A well-formed file with a foreign root raises a read error, not a file error.
    EXPECT_THROW(l.LoadXML(project), EReadError);
}

TEST(BHETypelist, LoadOrCreate)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Mirvatek/bhetypes.xml"));
    // The folder is created beforehand; LoadOrCreate only has to write the file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mirvatek")));
    {  // missing: the built-in types, and the file is written
        TBHETypelist l;
        l.SetFileName(file);
        l.LoadOrCreate();
        ExpectBuiltIns(l);
        EXPECT_TRUE(QFile::exists(file));
    }
    {  // present: read
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(Fixture("bhetypes.xml"), file));
        TBHETypelist l;
        l.SetFileName(file);
        l.LoadOrCreate();
        ASSERT_EQ(l.Count(), 2);
        EXPECT_EQ(l.Items(1)->Name(), QStringLiteral("Koax"));
    }
    {  // unparseable: raises, list and file unchanged
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(Fixture("bhetypes-truncated.xml"), file));
        TBHETypelist l;
        // The list is made and renamed first, so a failed read can be seen neither replacing the
        // entries nor overwriting the damaged file with the built-ins.
        l.CreateDummy();
        l.Items(0)->SetName(QStringLiteral("eigener"));
        l.SetFileName(file);
        EXPECT_THROW(l.LoadOrCreate(), EReadError);
        ASSERT_EQ(l.Count(), 2);
        EXPECT_EQ(l.Items(0)->Name(), QStringLiteral("eigener"));
        QFile f(file), g(Fixture("bhetypes-truncated.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly) && g.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), g.readAll());
    }
}

TEST(BHETypelist, DefaultFileIsInTheListFileFolder)
{
    TBHETypelist l;
    EXPECT_EQ(l.FileName(), DefaultBHETypesFile());
    EXPECT_EQ(QFileInfo(l.FileName()).fileName(), QStringLiteral("bhetypes.xml"));
    // The folder is a fixed subfolder of the user's generic writable data location.
    EXPECT_EQ(QFileInfo(l.FileName()).absolutePath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("Mirvatek"));
}

TEST(BHETypelist, ReadFromAndSavedToTheFileTheSettingNames)
{
    QTemporaryDir dir;
    const QString saved = BHETypesFile;
    // Restores the global BHETypesFile when the test ends, even after a failed ASSERT, so later
    // tests see the setting unchanged.
    struct TRestore {
        QString Value;
        ~TRestore() { BHETypesFile = Value; }
    } restore{saved};

    // The main window makes its list before the settings are read.
    TBHETypelist l;
    const QString own = QDir(dir.path()).filePath(QStringLiteral("eigene/typen.xml"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("eigene")));
    // Set after l was constructed, so FileName must read the setting when asked rather than keep a
    // value from construction.
    BHETypesFile = own;
    EXPECT_EQ(l.FileName(), own);
    l.LoadOrCreate();
    ExpectBuiltIns(l);
    ASSERT_TRUE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("bhetypes.xml"))));

    // Another setting: the list there is read, and saved back there.
    const QString other = QDir(dir.path()).filePath(QStringLiteral("andere.xml"));
    ASSERT_TRUE(QFile::copy(Fixture("bhetypes.xml"), other));
    // The copy may keep the fixture's permissions; owner write is needed for the save below.
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    BHETypesFile = other;
    TBHETypelist m;
    m.LoadOrCreate();
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Items(1)->Name(), QStringLiteral("Koax"));
    m.Items(1)->SetName(QStringLiteral("Koax neu"));
    m.SaveXML(m.FileName());
    TBHETypelist back;
    back.LoadXML(other);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(1)->Name(), QStringLiteral("Koax neu"));
    // The first file is left alone.
    TBHETypelist first;
    first.LoadXML(own);
    ExpectBuiltIns(first);

    // A name chosen for the list itself wins over the setting.
    m.SetFileName(own);
    EXPECT_EQ(m.FileName(), own);
}

namespace {

// Replaces the type dialog: it fills the edit data with fixed values and returns Ok, so a test
// chooses whether the user confirms or cancels.
struct TTypeDialog : TBHEDialogs {
    bool Ok = false;
    bool EditBHEType(TBHETypeEditData& D) override
    {
        D.Name = QStringLiteral("Neuer Typ");
        // Numbers are given as text; AddNewType must parse them, with 0.09 becoming RB and 120 the
        // casing length.
        D.RB = QStringLiteral("0.09");
        D.Length = QStringLiteral("120");
        D.ImageIndex = 1;
        D.TubeType = ttSingleU;
        return Ok;
    }
};

}  // namespace

TEST(BHETypelist, AddNewType)
{
    TTypeDialog dlg;
    // Makes dlg the current TBHEDialogs while scope lives, so AddNewType calls EditBHEType above.
    TModelUIScope<TBHEDialogs> scope(&dlg);
    TBHETypelist l;
    l.CreateDummy();
    // With Ok false, a cancelled dialog adds nothing and returns null.
    EXPECT_EQ(l.AddNewType(), nullptr);
    EXPECT_EQ(l.Count(), 2);

    dlg.Ok = true;
    TBHE* t = l.AddNewType();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Items(2), t);
    EXPECT_EQ(t->Name(), QStringLiteral("Neuer Typ"));
    EXPECT_EQ(t->RB(), 0.09);
    EXPECT_EQ(t->CasingLength(), 120);
    EXPECT_EQ(t->ImageIndex(), 1);
    EXPECT_EQ(t->TubeType(), ttSingleU);
    // Fields the dialog data does not carry: the boring radius stays NaN and tube X is 0.
    EXPECT_TRUE(std::isnan(t->BoringRadius()));
    EXPECT_EQ(t->TubeX(), 0);
    EXPECT_FALSE(t->IsType(*t));  // radii not set: no probe is ever of this type
}
