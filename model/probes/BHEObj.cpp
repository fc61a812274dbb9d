/*
 * Gives a borehole heat exchanger its type copy and type comparison, its cross-section drawing,
 * and its persistence both as a nested "BHE" XML element and in the binary stream. Both
 * persistence paths let TBorehole handle the borehole data and then handle the probe's own fields.
 * DefaultRBNote and DefaultRBHint build the texts that explain RB 0. RegisterProbeStreamClasses
 * makes the four probe classes known to the stream.
 */
#include "model/probes/BHEObj.h"

#include "gfx/Colors.h"
#include "gfx/CustomCanvas.h"
#include "model/base/MVStreamList.h"
#include "model/base/NumberText.h"
#include "model/base/Rounding.h"
#include "model/base/Versions.h"
#include "model/probes/ProbeXml.h"

// A new probe starts with RB 0.1, the value DefaultRB holds, and with no plan symbol (-1). The
// Blank constructor keeps the in-class zeros instead.
TBHE::TBHE() : FRB(0.1), FImageIndex(-1), FLoadProfilIndex(0) {}

// Copies casing length and fill conductivity, which IsType does not compare. Two types that differ
// only in those therefore still count as equal. The load profile index is not copied.
void TBHE::AssignType(const TBHE& Source)
{
    SetBoringRadius(Source.BoringRadius());
    SetCasingRadius(Source.CasingRadius());
    FTubeX = Source.FTubeX;
    FTubeY = Source.FTubeY;
    SetTubeType(Source.TubeType());
    FS10A = Source.FS10A;
    FS10B = Source.FS10B;
    FS20A = Source.FS20A;
    FS20B = Source.FS20B;
    SetCasingLength(Source.CasingLength());
    SetFillConduc(Source.FillConduc());
    FRB = Source.FRB;
    FImageIndex = Source.FImageIndex;
}

bool TBHE::IsType(const TBHE& CompareBHE) const
{
    // Plain == is false whenever one side is NaN, which is what we want.
    return BoringRadius() == CompareBHE.BoringRadius() && CasingRadius() == CompareBHE.CasingRadius() &&
           FTubeX == CompareBHE.FTubeX && FTubeY == CompareBHE.FTubeY && TubeType() == CompareBHE.TubeType() &&
           FS10A == CompareBHE.FS10A && FS10B == CompareBHE.FS10B && FS20A == CompareBHE.FS20A &&
           FS20B == CompareBHE.FS20B && FRB == CompareBHE.FRB;
}

namespace {

// Fills a circle of radius R centred on (X, Y). Its bounding box is rounded with RoundEven, and
// the pen is left as the caller set it.
void Circle(TCustomCanvas& C, double X, double Y, double R, TColor Fill)
{
    C.Brush().SetColor(Fill);
    C.Brush().SetStyle(bsSolid);
    C.Ellipse(RoundEven(X - R), RoundEven(Y - R), RoundEven(X + R), RoundEven(Y + R));
}

}  // namespace

void TBHE::Draw(TCustomCanvas& ACanvas, double ScaleFactor, int OffX, int OffY) const
{
    // Legs drawn at -dx take the downward colour, and legs drawn at +dx the upward one.
    constexpr TColor downward = RGB(166, 202, 240);
    constexpr TColor upward = RGB(237, 157, 180);
    ACanvas.Pen().SetWidth(1);
    // The borehole is drawn first so that the tubes paint over it.
    Circle(ACanvas, OffX, OffY, BoringRadius() * ScaleFactor, clSilver);
    const double r = CasingRadius() * ScaleFactor;
    // For example, TubeX 0.035 m at 1000 px/m puts each leg centre 35 px from the middle. dy is
    // used only by the double U.
    const int dx = RoundEven(FTubeX * ScaleFactor);
    const int dy = RoundEven(FTubeY * ScaleFactor);
    switch (TubeType()) {
    case ttSingleU:
        Circle(ACanvas, OffX - dx, OffY, r, downward);
        Circle(ACanvas, OffX + dx, OffY, r, upward);
        break;
    case ttDoubleU:
        Circle(ACanvas, OffX - dx, OffY - dy, r, downward);
        Circle(ACanvas, OffX - dx, OffY + dy, r, downward);
        Circle(ACanvas, OffX + dx, OffY - dy, r, upward);
        Circle(ACanvas, OffX + dx, OffY + dy, r, upward);
        break;
    // A coaxial probe shows only the borehole circle.
    case ttCoax: break;
    }
}

