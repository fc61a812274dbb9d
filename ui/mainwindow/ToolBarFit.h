#pragma once

// Keeps every button of a tool bar on the bar: when the bar is too narrow
// for the buttons with their texts, they show their pictures only (the text
// stays as tool tip), and the bar never gets narrower than the pictures
// need. A tool bar inside a page has no working overflow menu: what it
// cannot show would be out of reach.

#include <QObject>

#include <vector>

class QToolBar;
class QToolButton;

class TToolBarFit : public QObject
{
    Q_OBJECT
public:
    // Fits Bar from now on; the object belongs to Bar.
    explicit TToolBarFit(QToolBar* Bar);

    // True while the buttons show their texts.
    bool Wide() const { return FWide; }
    // Chooses texts or pictures for the bar's present width.
    void Fit();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TButton {
        QToolButton* Button;
        int Style;           // its own style, with text
        int WideWidth = 0;   // width with its own style
        int NarrowWidth = 0; // width with the picture only
    };
    // The buttons' widths in both forms; the bar's minimum width.
    void Measure();
    int Extra() const;

    QToolBar* FBar;
    std::vector<TButton> FButtons;
    int FWideWidth = 0;
    bool FWide = true;
    bool FDirty = true;
};
