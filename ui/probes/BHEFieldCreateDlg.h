#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class TBHE;
class TBHETypelist;
class TFrameOKCancel;
struct TNumberField;

// "Sondenfeld erstellen": spacing, probe type, label prefix and load profile
// of a field of probes that the user then places on the plan. The types are
// grouped by tube layout; OK needs a spacing the mesh can take and a chosen
// type.
class TDlgCreateBHEField : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgCreateBHEField(QWidget* Parent = nullptr);

    // Spacing shown at the start (m).
    void SetSpacing(double Spacing);
    // One row per type, in list order, below the group of its tube layout,
    // with its symbol from Symbols (by the type's image index); the first
    // row shown is selected. The list must outlive the dialog.
    void SetBHETypes(const TBHETypelist& Types, const QList<QIcon>& Symbols = {});
    void SetLoadProfiles(const QStringList& Names, int Current);

    // The spacing typed, or Previous when the text is no number or one
    // outside the spacing a field can have.
    double Spacing(double Previous) const;
    // The type of the selected row; nullptr when none is selected.
    const TBHE* SelectedType() const;
    QString Prefix() const;
    // -1 when the project has no load profile.
    int LoadProfileIndex() const;

    // The checks of OK, each failing one with its message; true when the
    // values can be taken.
    bool CheckValues();

    void done(int R) override;

    QLabel* HeaderPanel = nullptr;
    QLineEdit* EdtBHEDist = nullptr;
    QLineEdit* EdtPrefix = nullptr;
    QTreeWidget* LV_BHETypes = nullptr;
    QComboBox* ComboLoadProfile = nullptr;
    TFrameOKCancel* FrameOKCancel1 = nullptr;

private:
    TNumberField SpacingField() const;
};
