/*
 * Test doubles shared by the settings tests: an in-memory ini store that logs each value write and
 * section erase in order, a canvas that records text and rectangles and measures text with fixed
 * metrics, and a fixture member that empties the program's settings store for one test.
 * StoredValue and StoreValue read and write that store directly, so a test can check what the code
 * under test wrote there or plant values for it to read. Keys in Values and Log join section and
 * ident with a backslash, which ReadSection, ReadSubSections and Written split again.
 */
#pragma once

#include "gfx/CustomCanvas.h"
#include "model/settings/IniFiles.h"
#include "tests/SettingsStoreScope.h"

#include <QMap>
#include <QSettings>
#include <QStringList>
#include <vector>

// An in-memory store that remembers the order of the writes.
class TMemIniFile : public TCustomIniFile {
public:
    QMap<QString, QVariant> Values;   // "Section\Ident" (Section may be empty)
    QStringList Log;                  // "W Section\Ident" and "E Section", in order

    // An empty section gives the bare ident, so top-level values carry no leading backslash.
    static QString Path(const QString& Section, const QString& Ident)
    {
        return Section.isEmpty() ? Ident : Section + "\\" + Ident;
    }
    QVariant ReadValue(const QString& Section, const QString& Ident) const override
    {
        return Values.value(Path(Section, Ident));
    }
    void WriteValue(const QString& Section, const QString& Ident, const QVariant& Value) override
    {
        Values[Path(Section, Ident)] = Value;
        Log << "W " + Path(Section, Ident);
    }
    QStringList ReadSection(const QString& Section) const override
    {
        QStringList r;
        const QString prefix = Section.isEmpty() ? QString() : Section + "\\";
        // With an empty section the prefix is empty, and every key without a backslash is listed.
        for (auto it = Values.begin(); it != Values.end(); ++it) {
            if (!it.key().startsWith(prefix)) continue;
            const QString rest = it.key().mid(prefix.size());
            // A key with a further backslash lies in a subsection and is left out.
            if (!rest.contains('\\')) r << rest;
        }
        return r;
    }
    QStringList ReadSubSections(const QString& Section) const override
    {
        QStringList r;
        const QString prefix = Section.isEmpty() ? QString() : Section + "\\";
        for (auto it = Values.begin(); it != Values.end(); ++it) {
            if (!it.key().startsWith(prefix)) continue;
            const QString rest = it.key().mid(prefix.size());
            const int p = rest.indexOf('\\');
            // p > 0 skips a key that starts with a backslash, and a subsection holding several
            // values is listed once.
            if (p > 0 && !r.contains(rest.left(p))) r << rest.left(p);
        }
        return r;
    }
    void EraseSection(const QString& Section) override
    {
        const QString prefix = Section + "\\";
        // Every key below the section is removed, subsections too, but a value stored under the
        // section's own name as a plain ident is kept.
        for (auto it = Values.begin(); it != Values.end();)
            it = it.key().startsWith(prefix) ? Values.erase(it) : std::next(it);
        Log << "E " + Section;
    }
    // The written idents of one section, in write order.
    QStringList Written(const QString& Section) const
    {
        QStringList r;
        // Section.size() + 3 skips "W ", the section and the backslash: with section "User\Fonts",
        // the entry "W User\Fonts\XName" leaves "XName". An ident written twice appears twice, and
        // writes into subsections are left out.
        for (const QString& l : Log)
            if (l.startsWith("W " + Section + "\\") && !l.mid(Section.size() + 3).contains('\\'))
                r << l.mid(Section.size() + 3);
        return r;
    }
};

// A canvas that records what is drawn; text is 6 units wide per character
// and as high as the font's height.
class TRecordingCanvas : public TCustomCanvas {
public:
    struct TText {
        int X, Y;
        QString Text;
        TFont Font;
    };
    struct TRectCall {
        TRect R;
        TPen Pen;
    };
    std::vector<TText> Texts;
    std::vector<TRectCall> Rects;
    std::vector<TFont> MeasuredWith;

    void LineTo(int, int) override {}
    void Polyline(std::span<const TPoint>) override {}
    void Polygon(std::span<const TPoint>) override {}
    // The pen is copied at call time, so a test sees the pen the frame was drawn with even after
    // the caller restores the old pen.
    void Rectangle(int x1, int y1, int x2, int y2) override { Rects.push_back({TRect{x1, y1, x2, y2}, Pen()}); }
    using TCustomCanvas::Rectangle;
    void FillRect(const TRect&) override {}
    void Ellipse(int, int, int, int) override {}
    void TextOut(int x, int y, const QString& text) override { Texts.push_back({x, y, text, Font()}); }
    TSize TextExtent(const QString& text) override
    {
        // Records the font in effect at each measurement, so a test can check which font a size
        // was taken with.
        MeasuredWith.push_back(Font());
        // The width is 6 per character, and the height is the font height without its sign: a font
        // of height -35 measures 35 high.
        return TSize{6 * static_cast<int>(text.size()), Font().Height() < 0 ? -Font().Height() : Font().Height()};
    }
    void StretchDraw(const TRect&, const QImage&) override {}
};

// The program's own settings store (user and machine scope) emptied for one
// scope, and put back as it was when the scope ends.
class TEmptySettingsStore : public TSettingsStoreScope
{
public:
    TEmptySettingsStore()
    {
        // Clears both scopes, each for the program's own file and for the organisation-wide one
        // with an empty application name. This runs after the base-class constructor has finished.
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
            for (const QString& app : {QStringLiteral("KP"), QString()}) {
                QSettings s(QSettings::NativeFormat, scope, "Mirvatek", app);
                s.clear();
                // sync writes the empty state out before the test runs, so QSettings objects made
                // later start from it.
                s.sync();
            }
        }
    }
};

inline QVariant StoredValue(const QString& Key, QSettings::Scope Scope = QSettings::UserScope)
{
    QSettings s(QSettings::NativeFormat, Scope, "Mirvatek", "KP");
    // Keys separate groups with '/', for example "2.0/User/AnalysisFieldPosX".
    return s.value(Key);
}

inline void StoreValue(const QString& Key, const QVariant& Value, QSettings::Scope Scope = QSettings::UserScope)
{
    QSettings s(QSettings::NativeFormat, Scope, "Mirvatek", "KP");
    s.setValue(Key, Value);
    // sync makes the value visible to the code under test before this helper returns.
    s.sync();
}
