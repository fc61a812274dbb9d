#include "model/probes/BHETypelistObj.h"

#include <QDir>
#include <QFileInfo>

#include "model/base/KPError.h"
#include "model/base/ListFileSync.h"
#include "model/probes/ProbeXml.h"
#include "model/settings/ModelDefaults.h"

#include <memory>
#include <sstream>
#include <vector>

QString DefaultBHETypesFile()
{
    // The setting, read once it is settled; before that the default folder
    // of the list files.
    if (!BHETypesFile.isEmpty()) return BHETypesFile;
    return QDir(DefaultListFileFolder()).filePath(QStringLiteral("bhetypes.xml"));
}

TBHETypelist::TBHETypelist() = default;

QString TBHETypelist::FileName() const { return FFileName.isEmpty() ? DefaultBHETypesFile() : FFileName; }

TBHETypelist::TBHETypelist(TBlank) : TMVObjectList(Blank) {}

void TBHETypelist::CreateDummy()
{
    // Each has a plan symbol of its own: a type without one cannot be
    // confirmed in the type dialog, so the built-in ones could not be edited.
    struct TBuiltIn {
        const char* Name;
        TTubeType Tube;
        int Symbol;
    };
    for (const TBuiltIn& b : {TBuiltIn{"STD 2U", ttDoubleU, 0}, TBuiltIn{"STD 1U", ttSingleU, 1}}) {
        auto t = std::make_unique<TBHE>();
        t->SetName(QString::fromUtf8(b.Name));
        t->SetTubeType(b.Tube);
        t->SetImageIndex(b.Symbol);
        t->SetCasingLength(100);
        t->SetBoringRadius(0.075);
        t->SetCasingRadius(0.0125);
        t->SetTubeX(0.035);
        t->SetTubeY(0.025);
        Add(std::move(t));
    }
}

bool TBHETypelist::ReadXML(pugi::xml_node Node)
{
    // Everything is read before the old content goes.
    std::vector<std::unique_ptr<TBHE>> read;
    for (pugi::xml_node e : Node.children("BHE")) {
        auto t = std::make_unique<TBHE>();
        t->ReadXML(e);
        read.push_back(std::move(t));
    }
    Clear();
    for (auto& t : read) Add(std::move(t));
    return true;
}

bool TBHETypelist::WriteXML(pugi::xml_node Node) const
{
    for (int i = 0; i < Count(); ++i) Items(i)->WriteXML(Node);
    return true;
}

bool TBHETypelist::SaveXML(const QString& AFilename) const
{
    pugi::xml_document doc;
    WriteXML(NewXmlDocument(doc, XMLName().toUtf8().constData()));
    SaveXmlDocument(doc, AFilename);
    return true;
}

bool TBHETypelist::LoadXML(const QString& AFilename)
{
    pugi::xml_document doc;
    LoadXmlDocument(doc, AFilename);
    // Another program's XML would read as an empty list, and the next change
    // of the list would then be saved over it.
    const pugi::xml_node root = doc.document_element();
    if (QString::fromUtf8(root.name()) != XMLName())
        throw EReadError(
            QStringLiteral("Die Datei \"%1\" ist keine Sondentypenliste (ihr Wurzelelement ist \"%2\", "
                           "nicht \"%3\").")
                .arg(QDir::toNativeSeparators(AFilename), QString::fromUtf8(root.name()), XMLName()));
    return ReadXML(root);
}

TBHE* TBHETypelist::AddNewType()
{
    auto t = std::make_unique<TBHE>();
    if (!t->EditType()) return nullptr;
    return Add(std::move(t));
}

void TBHETypelist::LoadOrCreate()
{
    const QString file = FileName();
    if (QFileInfo::exists(file)) {
        LoadXML(file);
        return;
    }
    Clear();
    CreateDummy();
    SaveXML(file);
}

TListFileFormat BHETypeListFormat()
{
    TListFileFormat f;
    f.Name = [](const TObject& O) { return static_cast<const TBHE&>(O).Name(); };
    f.Content = [](const TObject& O) {
        pugi::xml_document doc;
        static_cast<const TBHE&>(O).WriteXML(doc.append_child("T"));
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
        return QByteArray::fromStdString(out.str());
    };
    f.Read = [](const QString& FileName) -> std::unique_ptr<TMVObjectList> {
        auto list = std::make_unique<TBHETypelist>();
        list->LoadXML(FileName);
        return list;
    };
    f.Write = [](TMVObjectList& List, const QString& FileName) {
        static_cast<const TBHETypelist&>(List).SaveXML(FileName);
    };
    return f;
}
