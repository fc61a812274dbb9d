/*
 * Stores, copies, compares, edits and streams heat pumps with their four characteristic lines, and
 * reads the heat-pump library from its list file. A THeatpump owns its lines through unique_ptr; a
 * blank one has none until Read installs them, so Edit, Assign and Write call EnsureLines first,
 * and Assign and Match treat an absent line as the shared empty line. Both Read methods read every
 * field into locals before changing the object, so a stream that throws midway leaves the object
 * as it was. THeatPumplist reads into a scratch list before taking its entries, and
 * HeatPumpListFormat gives ListFileSync the list's entries by name and by stored record.
 */
#include "model/loads/HeatpumpObj.h"

#include <QDir>

#include "model/base/FileBounds.h"
#include "model/base/KPError.h"
#include "model/base/ListFileSync.h"
#include "model/base/ModelUI.h"
#include "model/base/NumberText.h"
#include "model/base/StreamStrings.h"
#include "model/base/Versions.h"
#include "model/loads/HeatpumpDialogs.h"

#include <cmath>

namespace {

// Longer than any registered class's name.
constexpr std::int32_t MaxClassNameLength = 255;

// Equal values, or both unset: a heat pump with an unset value must still
// find its own copy in the library instead of adding another one each time.
bool SameValue(double A, double B) { return A == B || (std::isnan(A) && std::isnan(B)); }

// The line a record of an older file leaves behind; also stands in for a
// line that a blank heat pump has not read yet.
const TCharline& EmptyLine()
{
    // A function-local static is built once, on first use, and is then shared; callers only ever
    // see it through a const pointer or reference.
    static const TCharline line(QString(), 0, 0, false);
    return line;
}

// A blank heat pump's absent line copies and compares as a nameless, zero, non-static line, so it
// matches a heat pump whose lines are empty in that way.
const TCharline* LineOrEmpty(const TCharline* L) { return L ? L : &EmptyLine(); }

std::unique_ptr<TCharline> ReadLine(TStream& S)
{
    // Read overwrites all four fields, so the constructor's values are only a starting state.
    auto line = std::make_unique<TCharline>(QString(), 0, 0, false);
    line->Read(S);
    return line;
}

// The list file has no header; its first bytes are the list's framing: the
// ownership byte, a count and, for a list that is not empty, the length of
// the first item's class name (which class it is, the list's reader checks).
TFileKind HeatpumpListKind(const QString& FileName)
{
    TFileKind kind(QStringLiteral("Wärmepumpenliste"), MaxListFileBytes);
    // One ownership byte, a four-byte count and a four-byte name length: 9 bytes. A list file with
    // no entries holds only the first 5, so the check accepts any head of 5 bytes or more.
    kind.HeadBytes = 1 + 4 + 4;
    kind.CheckHead = [FileName](const QByteArray& Head) {
        bool ok = false;
        if (Head.size() >= 5) {
            TMemoryStream s(Head);
            const std::uint8_t owns = s.ReadByte();
            const std::int32_t count = s.ReadInt32();
            // With only 5 bytes the name length reads as 0, which passes for count 0 and is
            // refused for a count above 0. Example: owns 1, count 3, name length 9 passes; owns 2
            // or count -1 is refused.
            const std::int32_t nameLength = s.Remaining() >= 4 ? s.ReadInt32() : 0;
            ok = owns <= 1 && count >= 0 &&
                 (count == 0 || (nameLength > 0 && nameLength <= MaxClassNameLength));
        }
        // Refusing here stops a file of another kind before ReadData starts on it.
        if (!ok)
            throw EReadError(QStringLiteral("Die Datei \"%1\" ist keine Wärmepumpenliste.")
                                 .arg(QDir::toNativeSeparators(FileName)));
    };
    return kind;
}

}  // namespace

// ----------------------------------------------------------------- TCharline

TCharline::TCharline(const QString& AName, double AA, double AB, bool AIsStatic)
    : FName(AName), FB(AB), FA(AA), FIsStatic(AIsStatic)
{
}

