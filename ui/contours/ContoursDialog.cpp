/*
 * A settings dialog for isolines, built from three group boxes: grid method and size, labels, and
 * a level range with a style grid. SetData fills every control and rebuilds the grid from the
 * "Standard" style and the highlight styles, and Data reads them back as unparsed text.
 * CheckValues runs both on OK through done and on "Übernehmen" before the stored apply function is
 * called, so nothing is handed on while a field is wrong. It checks in a fixed order: the level
 * range fields, then any grid editor still open, the grid cells, the highlight levels and the
 * label format's length. The range combos are also watched while they are typed.
 */
#include "ui/contours/ContoursDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/model/DisplayInputRanges.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/NumberSpinBox.h"
#include "ui/common/Prompter.h"
#include "ui/common/QtFonts.h"
#include "ui/contours/ContourLinesGrid.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

#include <algorithm>

namespace {

using namespace ModelRange;

const QString AutoText = QStringLiteral("Auto");

// A level range field: "Auto", empty (the model chooses) or a number from
// Min to Max.
TNumberField RangeField(QComboBox* Combo, double Min, double Max, const QString& Name)
{
    // Combo makes every combo editable, which is what gives it the line edit this field watches.
    TNumberField f = TNumberField::Within(Combo->lineEdit(), Min, Max);
    f.EmptyAllowed = true;
    f.Name = Name;
    f.Word = AutoText;
    return f;
}

QSpinBox* Spin(QWidget* Parent, const QString& Name, int Min, int Max)
{
    // The object name is set from the caller, so each spin box can be told apart by name.
    auto* s = new TIntSpinBox(Parent);
    s->setObjectName(Name);
    s->setRange(Min, Max);
    return s;
}

// A value outside the control's range would be clamped and come back as a
// change the user never made: the range widens to hold it.
void SetSpin(QSpinBox* S, int V, int Min, int Max)
{
    // Min and Max are passed again on each call, so a range widened for an earlier value returns
    // to its normal bounds. For example, NumCols 5 with bounds 10–1000 gives a range of 5–1000 and
    // keeps 5, and a later value of 50 restores 10–1000.
    S->setRange(std::min(Min, V), std::max(Max, V));
    S->setValue(V);
}

QComboBox* Combo(QWidget* Parent, const QString& Name, const QStringList& Items)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    c->setEditable(true);
    // With NoInsert, pressing Enter on a typed value does not add it to the item list, so the list
    // keeps only the preset entries.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(Items);
    return c;
}

} // namespace

TContoursDlg::TContoursDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("ContoursDlg"));
    setWindowTitle(QStringLiteral("Isothermen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 0, 0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 8, 0);
    top->addWidget(BuildGridGroup());
    top->addWidget(BuildLabelsGroup(), 1);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 8, 0);
    middle->addWidget(BuildIntervalsGroup());
    layout->addLayout(middle, 1);
    // The help button of the frame is relabelled and reused as the apply button.
    FrameOKCancelHelp1 = new TFrameOKCancelHelp(this);
    FrameOKCancelHelp1->BtnCancel->setText(QStringLiteral("Abbrechen"));
    FrameOKCancelHelp1->BtnHelp->setText(QStringLiteral("Übernehmen"));
    connect(FrameOKCancelHelp1->BtnHelp, &QPushButton::clicked, this, Guarded([this] { BtnHelpClick(); }));
    layout->addWidget(FrameOKCancelHelp1);
    resize(482, 457);
    // RBUseFE is checked before its toggled signal is connected, so the grid size controls must be
    // disabled here explicitly.
    UpdateUI();
}

QWidget* TContoursDlg::BuildGridGroup()
{
    GroupBoxGrid = new QGroupBox(QStringLiteral("Gitter"), this);
    auto* l = new QGridLayout(GroupBoxGrid);
    RBUseFE = new QRadioButton(QStringLiteral("FE-Grid verwenden"), GroupBoxGrid);
    RBUseFE->setObjectName(QStringLiteral("RBUseFE"));
    RBUseFE->setToolTip(
        QStringLiteral("Erstellt die Isothermen durch Interpolation innerhalb der dreieckigen Elemente"));
    RBOwnGrid = new QRadioButton(QStringLiteral("eigenes Raster"), GroupBoxGrid);
    RBOwnGrid->setObjectName(QStringLiteral("RBOwnGrid"));
    RBOwnGrid->setToolTip(QStringLiteral("Erzeugt ein eigenes Raster für die Isothermen"));
    RBUseFE->setChecked(true);
    Label1 = new QLabel(QStringLiteral("horizontal"), GroupBoxGrid);
    EdtNumCols = Spin(GroupBoxGrid, QStringLiteral("EdtNumCols"), 10, 1000);
    Label2 = new QLabel(QStringLiteral("vertikal"), GroupBoxGrid);
    EdtNumRows = Spin(GroupBoxGrid, QStringLiteral("EdtNumRows"), 10, 1000);
    Label1->setBuddy(EdtNumCols);
    Label2->setBuddy(EdtNumRows);
    l->addWidget(RBUseFE, 0, 0, 1, 2);
    l->addWidget(RBOwnGrid, 1, 0, 1, 2);
    l->addWidget(Label1, 2, 0);
    l->addWidget(EdtNumCols, 2, 1);
    l->addWidget(Label2, 3, 0);
    l->addWidget(EdtNumRows, 3, 1);
    l->setRowStretch(4, 1);
    // Checking one radio button unchecks the other, so either signal refreshes the enabled state.
    for (QRadioButton* b : {RBUseFE, RBOwnGrid})
        connect(b, &QRadioButton::toggled, this, [this] { UpdateUI(); });
    return GroupBoxGrid;
}

