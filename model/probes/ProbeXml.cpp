/*
 * Holds the XML helpers for the probe files. One group writes and reads single child elements
 * whose text holds a number or a string. The other group creates, saves and loads whole pugixml
 * documents. Loading first reads the file through ReadFileContent, which caps its size and checks
 * its opening bytes. Only then is the buffer parsed. Parse errors and foreign content are raised
 * as EReadError.
 */
#include "model/probes/ProbeXml.h"

#include <QDir>

#include "model/base/FileBounds.h"
#include "model/base/FileRead.h"
#include "model/base/KPError.h"
#include "model/base/MVStreamList.h"
#include "model/base/NumberText.h"
#include "model/base/XmlErrorText.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace {

QString TextOf(pugi::xml_node Child) { return QString::fromUtf8(Child.text().get()); }

// An XML document begins with "<", after a byte-order mark and blanks; a
// document in UTF-16 is left to the parser.
bool LooksLikeXml(const QByteArray& Head)
{
    // A UTF-16 byte-order mark is accepted without scanning, because the character bytes
    // interleave with zero bytes.
    if (Head.startsWith("\xFF\xFE") || Head.startsWith("\xFE\xFF")) return true;
    qsizetype i = Head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < Head.size() && (Head[i] == ' ' || Head[i] == '\t' || Head[i] == '\r' || Head[i] == '\n')) ++i;
    // A head that is empty or holds only blanks passes, and the parser then reports it. For
    // example, a UTF-8 mark followed by two spaces and "<BHETypes>" stops at index 5 on '<'.
    return i == Head.size() || Head[i] == '<';
}

TFileKind XmlFileKind(const QString& FileName)
{
    TFileKind kind;
    kind.What = QStringLiteral("XML-Datei");
    kind.MaxBytes = MaxXmlFileBytes;
    // Only the first 4096 bytes are inspected.
    kind.HeadBytes = 4096;
    // FileName is captured by value because the check runs after this function has returned.
    kind.CheckHead = [FileName](const QByteArray& Head) {
        if (!LooksLikeXml(Head))
            throw EReadError(QStringLiteral("Die Datei \"%1\" ist keine XML-Datei.")
                                 .arg(QDir::toNativeSeparators(FileName)));
    };
    return kind;
}

}  // namespace

void WriteXmlFloat(pugi::xml_node Node, const char* Name, double Value)
{
    Node.append_child(Name).text().set(FloatToStrC(Value).toUtf8().constData());
}

void WriteXmlInt(pugi::xml_node Node, const char* Name, int Value)
{
    Node.append_child(Name).text().set(QByteArray::number(Value).constData());
}

void WriteXmlString(pugi::xml_node Node, const char* Name, const QString& Value)
{
    Node.append_child(Name).text().set(Value.toUtf8().constData());
}

double ReadXmlFloat(pugi::xml_node Node, const char* Name, double Default)
{
    const pugi::xml_node child = Node.child(Name);
    if (!child) return Default;
    double v;
    // A float element that is present but unparseable gives NaN rather than Default. ReadXmlInt
    // instead falls back to Default.
    if (!TryStrToFloatC(TextOf(child), v)) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

int ReadXmlInt(pugi::xml_node Node, const char* Name, int Default)
{
    const pugi::xml_node child = Node.child(Name);
    if (!child) return Default;
    bool ok = false;
    // Surrounding blanks are ignored. Text that is not an integer, or that overflows int, gives
    // Default.
    const int v = TextOf(child).trimmed().toInt(&ok);
    return ok ? v : Default;
}

QString ReadXmlString(pugi::xml_node Node, const char* Name, const QString& Default)
{
    const pugi::xml_node child = Node.child(Name);
    // An element that is present but empty gives an empty string, not Default.
    return child ? TextOf(child) : Default;
}

QString XmlAttributeText(pugi::xml_node Node, const char* Name)
{
    // A missing attribute gives an empty string.
    return QString::fromUtf8(Node.attribute(Name).value());
}

pugi::xml_node NewXmlDocument(pugi::xml_document& Doc, const char* RootName)
{
    // reset drops any earlier content, so the returned root is the document's only element.
    Doc.reset();
    pugi::xml_node decl = Doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    return Doc.append_child(RootName);
}

void SaveXmlDocument(const pugi::xml_document& Doc, const QString& FileName)
{
    std::ostringstream out;
    // The whole document is serialised in memory with two-space indentation before the file is
    // opened.
    Doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = out.str();
    WriteFileStream(FileName, [&](TStream& S) { S.WriteBuffer(bytes.data(), static_cast<qint64>(bytes.size())); });
}

void LoadXmlDocument(pugi::xml_document& Doc, const QString& FileName)
{
    const QByteArray bytes = ReadFileContent(FileName, XmlFileKind(FileName));
    const pugi::xml_parse_result res = GuardFileMemory(
        FileName, [&] { return Doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())); });
    // Running out of memory is reported on its own before the general test, because !res holds for
    // it too.
    if (res.status == pugi::status_out_of_memory) FailFileOutOfMemory(FileName);
    if (!res)
        throw EReadError(QStringLiteral("Die XML-Datei \"%1\" ist fehlerhaft: %2.")
                             .arg(QDir::toNativeSeparators(FileName), XmlParseErrorText(res, bytes)));
}
