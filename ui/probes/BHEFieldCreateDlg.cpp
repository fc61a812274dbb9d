/*
 * Builds the "Sondenfeld erstellen" dialog, which has a header text, a form for spacing and label
 * prefix, a tree of probe types under three tube-layout headers, and a load-profile box above the
 * OK/Cancel frame. The caller fills it through SetSpacing, SetBHETypes and SetLoadProfiles, then
 * reads Spacing, SelectedType, Prefix and LoadProfileIndex after it closes. Each type row stores a
 * raw pointer to its TBHE, so SelectedType can only be read while the list given to SetBHETypes
 * exists. done runs CheckValues whenever the result is Accepted, so OK closes the dialog only once
 * spacing and type pass.
 */
#include "ui/probes/BHEFieldCreateDlg.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/base/FieldLabels.h"
#include "model/model/ProbeInputRanges.h"
#include "model/probes/BHEObj.h"
#include "model/probes/BHETypelistObj.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

#include <algorithm>
#include <cmath>

namespace {

const QString SHeader =
    QStringLiteral("Geben Sie hier Sondenabstand und Sondentyp an.<BR><BR>Zum Anlegen der Sonden drücken Sie "
                   "<B>EINGABE</B> oder klicken erneut auf <B>Feld erstellen</B>, zum Abbrechen <B>ESC</B>.");

// Rows hold their type as a pointer into the type list; group rows hold none.
constexpr int TypeRole = Qt::UserRole;

// The label is made the buddy of Field, so its mnemonic moves the focus to the field. It is
// returned for callers that want to change it further.
QLabel* AddLabelled(QFormLayout* Form, QWidget* Field, const QString& Label)
{
    auto* l = new QLabel(Label, Form->parentWidget());
    l->setBuddy(Field);
    Form->addRow(l, Field);
    return l;
}

} // namespace

TDlgCreateBHEField::TDlgCreateBHEField(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgCreateBHEField"));
    setWindowTitle(QStringLiteral("Sondenfeld erstellen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HeaderPanel = new QLabel(SHeader, this);
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    HeaderPanel->setTextFormat(Qt::RichText);
    HeaderPanel->setWordWrap(true);
    HeaderPanel->setMargin(10);
    HeaderPanel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(HeaderPanel);

    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(12, 10, 12, 6);
    form->setVerticalSpacing(8);
    EdtBHEDist = new QLineEdit(panel);
    // SpacingField wraps EdtBHEDist, so the watch can only be set up once the edit exists.
    WatchNumberField(SpacingField());
    EdtBHEDist->setObjectName(QStringLiteral("EdtBHEDist"));
    AddLabelled(form, EdtBHEDist, QStringLiteral("Sondenabstand [m]"));
    EdtPrefix = new QLineEdit(panel);
    EdtPrefix->setObjectName(QStringLiteral("EdtPrefix"));
    EdtPrefix->setToolTip(QStringLiteral("Text vor der Sondennummer"));
    EdtPrefix->setPlaceholderText(QStringLiteral("z.B. EWS"));
    AddLabelled(form, EdtPrefix, QStringLiteral("Präfix Beschriftung"));

    auto* typeLabel = new QLabel(QStringLiteral("Sondentyp auswählen:"), panel);
    form->addRow(typeLabel);
    LV_BHETypes = new QTreeWidget(panel);
    LV_BHETypes->setObjectName(QStringLiteral("LV_BHETypes"));
    typeLabel->setBuddy(LV_BHETypes);
    LV_BHETypes->setHeaderLabels(
        {QStringLiteral("Bezeichnung"), FieldLabel::ProbeLength, FieldLabel::ProbeRB});
    LV_BHETypes->setColumnWidth(0, 140);
    LV_BHETypes->setColumnWidth(1, 70);
    LV_BHETypes->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_BHETypes->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_BHETypes->setRootIsDecorated(false);
    LV_BHETypes->setItemsExpandable(false);
    LV_BHETypes->setMinimumHeight(150);
    // Wide enough for its three columns: the dialog's fixed size follows it.
    const int rbWidth = QFontMetrics(LV_BHETypes->header()->font()).horizontalAdvance(FieldLabel::ProbeRB);
    // The sum is the widths of columns 0 and 1 set above, plus the header text width of the RB
    // column, plus 24, plus both frame edges and the vertical scroll bar. For example, rbWidth 40,
    // frame 1 and scroll bar 16 give 140+70+40+24+2+16 = 292.
    LV_BHETypes->setMinimumWidth(140 + 70 + rbWidth + 24 + 2 * LV_BHETypes->frameWidth() +
                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LV_BHETypes));
    LV_BHETypes->setIconSize(QSize(16, 16));
    form->addRow(LV_BHETypes);

    ComboLoadProfile = new QComboBox(panel);
    ComboLoadProfile->setObjectName(QStringLiteral("ComboLoadProfile"));
    AddLabelled(form, ComboLoadProfile, QStringLiteral("Lastprofil"));
    layout->addWidget(panel, 1);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    // A fixed dialog border: window managers draw no resize handle along
    // its bottom.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgCreateBHEField::SetSpacing(double Spacing)
{
    EdtBHEDist->setText(FloatToStr(Spacing));
}

void TDlgCreateBHEField::SetBHETypes(const TBHETypelist& Types, const QList<QIcon>& Symbols)
{
    LV_BHETypes->clear();
    // The order must match the tube types 0, 1 and 2, because the clamped TubeType indexes groups
    // directly.
    const QString groupNames[] = {QStringLiteral("U-Sonden"), QStringLiteral("Doppel-U-Sonden"),
                                  QStringLiteral("Koaxialsonden")};
    QTreeWidgetItem* groups[3];
    for (int g = 0; g < 3; ++g) {
        groups[g] = new QTreeWidgetItem(LV_BHETypes, {groupNames[g]});
        // With only ItemIsEnabled the headers cannot be selected, so a selection always lands on a
        // type row that carries TypeRole data.
        groups[g]->setFlags(Qt::ItemIsEnabled);
        groups[g]->setFirstColumnSpanned(true);
        QFont bold = groups[g]->font(0);
        bold.setBold(true);
        groups[g]->setFont(0, bold);
    }
    for (int i = 0; i < Types.Count(); ++i) {
        const TBHE* t = Types.Items(i);
        // Out-of-range tube types fall into the nearest group: -1 goes under U-Sonden and 5 under
        // Koaxialsonden.
        const int g = std::clamp<int>(t->TubeType(), 0, 2);
        auto* row =
            new QTreeWidgetItem(groups[g], {t->Name(), FormatFloat(QStringLiteral("0.##"), t->CasingLength()),
                                            FormatFloat(QStringLiteral("0.###"), t->RB())});
        // QVariant holds a plain void*, so the const is cast away here. SelectedType casts the
        // pointer back to const TBHE*, and nothing in this file writes through it.
        row->setData(0, TypeRole, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(t))));
        const int image = t->ImageIndex();
        // A negative or too large image index leaves the row without an icon, so the default empty
        // Symbols gives no icons at all.
        if (image >= 0 && image < Symbols.size()) row->setIcon(0, Symbols[image]);
    }
    // Empty groups are hidden rather than deleted, so the groups array stays valid for the loop
    // below. A list holding only coaxial types shows just that one header.
    for (QTreeWidgetItem* g : groups) g->setHidden(g->childCount() == 0);
    // Items cannot be expanded by the user, so the tree is opened once here to keep every type row
    // visible.
    LV_BHETypes->expandAll();
    // The first row as the list shows it (grouped by tube layout), not the
    // first of the type list: the user expects the top one chosen.
    for (QTreeWidgetItem* g : groups)
        if (g->childCount() > 0) {
            // In single-selection mode, making a row current also selects it, and SelectedType
            // reads the selection. With no types nothing is selected and OK will ask for a type.
            LV_BHETypes->setCurrentItem(g->child(0));
            break;
        }
}