void TCharline::Assign(const TCharline* Source)
{
    // A null source leaves this line unchanged.
    if (!Source) return;
    FName = Source->FName;
    FA = Source->FA;
    FB = Source->FB;
    FIsStatic = Source->FIsStatic;
}

bool TCharline::Match(const TCharline* CompareWith) const
{
    // A null line never matches.
    return CompareWith && FName == CompareWith->FName && SameValue(FA, CompareWith->FA) &&
           SameValue(FB, CompareWith->FB) && FIsStatic == CompareWith->FIsStatic;
}

void TCharline::Read(TStream& S)
{
    // Reads into locals first, in the order Write uses (name, A, B, static flag), so a read that
    // throws leaves the line unchanged.
    const QString name = ReadStringFromStream(S);
    const double a = S.ReadDouble();
    const double b = S.ReadDouble();
    const bool isStatic = S.ReadBoolean();
    FName = name;
    FA = a;
    FB = b;
    FIsStatic = isStatic;
}

void TCharline::Write(TStream& S)
{
    // The field order must stay the same as in Read.
    WriteStringToStream(S, FName);
    S.WriteDouble(FA);
    S.WriteDouble(FB);
    S.WriteBoolean(FIsStatic);
}

bool CharlineCoefficients(double X1, double Y1, double X2, double Y2, double& A, double& B)
{
    // Example: through (0, 4) and (10, 5), a = 1 / 10 = 0.1 and b = 4. Equal X values divide by
    // zero and give an infinite or NaN slope, which the isfinite check refuses, leaving A and B as
    // they were.
    const double a = (Y2 - Y1) / (X2 - X1);
    const double b = Y1 - a * X1;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    A = a;
    B = b;
    return true;
}

// ----------------------------------------------------------------- THeatpump

THeatpump::THeatpump(const QString& AName, double AWaterTemp, double COPA, double COPB, double HeatPowerA,
                     double HeatPowerB, double CoolCOPA, double CoolCOPB, double CoolPowerA, double CoolPowerB,
                     double CoolWaterTemp)
    : FName(AName),
      FWaterTemperature(AWaterTemp),
      FCOP(std::make_unique<TCharline>(QStringLiteral("COP"), COPA, COPB, false)),
      FHeatPower(std::make_unique<TCharline>(QStringLiteral("Heizleistung [kW]"), HeatPowerA, HeatPowerB, false)),
      FCoolPower(std::make_unique<TCharline>(QStringLiteral("Kühlleistung"), CoolPowerA, CoolPowerB, false)),
      FCoolCOP(std::make_unique<TCharline>(QStringLiteral("COP Cooling"), CoolCOPA, CoolCOPB, false)),
      FCoolWaterTemperature(CoolWaterTemp)
{
}

THeatpump::~THeatpump() = default;

void THeatpump::EnsureLines()
{
    // Fills only the absent lines, with nameless, zero, non-static ones; lines that already exist
    // keep their values.
    for (std::unique_ptr<TCharline>* line : {&FCOP, &FHeatPower, &FCoolPower, &FCoolCOP})
        if (!*line) *line = std::make_unique<TCharline>(QString(), 0, 0, false);
}

namespace {

// A value as the dialog's edit shows it.
QString EditText(double V) { return FloatToStr(V); }

// The edited number, or the old value when the text is not a number.
void TakeNumber(const QString& Text, double& Value)
{
    // On text that is not a number, Value stays as it was.
    double v;
    if (TryStrToFloat(Text, v)) Value = v;
}

void TakeLine(const QString& TextA, const QString& TextB, TCharline& Line)
{
    // Starts from the current coefficients, so a text that is not a number keeps that coefficient
    // while the other one is still taken; the name and static flag are left alone.
    double a = Line.A();
    double b = Line.B();
    TakeNumber(TextA, a);
    TakeNumber(TextB, b);
    Line.SetA(a);
    Line.SetB(b);
}

}  // namespace

