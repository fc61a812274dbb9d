// No writer makes a folder: a save into a folder that does not exist is an
// error naming that folder, reported as such and leaving nothing behind (also
// not on a full disk, where folders made first used to stay). The one
// exception is the program's own data folder of the list files.

#include "ProjectTestUtil.h"
#include "model/loads/HeatpumpObj.h"
#include "model/meshfiles/Nodes.h"
#include "model/monitoring/Monitoring.h"
#include "model/probes/BHETypelistObj.h"
#include "model/settings/ModelDefaults.h"

namespace {

class WriterFolders : public TProjectTestBase
{
};

TEST_F(WriterFolders, MissingFolderIsAnErrorAndNothingIsMade)
{
    struct TWriter {
        const char* What;
        std::function<void(const QString& Folder)> Save;
    };
    TProject project;
    TThermModel& model = *project.Model();
    THeatPumplist pumps;
    pumps.AddHeatPump();
    TBHETypelist types;
    types.CreateDummy();
    TMonitorParam monitored(QStringLiteral("T"), true);
    auto in = [](const QString& Folder, const char* Name) {
        return QDir(Folder).filePath(QString::fromUtf8(Name));
    };
    const TWriter writers[] = {
        {"project save", [&](const QString& F) { project.Save(in(F, "p.kpm")); }},
        {"project XML", [&](const QString& F) { project.SaveXML(in(F, "p.xml")); }},
        {"model XML", [&](const QString& F) { model.SaveXML(in(F, "m.xml")); }},
        {"heat-pump list", [&](const QString& F) { pumps.SaveToFile(in(F, "heatpumps.kph")); }},
        {"probe types", [&](const QString& F) { types.SaveXML(in(F, "bhetypes.xml")); }},
        {"initial conditions", [&](const QString& F) { model.SaveInitConditions(in(F, "init.kpt")); }},
        {"node dump", [&](const QString& F) { model.MainLoop()->SaveNodes(in(F, "feld")); }},
        {"monitored values", [&](const QString& F) { monitored.SaveDatapoints(in(F, "werte.txt")); }},
        {"generator input",
         [&](const QString& F) { Nodes::SaveLinesToFile({QStringLiteral("0 2 0 1")}, in(F, "m.poly")); }},
    };
    const QString top = WorkFile(QStringLiteral("x"));
    const QString folder = QDir(top).filePath(QStringLiteral("a/b/c"));
    for (const TWriter& w : writers) {
        SCOPED_TRACE(w.What);
        QString message;
        try {
            w.Save(folder);
            ADD_FAILURE() << "saved";
        } catch (const EFileError& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains(
            QStringLiteral("der Ordner \"%1\" existiert nicht").arg(QDir::toNativeSeparators(folder))))
            << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(top));
        // The same writer saves once the folder is there.
        ASSERT_TRUE(QDir().mkpath(folder));
        w.Save(folder);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
        ASSERT_TRUE(QDir(top).removeRecursively());
    }
}

// The list files' default folder below the user's data location is the
// program's own: the first save of a list makes it.
TEST_F(WriterFolders, OwnDataFolderOfTheListsIsMade)
{
    const QString own = DefaultListFileFolder();
    QDir(own).removeRecursively();
    ASSERT_FALSE(QFileInfo::exists(own));
    THeatPumplist pumps;
    pumps.AddHeatPump();
    pumps.SaveToFile(HeatpumpsFile);
    EXPECT_TRUE(QFileInfo(HeatpumpsFile).isFile());
    QDir(own).removeRecursively();
    TBHETypelist types;
    types.CreateDummy();
    types.SaveXML(BHETypesFile);
    EXPECT_TRUE(QFileInfo(BHETypesFile).isFile());
    QDir(own).removeRecursively();
}

} // namespace
