/*
 * Reads and writes the line-based text files of the mesh generator. Each TTriangleItem subclass
 * parses one line with ReadLine and formats one with WriteLine. TTriangleItemsList owns its items
 * through unique_ptr and writes a section as the subclass's header line followed by each item's
 * line. WritePolyFile stacks the node, segment, hole-count and optional region sections into one
 * .poly file, and TNodesList::ReadFromFile appends the nodes of a .node file. SaveLinesToFile
 * stores Latin-1 text with CR LF ends, and LoadLinesFromFile splits text at CR LF, LF or CR.
 */
#include "model/meshfiles/Nodes.h"

#include <QDir>
#include <QFileInfo>

#include "model/base/FileBounds.h"
#include "model/base/FileRead.h"
#include "model/base/KPError.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"
#include "model/base/SafeFile.h"
#include "model/base/Utilities.h"

#include <cmath>

namespace Nodes {

namespace {

// Built on each call from FieldSeparator, so every field is separated by three blanks.
QString Sep() { return QString::fromLatin1(FieldSeparator); }

[[noreturn]] void FailIndex(int Index)
{
    // Shared by the attribute and list accessors, so every bad index raises the same EKPError
    // text.
    throw EKPError(QStringLiteral("Index %1 out of bounds").arg(Index));
}

// Identifiers and node numbers: a value that is no integer at all cannot be
// converted (the caller then reports the line as unreadable).
bool ToInt(double V, int& Out)
{
    if (!FitsInt(V)) return false;
    // The value has already passed FitsInt, so RoundEven's result fits in an int; a field read as
    // 3.0 yields 3.
    Out = RoundEven(V);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TTriangleItem

void TTriangleItem::SetAttributeNo(int V)
{
    // Checked before anything changes, so a refused count leaves the item as it was.
    if (V < 0) throw EKPError(QStringLiteral("Die Anzahl der Attribute ist %1. Sie darf nicht negativ sein.").arg(V));
    FAttributeNo = V;
    // resize keeps the existing values and fills new slots with 0.0; going from 2 to 4 attributes
    // keeps both and adds two zeros.
    FAttributes.resize(static_cast<size_t>(V), 0.0);
}

void TTriangleItem::CheckAttributeIndex(int Index) const
{
    // Bounds come from FAttributeNo, which SetAttributeNo keeps equal to the vector's size.
    if (Index < 0 || Index >= FAttributeNo) FailIndex(Index);
}

double TTriangleItem::Attribute(int Index) const
{
    CheckAttributeIndex(Index);
    return FAttributes[static_cast<size_t>(Index)];
}

void TTriangleItem::SetAttribute(int Index, double V)
{
    CheckAttributeIndex(Index);
    FAttributes[static_cast<size_t>(Index)] = V;
}

// ---------------------------------------------------------------------------
// TNode

TNode::TNode(int AID, double AX, double AY, const TDoubleArray& AttList, double ABoundary)
{
    Fill(AID, AX, AY, AttList, ABoundary);
}

void TNode::Fill(int AID, double AX, double AY, const TDoubleArray& AttList, double ABoundary)
{
    FID = AID;
    FX = AX;
    FY = AY;
    // Sizing goes through the virtual setter, so a region can refuse more than one attribute
    // before any value is copied.
    SetAttributeNo(static_cast<int>(AttList.size()));
    for (size_t i = 0; i < AttList.size(); ++i) FAttributes[i] = AttList[i];
    FBoundary = ABoundary;
}

bool TNode::ReadLine(const QString& ALine)
{
    // The line is read as number, x, y, a attributes, marker. With a = 2, entries 3 and 4 are the
    // attributes and entry 5 is the marker, hence a + 4 slots.
    const int a = FAttributeNo;
    std::vector<double> values(static_cast<size_t>(a) + 4, 0.0);
    // A word that is no number still gives a node: its entry keeps what was read of it.
    ParseDoubles(ALine, values.data(), a + 3);
    int id = 0;
    // A line whose first field is not an integer is refused, and the node keeps its former values.
    if (!ToInt(values[0], id)) return false;
    FID = id;
    FX = values[1];
    FY = values[2];
    // The attribute count comes from FAttributeNo, so SetAttributeNo must be called before
    // reading; TNodesList::ReadFromFile does this from the file header.
    for (int i = 0; i < a; ++i) FAttributes[static_cast<size_t>(i)] = values[static_cast<size_t>(3 + i)];
    FBoundary = values[static_cast<size_t>(a) + 3];
    return true;
}

void TNode::WriteLine(QStringList& Stringlist) const
{
    // The fields are written in the order ReadLine expects, so a written node reads back with the
    // same attribute count.
    QString line = QString::number(FID) + Sep() + FloatToStrRaw(FX) + Sep() + FloatToStrRaw(FY);
    for (double att : FAttributes) line += Sep() + FloatToStrRaw(att);
    line += Sep() + FloatToStrRaw(FBoundary);
    Stringlist.append(line);
}

// ---------------------------------------------------------------------------
// TRegionAttributeArea

TRegionAttributeArea::TRegionAttributeArea(int AID, double AX, double AY, const TDoubleArray& AttList,
                                           double ABoundary)
{
    // The region's own setter must run, so the check applies here as well.
    SetAttributeNo(static_cast<int>(AttList.size()));
    Fill(AID, AX, AY, AttList, ABoundary);
}

void TRegionAttributeArea::SetAttributeNo(int V)
{
    if (V > 1)
        throw EKPError(QStringLiteral("Es ist nur maximal 1 Attribut erlaubt. Es wurden aber %1 angegeben").arg(V));
    TNode::SetAttributeNo(V);
}

// ---------------------------------------------------------------------------
// TSegment

TSegment::TSegment(int AID, int AP1, int AP2, double ABoundary) : FP1(AP1), FP2(AP2)
{
    FID = AID;
    FBoundary = ABoundary;
}

bool TSegment::ReadLine(const QString& ALine)
{
    double values[4] = {0, 0, 0, 0};
    // Unlike a node line, a segment line with an unreadable number is refused as a whole.
    if (!ParseDoubles(ALine, values, 3)) return false;
    int id = 0, p1 = 0, p2 = 0;
    // The number and both end nodes must be integers; the marker may be any value.
    if (!ToInt(values[0], id) || !ToInt(values[1], p1) || !ToInt(values[2], p2)) return false;
    FID = id;
    FP1 = p1;
    FP2 = p2;
    FBoundary = values[3];
    return true;
}

void TSegment::WriteLine(QStringList& Stringlist) const
{
    Stringlist.append(QString::number(FID) + Sep() + QString::number(FP1) + Sep() + QString::number(FP2) + Sep() +
                      FloatToStrRaw(FBoundary));
}

void TSegment::GetCoord(double Scale, double XMin, double YMin, TPoint P[2], const TNodesList& Nodeslist) const
{
    // Node numbers start at 1 while list indices start at 0, so P1 = 1 is Items(0). A number past
    // the list raises through Items.
    const TNode* n1 = Nodeslist.Items(FP1 - 1);
    const TNode* n2 = Nodeslist.Items(FP2 - 1);
    // The offset is added before scaling: X = 2, XMin = 1 and Scale = 10 give 30.
    P[0] = TPoint{RoundEven((n1->X() + XMin) * Scale), RoundEven((n1->Y() + YMin) * Scale)};
    P[1] = TPoint{RoundEven((n2->X() + XMin) * Scale), RoundEven((n2->Y() + YMin) * Scale)};
}

// ---------------------------------------------------------------------------
// TTriangleItemsList

TTriangleItemsList::~TTriangleItemsList() = default;

TTriangleItem* TTriangleItemsList::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) FailIndex(Index);
    // The list keeps ownership; the pointer stays valid until the item is deleted or the list is
    // cleared.
    return FItems[static_cast<size_t>(Index)].get();
}

void TTriangleItemsList::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) FailIndex(Index);
    // Later items move down by one, so indices held elsewhere shift.
    FItems.erase(FItems.begin() + Index);
}

