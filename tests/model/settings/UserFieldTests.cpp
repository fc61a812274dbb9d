/*
 * Checks TUserField, a named text field drawn on a page: its defaults, the program's list of
 * fields, and how it is kept in an ini store and in the program's settings store. It also checks
 * how the field binds to controls and how it draws and measures its text. Most drawing goes to a
 * recording canvas that measures text at 6 units per character, so positions and rectangles can be
 * checked as plain numbers. One test draws onto a real image with a millimetre mapping.
 * PlacedField gives a field with its own position and font, so the default cases show up as
 * differences from it.
 */
#include "SettingsTestHelpers.h"

#include "gfx/Canvas.h"
#include "model/settings/Preferences.h"
#include "model/settings/RegistryIniFile.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class TFakeControl : public TFieldControl {
public:
    // -1 shows that SetVisible was never called, and the text shows that SetText was never called.
    int Visible = -1;
    QString Text = "unberührt";
    void SetVisible(bool Value) override { Visible = Value; }
    void SetText(const QString& Value) override { Text = Value; }
};

class TFakeLabeledControl : public TLabeledFieldControl {
public:
    int Visible = -1;
    QString LabelText = "unberührt";
    void SetLabelText(const QString& Value) override { LabelText = Value; }
    void SetVisible(bool Value) override { Visible = Value; }
};

std::unique_ptr<TUserField> PlacedField()
{
    auto f = std::make_unique<TUserField>("AnalysisField");
    f->SetVisible(true);
    f->SetCaption("Analyse");
    // With both defaults off, Draw uses X, Y and the field's own font.
    f->SetDefaultPos(false);
    f->SetDefaultFont(false);
    f->SetX(20);
    f->SetY(15);
    f->Font()->SetSize(10);
    f->Font()->SetFontName("Verdana");
    return f;
}

TEST(UserFieldTest, NewFieldDefaults)
{
    const TUserField f("TestField");
    EXPECT_EQ(f.Name(), "TestField");
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.Caption(), "");
    EXPECT_TRUE(f.DefaultFont());
    EXPECT_TRUE(f.DefaultPos());
    EXPECT_EQ(f.X(), 0);
    EXPECT_EQ(f.Y(), 0);
    ASSERT_NE(f.Font(), nullptr);
    EXPECT_EQ(*f.Font(), Streamft::TStreamFont());
    EXPECT_FALSE(f.Selected());
}

TEST(UserFieldTest, TheProgramsFields)
{
    const auto& fields = UserFields();
    ASSERT_EQ(fields.size(), 4u);
    const char* names[] = {"TestField", "DischargeField", "WaterlevelField", "AnalysisField"};
    // The program has four fields, in this order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fields[i]->Name(), names[i]);
    EXPECT_EQ(UserFieldCompanyLines().size(), 4);
    EXPECT_EQ(UserFieldDefaultFont(), Streamft::TStreamFont());
}

TEST(UserFieldTest, SettingsKeysAndRoundTrip)
{
    TMemIniFile ini;
    PlacedField()->WriteToReg(ini);
    // The field's values go under User with its name as prefix, and its font's seven values go
    // under User\Fonts.
    EXPECT_EQ(ini.Written("User"),
              QStringList({"AnalysisFieldVisible", "AnalysisFieldCaption", "AnalysisFieldDefFont",
                           "AnalysisFieldDefPos", "AnalysisFieldPosX", "AnalysisFieldPosY"}));
    EXPECT_EQ(ini.Written("User\\Fonts").first(), "AnalysisFieldName");
    EXPECT_EQ(ini.Written("User\\Fonts").size(), 7);

    TUserField back("AnalysisField");
    back.ReadFromReg(ini);
    const auto expected = PlacedField();
    EXPECT_TRUE(back.Visible());
    EXPECT_EQ(back.Caption(), "Analyse");
    EXPECT_FALSE(back.DefaultFont());
    EXPECT_FALSE(back.DefaultPos());
    EXPECT_EQ(back.X(), 20);
    EXPECT_EQ(back.Y(), 15);
    EXPECT_EQ(*back.Font(), *expected->Font());
}

