/*
 * Loads and saves the project in two forms: a binary stream that starts with a signature and a
 * version pair, and an XML form that carries only the thermal models. Load reads the whole body
 * into a temporary TProject under a file-version scope and swaps its content in only after every
 * part was read, so a read that throws leaves this project as it was. Each model's main loop holds
 * pointers to the project's profile list and current profile, so every path that replaces a list
 * rebinds the models or builds them through AddModel. ReadXML likewise builds the new model list
 * aside and puts the old one back on any exception.
 */
#include "model/project/ProjectObj.h"

#include "model/base/FileBounds.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/StreamStrings.h"
#include "model/base/Versions.h"
#include "model/probes/ProbeXml.h"

namespace {

// Throws EReadError for the first item whose dynamic type is not T; an empty list passes.
template <typename T>
void CheckItems(const TMVObjectList& List, const char* What)
{
    for (int i = 0; i < List.Count(); ++i)
        if (!dynamic_cast<const T*>(List.Items(i)))
            throw EReadError(QStringLiteral("Die Liste der %1 enthält ein Objekt der Klasse \"%2\".")
                                 .arg(QString::fromUtf8(What), List.Items(i)->ClassName()));
}

// The signature as a stream string; anything else (also a length that does
// not fit) is no project file.
bool ReadSignature(TStream& S)
{
    // Fewer than four bytes cannot hold the length prefix, so the file is refused as no project
    // rather than failing inside a read.
    if (S.Remaining() < 4) return false;
    const std::int32_t count = S.ReadInt32();
    // The length must equal the signature's character count, and two bytes per character must
    // still be left in the stream before anything is read.
    if (count != TProject::Signature().size() || S.Remaining() < 2 * qint64(count)) return false;
    // Steps back over the prefix so that ReadStringFromStream reads the length and the string
    // together.
    S.SetPosition(S.Position() - 4);
    return ReadStringFromStream(S) == TProject::Signature();
}

[[noreturn]] void FailNoProject(const QString& AFilename)
{
    throw EReadError(QStringLiteral("Die Datei \"%1\" ist keine Projektdatei (die Kennung \"%2\" fehlt).")
                         .arg(AFilename, TProject::Signature()));
}

// The signature is checked on the first bytes alone, before the size bound
// and before the body is read: any file that is no project is refused at once.
TFileKind ProjectFileKind(const QString& AFilename)
{
    TFileKind kind;
    kind.What = QStringLiteral("Projektdatei");
    kind.MaxBytes = MaxProjectFileBytes;
    // The head is exactly what ReadSignature consumes: a 4-byte prefix plus two bytes per
    // character, so a 10-character signature needs 24 bytes.
    kind.HeadBytes = 4 + 2 * qint64(TProject::Signature().size());
    // The file name is captured by value because the returned kind carries the check beyond this
    // call.
    kind.CheckHead = [AFilename](const QByteArray& Head) {
        TMemoryStream s(Head);
        if (!ReadSignature(s)) FailNoProject(AFilename);
    };
    return kind;
}

void CheckVersion(std::int32_t Major, std::int32_t Minor)
{
    // The checks against a newer program come first, so with program version 3.2 a file of 3.5
    // gets the minor message, 4.0 the major one, and only a file such as 0.7 reaches the
    // invalid-number error.
    if (Major > ProgramVersionMajor)
        throw EKPError(Format(QStringLiteral("Programmversion ist %d, die Datei ist aber Version %d"),
                              {std::int64_t(ProgramVersionMajor), std::int64_t(Major)}));
    if (Major == ProgramVersionMajor && Minor > ProgramVersionMinor)
        throw EKPError(Format(QStringLiteral("Programmversion ist %d.%d, die Datei ist aber Version %d.%d"),
                              {std::int64_t(ProgramVersionMajor), std::int64_t(ProgramVersionMinor),
                               std::int64_t(Major), std::int64_t(Minor)}));
    if (Major < 1 || Minor < 0)
        throw EReadError(Format(QStringLiteral("Die Versionsnummer %d.%d der Projektdatei ist ungültig."),
                                {std::int64_t(Major), std::int64_t(Minor)}));
}

}  // namespace

TProject::TProject()
{
    FLoadProfils = std::make_unique<TMVObjectList>(true);
    // The profile is made before any model so that AddModel can bind the new model to
    // FLoadProfile.
    FLoadProfile = FLoadProfils->Add(std::make_unique<TLoadObj>());
    FModels = std::make_unique<TMVObjectList>(true);
    FModel = AddModel();
    MapImage = std::make_unique<TBackgroundPict>();
}

// The models go first: their main loops refer to the load profiles.
TProject::~TProject()
{
    FModels.reset();
    FLoadProfils.reset();
    MapImage.reset();
}

TThermModel* TProject::AddModel()
{
    auto model = std::make_unique<TThermModel>();
    model->MainLoop()->SetLoadProfile(FLoadProfile);
    model->MainLoop()->SetLoadProfils(FLoadProfils.get());
    return FModels->Add(std::move(model));
}

void TProject::BindModelsToProfiles()
{
    // Called after ReadBody has swapped in new lists, so that each loaded loop points at the list
    // and the current profile the project now holds.
    for (int i = 0; i < FModels->Count(); ++i) {
        TMainLoop* loop = FModels->ItemAs<TThermModel>(i)->MainLoop();
        loop->SetLoadProfils(FLoadProfils.get());
        loop->SetLoadProfile(FLoadProfile);
    }
}

