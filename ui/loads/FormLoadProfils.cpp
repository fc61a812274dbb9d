/*
 * Shows a fixed-size list of load profiles with the buttons New, Delete and Select. New and Delete
 * run the handlers OnNewClick and OnDeleteClick through GuardCommand, while Select and a double
 * click accept the dialog. SetData fills the list and its selection, GetData reads back every
 * entry and the selected row. done refuses every close, Cancel included, while the list is empty
 * or no entry is selected.
 */
#include "ui/loads/FormLoadProfils.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/project/ProjectDialogs.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/Prompter.h"

namespace {

// An error message with only an OK button, used when the dialog refuses to close.
void ShowCloseRefusal(const QString& Title, const QString& Text)
{
    TTaskDialogSpec spec;
    spec.Caption = Title;
    spec.Instruction = Text;
    spec.Kind = TMsgDlgType::mtError;
    spec.Buttons = {QStringLiteral("OK")};
    Prompter().TaskDialog(spec);
}

} // namespace

TFormLoadProfils::TFormLoadProfils(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FormLoadProfils"));
    setWindowTitle(QStringLiteral("Lastprofile"));
    auto* layout = new QHBoxLayout(this);
    LBLoadProfils = new QListWidget(this);
    LBLoadProfils->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(LBLoadProfils, 1);

    auto* buttons = new QVBoxLayout;
    BtnNew = new QPushButton(QStringLiteral("Neu"), this);
    BtnNew->setToolTip(QStringLiteral("Neues Lastprofil anlegen"));
    BtnNew->setAutoDefault(false);
    BtnDelete = new QPushButton(QStringLiteral("Löschen"), this);
    BtnDelete->setToolTip(QStringLiteral("Markiertes Lastprofil löschen"));
    BtnDelete->setAutoDefault(false);
    BtnSelect = new QPushButton(QStringLiteral("Auswählen"), this);
    BtnSelect->setDefault(true);
    buttons->addWidget(BtnNew);
    buttons->addWidget(BtnDelete);
    buttons->addStretch();
    buttons->addWidget(BtnSelect);
    layout->addLayout(buttons);

    connect(BtnNew, &QPushButton::clicked, this, [this] {
        // When no handler is set the button does nothing.
        if (OnNewClick) GuardCommand(OnNewClick);
    });
    connect(BtnDelete, &QPushButton::clicked, this, [this] {
        if (OnDeleteClick) GuardCommand(OnDeleteClick);
    });
    connect(BtnSelect, &QPushButton::clicked, this, &QDialog::accept);
    // A double click accepts like Select; done still refuses if nothing is selected.
    connect(LBLoadProfils, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // A fixed dialog border: window managers draw no resize handle along
    // its bottom.
    setFixedSize(342, 279);
}

void TFormLoadProfils::SetData(const TLoadProfilsEditData& Data)
{
    LBLoadProfils->clear();
    LBLoadProfils->addItems(Data.Entries);
    // A Selected outside 0 to count − 1, such as −1 or 5 with three entries, leaves no row current
    // and nothing selected.
    const bool valid = Data.Selected >= 0 && Data.Selected < LBLoadProfils->count();
    LBLoadProfils->setCurrentRow(valid ? Data.Selected : -1);
    if (!valid) LBLoadProfils->clearSelection();
}

void TFormLoadProfils::GetData(TLoadProfilsEditData& Data) const
{
    Data.Entries.clear();
    for (int i = 0; i < LBLoadProfils->count(); ++i) Data.Entries << LBLoadProfils->item(i)->text();
    const QList<QListWidgetItem*> selected = LBLoadProfils->selectedItems();
    // −1 when nothing is selected; with single selection the first item is the only one.
    Data.Selected = selected.isEmpty() ? -1 : LBLoadProfils->row(selected.first());
}

bool TFormLoadProfils::CanClose()
{
    if (LBLoadProfils->count() == 0) {
        ShowCloseRefusal(QStringLiteral("Kein Lastprofil vorhanden"),
                         QStringLiteral("Legen Sie mit \"Neu\" mindestens ein Lastprofil an"));
        return false;
    }
    if (LBLoadProfils->selectedItems().isEmpty()) {
        ShowCloseRefusal(QStringLiteral("Kein Lastprofil ausgewählt"),
                         QStringLiteral("Wählen Sie ein Lastprofil aus der Liste aus"));
        return false;
    }
    return true;
}

void TFormLoadProfils::done(int Result)
{
    // CanClose is asked for every result, so Cancel and closing the window are refused as well
    // while the list is empty or nothing is selected.
    if (!CanClose()) return;
    QDialog::done(Result);
}