bool TBHE::ReadXML(pugi::xml_node Node)
{
    // A null node leaves every field as it was.
    if (!Node) return false;
    // A missing element reads as 0, while one that is present but unparseable reads as NaN. A file
    // without RB thus reads 0, which EffectiveRB turns into DefaultRB.
    FTubeX = ReadXmlFloat(Node, "TubeX", 0);
    FTubeY = ReadXmlFloat(Node, "TubeY", 0);
    FS10A = ReadXmlFloat(Node, "S10A", 0);
    FS10B = ReadXmlFloat(Node, "S10B", 0);
    FS20A = ReadXmlFloat(Node, "S20A", 0);
    FS20B = ReadXmlFloat(Node, "S20B", 0);
    FRB = ReadXmlFloat(Node, "RB", 0);
    FImageIndex = ReadXmlInt(Node, "Symbol", -1);
    // Without a "Borehole" child, the inherited borehole data keep their current values.
    const pugi::xml_node borehole = Node.child("Borehole");
    if (borehole) TBorehole::ReadXML(borehole);
    return true;
}

bool TBHE::WriteXML(pugi::xml_node Node) const
{
    if (!Node) return false;
    // The base class writes its data into the new element, not into Node.
    pugi::xml_node e = Node.append_child("BHE");
    WriteXmlFloat(e, "TubeX", FTubeX);
    WriteXmlFloat(e, "TubeY", FTubeY);
    WriteXmlFloat(e, "S10A", FS10A);
    WriteXmlFloat(e, "S10B", FS10B);
    WriteXmlFloat(e, "S20A", FS20A);
    WriteXmlFloat(e, "S20B", FS20B);
    WriteXmlFloat(e, "RB", FRB);
    WriteXmlInt(e, "Symbol", FImageIndex);
    return TBorehole::WriteXML(e);
}

// The field order must mirror Write exactly, including S20B before S20A and S10B before S10A.
void TBHE::Read(TStream& S)
{
    TBorehole::Read(S);
    FTubeX = S.ReadDouble();
    FTubeY = S.ReadDouble();
    FS20B = S.ReadDouble();
    FS20A = S.ReadDouble();
    FS10B = S.ReadDouble();
    FS10A = S.ReadDouble();
    FRB = S.ReadDouble();
    // Write always appends the load profile index, so only older major versions lack it.
    FImageIndex = S.ReadInt32();
    // The load profile came with file version 2.
    FLoadProfilIndex = FileVersionMajor >= 2 ? S.ReadInt32() : 0;
}

void TBHE::Write(TStream& S)
{
    TBorehole::Write(S);
    S.WriteDouble(FTubeX);
    S.WriteDouble(FTubeY);
    S.WriteDouble(FS20B);
    S.WriteDouble(FS20A);
    S.WriteDouble(FS10B);
    S.WriteDouble(FS10A);
    S.WriteDouble(FRB);
    S.WriteInt32(FImageIndex);
    S.WriteInt32(FLoadProfilIndex);
}

// Only TBHE items whose RB is exactly 0 are counted. Negative and NaN values fail the test and are
// skipped. For 13 such probes, the first 10 are named in quotes and " und 3 weitere" follows.
QString DefaultRBNote(const TMVObjectList& Probes)
{
    // A field of hundreds of probes would fill the hints with names.
    constexpr int MaxNamed = 10;
    QStringList named;
    int count = 0;
    for (int i = 0; i < Probes.Count(); ++i) {
        const auto* probe = dynamic_cast<const TBHE*>(Probes.Items(i));
        if (!probe || probe->RB() != 0) continue;
        if (++count <= MaxNamed) named << QLatin1Char('"') + probe->Name() + QLatin1Char('"');
    }
    if (count == 0) return QString();
    QString names = named.join(QStringLiteral(", "));
    if (count > MaxNamed) names += Format(QStringLiteral(" und %d weitere"), {std::int64_t{count - MaxNamed}});
    return Format(QStringLiteral("%s %s: RB 0, gerechnet wird mit %s m·K/W."),
                  {count == 1 ? QStringLiteral("Sonde") : QStringLiteral("Sonden"), names,
                   FloatToStr(TBHE::DefaultRB)});
}

QString DefaultRBHint()
{
    return Format(QStringLiteral("0 = mit %s m·K/W gerechnet"), {FloatToStr(TBHE::DefaultRB)});
}

// Registers the four classes in this order.
void RegisterProbeStreamClasses()
{
    RegisterStreamClass<TWell>();
    RegisterStreamClass<TBorehole>();
    RegisterStreamClass<TBHE>();
    RegisterStreamClass<TBHEDataWrapper>();
}