QWidget* TContoursDlg::BuildIntervalsGroup()
{
    GroupBoxIntervals = new QGroupBox(QStringLiteral("Intervalle [°C]"), this);
    auto* l = new QVBoxLayout(GroupBoxIntervals);
    auto* row = new QHBoxLayout;
    auto* modes = new QVBoxLayout;
    RBAbsolute = new QRadioButton(QStringLiteral("absolute Temperaturen"), GroupBoxIntervals);
    RBAbsolute->setObjectName(QStringLiteral("RBAbsolute"));
    // These two buttons sit in another group box than RBUseFE and RBOwnGrid, so the two pairs are
    // mutually exclusive each within its own pair only.
    RBAbsolute->setChecked(true);
    RBDelta = new QRadioButton(QStringLiteral("Temperaturänderung ΔT"), GroupBoxIntervals);
    RBDelta->setObjectName(QStringLiteral("RBDelta"));
    RBDelta->setToolTip(QStringLiteral("zeigt ΔT vom Ausgangszustand an"));
    CBoxSkipZeroLine =
        new QCheckBox(QStringLiteral("Anfangstemperatur bzw. ΔT=0 ausblenden"), GroupBoxIntervals);
    CBoxSkipZeroLine->setObjectName(QStringLiteral("CBoxSkipZeroLine"));
    modes->addWidget(RBAbsolute);
    modes->addWidget(RBDelta);
    modes->addWidget(CBoxSkipZeroLine);
    modes->addStretch(1);
    row->addLayout(modes);
    auto* range = new QFormLayout;
    const QStringList autoItem{AutoText};
    ComboZMin = Combo(GroupBoxIntervals, QStringLiteral("ComboZMin"), autoItem);
    ComboZMax = Combo(GroupBoxIntervals, QStringLiteral("ComboZMax"), autoItem);
    ComboZDelta = Combo(GroupBoxIntervals, QStringLiteral("ComboZDelta"), autoItem);
    range->addRow(QStringLiteral("Minimum"), ComboZMin);
    range->addRow(QStringLiteral("Maximum"), ComboZMax);
    range->addRow(QStringLiteral("Abstand"), ComboZDelta);
    // "Auto" or empty: the model chooses; any other text must be a number
    // within its range.
    for (const TNumberField& f : RangeFields()) WatchNumberField(f);
    row->addLayout(range);
    l->addLayout(row);
    LinesGrid = new TContourLinesGrid(GroupBoxIntervals);
    // The grid's minimum size keeps the four fixed-width columns readable when the dialog is
    // shrunk.
    LinesGrid->setMinimumSize(340, 140);
    l->addWidget(LinesGrid, 1);
    BtnAddLinestyle = new QPushButton(QStringLiteral("Hervorhebung hinzufügen"), GroupBoxIntervals);
    BtnAddLinestyle->setObjectName(QStringLiteral("BtnAddLinestyle"));
    BtnAddLinestyle->setAutoDefault(false);
    connect(BtnAddLinestyle, &QPushButton::clicked, this, [this] { BtnAddLinestyleClick(); });
    l->addWidget(BtnAddLinestyle, 0, Qt::AlignLeft);
    return GroupBoxIntervals;
}

