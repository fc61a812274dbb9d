/*
 * TScriptedHost stands in for the window around the plan view: it writes every notification into
 * public fields and counters, and answers questions from fields a test sets beforehand. TPlanTest
 * gives each test default program settings, a German locale, a fresh project and a plan view bound
 * to that host, and takes them down again in reverse order. Its helpers build a small mesh node by
 * node, add probes, set the groundwater cell size and paint the view into an image. A derived
 * fixture builds its mesh first and then hands the project to the view.
 */
#pragma once

// Helpers of the plan tests: settings and stream classes per test, a project with
// a small hand-made mesh, a scripted host, and painting the plan into an image.

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include "gfx/D2DTools.h"
#include "gfx/Direct2DCanvas.h"
#include "model/base/NumberText.h"
#include "model/fe/NumModel.h"
#include "model/groundwater/GWGrid.h"
#include "model/model/MainModelObj.h"
#include "model/project/ProjectObj.h"
#include "model/project/StreamClasses.h"
#include "model/settings/KPSettings.h"
#include "plan/PlanHost.h"
#include "plan/PlanView.h"
#include "tests/model/TestLocale.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

class TScriptedHost : public TPlanHost
{
public:
    void SetStatusText(const QString& Text) override { Status = Text; }
    void ShowElementProperties(TElement* E) override { ShownElement = E; }
    void ShowNodeProperties(TNode* N) override { ShownNode = N; }
    void ProjectChanged() override { ++Changed; }
    void MeshOutOfDate() override { ++OutOfDate; }
    // Counts the menus opened and keeps the last node; the position is dropped.
    void PopupObserveMenu(TNode* N, QPoint) override { ++Popups, PopupNode = N; }
    void BHEAdded(TBHE*) override { ++Added; }
    void BHEMoved(TBHE*) override { ++Moved; }
    void SetMessageLines(const QStringList& L) override { Lines = L; }
    void ShowError(const QString& T) override { Errors << T; }
    // Records the question and returns Answer, which is false unless a test changes it.
    bool AskYesNo(const QString& Q) override { Questions << Q; return Answer; }
    // Only index 0 resolves, to whatever Type points at (null by default); any other index gives
    // null, which is how a test plays an unknown probe type.
    const TBHE* BHETypeAt(int Index) override { return Index == 0 ? Type : nullptr; }

    QString Status;
    TElement* ShownElement = nullptr;
    TNode* ShownNode = nullptr;
    int Changed = 0, OutOfDate = 0, Popups = 0, Added = 0, Moved = 0;
    TNode* PopupNode = nullptr;
    QStringList Lines, Errors, Questions;
    bool Answer = false;
    const TBHE* Type = nullptr;
};

class TPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are reset and then read before anything is built, so each test starts from the
        // defaults, whatever the last one left.
        RegisterStreamClasses();
        ResetProgramSettings();
        ProgramSettings();
        TempDir = Work.filePath(QStringLiteral("tmp"));
        // The German locale holds for the whole test, so the texts the host receives carry decimal
        // commas and German labels.
        FGerman.emplace(QLocale::German);
        Project = std::make_unique<TProject>();
        // The view gets the host here but no project; SetProject comes later, after the mesh
        // exists.
        View = std::make_unique<TPlanView>(nullptr, &Host);
    }
    void TearDown() override
    {
        // Teardown runs in reverse of SetUp, and resets the settings last so the next test finds
        // the defaults.
        View.reset();
        Project.reset();
        FGerman.reset();
        ResetProgramSettings();
    }

    TThermModel& Model() { return *Project->Model(); }
    T2DTriangleTransient& FE() { return *Project->Model()->FieldModel(); }

    // A square Size × Size from the world point (X0, Y0), cut by its diagonal from
    // the bottom-left to the top-right corner into two triangles.
    void SquareMesh(double X0, double Y0, double Size)
    {
        // Corners go counter-clockwise from bottom-left, so nodes 0 to 3 are bottom-left,
        // bottom-right, top-right and top-left.
        const double xy[4][2] = {{X0, Y0}, {X0 + Size, Y0}, {X0 + Size, Y0 + Size}, {X0, Y0 + Size}};
        for (const auto& p : xy) FE().NodesList().Add(std::make_unique<TNode>(p[0], p[1]));
        // Both triangles contain nodes 0 and 2, so they share the diagonal from the bottom-left to
        // the top-right corner.
        AddTriangle(0, 1, 2);
        AddTriangle(0, 2, 3);
    }
    void AddTriangle(int A, int B, int C)
    {
        const int index[3] = {A, B, C};
        auto e = std::make_unique<TTransientTriangle>(FE().GetNodes(A), FE().GetNodes(B), FE().GetNodes(C), 1, 0,
                                                      1e30, 1);
        // The node indices are preset and then resolved against the node list before the element
        // joins the mesh.
        e->PresetNodeIndices(index);
        e->UpdateNodeIndices(&FE().NodesList());
        FE().ElementsList().Add(std::move(e));
    }
    TBHE* AddProbe(const QString& Name, double X, double Y)
    {
        TBHE* b = Model().AddBHE();
        b->SetName(Name);
        b->SetX(X);
        b->SetY(Y);
        return b;
    }
    // Groundwater cells of Size metres, turned by Direction radians.
    void SetGWCellSize(double Size, double Direction = 0)
    {
        TGWGrid& g = *Model().GW();
        g.SetKF(1);
        g.SetGradient(1);
        g.SetPorosity(1);
        // Conductivity, gradient and porosity are 1, and Size is passed as the time; the tests
        // take the result as the cell edge in metres, so one 10 m cell covers 100 m².
        g.SetTimeForGrid(Size);
        g.SetDirection(Direction);
    }

    // The plan painted into a white W × H image.
    QImage Paint(int W = 800, int H = 600)
    {
        QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        TDirect2DCanvas canvas;
        // A fixed font and size keep painted text from depending on the machine's default font.
        canvas.Font().SetName(QStringLiteral("Liberation Sans"));
        canvas.Font().SetSize(8);
        // Painting runs between BeginDraw and EndDraw on a canvas wrapped around the QPainter.
        canvas.BeginDraw(painter);
        View->MVPaintBoxD2Paint(canvas);
        canvas.EndDraw();
        return image;
    }

    QTemporaryDir Work;
    // Held in an optional so that SetUp can open the locale scope and TearDown can close it before
    // the settings are reset.
    std::optional<TLocaleScope> FGerman;
    TScriptedHost Host;
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TPlanView> View;
};