// The field order here is the order that Load and ReadBody read back; changing either one breaks
// every existing file.
void TProject::Save(const QString& AFilename)
{
    WriteFileStream(AFilename, [this](TStream& S) {
        WriteStringToStream(S, Signature());
        S.WriteInt32(ProgramVersionMajor);
        S.WriteInt32(ProgramVersionMinor);
        WriteStringToStream(S, FName);
        WriteStringToStream(S, FClient);
        WriteStringToStream(S, FUser);
        MapImage->Store(S);
        FLoadProfils->WriteData(S);
        FModels->WriteData(S);
    });
}

void TProject::ReadBody(TStream& S, std::int32_t Major)
{
    FName = ReadStringFromStream(S);
    FClient = ReadStringFromStream(S);
    FUser = ReadStringFromStream(S);
    MapImage = std::make_unique<TBackgroundPict>();
    MapImage->Load(S);
    // A version-1 file fills the fresh project's default profile, which is already bound to the
    // default model.
    if (Major == 1) {
        // Version 1 held exactly one profile, without list framing.
        LoadProfile()->ReadData(S);
    } else {
        auto profiles = std::make_unique<TMVObjectList>(true);
        profiles->ReadData(S);
        profiles->SetOwnsObjects(true);
        CheckItems<TLoadObj>(*profiles, "Lastprofile");
        // An empty list is refused because the current profile is taken as item 0.
        if (profiles->Count() == 0) throw EReadError(QStringLiteral("Die Projektdatei enthält kein Lastprofil."));
        FLoadProfils = std::move(profiles);
        FLoadProfile = LoadProfil(0);
    }
    auto models = std::make_unique<TMVObjectList>(true);
    models->ReadData(S);
    models->SetOwnsObjects(true);
    CheckItems<TThermModel>(*models, "thermischen Modelle");
    if (models->Count() == 0) throw EReadError(QStringLiteral("Die Projektdatei enthält kein thermisches Modell."));
    FModels = std::move(models);
    FModel = FModels->ItemAs<TThermModel>(0);
    BindModelsToProfiles();
}

void TProject::Load(const QString& AFilename)
{
    // A failed read throws out of this method, and the half-filled fresh project is destroyed
    // without touching this one.
    TProject fresh;
    std::int32_t major = 0, minor = 0;
    ReadFileStream(AFilename, ProjectFileKind(AFilename), [&](TStream& S) {
        if (!ReadSignature(S)) FailNoProject(AFilename);
        major = S.ReadInt32();
        minor = S.ReadInt32();
        CheckVersion(major, minor);
        // The version scope covers only the body read, where the stored classes read their data.
        const TFileVersionScope version(major, minor);
        fresh.ReadBody(S, major);
    });
    // The old content ends up in fresh and is destroyed when this method returns.
    TakeContentOf(fresh);
    // The stored classes consult these while the user works on the project
    // (the version it came from), as after every project file read.
    FileVersionMajor = major;
    FileVersionMinor = minor;
}

// The convert function is not exchanged and stays with this project.
void TProject::TakeContentOf(TProject& Other)
{
    // Lists move with their objects, so the models' references to the
    // profile list stay valid.
    std::swap(FName, Other.FName);
    std::swap(FClient, Other.FClient);
    std::swap(FUser, Other.FUser);
    std::swap(MapImage, Other.MapImage);
    std::swap(FLoadProfils, Other.FLoadProfils);
    std::swap(FLoadProfile, Other.FLoadProfile);
    std::swap(FModels, Other.FModels);
    std::swap(FModel, Other.FModel);
}

bool TProject::WriteXML(pugi::xml_node Node) const
{
    pugi::xml_node models = Node.append_child("Models");
    // Only the models are written; the profiles, the names and the map have no XML form here.
    for (int i = 0; i < FModels->Count(); ++i) FModels->ItemAs<TThermModel>(i)->WriteXML(models);
    return true;
}

bool TProject::ReadXML(pugi::xml_node Node)
{
    const pugi::xml_node models = Node.child("Models");
    if (!models) return false;
    const QByteArray name = TThermModel::XMLName().toUtf8();
    if (!models.child(name.constData())) return false;
    // A running simulation is refused before anything changes.
    for (int i = 0; i < FModels->Count(); ++i)
        if (FModels->ItemAs<TThermModel>(i)->RunActive())
            throw EKPError(QStringLiteral("Das Einlesen der Modelle ist während einer laufenden Simulation nicht "
                                          "möglich."));
    // Read aside: the current models go only when all new ones were read.
    auto old = std::move(FModels);
    FModels = std::make_unique<TMVObjectList>(true);
    try {
        // AddModel binds each new model to the current profiles before it reads its element.
        for (pugi::xml_node child : models.children(name.constData())) AddModel()->ReadXML(child);
    } catch (...) {
        FModels = std::move(old);
        throw;
    }
    // Item 0 exists because at least one model element was found above; the old list is destroyed
    // when this method returns.
    FModel = FModels->ItemAs<TThermModel>(0);
    return true;
}

bool TProject::SaveXML(const QString& AFilename) const
{
    pugi::xml_document doc;
    WriteXML(NewXmlDocument(doc, XMLName().toUtf8().constData()));
    SaveXmlDocument(doc, AFilename);
    return true;
}

bool TProject::LoadXML(const QString& AFilename)
{
    pugi::xml_document doc;
    LoadXmlDocument(doc, AFilename);
    ReadXML(doc.document_element());
    return true;
}
