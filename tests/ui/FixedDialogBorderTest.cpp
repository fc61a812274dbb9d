// Dialogs with a fixed border cannot be resized: window managers draw no
// resize handle along their bottom (it showed as a stray line under
// "Lastprofile", "Sondenfeld erstellen" and "Sondentyp").
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include "model/probes/BHETypelistObj.h"
#include "ui/loads/FormLoadProfils.h"
#include "ui/probes/BHEEditTypeDlg.h"
#include "ui/probes/BHEFieldCreateDlg.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

TEST(FixedDialogBorder, TheDialogsCannotBeResized)
{
    TBHETypelist types;
    types.CreateDummy();
    const struct {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
    } cases[] = {
        {"Lastprofile", [] { return std::make_unique<TFormLoadProfils>(); }},
        {"Sondenfeld erstellen",
         [&] {
             auto d = std::make_unique<TDlgCreateBHEField>();
             d->SetBHETypes(types);
             return d;
         }},
        {"Sondentyp", [] { return std::make_unique<TDlgBHEType>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QDialog> d = c.Make();
        d->show();
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_EQ(d->size(), d->minimumSize());
        // Fixed, but not cut: everything it holds has its room.
        EXPECT_TRUE(d->size().expandedTo(d->minimumSizeHint()) == d->size());
    }
}

// Its fixed size leaves the type list room for all three columns.
TEST(FixedDialogBorder, TheProbeFieldDialogShowsTheWholeTypeList)
{
    TBHETypelist types;
    types.CreateDummy();
    TDlgCreateBHEField d;
    d.SetBHETypes(types);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.LV_BHETypes->horizontalScrollBar()->maximum(), 0);
    QHeaderView* header = d.LV_BHETypes->header();
    EXPECT_GE(header->sectionSize(2), header->fontMetrics().horizontalAdvance(QStringLiteral("RB [m·K/W]")));
}