int TTriangleItemsList::AddItem(std::unique_ptr<TTriangleItem> AItem)
{
    FItems.push_back(std::move(AItem));
    // The index of the new item, which is always the last position.
    return Count() - 1;
}

void TTriangleItemsList::WriteLines(QStringList& Stringlist) const
{
    for (const auto& item : FItems) item->WriteLine(Stringlist);
}

void TTriangleItemsList::ReadFromFile(const QString& AFilename)
{
    (void)AFilename;
    throw EKPError(QStringLiteral("Not implemented"));
}

void TTriangleItemsList::WriteSection(QStringList& Stringlist) const
{
    // The header comes first, then one line per item.
    WriteHeader(Stringlist);
    WriteLines(Stringlist);
}

void TTriangleItemsList::SaveToFile(const QString& AFilename) const
{
    QStringList lines;
    WriteSection(lines);
    SaveLinesToFile(lines, AFilename);
}

// ---------------------------------------------------------------------------
// The lists

void TNodesList::WriteHeader(QStringList& Stringlist) const
{
    // The attribute count comes from the first node alone. An empty list gives the header 0, 2, 0,
    // 1: count, two dimensions, attributes and one marker per node.
    const int attributes = Count() > 0 ? Items(0)->AttributeNo() : 0;
    Stringlist.append(QString::number(Count()) + Sep() + QStringLiteral("2") + Sep() + QString::number(attributes) +
                      Sep() + QStringLiteral("1"));
}