TEST(UserFieldTest, InTheProgramsSettingsStore)
{
    const TEmptySettingsStore store;
    {
        TRegistryIniFile r(QStringLiteral("Software\\Mirvatek\\KP\\2.0"));
        PlacedField()->WriteToReg(r);
        // UpdateFile runs before the writer goes out of scope at the end of the block, so the
        // values are in the settings store before they are checked.
        r.UpdateFile();
    }
    EXPECT_EQ(StoredValue("2.0/User/AnalysisFieldPosX").toString(), "20");
    EXPECT_EQ(StoredValue("2.0/User/Fonts/AnalysisFieldName").toString(), "Verdana");
    TUserField back("AnalysisField");
    // A second, read-only object reads the values back, so they come from the store and not from
    // the writer.
    back.ReadFromReg(TRegistryIniFile(QStringLiteral("Software\\Mirvatek\\KP\\2.0"), TRegistryRoot::CurrentUser,
                                      TRegistryAccess::ReadOnly));
    EXPECT_EQ(back.Caption(), "Analyse");
    EXPECT_EQ(back.Font()->Size(), 10);
}

TEST(UserFieldTest, ReadingFromAnEmptyStoreKeepsEveryValue)
{
    const TMemIniFile empty;
    auto f = PlacedField();
    // Missing values leave every property as it was.
    f->ReadFromReg(empty);
    const auto expected = PlacedField();
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), expected->Caption());
    EXPECT_FALSE(f->DefaultFont());
    EXPECT_FALSE(f->DefaultPos());
    EXPECT_EQ(f->X(), 20);
    EXPECT_EQ(f->Y(), 15);
    EXPECT_EQ(*f->Font(), *expected->Font());
}

TEST(UserFieldTest, SetGUI)
{
    for (bool visible : {false, true}) {
        auto f = PlacedField();
        f->SetVisible(visible);
        TFakeControl edit, label;
        f->SetGUI(&edit, &label);
        // The edit control gets only the visibility, and its text stays untouched; the label gets
        // the visibility and the caption.
        EXPECT_EQ(edit.Visible, visible);
        EXPECT_EQ(edit.Text, "unberührt");
        EXPECT_EQ(label.Visible, visible);
        EXPECT_EQ(label.Text, "Analyse");
        f->SetGUI(nullptr, nullptr);

        TFakeLabeledControl labeled;
        f->SetGUI(&labeled);
        EXPECT_EQ(labeled.Visible, visible);
        EXPECT_EQ(labeled.LabelText, "Analyse");
        f->SetGUI(nullptr);
    }
}

TEST(UserFieldTest, DrawPlacesTheText)
{
    Streamft::TStreamFont page;
    page.SetFontName("Page");
    page.SetSize(8);
    struct Case {
        bool DefaultPos, DefaultFont;
        int X, Y;
        const char* FontName;
        int Height;
    } cases[] = {{false, false, 200, 150, "Verdana", -35},
                 {true, false, 7, 9, "Verdana", -35},
                 {false, true, 200, 150, "Canvas", -11},
                 {true, true, 7, 9, "Canvas", -11}};
    for (const Case& c : cases) {
        auto f = PlacedField();
        f->SetDefaultPos(c.DefaultPos);
        f->SetDefaultFont(c.DefaultFont);
        TRecordingCanvas canvas;
        canvas.Font().SetName("Canvas");
        f->Draw(&canvas, "12,5 m", &page, 7, 9);
        ASSERT_EQ(canvas.Texts.size(), 1u);
        EXPECT_EQ(canvas.Texts[0].X, c.X);
        EXPECT_EQ(canvas.Texts[0].Y, c.Y);
        EXPECT_EQ(canvas.Texts[0].Text, "12,5 m");
        EXPECT_EQ(canvas.Texts[0].Font.Name(), c.FontName);
        EXPECT_EQ(canvas.Texts[0].Font.Height(), c.Height);
        // Afterwards the page font is back, unless the canvas font was used.
        EXPECT_EQ(canvas.Font().Name(), c.DefaultFont ? "Canvas" : "Page");
    }
}

TEST(UserFieldTest, NothingIsDrawnForAnInvisibleField)
{
    auto f = PlacedField();
    f->SetVisible(false);
    f->SetSelected(true);
    TRecordingCanvas canvas;
    f->Draw(&canvas, "x", nullptr, 0, 0);
    f->DrawSelected(&canvas, "x", nullptr);
    EXPECT_TRUE(canvas.Texts.empty());
    EXPECT_TRUE(canvas.Rects.empty());
    EXPECT_EQ(f->GetDrawRect(&canvas, "x", nullptr), TRect{});
    // With no canvas, Draw does nothing.
    PlacedField()->Draw(nullptr, "x", nullptr, 0, 0);
}

