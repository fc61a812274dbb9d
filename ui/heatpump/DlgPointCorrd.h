#pragma once

#include <QDialog>

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class TFrameOKCancel;
struct TNumberField;

// Two points of a characteristic line, from which the heat-pump dialog
// computes the line's coefficients. OK is refused, with a message, while a
// text is no number, a point lies outside what a heat pump can have, or both
// points lie at one temperature: the user would
// otherwise get no coefficients and no word why.
class TDlgPointCorrd : public QDialog {
    Q_OBJECT

public:
    explicit TDlgPointCorrd(QWidget* Parent = nullptr);

    // The coefficients of the line through the two typed points; false when
    // a text is not a number in the user's locale or the line has no finite
    // slope (both points at one temperature).
    bool Coefficients(double& A, double& B) const;
    // The close query of OK.
    bool CheckValues();
    void done(int R) override;

    QLabel* Label1 = nullptr;
    QGroupBox* GroupBoxP1 = nullptr;
    QLineEdit* EdtP1X = nullptr;
    QLineEdit* EdtP1Y = nullptr;
    QGroupBox* GroupBoxP2 = nullptr;
    QLineEdit* EdtP2X = nullptr;
    QLineEdit* EdtP2Y = nullptr;
    TFrameOKCancel* FrameOKCancel1 = nullptr;

private:
    QGroupBox* PointGroup(const QString& Caption, QLineEdit*& EdtX, QLineEdit*& EdtY);
    std::vector<TNumberField> RangeFields() const;
};