void TDlgCreateBHEField::SetLoadProfiles(const QStringList& Names, int Current)
{
    ComboLoadProfile->clear();
    ComboLoadProfile->addItems(Names);
    // A Current outside the list falls back to the first name, or to -1 (nothing chosen) when
    // there are no names. For example, Current 3 with two names selects index 0.
    ComboLoadProfile->setCurrentIndex(Current >= 0 && Current < Names.size() ? Current
                                                                             : (Names.isEmpty() ? -1 : 0));
}

TNumberField TDlgCreateBHEField::SpacingField() const
{
    // Probes closer than the mesh can tell apart, or a field kilometres wide.
    return TNumberField::Within(EdtBHEDist, ModelRange::MinProbeSpacing, ModelRange::MaxProbeSpacing);
}

double TDlgCreateBHEField::Spacing(double Previous) const
{
    double v = Previous;
    // v is returned only when TakeNumber reports success; otherwise Previous comes back unchanged,
    // whatever was left in v.
    return TakeNumber(SpacingField(), EdtBHEDist->text(), v) ? v : Previous;
}

const TBHE* TDlgCreateBHEField::SelectedType() const
{
    const QList<QTreeWidgetItem*> sel = LV_BHETypes->selectedItems();
    if (sel.isEmpty()) return nullptr;
    // This reads back the pointer stored by SetBHETypes; headers cannot be selected, so the first
    // selected item is a type row.
    return static_cast<const TBHE*>(sel.first()->data(0, TypeRole).value<void*>());
}

QString TDlgCreateBHEField::Prefix() const
{
    return EdtPrefix->text();
}

int TDlgCreateBHEField::LoadProfileIndex() const
{
    return ComboLoadProfile->currentIndex();
}

bool TDlgCreateBHEField::CheckValues()
{
    bool ok = true;
    double spacing;
    // The spacing checks run in order: a finite number, then above zero, then the range of
    // SpacingField. Only the first failure is reported, so "-2" gets the ">0 m" message rather
    // than the range message.
    if (!TryStrToFloat(EdtBHEDist->text(), spacing) || !std::isfinite(spacing)) {
        Prompter().ShowError(QStringLiteral("Ungültige Eingabe für den Sondenabstand."));
        EdtBHEDist->setFocus();
        ok = false;
    } else if (spacing <= 0) {
        Prompter().ShowError(QStringLiteral("Der Sondenabstand muss >0 m sein!"));
        EdtBHEDist->setFocus();
        ok = false;
    } else if (const QString error = NumberFieldError(SpacingField()); !error.isEmpty()) {
        Prompter().ShowError(error);
        EdtBHEDist->setFocus();
        ok = false;
    }
    // The type check runs even after a spacing error, so one OK can show two messages one after
    // the other.
    if (!SelectedType()) {
        Prompter().ShowError(QStringLiteral("Auswahl des Sondentyps erforderlich."));
        // A wrong spacing is the first thing to fix; the focus stays there.
        if (ok) LV_BHETypes->setFocus();
        ok = false;
    }
    return ok;
}

void TDlgCreateBHEField::done(int R)
{
    // Only the Accepted result is checked; Cancel or Escape closes without checks. Returning
    // without the base call keeps the dialog open.
    if (R == QDialog::Accepted && !CheckValues()) return;
    QDialog::done(R);
}