QWidget* TContoursDlg::BuildLabelsGroup()
{
    GroupBoxLabels = new QGroupBox(QStringLiteral("Beschriftung"), this);
    auto* l = new QFormLayout(GroupBoxLabels);
    CBoxShowLabels = new QCheckBox(QStringLiteral("Linien beschriften"), GroupBoxLabels);
    CBoxShowLabels->setObjectName(QStringLiteral("CBoxShowLabels"));
    l->addRow(CBoxShowLabels);
    EdtMinDistance = Spin(GroupBoxLabels, QStringLiteral("EdtMinDistance"), 1, 500);
    EdtMinDistance->setSuffix(QStringLiteral(" mm"));
    l->addRow(QStringLiteral("Mindestabstand"), EdtMinDistance);
    // The two presets are only suggestions; any text can be typed, and CheckValues limits only its
    // length.
    ComboValueFormat = Combo(GroupBoxLabels, QStringLiteral("ComboValueFormat"),
                             {QStringLiteral("0.0"), QStringLiteral("0.#")});
    l->addRow(QStringLiteral("Zahlenformat"), ComboValueFormat);
    CBoxOpak = new QCheckBox(QStringLiteral("opak"), GroupBoxLabels);
    CBoxOpak->setObjectName(QStringLiteral("CBoxOpak"));
    CBoxOpak->setToolTip(
        QStringLiteral("hinterlegt die Beschriftung mit einem weißen Hintergrund zur besseren Lesbarkeit"));
    BtnLabelFont = new QPushButton(QStringLiteral("Schrift..."), GroupBoxLabels);
    BtnLabelFont->setObjectName(QStringLiteral("BtnLabelFont"));
    BtnLabelFont->setAutoDefault(false);
    // Only the label font is chosen here; it is stored in LabelFont and reaches the model through
    // Data.
    connect(BtnLabelFont, &QPushButton::clicked, this, Guarded([this] { BtnLabelFontClick(); }));
    auto* row = new QHBoxLayout;
    row->addWidget(CBoxOpak);
    row->addStretch(1);
    row->addWidget(BtnLabelFont);
    l->addRow(row);
    return GroupBoxLabels;
}

void TContoursDlg::SetData(const TContoursEditData& D)
{
    (D.UseFE ? RBUseFE : RBOwnGrid)->setChecked(true);
    SetSpin(EdtNumCols, D.NumCols, 10, 1000);
    SetSpin(EdtNumRows, D.NumRows, 10, 1000);
    (D.Delta ? RBDelta : RBAbsolute)->setChecked(true);
    CBoxSkipZeroLine->setChecked(D.SkipZeroLine);
    ComboValueFormat->setCurrentText(D.ValueFormat);
    CBoxShowLabels->setChecked(D.ShowLabels);
    CBoxOpak->setChecked(D.Opak);
    LabelFont = D.LabelFont;
    SetSpin(EdtMinDistance, D.MinDistance, 1, 500);
    ComboZMin->setCurrentText(D.ZMin);
    ComboZMax->setCurrentText(D.ZMax);
    ComboZDelta->setCurrentText(D.ZDelta);
    // SetupGrid clears every earlier row, so highlights from an earlier opening do not accumulate.
    LinesGrid->SetupGrid();
    // setChecked on a button that is already checked emits no toggled signal, so the enabled state
    // is refreshed directly.
    UpdateUI();
    // The "Standard" row is filled in place; each highlight then arrives at grid row i + 2, which
    // equals RowCount, so each call appends one row in order.
    LinesGrid->AddALine(1, QStringLiteral("Standard"), D.Standard.Color, D.Standard.Width, false);
    for (std::size_t i = 0; i < D.Styles.size(); ++i)
        LinesGrid->AddALine(int(i) + 2, D.Styles[i].Level, D.Styles[i].Color, D.Styles[i].Width, true);
    // This resets the result so that it does not carry over from an earlier opening of the same
    // dialog.
    setResult(QDialog::Rejected);
}

TContoursEditData TContoursDlg::Data() const
{
    TContoursEditData d;
    d.UseFE = RBUseFE->isChecked();
    d.NumCols = EdtNumCols->value();
    d.NumRows = EdtNumRows->value();
    d.Delta = RBDelta->isChecked();
    d.SkipZeroLine = CBoxSkipZeroLine->isChecked();
    d.ValueFormat = ComboValueFormat->currentText();
    d.ShowLabels = CBoxShowLabels->isChecked();
    d.Opak = CBoxOpak->isChecked();
    d.LabelFont = LabelFont;
    d.MinDistance = EdtMinDistance->value();
    d.ZMin = ComboZMin->currentText();
    d.ZMax = ComboZMax->currentText();
    d.ZDelta = ComboZDelta->currentText();
    // Row 1's level cell is never read: the "Standard" row always comes back named "Standard".
    d.Standard = TContourStyleRow{QStringLiteral("Standard"), LinesGrid->CellColor(1),
                                  LinesGrid->CellText(1, TContourLinesGrid::ColWidth)};
    // Every row from 2 to the end is a highlight; texts are taken as they stand and are parsed
    // only by CheckValues.
    for (int r = 2; r < LinesGrid->RowCount(); ++r)
        d.Styles.push_back(TContourStyleRow{LinesGrid->CellText(r, TContourLinesGrid::ColLevel),
                                            LinesGrid->CellColor(r),
                                            LinesGrid->CellText(r, TContourLinesGrid::ColWidth)});
    return d;
}