void TNodesList::ReadFromFile(const QString& AFilename)
{
    const QStringList lines = LoadLinesFromFile(AFilename);
    const QString name = QDir::toNativeSeparators(AFilename);
    if (lines.isEmpty()) throw EKPError(QStringLiteral("Die Datei <%1> ist leer.").arg(name));
    double header[3] = {0, 0, 0};
    if (!ParseDoubles(lines[0], header, 2))
        throw EKPError(QStringLiteral("Die Datei <%1>: Zeile 1 enthält ein Wort, das keine Zahl ist.").arg(name));
    int count = 0, attributes = 0;
    // Header field 0 is the node count and field 2 the attribute count; a negative or non-integer
    // value is refused.
    if (!ToInt(header[0], count) || count < 0)
        throw EKPError(QStringLiteral("Die Datei <%1>: Zeile 1 nennt keine gültige Anzahl von Knoten.").arg(name));
    // The upper limit of 1000 bounds the per-line buffer that TNode::ReadLine sizes from this
    // count.
    if (!ToInt(header[2], attributes) || attributes < 0 || attributes > 1000)
        throw EKPError(QStringLiteral("Die Datei <%1>: Zeile 1 nennt keine gültige Anzahl von Attributen.").arg(name));
    if (lines.size() - 1 < count)
        throw EKPError(QStringLiteral("Die Datei <%1> endet nach Zeile %2, ihr Kopf kündigt aber %3 Knoten an.")
                           .arg(name)
                           .arg(lines.size())
                           .arg(count));
    // Read everything first, so that a failure leaves the list as it was.
    std::vector<std::unique_ptr<TNode>> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        auto node = std::make_unique<TNode>();
        node->SetAttributeNo(attributes);
        // A line that ReadLine refuses is left out, so fewer nodes than announced may be appended;
        // lines after the announced count are not read.
        if (node->ReadLine(lines[i])) read.push_back(std::move(node));
    }
    // Nodes are appended to what the list already holds; existing nodes stay.
    for (auto& node : read) Add(std::move(node));
}

void TSegmentList::WriteHeader(QStringList& Stringlist) const
{
    // The segment count and 1, the flag that each segment line carries a marker.
    Stringlist.append(QString::number(Count()) + Sep() + QStringLiteral("1"));
}

void TRegionsList::WriteHeader(QStringList& Stringlist) const
{
    // Only the count; each region line carries its own attribute and area.
    Stringlist.append(QString::number(Count()));
}

void TRegionsList::ReadFromFile(const QString& AFilename)
{
    (void)AFilename;
    throw EKPError(QStringLiteral("Not implemented"));
}

// ---------------------------------------------------------------------------
// Files

void WritePolyFile(const TNodesList& ANodes, const TSegmentList& ASegments, const TRegionsList* ARegions,
                   const QString& AFilename)
{
    QStringList lines;
    ANodes.WriteSection(lines);
    ASegments.WriteSection(lines);
    // The hole section: a count of zero and no hole lines.
    lines.append(QStringLiteral("0"));
    // Without regions the file ends after the hole count.
    if (ARegions) ARegions->WriteSection(lines);
    SaveLinesToFile(lines, AFilename);
}

void SaveLinesToFile(const QStringList& Lines, const QString& AFilename)
{
    QByteArray data;
    for (const QString& line : Lines) {
        // toLatin1 turns characters outside Latin-1 into '?'.
        data += line.toLatin1();
        // Every line, the last one included, ends with CR LF.
        data += "\r\n";
    }
    WriteFileBytes(AFilename, data);
}

QStringList LoadLinesFromFile(const QString& AFilename, const QString& What)
{
    const QByteArray data = ReadFileContent(AFilename, TextFileKind(AFilename, What, MaxMeshTextFileBytes));
    return GuardFileMemory(AFilename, [&] {
        QStringList lines;
        qsizetype start = 0;
        const qsizetype n = data.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = data[i];
            if (c != '\r' && c != '\n') continue;
            lines.append(QString::fromLatin1(data.constData() + start, i - start));
            // A CR followed by LF ends one line, while a lone CR or LF each ends one. So
            // "a\r\nb\n\nc" gives "a", "b", "" and "c".
            if (c == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
            start = i + 1;
        }
        // Text after the last line end forms a final line; a file that ends with a line end gets
        // no extra empty line.
        if (start < n) lines.append(QString::fromLatin1(data.constData() + start, n - start));
        return lines;
    });
}

}  // namespace Nodes
