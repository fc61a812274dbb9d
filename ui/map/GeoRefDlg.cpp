/*
 * Builds the georeference dialog: a picture preview between two corner groups, lower-left at the
 * left and bottom, upper-right at the right and top, above the OK/Cancel frame. SetData fills the
 * four corner edits and the image and draws the preview, and resizeEvent redraws it to fit the
 * label. GetData hands back only the four texts. Each corner edit is watched against the
 * coordinate range as it is built, and accept runs CheckExtent again. OK therefore closes the
 * dialog only when all four texts parse, lie in range and span a positive extent.
 */
#include "ui/map/GeoRefDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include "model/base/NumberText.h"
#include "model/model/ProbeInputRanges.h"
#include "model/project/ProjectDialogs.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/Prompter.h"
#include "ui/dialogs/DlgFrameOKCancel.h"

#include <cmath>

namespace {

// The map shares the probes' coordinates: a corner beyond where a probe may
// stand would only place the picture where the mesh cannot follow.
TNumberField Corner(QLineEdit* Edit, const QString& Name = {})
{
    // The bounds are symmetric around zero, so negative coordinates are taken like positive ones.
    // Name stays empty for the watched fields and is filled only by CheckExtent, so that its
    // message can name the field.
    TNumberField f = TNumberField::Within(Edit, -ModelRange::MaxCoordinate, ModelRange::MaxCoordinate);
    f.Name = Name;
    return f;
}

} // namespace

TGeoRefDlg::TGeoRefDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("GeoRefDlg"));
    setWindowTitle(QStringLiteral("Kartenbild georeferenzieren"));
    auto* layout = new QVBoxLayout(this);
    GroupImage = new QGroupBox(QStringLiteral("Bildkoordinaten"), this);
    auto* inner = new QVBoxLayout(GroupImage);
    LblImageSize = new QLabel(GroupImage);
    Label2 = new QLabel(QStringLiteral("Geben Sie die Bildecken in realen Koordinaten an."), GroupImage);
    inner->addWidget(LblImageSize);
    inner->addWidget(Label2);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // The stretch above pushes the lower-left group to the bottom of its column, and the stretch
    // below the upper-right group lifts that one to the top, so each group sits beside its corner
    // of the preview.
    left->addStretch();
    left->addWidget(CornerGroup(QStringLiteral("Links unten"), edtllx, edtlly));
    middle->addLayout(left);
    Image1 = new QLabel(GroupImage);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 150);
    Image1->setFrameShape(QFrame::StyledPanel);
    // Stretch factor 1 gives the preview all spare width; ShowPreview scales the picture to
    // whatever size the label gets.
    middle->addWidget(Image1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(CornerGroup(QStringLiteral("Rechts oben"), edturx, edtury));
    right->addStretch();
    middle->addLayout(right);
    inner->addLayout(middle, 1);
    layout->addWidget(GroupImage, 1);

    FrameOKCancel1 = new TFrameOKCancel(this);
    layout->addWidget(FrameOKCancel1);
    resize(579, 435);
}

QGroupBox* TGeoRefDlg::CornerGroup(const QString& Caption, QLineEdit*& EdtX, QLineEdit*& EdtY)
{
    // Parented to GroupImage, so this may only be called after the constructor has created
    // GroupImage. EdtX and EdtY are written through the references, which is how the constructor's
    // edt fields get their edits.
    auto* group = new QGroupBox(Caption, GroupImage);
    auto* form = new QFormLayout(group);
    EdtX = new QLineEdit(group);
    EdtY = new QLineEdit(group);
    form->addRow(QStringLiteral("X [m]"), EdtX);
    form->addRow(QStringLiteral("Y [m]"), EdtY);
    WatchNumberField(Corner(EdtX));
    WatchNumberField(Corner(EdtY));
    return group;
}

void TGeoRefDlg::SetData(const TGeoreferenceEditData& Data)
{
    LblImageSize->setText(Data.ImageSize);
    edtllx->setText(Data.LLX);
    edtlly->setText(Data.LLY);
    edturx->setText(Data.URX);
    edtury->setText(Data.URY);
    FImage = Data.Image;
    ShowPreview();
}

void TGeoRefDlg::GetData(TGeoreferenceEditData& Data) const
{
    Data.LLX = edtllx->text();
    Data.LLY = edtlly->text();
    Data.URX = edturx->text();
    Data.URY = edtury->text();
}

void TGeoRefDlg::ShowPreview()
{
    // A null image (none given in SetData) leaves the label empty rather than showing an old
    // picture.
    if (FImage.isNull()) {
        Image1->clear();
        return;
    }
    const QSize room = Image1->contentsRect().size();
    // Scaled to the label's contents rect, keeping the aspect ratio: a 1000×500 picture in a
    // 400×300 room becomes 400×200.
    Image1->setPixmap(QPixmap::fromImage(FImage.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TGeoRefDlg::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    ShowPreview();
}

QString TGeoRefDlg::CheckExtent(QLineEdit*& Field) const
{
    struct TField {
        QLineEdit* Edit;
        const char16_t* Name;
    };
    const TField fields[] = {{edtllx, u"X links unten"}, {edtlly, u"Y links unten"},
                             {edturx, u"X rechts oben"}, {edtury, u"Y rechts oben"}};
    double v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Fields are checked in table order and the first bad one wins: lower-left X, lower-left
        // Y, upper-right X, upper-right Y. isfinite also rejects texts that parse to infinity or
        // NaN.
        if (!TryStrToFloat(fields[i].Edit->text(), v[i]) || !std::isfinite(v[i])) {
            Field = fields[i].Edit;
            return QStringLiteral("„%1“ ist keine gültige Zahl für %2.")
                .arg(fields[i].Edit->text(), QString::fromUtf16(fields[i].Name));
        }
        const QString outside = NumberFieldError(Corner(fields[i].Edit, QString::fromUtf16(fields[i].Name)));
        if (!outside.isEmpty()) {
            Field = fields[i].Edit;
            return outside;
        }
    }
    // Written as a negation so that equal corners fail too: llx = urx = 100 gives a map of zero
    // width, which is refused with edturx as the field to correct.
    if (!(v[2] > v[0])) {
        Field = edturx;
        return QStringLiteral("X rechts oben muss größer sein als X links unten.");
    }
    if (!(v[3] > v[1])) {
        Field = edtury;
        return QStringLiteral("Y rechts oben muss größer sein als Y links unten.");
    }
    Field = nullptr;
    return QString();
}

void TGeoRefDlg::accept()
{
    QLineEdit* field = nullptr;
    const QString error = CheckExtent(field);
    if (!error.isEmpty()) {
        Prompter().ShowError(error);
        // CheckExtent sets Field with every non-empty message, so field is set here; the dialog
        // stays open with the bad text selected.
        field->setFocus();
        field->selectAll();
        return;
    }
    QDialog::accept();
}