void TContoursDlg::SetApplyHandler(std::function<void(const TContoursEditData&)> Apply)
{
    FApply = std::move(Apply);
}

void TContoursDlg::UpdateUI()
{
    const bool own = !RBUseFE->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EdtNumCols, EdtNumRows, Label1, Label2})
        w->setEnabled(own);
}

void TContoursDlg::BtnAddLinestyleClick()
{
    // Passing RowCount() as the row appends a new row; "%.3g" formats 5.0 as "5".
    LinesGrid->AddALine(LinesGrid->RowCount(), QString(), clBlack, Format(QStringLiteral("%.3g"), {5.0}),
                        true);
}

void TContoursDlg::BtnHelpClick()
{
    if (!CheckValues()) return;
    // The dialog stays open after applying; without a handler, only the check runs.
    if (FApply) FApply(Data());
}

void TContoursDlg::BtnLabelFontClick()
{
    QFont f = ToQFont(LabelFont);
    // A cancelled font dialog leaves LabelFont unchanged; FromQFont writes only into LabelFont's
    // TFont part.
    if (Prompter().ChooseFont(f)) FromQFont(f, static_cast<TFont&>(LabelFont));
}

bool TContoursDlg::CheckRange()
{
    // Range text that does not parse, or that lies outside its bounds, is reported by
    // CheckNumberFields before any comparison.
    if (!CheckNumberFields(RangeFields())) return false;
    double lo = 0, hi = 0;
    // "Auto" and empty text are not numbers, so the order of Minimum and Maximum is compared only
    // when both are numbers.
    const bool both = ReadNumberText(ComboZMin->currentText(), lo) == TNumberText::Number &&
                      ReadNumberText(ComboZMax->currentText(), hi) == TNumberText::Number;
    // Equal values are refused too: Minimum 20 with Maximum 20 fails, and so does 30 with 10.
    if (both && !(hi > lo)) {
        // No level lies between a maximum and a minimum above it.
        Prompter().ShowError(QStringLiteral("„Maximum“ muss größer als „Minimum“ sein."));
        ComboZMax->setFocus();
        ComboZMax->lineEdit()->selectAll();
        return false;
    }
    return true;
}

std::vector<TNumberField> TContoursDlg::RangeFields() const
{
    // The fields are built afresh from the current combos on each call, so they always refer to
    // the live controls.
    return {RangeField(ComboZMin, -MaxIsothermLevel, MaxIsothermLevel, QStringLiteral("Minimum")),
            RangeField(ComboZMax, -MaxIsothermLevel, MaxIsothermLevel, QStringLiteral("Maximum")),
            RangeField(ComboZDelta, MinIsothermStep, MaxIsothermStep, QStringLiteral("Abstand"))};
}

bool TContoursDlg::FindLevelOutside(int& ARow, QString& Reason) const
{
    // Row 1 is skipped because "Standard" has no level.
    for (int r = 2; r < LinesGrid->RowCount(); ++r) {
        double v = 0;
        // FindBadCell has already run, so every level parses here; an empty level reads as 0 and
        // passes.
        GridCellNumber(LinesGrid->CellText(r, TContourLinesGrid::ColLevel), v);
        if (v >= -MaxIsothermLevel && v <= MaxIsothermLevel) continue;
        ARow = r;
        Reason = QStringLiteral("„Isotherme °C“ in Zeile %1 muss zwischen %2 und %3 liegen.")
                     .arg(r)
                     .arg(FloatToStr(-MaxIsothermLevel), FloatToStr(MaxIsothermLevel));
        return true;
    }
    return false;
}

bool TContoursDlg::CheckValues()
{
    if (!CheckRange()) return false;
    // The open editor is committed only after the range fields pass, and before the grid is read,
    // so text still being typed in a cell is checked as well.
    LinesGrid->CommitOpenEditor();
    // FindLevelOutside sets only the row, so col starts at the level column and the focus lands on
    // the level that is out of range.
    int row = 0, col = TContourLinesGrid::ColLevel;
    QString reason;
    if (LinesGrid->FindBadCell(row, col, reason) || FindLevelOutside(row, reason)) {
        Prompter().ShowError(reason);
        LinesGrid->FocusCell(row, col);
        return false;
    }
    // This is measured in UTF-16 code units, as QString::size counts them.
    if (ComboValueFormat->currentText().size() > MaxLabelFormatLength) {
        Prompter().ShowError(QStringLiteral("Das Zahlenformat darf höchstens %1 Zeichen lang sein.")
                                 .arg(MaxLabelFormatLength));
        ComboValueFormat->setFocus();
        return false;
    }
    return true;
}

void TContoursDlg::done(int R)
{
    // Only OK is checked: Cancel and other results close the dialog even while fields are invalid.
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}
