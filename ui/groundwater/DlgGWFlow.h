#pragma once

#include <QDialog>

#include "model/groundwater/GWGrid.h"

#include <optional>
#include <vector>

class QLabel;
class QProgressDialog;
class TGWCheckRunner;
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
// the mesh and takes seconds on large ones: once the typing pauses a worker
// makes it (the dialog keeps answering, and an answer for values typed over
// meanwhile is dropped). OK before the answer came waits for it with its
// progress shown and a way to cancel the wait; the window goes on answering.
class TDialogGWFlow : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogGWFlow(QWidget* Parent = nullptr);

    void SetData(const TGWEditData& D);
    TGWEditData Data() const;

    // Recomputes the three labels and makes every check; true when the
    // values can be taken as far as is known. The mesh's check of values not
    // checked before is handed to CheckRunner (AwaitingCheck until it answers).
    bool UpdateLabels();
    bool AwaitingCheck() const;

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
    // Starts the mesh's check once the typing has paused for CheckDelay ms.
    QTimer* CheckTimer = nullptr;
    static constexpr int CheckDelay = 300;
    // Makes the mesh's check in a worker.
    TGWCheckRunner* CheckRunner = nullptr;
    // Shown while OK waits for CheckRunner's answer; its Cancel ends the wait.
    QProgressDialog* CheckProgress = nullptr;
    static constexpr int CheckProgressDelay = 200;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // What the checks of UpdateLabels do about the mesh's check of values
    // not checked before: Typing leaves it to CheckTimer, Paused hands it to
    // CheckRunner (the values count as good until the answer comes).
    enum class TMeasure { Typing, Paused };
    // The three labels only when ShowLabels.
    bool CheckValues(bool ShowLabels, TMeasure Measure);
    // An answer of CheckRunner.
    void Checked(const TGWSettings& Settings, const TGWRefusal& Refusal);
    // OK comes again once the answer for the values typed is there.
    void AwaitCheck();
    void EndWait();
    std::vector<TNumberField> RangeFields() const;
    // LblRefusal for the outcome Ok of a check; returns Ok.
    bool ShowRefusal(bool Ok);
    // Gives LblRefusal the height its whole text needs at its width.
    void FitRefusal();
    // The width LblRefusal has in a window WindowWidth wide.
    int RefusalWidth(int WindowWidth) const;

    // The model's stability check (unset without a mesh).
    std::function<TGWRefusal(TGWSettings, const TGWProgress&)> FCheck;
    // The values typed, when they are all numbers in range.
    std::optional<TGWSettings> FTyped;
    // Its last values and answer: the same values are not measured again.
    std::optional<TGWSettings> FChecked;
    TGWRefusal FCheckedRefusal;
    // The values whose answer OK waits for.
    std::optional<TGWSettings> FOkOnAnswer;
    QTimer* FProgressTimer = nullptr;
    // Why the last UpdateLabels refused, and the edit to fix.
    QString FRefusal;
    QLineEdit* FRefusedEdit = nullptr;
};
