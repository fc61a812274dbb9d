#pragma once

#include <QDialog>

#include <vector>

class QFormLayout;
class QLabel;
class QLineEdit;
class TFrameOKCancel;
struct TBHEEditData;
struct TNumberField;

// Adds, below the RB field just added to Form, the line that says what RB 0
// computes with; both probe dialogs have it.
QLabel* AddRBZeroHint(QFormLayout* Form);

// "Sonde": name, length, RB and position of one probe. OK is refused while
// a number field is empty or holds text that is no number, a negative
// length or RB, or a value outside what the model computes with; the model
// then never meets a value it cannot read halfway through taking the
// others. Cancel and the close box always close.
class TDlgEditBHE : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgEditBHE(QWidget* Parent = nullptr);

    void SetData(const TBHEEditData& D);
    // The texts of the edits; a field the user left alone keeps the text it
    // was given, character for character.
    TBHEEditData Data() const;

    // True when every number field holds a usable number; otherwise the user
    // is told why and the first bad field gets the focus.
    bool CheckValues();

    void done(int R) override;

    QLineEdit* EdtName = nullptr;
    QLineEdit* EdtDepth = nullptr;
    QLineEdit* EdtRB = nullptr;
    QLabel* LblRBZero = nullptr;
    QLineEdit* EdtX = nullptr;
    QLineEdit* EdtY = nullptr;
    TFrameOKCancel* RzDialogButtons1 = nullptr;

private:
    std::vector<TNumberField> RangeFields() const;
};
