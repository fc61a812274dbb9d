/*
 * Tests the XML form of a probe: a TBHE writes a BHE element with its own values and a nested
 * Borehole element, and reads that layout back. MakeProbe fills every field with values that
 * expose loss or bad escaping, and ChildNames lets one expectation check element order. The tests
 * cover the written layout, an exact round trip through saved text, lenient reading of older or
 * incomplete elements, exact tube type tokens, the number helpers, and the German message
 * LoadXmlDocument raises for damaged files.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ProbeTestUtil.h"
#include "model/base/KPError.h"
#include "model/base/XmlErrorText.h"
#include "model/probes/BHEObj.h"
#include "model/probes/ProbeXml.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// Gathers the names of N's direct children in document order, so the written order can be compared
// as a whole list.
std::vector<std::string> ChildNames(pugi::xml_node N)
{
    std::vector<std::string> names;
    for (pugi::xml_node c : N.children()) names.emplace_back(c.name());
    return names;
}

// The name has a non-ASCII letter, the remark holds characters XML must escape, and X and Y need
// more than six significant digits, so a lossy or unescaped write fails the round trip.
TBHE MakeProbe()
{
    TBHE p;
    p.SetName(QStringLiteral("Sonde Ä 1"));
    p.SetX(3512345.67);
    p.SetY(5812345.89);
    p.SetCasingLength(99.75);
    p.SetCasingThickness(0.0023);
    p.SetDepth(101.5);
    p.SetFillConduc(2.0);
    p.SetTubeType(ttSingleU);
    p.SetFillMaterial(QStringLiteral("Thermozement"));
    p.SetRemark(QStringLiteral("a < b & \"c\""));
    p.SetCasingRadius(0.016);
    p.SetBoringRadius(0.0625);
    p.SetTubeX(0.035), p.SetTubeY(0.025);
    // S values across many magnitudes and both signs check that every digit survives the text
    // form.
    p.SetS10A(0.1234567891), p.SetS10B(1e-7), p.SetS20A(-3), p.SetS20B(12345678.9);
    p.SetRB(0.085);
    p.SetImageIndex(3);
    return p;
}

}  // namespace

TEST(ProbeXml, ElementLayout)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    const TBHE p = MakeProbe();
    ASSERT_TRUE(p.WriteXML(root));
    pugi::xml_node bhe = root.child("BHE");
    ASSERT_TRUE(bhe);
    // The order is fixed: tube placement, the S values, RB and Symbol come before the nested
    // Borehole.
    EXPECT_EQ(ChildNames(bhe),
              (std::vector<std::string>{"TubeX", "TubeY", "S10A", "S10B", "S20A", "S20B", "RB", "Symbol", "Borehole"}));
    pugi::xml_node bh = bhe.child("Borehole");
    EXPECT_STREQ(bh.attribute("Name").value(), "Sonde Ä 1");
    EXPECT_EQ(ChildNames(bh), (std::vector<std::string>{"CasingLength", "CasingThickness", "Depth", "FillConductivity",
                                                        "Tubetype", "FillMaterial", "Remark", "CasingRadius",
                                                        "BoringRadius", "X", "Y"}));
    // The tube type is written as a word token, ImageIndex as the Symbol text, and X with all its
    // digits rather than six significant ones.
    EXPECT_STREQ(bh.child("Tubetype").text().get(), "Single");
    EXPECT_STREQ(bhe.child("Symbol").text().get(), "3");
    EXPECT_STREQ(bh.child("X").text().get(), "3512345.67");
    // A null parent makes WriteXML return false instead of writing anything.
    EXPECT_FALSE(p.WriteXML(pugi::xml_node()));
}

TEST(ProbeXml, RoundTripKeepsEveryValueExactly)
{
    pugi::xml_document doc;
    TBHE p = MakeProbe();
    // A NaN casing thickness must read back as NaN, not as 0.
    p.SetCasingThickness(std::nan(""));  // not set stays not set
    p.WriteXML(doc.append_child("Root"));
    std::ostringstream text;
    // Saving to text and parsing it again tests the written number text, not just the nodes held
    // in memory.
    doc.save(text);
    pugi::xml_document again;
    ASSERT_TRUE(again.load_string(text.str().c_str()));

    TBHE r;
    ASSERT_TRUE(r.ReadXML(again.child("Root").child("BHE")));
    EXPECT_EQ(r.Name(), p.Name());
    // X and Y are compared with literals by exact equality, so any rounding in the written text
    // fails here.
    EXPECT_EQ(r.X(), 3512345.67);
    EXPECT_EQ(r.Y(), 5812345.89);
    EXPECT_EQ(r.CasingLength(), p.CasingLength());
    EXPECT_TRUE(std::isnan(r.CasingThickness()));
    EXPECT_EQ(r.Depth(), p.Depth());
    EXPECT_EQ(r.FillConduc(), p.FillConduc());
    EXPECT_EQ(r.TubeType(), ttSingleU);
    EXPECT_EQ(r.FillMaterial(), p.FillMaterial());
    EXPECT_EQ(r.Remark(), p.Remark());
    EXPECT_EQ(r.CasingRadius(), p.CasingRadius());
    EXPECT_EQ(r.BoringRadius(), p.BoringRadius());
    EXPECT_EQ(r.TubeX(), p.TubeX());
    EXPECT_EQ(r.TubeY(), p.TubeY());
    EXPECT_EQ(r.S10A(), p.S10A());
    EXPECT_EQ(r.S10B(), p.S10B());
    EXPECT_EQ(r.S20A(), p.S20A());
    EXPECT_EQ(r.S20B(), p.S20B());
    EXPECT_EQ(r.RB(), p.RB());
    EXPECT_EQ(r.ImageIndex(), 3);
}

TEST(ProbeXml, ReadingOlderAndIncompleteElements)
{
    // Six significant digits as older files hold them, a lower-case tube type,
    // garbage where a number belongs and several children missing.
    const char* xml = R"(<BHE><TubeX>0.035</TubeX><S10A>abc</S10A><RB>8.5e-02</RB>
        <Borehole><CasingLength>100</CasingLength><Tubetype>double</Tubetype>
        <X>3.51235e+06</X><Y>NaN</Y><FillMaterial>Ton</FillMaterial></Borehole></BHE>)";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    TBHE r;
    r.SetTubeType(ttCoax);
    r.SetName(QStringLiteral("alt"));
    // Missing children read as 0, unparseable text as NaN, a missing Symbol as image index -1 and
    // a missing name as empty; only the tube type keeps its preset value (ttCoax) when its token
    // is unknown.
    ASSERT_TRUE(r.ReadXML(doc.child("BHE")));
    EXPECT_EQ(r.TubeX(), 0.035);
    EXPECT_EQ(r.TubeY(), 0);
    EXPECT_TRUE(std::isnan(r.S10A()));
    EXPECT_EQ(r.S20B(), 0);
    EXPECT_EQ(r.RB(), 0.085);
    EXPECT_EQ(r.ImageIndex(), -1);
    EXPECT_EQ(r.Name(), QString());
    EXPECT_EQ(r.CasingLength(), 100);
    EXPECT_EQ(r.TubeType(), ttCoax);
    // Six-digit text such as 3.51235e+06 gives 3512350; the lost digits cannot be recovered.
    EXPECT_EQ(r.X(), 3512350);
    EXPECT_TRUE(std::isnan(r.Y()));
    EXPECT_EQ(r.Depth(), 0);
    EXPECT_EQ(r.BoringRadius(), 0);
    EXPECT_EQ(r.FillMaterial(), QStringLiteral("Ton"));
    EXPECT_EQ(r.Remark(), QString());
}

// A probe without an RB element reads RB 0, which the run computes with
// the usual RB, and is written with RB 0 again: nothing the run takes
// instead reaches the file.
TEST(ProbeXml, AMissingRBReadsAndWritesZero)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<BHE><Borehole><CasingLength>100</CasingLength></Borehole></BHE>"));
    TBHE r;
    ASSERT_TRUE(r.ReadXML(doc.child("BHE")));
    // The stored RB stays 0 while EffectiveRB substitutes DefaultRB, so writing back puts 0, not
    // the substitute, into the file.
    EXPECT_EQ(r.RB(), 0);
    EXPECT_EQ(r.EffectiveRB(), TBHE::DefaultRB);
    pugi::xml_document out;
    ASSERT_TRUE(r.WriteXML(out.append_child("Root")));
    EXPECT_STREQ(out.child("Root").child("BHE").child("RB").text().get(), "0");
}

TEST(ProbeXml, TubeTypeTokensAreExact)
{
    struct Case {
        const char* Text;
        TTubeType Expected;
    } cases[] = {{"Single", ttSingleU}, {"Double", ttDoubleU}, {"Coax", ttCoax},
                 {"double", ttCoax},    {"", ttCoax},          {" Single", ttCoax}};
    for (const Case& c : cases) {
        pugi::xml_document doc;
        doc.append_child("Borehole").append_child("Tubetype").text().set(c.Text);
        TBorehole h;
        h.SetTubeType(ttCoax);
        ASSERT_TRUE(h.ReadXML(doc.child("Borehole")));
        EXPECT_EQ(h.TubeType(), c.Expected) << c.Text;
    }
}

TEST(ProbeXml, MissingBoreholeChildAndMissingNodes)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<BHE><RB>0.2</RB></BHE>"));
    TBHE r;
    r.SetX(5);
    // A BHE without a Borehole child still reads successfully and leaves the borehole's values,
    // here X 5, as they were.
    EXPECT_TRUE(r.ReadXML(doc.child("BHE")));
    EXPECT_EQ(r.RB(), 0.2);
    EXPECT_EQ(r.X(), 5);
    // Null nodes make both readers and the TBorehole writer return false.
    EXPECT_FALSE(r.ReadXML(pugi::xml_node()));
    TBorehole h;
    EXPECT_FALSE(h.ReadXML(pugi::xml_node()));
    EXPECT_FALSE(h.WriteXML(pugi::xml_node()));
}

TEST(ProbeXml, NumberHelpers)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("N");
    // Negative infinity and 1e-300 must come back exactly, so the written text keeps them whole.
    WriteXmlFloat(n, "Inf", -std::numeric_limits<double>::infinity());
    WriteXmlFloat(n, "Tiny", 1e-300);
    n.append_child("Empty");
    n.append_child("Int").text().set(" 12 ");
    n.append_child("NotInt").text().set("1.5");
    EXPECT_EQ(ReadXmlFloat(n, "Inf", 0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadXmlFloat(n, "Tiny", 0), 1e-300);
    // An empty element reads as NaN while a missing one returns the given default; ReadXmlInt
    // accepts surrounding spaces but falls back to the default for "1.5".
    EXPECT_TRUE(std::isnan(ReadXmlFloat(n, "Empty", 0)));
    EXPECT_EQ(ReadXmlFloat(n, "Missing", 7), 7);
    EXPECT_EQ(ReadXmlInt(n, "Int", -1), 12);
    EXPECT_EQ(ReadXmlInt(n, "NotInt", -1), -1);
    EXPECT_EQ(ReadXmlInt(n, "Missing", -1), -1);
}

// Every XML reader (project, thermal model, probe types) loads through
// LoadXmlDocument: a damaged text is refused with a German reason and the line and
// column where the parser stopped (columns count characters, not bytes).
TEST(ProbeXml, DamagedXmlIsRefusedWithAGermanReasonAndItsPlace)
{
    // Each case pairs the raw bytes of a file with the reason expected; the set includes a
    // byte-order mark, UTF-16 input and two texts without any root element.
    const struct {
        QByteArray Text;
        const char* Reason;
    } cases[] = {
        {"<BHETypes>\n  <BHE>\n  </BHX>\n</BHETypes>",
         "Start- und End-Tag passen nicht zusammen (Zeile 3, Spalte 5)"},
        {"<a>\n<b/></c>", "Start- und End-Tag passen nicht zusammen (Zeile 2, Spalte 7)"},
        {"<a b=1/>", "fehlerhaftes Attribut (Zeile 1, Spalte 6)"},
        {"<a><!-- x </a>", "fehlerhafter Kommentar (Zeile 1, Spalte 14)"},
        {"<a><![CDATA[x</a>", "fehlerhafter CDATA-Abschnitt (Zeile 1, Spalte 13)"},
        {"<?xml version=\"1.0\"",
         "fehlerhafte XML-Deklaration oder Verarbeitungsanweisung (Zeile 1, Spalte 19)"},
        {"<!DOCTYPE a [ <a/>", "fehlerhafte Dokumenttyp-Deklaration (Zeile 1, Spalte 15)"},
        {"<a><1/></a>", "unbekannte Art von Tag (Zeile 1, Spalte 5)"},
        {"<a></a b>", "fehlerhaftes End-Tag (Zeile 1, Spalte 8)"},
        {"<Sonde>\xC3\x84\xC3\xB6</Sonde", "fehlerhaftes End-Tag (Zeile 1, Spalte 16)"},
        {"\xEF\xBB\xBF<a></b>", "Start- und End-Tag passen nicht zusammen (Zeile 1, Spalte 6)"},
        {"", "kein Wurzelelement"},
        {"<!-- nur ein Kommentar -->", "kein Wurzelelement"},
        // UTF-16: the parser counts in the UTF-8 text it converted to.
        {QByteArray("\xFF\xFE<\0a\0>\0\n\0\xC4\0<\0/\0b\0>\0", 20),
         "Start- und End-Tag passen nicht zusammen (Zeile 2, Spalte 4)"},
    };
    // One file in a temporary directory is rewritten with Truncate for each case, so no bytes
    // remain from a longer earlier case.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("kaputt.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The inner scope closes the QFile, flushing it before LoadXmlDocument opens the same
            // path.
            f.write(c.Text);
        }
        pugi::xml_document doc;
        try {
            LoadXmlDocument(doc, file);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            // The message names the file with native separators, then the reason followed by a
            // period; a status number outside the known set still gets a German text carrying that
            // number.
            EXPECT_EQ(e.Message().toStdString(),
                      QStringLiteral("Die XML-Datei \"%1\" ist fehlerhaft: %2.")
                          .arg(QDir::toNativeSeparators(file), QString::fromUtf8(c.Reason))
                          .toStdString());
        }
    }
    // A status the parser may add later still gets a German text.
    EXPECT_EQ(XmlParseStatusText(static_cast<pugi::xml_parse_status>(99)),
              QStringLiteral("unbekannter Fehler 99 des XML-Lesers"));
}