int THeatpump::Edit()
{
    // The lines are dereferenced below, so a blank heat pump needs them created first.
    EnsureLines();
    THeatpumpEditData d;
    d.Name = FName;
    d.WaterTemp = EditText(FWaterTemperature);
    d.PowerA = EditText(FHeatPower->A());
    d.PowerB = EditText(FHeatPower->B());
    d.COPA = EditText(FCOP->A());
    d.COPB = EditText(FCOP->B());
    d.CoolWaterTemp = EditText(FCoolWaterTemperature);
    d.CoolPowerA = EditText(FCoolPower->A());
    d.CoolPowerB = EditText(FCoolPower->B());
    d.CoolCOPA = EditText(FCoolCOP->A());
    d.CoolCOPB = EditText(FCoolCOP->B());
    d.PowerStatic = FHeatPower->IsStatic();
    d.COPStatic = FCOP->IsStatic();
    d.CoolPowerStatic = FCoolPower->IsStatic();
    d.CoolCOPStatic = FCoolCOP->IsStatic();
    // The dialog works on the texts in d; the heat pump changes only after mrOk.
    const int result = ModelUI<THeatpumpDialogs>().EditHeatpump(d);
    if (result != THeatpumpDialogs::mrOk) return result;
    FName = d.Name;
    TakeNumber(d.WaterTemp, FWaterTemperature);
    TakeLine(d.PowerA, d.PowerB, *FHeatPower);
    TakeLine(d.COPA, d.COPB, *FCOP);
    TakeNumber(d.CoolWaterTemp, FCoolWaterTemperature);
    TakeLine(d.CoolPowerA, d.CoolPowerB, *FCoolPower);
    TakeLine(d.CoolCOPA, d.CoolCOPB, *FCoolCOP);
    return result;
}

void THeatpump::Assign(const THeatpump* Source)
{
    // Self-assignment returns early; EnsureLines lets a blank heat pump take a copy.
    if (!Source || Source == this) return;
    EnsureLines();
    FName = Source->FName;
    FWaterTemperature = Source->FWaterTemperature;
    // The line's Assign copies the line's name as well as its coefficients and static flag.
    FCOP->Assign(LineOrEmpty(Source->COP()));
    FHeatPower->Assign(LineOrEmpty(Source->HeatPower()));
    FCoolPower->Assign(LineOrEmpty(Source->CoolPower()));
    FCoolCOP->Assign(LineOrEmpty(Source->CoolCOP()));
    FCoolWaterTemperature = Source->FCoolWaterTemperature;
}

bool THeatpump::Match(const THeatpump* CompareWith) const
{
    if (!CompareWith) return false;
    return FName == CompareWith->FName && SameValue(FWaterTemperature, CompareWith->FWaterTemperature) &&
           SameValue(FCoolWaterTemperature, CompareWith->FCoolWaterTemperature) &&
           LineOrEmpty(COP())->Match(LineOrEmpty(CompareWith->COP())) &&
           LineOrEmpty(HeatPower())->Match(LineOrEmpty(CompareWith->HeatPower())) &&
           LineOrEmpty(CoolPower())->Match(LineOrEmpty(CompareWith->CoolPower())) &&
           LineOrEmpty(CoolCOP())->Match(LineOrEmpty(CompareWith->CoolCOP()));
}

void THeatpump::Read(TStream& S)
{
    const QString name = ReadStringFromStream(S);
    const double water = S.ReadDouble();
    std::unique_ptr<TCharline> cop = ReadLine(S);
    std::unique_ptr<TCharline> heatPower = ReadLine(S);
    double coolWater = 0;
    auto coolCOP = std::make_unique<TCharline>(QString(), 0, 0, false);
    auto coolPower = std::make_unique<TCharline>(QString(), 0, 0, false);
    // Files before version 1.2 hold no cooling side, so the cooling water temperature stays 0 and
    // both cooling lines stay empty.
    if (FileVersionAtLeast(1, 2)) {
        coolWater = S.ReadDouble();
        coolCOP = ReadLine(S);
        coolPower = ReadLine(S);
    }
    // Nothing is assigned until every read has succeeded.
    FName = name;
    FWaterTemperature = water;
    FCOP = std::move(cop);
    FHeatPower = std::move(heatPower);
    FCoolWaterTemperature = coolWater;
    FCoolCOP = std::move(coolCOP);
    FCoolPower = std::move(coolPower);
}

