/*
 * Fills a combo box with named colours, first the standard table and then the web colours. Each
 * entry carries a swatch icon and holds its TColor, as a uint, in its item data. Selected reads
 * that data back. SetSelected selects the entry that holds a given value, or inserts one at the
 * top named by its hex code.
 */
#include "ui/params/ColorBox.h"

#include "ui/params/WebColors.h"

namespace {

struct TNamedColor {
    const char16_t* Name;
    TColor Value;
};

// The platform's sixteen standard colours and its four extended ones, named
// in German like every other text of the dialog. The web colours after them
// keep their table names ("Snow" … "Black").
constexpr TNamedColor StandardColors[] = {
    {u"Schwarz", 0x000000}, {u"Kastanienbraun", 0x000080}, {u"Grün", 0x008000},
    {u"Oliv", 0x008080},    {u"Marineblau", 0x800000},     {u"Purpur", 0x800080},
    {u"Petrol", 0x808000},  {u"Grau", 0x808080},           {u"Silber", 0xC0C0C0},
    {u"Rot", 0x0000FF},     {u"Hellgrün", 0x00FF00},       {u"Gelb", 0x00FFFF},
    {u"Blau", 0xFF0000},    {u"Magenta", 0xFF00FF},        {u"Cyan", 0xFFFF00},
    {u"Weiß", 0xFFFFFF},    {u"Mintgrün", 0xC0DCC0},       {u"Himmelblau", 0xF0CAA6},
    {u"Creme", 0xF0FBFF},   {u"Mittelgrau", 0xA4A0A0},
};

} // namespace

TColorBox::TColorBox(QWidget* Parent) : QComboBox(Parent)
{
    setMaxVisibleItems(16);
    for (const TNamedColor& c : StandardColors) AddColor(QString::fromUtf16(c.Name), c.Value);
    for (const TWebColor& c : WebColors())
        AddColor(QString::fromUtf16(c.Name.data(), static_cast<qsizetype>(c.Name.size())), c.Value);
}

void TColorBox::AddColor(const QString& Name, TColor Value)
{
    addItem(ColorSwatchIcon(Value), Name, QVariant::fromValue(static_cast<uint>(Value)));
}

TColor TColorBox::Selected() const
{
    // With no entry chosen, clBlack is returned.
    return currentIndex() < 0 ? clBlack : static_cast<TColor>(currentData().toUInt());
}

void TColorBox::SetSelected(TColor Value)
{
    // findData returns the first match, so a value listed twice selects its first entry.
    int i = findData(QVariant::fromValue(static_cast<uint>(Value)));
    if (i < 0) {
        const QColor c = ColorToQColor(Value);
        // The inserted entry is named by its upper-case hex RGB code and stays in the list, so
        // later calls with the same value find it.
        insertItem(0, ColorSwatchIcon(Value), c.name(QColor::HexRgb).toUpper(),
                   QVariant::fromValue(static_cast<uint>(Value)));
        i = 0;
    }
    setCurrentIndex(i);
}
