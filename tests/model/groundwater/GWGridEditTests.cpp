// What the groundwater dialog's OK does to the grid: untouched fields keep
// their exact values, and values that give the grid no usable cells are
// refused before anything changes.
#include "GWTestMesh.h"
#include "TestLocale.h"
#include "model/base/KPError.h"
#include "model/base/ModelUI.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Stands in for the dialog. It copies the texts the grid offers into Shown, lets Work edit them in
// place and always answers OK, so a test changes only the fields it names.
class TEditingDialog : public TGWGridDialogs
{
public:
    bool EditGWGrid(TGWEditData& Data) override
    {
        Shown = Data;
        if (Work) Work(Data);
        return true;
    }
    TGWEditData Shown;
    std::function<void(TGWEditData&)> Work;
};

class GWGridEdit : public ::testing::Test
{
protected:
    // The German locale gives decimal commas, so the dialog texts below read "1,23E-4" and "0,05"
    // and the grid parses them the same way.
    TLocaleScope FGerman{QLocale::German};
    TEditingDialog FDialog;
    // Declared after FDialog because it holds FDialog's address. Members are destroyed in reverse
    // order, so the scope ends before the dialog does.
    TModelUIScope<TGWGridDialogs> FScope{&FDialog};
    TGWGrid FGrid;
};

TEST_F(GWGridEdit, OKWithoutEditsKeepsEveryValueExactly)
{
    FGrid.SetKF(1.23456e-4);
    FGrid.SetGradient(0.0123456789);
    FGrid.SetTimeForGrid(12345.678);
    ASSERT_TRUE(FGrid.Edit());
    // The shown text is rounded to three digits, yet KF keeps 1.23456e-4 exactly because an
    // unchanged text is not parsed back.
    EXPECT_EQ(FDialog.Shown.Kf, QStringLiteral("1,23E-4"));
    EXPECT_EQ(FGrid.KF(), 1.23456e-4);
    EXPECT_EQ(FGrid.Gradient(), 0.0123456789);
    EXPECT_EQ(FGrid.TimeForGrid(), 12345.678);

    // Only the field whose text changed is taken.
    FDialog.Work = [](TGWEditData& D) { D.Kf = QStringLiteral("2E-4"); };
    ASSERT_TRUE(FGrid.Edit());
    EXPECT_EQ(FGrid.KF(), 2e-4);
    // Gradient's shown text was not touched, so the value still holds all ten digits.
    EXPECT_EQ(FGrid.Gradient(), 0.0123456789);
}

TEST_F(GWGridEdit, ValuesWithoutUsableCellsAreRefusedAndChangeNothing)
{
    const struct {
        const char* Name;
        std::function<void(TGWEditData&)> Work;
    } cases[] = {
        {"porosity 0", [](TGWEditData& D) { D.Porosity = QStringLiteral("0"); }},
        {"step 0", [](TGWEditData& D) { D.GridTime = QStringLiteral("0"); }},
        {"negative step", [](TGWEditData& D) { D.GridTime = QStringLiteral("-1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case also turns the direction to 90°. The check below that it was not taken shows
        // that a refusal drops the valid fields as well.
        FDialog.Work = [&](TGWEditData& D) {
            D.Direction = QStringLiteral("90");
            c.Work(D);
        };
        EXPECT_THROW(FGrid.Edit(), EKPError);
        // 0.15 and 8640000 s are the defaults, so nothing was written.
        EXPECT_DOUBLE_EQ(FGrid.Porosity(), 0.15);
        EXPECT_DOUBLE_EQ(FGrid.TimeForGrid(), 8640000);
        EXPECT_NE(FGrid.Direction(), std::numbers::pi / 2);
    }
}

// With a mesh the dialog gets the mesh's check, and values it refuses are
// not taken even when a dialog lets them through.
TEST_F(GWGridEdit, ValuesTheMeshCannotCarryAreRefusedAndChangeNothing)
{
    T2DTriangleTransient mesh;
    BuildRectMesh(mesh, 0, 0, 4, 4, 10, 2e8);
    mesh.SetDeltaTime(3600);
    FGrid.SetModel(&mesh);
    FDialog.Work = [](TGWEditData& D) {
        D.Kf = QStringLiteral("1E-2");
        D.Gradient = QStringLiteral("0,01");
        // With kf 0.01, gradient 0.01 and porosity 0.15 the same product that gives the default
        // 57.6 m gives 6.67e-4 m/s. Over 0.05 d (4320 s) that makes cells of 2.88 m.
        D.GridTime = QStringLiteral("0,05");
    };
    try {
        FGrid.Edit();
        ADD_FAILURE() << "taken";
    } catch (const EKPError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Mit einem Transportschritt von 0,05 d")))
            << e.Message().toStdString();
    }
    ASSERT_TRUE(FDialog.Shown.Check);
    // The check handed to the dialog accepts the grid's current settings, so the refusal came from
    // the new values alone.
    EXPECT_TRUE(FDialog.Shown.Check(FGrid.Settings(10), {}).Message.isEmpty());
    EXPECT_DOUBLE_EQ(FGrid.KF(), 0.001);
    EXPECT_DOUBLE_EQ(FGrid.TimeForGrid(), 8640000);

    FDialog.Work = [](TGWEditData& D) { D.GridTime = QStringLiteral("60"); };
    EXPECT_TRUE(FGrid.Edit());
    // 60 days are 5184000 s, and the mesh accepts cells of that period.
    EXPECT_DOUBLE_EQ(FGrid.TimeForGrid(), 60 * 86400.0);
}

} // namespace