void THeatpump::Write(TStream& S)
{
    WriteStringToStream(S, FName);
    S.WriteDouble(FWaterTemperature);
    // A blank heat pump writes empty lines, so Read always finds four line records. The cooling
    // COP is written before the cooling power, the order Read expects.
    EnsureLines();
    FCOP->Write(S);
    FHeatPower->Write(S);
    S.WriteDouble(FCoolWaterTemperature);
    FCoolCOP->Write(S);
    FCoolPower->Write(S);
}

std::unique_ptr<THeatpump> CreateExampleHeatpump()
{
    // The heating COP is 0.1 · T + 4.6: 4.6 at a brine temperature of 0 and 5.6 at 10.
    return std::make_unique<THeatpump>(QStringLiteral("Example Heatpump"), 35, 0.1, 4.6, 0.35, 14.5, -0.2, 9.0,
                                       -0.15, 20.0, 18);
}

// ------------------------------------------------------------- THeatPumplist

THeatpump* THeatPumplist::AddHeatPump()
{
    // With A = 0, the new heat pump's heating COP is 4.0 and its heating power is 10.0 at any
    // brine temperature.
    return Add(std::make_unique<THeatpump>(QString(), 40, 0, 4.0, 0, 10.0, -0.2, 9.0, -0.15, 20.0, 18));
}

THeatpump* THeatPumplist::AddIfNotExits(const THeatpump* AHeatPump)
{
    if (!AHeatPump) return nullptr;
    // A linear search; the first matching entry is returned, so a heat pump that the list already
    // holds is not added twice.
    for (int i = 0; i < Count(); ++i)
        if (AHeatPump->Match(Heatpump(i))) return Heatpump(i);
    // The entry starts with the list's defaults, which Assign then overwrites with every field of
    // AHeatPump.
    THeatpump* added = AddHeatPump();
    added->Assign(AHeatPump);
    return added;
}

void THeatPumplist::ReadData(TStream& S)
{
    // Reads into a scratch list, so a read that throws leaves this list unchanged. Turning
    // ownership off before Clear stops the scratch list from freeing the entries just appended
    // here.
    THeatPumplist read;
    read.ReadDataOf<THeatpump>(S, "die Liste der Wärmepumpen");
    read.SetOwnsObjects(false);
    for (int i = 0; i < read.Count(); ++i) Add(read.Items(i));
    read.Clear();
}

void THeatPumplist::LoadFromFile(const QString& FileName)
{
    // Sets the file version to the program's own for the read, so FileVersionAtLeast(1, 2) holds
    // in THeatpump::Read and the cooling side is read.
    TFileVersionScope version(ProgramVersionMajor, ProgramVersionMinor);
    ReadFileStream(FileName, HeatpumpListKind(FileName), [this](TStream& S) { ReadData(S); });
}

std::unique_ptr<THeatPumplist> THeatPumplist::CreateFromFile(const QString& FileName)
{
    auto list = std::make_unique<THeatPumplist>();
    list->LoadFromFile(FileName);
    return list;
}

TListFileFormat HeatPumpListFormat()
{
    TListFileFormat f;
    // The static_cast relies on every entry being a THeatpump.
    f.Name = [](const TObject& O) { return static_cast<const THeatpump&>(O).Name(); };
    f.Content = [](const TObject& O) {
        TMemoryStream s;
        // Entries compare by their streamed bytes, so any difference in a field, line or name
        // makes two entries differ.
        WriteObjectToStream(&O, s);
        return s.Data();
    };
    f.Read = [](const QString& FileName) -> std::unique_ptr<TMVObjectList> {
        return THeatPumplist::CreateFromFile(FileName);
    };
    f.Write = [](TMVObjectList& List, const QString& FileName) { List.SaveToFile(FileName); };
    return f;
}