TEST(UserFieldTest, WithoutPageFontTheCanvasFontComesBack)
{
    TRecordingCanvas canvas;
    canvas.Font().SetName("Canvas");
    canvas.Font().SetHeight(-40);
    // Without a page font, the canvas font is put back after drawing with its name and height.
    PlacedField()->Draw(&canvas, "x", nullptr, 0, 0);
    EXPECT_EQ(canvas.Texts[0].Font.Name(), "Verdana");
    EXPECT_EQ(canvas.Font().Name(), "Canvas");
    EXPECT_EQ(canvas.Font().Height(), -40);
}

TEST(UserFieldTest, DrawRectMeasuresCaptionAndText)
{
    Streamft::TStreamFont page;
    auto f = PlacedField();
    TRecordingCanvas canvas;
    // "Analyse: 12" is 11 characters of 6 units; height 35 for 10 points.
    EXPECT_EQ(f->GetDrawRect(&canvas, "12", &page), (TRect{200, 150, 266, 185}));
    // The text is measured with the field's font. Afterwards the canvas holds the page font, whose
    // 8 pt gives -28.
    EXPECT_EQ(canvas.MeasuredWith.back().Name(), "Verdana");
    EXPECT_EQ(canvas.Font().Height(), -28);

    f->SetDefaultPos(true);
    // With the default position the field has no rectangle of its own.
    EXPECT_EQ(f->GetDrawRect(&canvas, "12", &page), TRect{});
}

TEST(UserFieldTest, SelectionFrameKeepsThePen)
{
    Streamft::TStreamFont page;
    auto f = PlacedField();
    TRecordingCanvas canvas;
    canvas.Pen().SetColor(clBlue);
    canvas.Pen().SetWidth(4);
    const TPen before = canvas.Pen();

    f->DrawSelected(&canvas, "12", &page);
    EXPECT_TRUE(canvas.Rects.empty());  // not selected

    f->SetSelected(true);
    f->DrawSelected(&canvas, "12", &page);
    ASSERT_EQ(canvas.Rects.size(), 1u);
    EXPECT_EQ(canvas.Rects[0].R, (TRect{200, 150, 266, 185}));
    // The frame uses a red dashed pen of width 0. The blue pen of width 4 is back afterwards, and
    // the font is the page font's Arial.
    EXPECT_EQ(canvas.Rects[0].Pen.Color(), clRed);
    EXPECT_EQ(canvas.Rects[0].Pen.Style(), psDash);
    EXPECT_EQ(canvas.Rects[0].Pen.Width(), 0);
    EXPECT_EQ(canvas.Pen(), before);
    EXPECT_EQ(canvas.Font().Name(), "Arial");

    f->SetDefaultPos(true);
    f->DrawSelected(&canvas, "12", &page);
    // With the default position no frame is drawn, so the count stays at one.
    EXPECT_EQ(canvas.Rects.size(), 1u);
}

// Dark pixels of an image inside and outside a rectangle.
int DarkPixels(const QImage& Img, const QRect& R, bool Inside)
{
    // A pixel counts as dark when its gray value is below 128.
    int n = 0;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (R.contains(x, y) == Inside && qGray(Img.pixel(x, y)) < 128) ++n;
    return n;
}

TEST(UserFieldTest, DrawnOnAPageInTenthsOfAMillimetre)
{
    // 1 pixel per millimetre: 300 x 200 mm of page.
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TCanvas canvas(&img);
        // 3000 by 2000 logical units map onto 300 by 200 pixels, so 10 units, one millimetre, make
        // one pixel.
        canvas.SetMapMode(MM_ANISOTROPIC);
        canvas.SetWindowExtEx(3000, 2000);
        canvas.SetViewportExtEx(300, 200);
        // A clear brush draws no background box, so only glyph pixels turn dark.
        canvas.Brush().SetStyle(bsClear);
        auto f = PlacedField();
        // X 100 and Y 80 become 1000 and 800 tenths, which is pixel 100, 80.
        f->SetX(100);
        f->SetY(80);
        f->Font()->SetSize(72);  // 25.4 mm high
        f->Draw(&canvas, "XXXX", &UserFieldDefaultFont(), 0, 0);
    }
    // There must be more than 200 dark pixels in the 200 by 40 box at the field's place, and none
    // outside that box widened by 2 pixels on each side.
    EXPECT_GT(DarkPixels(img, QRect(100, 80, 200, 40), true), 200);
    EXPECT_EQ(DarkPixels(img, QRect(98, 78, 204, 44), false), 0);
}

} // namespace
