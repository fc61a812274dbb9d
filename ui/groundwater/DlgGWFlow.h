#pragma once

#include <QDialog>

#include "model/groundwater/GWGrid.h"

#include <optional>
#include <vector>

class QLabel;
class QTimer;
class QLineEdit;
class TFrameOKCancel;
struct TNumberField;

// "Grundwasser": the groundwater grid's flow direction, hydraulic
// conductivity, gradient, porosity, saturated thickness and transport step.
// While the user types it shows the filter velocity, the pore velocity and
// the cell size the grid will get. OK is refused while a text is no number,
// a derived value is not finite (porosity 0), the transport step is not
// positive or a value lies outside what an aquifer can have: the grid would
// get no usable cells from them. With a mesh it also
// refuses values whose transport would grow without bound on it, saying
// which thickness or step would do. That check measures the transport on
// the mesh and takes long on large ones: while typing it waits until the
// typing pauses, and OK always makes it.
class TDialogGWFlow : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogGWFlow(QWidget* Parent = nullptr);

    void SetData(const TGWEditData& D);
    TGWEditData Data() const;

    // Recomputes the three labels and makes every check; true when the
    // values can be taken.
    bool UpdateLabels();

    void done(int R) override;

    QLabel* AdvPanel1 = nullptr;
    QLineEdit* EdtDirection = nullptr;
    QLineEdit* EdtKf = nullptr;
    QLineEdit* EdtGradient = nullptr;
    QLineEdit* EdtPorosity = nullptr;
    QLineEdit* EdtThickness = nullptr;
    QLabel* LblVFilter = nullptr;
    QLabel* LblVDistance = nullptr;
    QLineEdit* EdtGridTime = nullptr;
    QLabel* LblGridSize = nullptr;
    // Why OK would be refused, shown while the user types; empty otherwise.
    QLabel* LblRefusal = nullptr;
    TFrameOKCancel* FrameOKCancel1 = nullptr;
    // Runs the mesh's check once the typing has paused for CheckDelay ms.
    QTimer* CheckTimer = nullptr;
    static constexpr int CheckDelay = 300;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The checks of UpdateLabels; the three labels only when ShowLabels.
    // Without Measure the mesh's check is only made when these values were
    // checked before, and is otherwise left to CheckTimer (the values count
    // as good until then).
    bool CheckValues(bool ShowLabels, bool Measure);
    bool CheckValues(bool ShowLabels);
    std::vector<TNumberField> RangeFields() const;
    // LblRefusal for the outcome Ok of a check; returns Ok.
    bool ShowRefusal(bool Ok);
    // Gives LblRefusal the height its whole text needs at its width.
    void FitRefusal();
    // The width LblRefusal has in a window WindowWidth wide.
    int RefusalWidth(int WindowWidth) const;

    // The model's stability check (unset without a mesh).
    std::function<TGWRefusal(TGWSettings)> FCheck;
    // Its last values and answer: the same values are not measured again.
    std::optional<TGWSettings> FChecked;
    TGWRefusal FCheckedRefusal;
    // Why the last UpdateLabels refused, and the edit to fix.
    QString FRefusal;
    QLineEdit* FRefusedEdit = nullptr;
};
