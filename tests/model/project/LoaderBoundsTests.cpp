// Every loader of a file from outside reads a bounded amount: a file of two
// gigabytes whose first bytes look right, an endless device and a FIFO
// without a writer are each refused at once with a German message, after at
// most the bytes of a signature were read (observed through the file
// reader's count, not through timings).

#include "ProjectTestUtil.h"
#include "model/base/FileRead.h"
#include "model/loads/HeatpumpObj.h"
#include "model/loads/PowerSeriesFile.h"
#include "model/map/GeoTIFF.h"
#include "model/map/PictureReader.h"
#include "model/probes/BHETypelistObj.h"

#include <sys/stat.h>

namespace {

constexpr qint64 TwoGiB = qint64(2) * 1024 * 1024 * 1024;
// The longest signature any loader looks at.
constexpr qint64 MaxHeadBytes = 4096;
// A mesh file's small partner, read before the file under test.
constexpr qint64 MaxPartnerBytes = 64;

struct TLoader {
    const char* What;
    const char* Ext; // the file's extension
    QByteArray Head; // first bytes that pass the loader's signature
    std::function<void(const QString&)> Load;
};

QByteArray ProjectHead()
{
    TMemoryStream s;
    WriteStringToStream(s, TProject::Signature());
    s.WriteInt32(ProgramVersionMajor);
    s.WriteInt32(ProgramVersionMinor);
    return s.Data();
}

QByteArray HeatpumpListHead()
{
    TMemoryStream s;
    s.WriteByte(1);
    s.WriteInt32(1);
    WriteStringToStream(s, QStringLiteral("THeatpump"));
    return s.Data();
}

std::vector<TLoader> Loaders()
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BHEModelingProject>";
    auto mesh = [](const QString& File) {
        T2DTriangleTransient fe;
        fe.GenerateGridFromTriangle(File);
    };
    return {
        {"project file", ".kpm", ProjectHead(), [](const QString& F) { TProject().Load(F); }},
        {"project XML", ".xml", xml, [](const QString& F) { TProject().LoadXML(F); }},
        {"model XML", ".xml", xml, [](const QString& F) { TThermModel().LoadXML(F); }},
        {"probe types", ".xml", xml, [](const QString& F) { TBHETypelist().LoadXML(F); }},
        {"heat-pump list", ".kph", HeatpumpListHead(),
         [](const QString& F) { THeatPumplist().LoadFromFile(F); }},
        {"node temperatures", ".kpt", QByteArray(8, '\0'),
         [](const QString& F) { TThermModel().LoadInitConditons(F); }},
        {"generator nodes", ".node", "4 2 0 1\n", mesh},
        {"generator elements", ".ele", "2 3 0\n", mesh},
        {"node dump", ".txt", "0\t0\t10\n",
         [](const QString& F) { T2DTriangleTransient().ReadFCustomFromFile(F); }},
        {"time series", ".txt", "Datum\tLeistung\n", [](const QString& F) { ReadPowerSeriesFile(F); }},
        {"map picture", ".png", "\x89PNG\r\n\x1a\n", [](const QString& F) { ReadPictureFile(F); }},
    };
}

class LoaderBounds : public TProjectTestBase
{
public:
    // The file the loader is given, named Name + Ext; a mesh file gets a
    // small valid partner, so that only the file under test is in the way.
    QString Place(const TLoader& L, const QString& Name) const
    {
        const QString file = WorkFile(Name + QString::fromLatin1(L.Ext));
        const QString ext = QString::fromLatin1(L.Ext);
        if (ext == QStringLiteral(".node"))
            WriteBytes(WorkFile(Name + QStringLiteral(".ele")), "1 3 0\n1 1 2 3\n");
        if (ext == QStringLiteral(".ele"))
            WriteBytes(WorkFile(Name + QStringLiteral(".node")), "3 2 0 1\n1 0 0 0\n2 1 0 0\n3 0 1 0\n");
        return file;
    }

    QString Sparse(const TLoader& L) const
    {
        const QString file = Place(L, QStringLiteral("gross"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Text up to where the signatures end, so that only the size is wrong.
        f.write(L.Head + QByteArray(MaxHeadBytes - L.Head.size(), '\n'));
        EXPECT_TRUE(f.resize(TwoGiB));
        return file;
    }
    QString DevZero(const TLoader& L) const
    {
        const QString file = Place(L, QStringLiteral("null"));
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
        return file;
    }
    QString Fifo(const TLoader& L) const
    {
        const QString file = Place(L, QStringLiteral("fifo"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        return file;
    }
};

TEST_F(LoaderBounds, LargeAndEndlessFilesAreRefusedAtOnce)
{
    struct TFile {
        const char* What;
        QString (LoaderBounds::*Make)(const TLoader&) const;
        const char* Says;
    };
    const TFile files[] = {{"sparse 2 GiB", &LoaderBounds::Sparse, "ist zu groß (2048 MB)"},
                           {"/dev/zero", &LoaderBounds::DevZero, "ist keine gewöhnliche Datei"},
                           {"FIFO", &LoaderBounds::Fifo, "ist keine gewöhnliche Datei"}};
    for (const TLoader& loader : Loaders()) {
        for (const TFile& f : files) {
            SCOPED_TRACE(std::string(loader.What) + ", " + f.What);
            const QString file = (this->*f.Make)(loader);
            const qint64 before = FileBytesRead();
            QString message;
            try {
                loader.Load(file);
                ADD_FAILURE() << "loaded";
            } catch (const EKPError& e) {
                message = e.Message();
            }
            EXPECT_TRUE(message.contains(QString::fromUtf8(f.Says))) << message.toStdString();
            EXPECT_LE(FileBytesRead() - before, MaxHeadBytes + MaxPartnerBytes);
            for (const QString& name : QDir(Work.path()).entryList(QDir::Files | QDir::System))
                QFile::remove(WorkFile(name));
        }
    }
}

// A file that is no project is told so from its first bytes, however large.
TEST_F(LoaderBounds, LargeFileThatIsNoProjectIsToldSoFromItsSignature)
{
    const QString file = WorkFile(QStringLiteral("film.kpm"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....AVI LIST");
    ASSERT_TRUE(f.resize(TwoGiB));
    f.close();
    const qint64 before = FileBytesRead();
    try {
        TProject().Load(file);
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ist keine Projektdatei"))) << e.what();
    }
    EXPECT_EQ(FileBytesRead() - before, 26);
}

// The world file beside a picture is optional: one that is a device or a FIFO
// is never opened, the picture keeps its extent and nothing blocks.
TEST_F(LoaderBounds, WorldFileThatIsNoRegularFileIsIgnored)
{
    const QString picture = WorkFile(QStringLiteral("karte.png"));
    ASSERT_TRUE(QImage(4, 2, QImage::Format_RGB32).save(picture));
    const QString world = TGeoTIFF::WorldFileName(picture);
    ASSERT_TRUE(world.isEmpty());
    for (const bool fifo : {false, true}) {
        const QString w = WorkFile(QStringLiteral("karte.pngw"));
        QFile::remove(w);
        if (fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(w).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), w));
        double x1 = 1, y1 = 2, x2 = 3, y2 = 4;
        const qint64 before = FileBytesRead();
        EXPECT_FALSE(TGeoTIFF::Import(picture, x1, y1, x2, y2, nullptr));
        EXPECT_EQ(FileBytesRead() - before, 0);
        EXPECT_EQ(x1, 1);
        EXPECT_EQ(y2, 4);
    }
}

} // namespace
