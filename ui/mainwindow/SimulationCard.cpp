#include "ui/mainwindow/SimulationCard.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/base/DateTime.h"
#include "model/base/NumberText.h"
#include "model/control/ProjectControl.h"
#include "model/control/RangeChecks.h"
#include "model/fe/NumModel.h"
#include "model/base/FieldLabels.h"
#include "model/model/MainModelObj.h"
#include "model/model/RunInputRanges.h"
#include "model/project/ProjectObj.h"
#include "model/run/MainLoopObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/common/DateEdit.h"
#include "ui/common/EditLeave.h"
#include "ui/common/NumberEdit.h"
#include "ui/common/NumberSpinBox.h"
#include "ui/common/Prompter.h"
#include "ui/mainwindow/EditRollback.h"
#include "ui/mainwindow/RunLock.h"
#include "ui/results/SurfaceView.h"

#include <algorithm>

namespace {

QDate ToQDate(TDateTime D)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(D, y, m, d);
    return QDate(y, m, d);
}

// The end-of-run note: its icon, then its text (the text stays the label's
// plain text). It floats below Anchor, over the page, and takes no room in
// the page's layout: shown for a few seconds at the end of a run, it would
// otherwise make the page taller than a small screen for good (the window
// keeps the height it grew to).
class TSmartMessageLabel : public QLabel
{
public:
    static constexpr int IconLeft = 14;
    static constexpr int IconSize = 24;
    static constexpr int TextLeft = IconLeft + IconSize + 12;
    static constexpr int Gap = 6;

    TSmartMessageLabel(QWidget* Anchor, QWidget* Parent) : QLabel(Parent), FAnchor(Anchor)
    {
        Anchor->installEventFilter(this);
    }

    // Below the anchor and as wide, within the page.
    void Place()
    {
        const QRect a(FAnchor->mapTo(parentWidget(), QPoint()), FAnchor->size());
        const int h = sizeHint().height();
        const int y = std::max(0, std::min(a.bottom() + 1 + Gap, parentWidget()->height() - h));
        setGeometry(a.left(), y, a.width(), h);
        raise();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FAnchor && (Event->type() == QEvent::Move || Event->type() == QEvent::Resize) &&
            !isHidden())
            Place();
        return QLabel::eventFilter(Watched, Event);
    }
    void showEvent(QShowEvent* Event) override
    {
        Place();
        QLabel::showEvent(Event);
    }
    void paintEvent(QPaintEvent* Event) override
    {
        QLabel::paintEvent(Event);
        QPainter p(this);
        KPIcon(iiInfo).paint(&p, QRect(IconLeft, (height() - IconSize) / 2, IconSize, IconSize));
    }

private:
    QWidget* FAnchor;
};

} // namespace

TSimulationCard::TSimulationCard(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CardMonitoring"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(MakeRunBox());
    left->addWidget(MakeSaveBox());
    left->addWidget(MakeRunBar());
    left->addStretch(1);
    outer->addLayout(left, 0);
    outer->addWidget(MakeResults(), 1);
    FillMonthList();
    Connect();
}

QWidget* TSimulationCard::MakeRunBox()
{
    auto* box = new QGroupBox(QStringLiteral("Simulation"), this);
    auto* form = new QFormLayout(box);
    EditDuration = new QLineEdit(QStringLiteral("365"), box);
    EditDuration->setObjectName(QStringLiteral("EditDuration"));
    EditDuration->setPlaceholderText(QStringLiteral("Dauer in Tagen"));
    form->addRow(FieldLabel::Duration, EditDuration);
    RzDateTimeEditStart = new TDateEdit(box);
    RzDateTimeEditStart->setObjectName(QStringLiteral("RzDateTimeEditStart"));
    RzDateTimeEditStart->setDate(QDate(QDate::currentDate().year(), 1, 1));
    form->addRow(QStringLiteral("Startdatum"), RzDateTimeEditStart);
    EdtDeltaTime = new QLineEdit(QStringLiteral("30"), box);
    EdtDeltaTime->setObjectName(QStringLiteral("EdtDeltaTime"));
    form->addRow(FieldLabel::FieldStep, EdtDeltaTime);
    auto* multiRow = new QHBoxLayout;
    SpinEditTimeMulti = new TIntSpinBox(box);
    SpinEditTimeMulti->setObjectName(QStringLiteral("SpinEditTimeMulti"));
    SpinEditTimeMulti->setRange(MinTimeMultiplier, MaxTimeMultiplier);
    SpinEditTimeMulti->setToolTip(QStringLiteral("Gibt an wie oft in Δt die Lastseite neu berechnet wird"));
    LblTimestepLoad = new QLabel(TimestepLoadText(30, 1), box);
    LblTimestepLoad->setObjectName(QStringLiteral("LblTimestepLoad"));
    multiRow->addWidget(SpinEditTimeMulti);
    multiRow->addWidget(LblTimestepLoad, 1);
    form->addRow(FieldLabel::TimeMultiplier, multiRow);
    CBoxUseGW = new QCheckBox(QStringLiteral("Grundwasser berücksichtigen"), box);
    CBoxUseGW->setObjectName(QStringLiteral("CBoxUseGW"));
    form->addRow(CBoxUseGW);
    return box;
}

QWidget* TSimulationCard::MakeSaveBox()
{
    auto* box = new QGroupBox(QStringLiteral("Ergebnisse speichern"), this);
    auto* form = new QFormLayout(box);
    auto* dirRow = new QHBoxLayout;
    EdtDataDir = new QLineEdit(box);
    EdtDataDir->setObjectName(QStringLiteral("EdtDataDir"));
    BtnDataDir = new QToolButton(box);
    BtnDataDir->setObjectName(QStringLiteral("BtnDataDir"));
    BtnDataDir->setIcon(KPIcon(iiFolder));
    BtnDataDir->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(BtnDataDir);
    imExploreranzeigen1 = menu->addAction(QStringLiteral("im Explorer anzeigen"));
    imExploreranzeigen1->setObjectName(QStringLiteral("imExploreranzeigen1"));
    BtnDataDir->setMenu(menu);
    BtnDisplayDataDir = new QToolButton(box);
    BtnDisplayDataDir->setObjectName(QStringLiteral("BtnDisplayDataDir"));
    BtnDisplayDataDir->setIcon(KPIcon(iiSurface));
    BtnDisplayDataDir->setToolTip(QStringLiteral("Speicherort anzeigen"));
    dirRow->addWidget(EdtDataDir, 1);
    dirRow->addWidget(BtnDataDir);
    dirRow->addWidget(BtnDisplayDataDir);
    form->addRow(QStringLiteral("Speicherort"), dirRow);
    EdtDataFile = new QLineEdit(box);
    EdtDataFile->setObjectName(QStringLiteral("EdtDataFile"));
    EdtDataFile->setPlaceholderText(QStringLiteral("Datum wird automatisch angehängt"));
    form->addRow(FieldLabel::DataFileStem, EdtDataFile);
    ListMonthSave = new QListWidget(box);
    ListMonthSave->setObjectName(QStringLiteral("ListMonthSave"));
    // Two columns of six months.
    ListMonthSave->setFlow(QListView::TopToBottom);
    ListMonthSave->setWrapping(true);
    ListMonthSave->setResizeMode(QListView::Adjust);
    // Exactly two columns of six rows: no scroll bar takes a row away. Each
    // month fills its cell (FillMonthList), so its box and text sit in the
    // cell's middle and the cell holds the box with room to spare.
    const int checkBox =
        ListMonthSave->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, ListMonthSave);
    const QSize cell(90, std::max(ListMonthSave->fontMetrics().height() * 3 / 2, checkBox + 6));
    const int frame = 2 * ListMonthSave->frameWidth() + 2;
    ListMonthSave->setGridSize(cell);
    ListMonthSave->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListMonthSave->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListMonthSave->setFixedHeight(6 * cell.height() + frame);
    ListMonthSave->setMinimumWidth(2 * cell.width() + frame);
    // The buttons stand under the label, beside the list, not in a row of
    // their own: the page keeps within a small screen while a run shows its
    // date, progress and remaining time.
    auto* monthLabel = new QWidget(box);
    auto* monthColumn = new QVBoxLayout(monthLabel);
    monthColumn->setContentsMargins(0, 0, 0, 0);
    monthColumn->addWidget(new QLabel(QStringLiteral("Monate"), monthLabel));
    Button7 = new QPushButton(QStringLiteral("Alle auswählen"), monthLabel);
    Button7->setObjectName(QStringLiteral("Button7"));
    BtnSaveField = new QPushButton(KPIcon(iiSave), QStringLiteral("Feld speichern"), monthLabel);
    BtnSaveField->setObjectName(QStringLiteral("BtnSaveField"));
    monthColumn->addWidget(Button7);
    monthColumn->addWidget(BtnSaveField);
    monthColumn->addStretch(1);
    form->addRow(monthLabel, ListMonthSave);
    return box;
}

QWidget* TSimulationCard::MakeRunBar()
{
    auto* box = new QGroupBox(QStringLiteral("Ablauf"), this);
    auto* v = new QVBoxLayout(box);
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& Name) {
        auto* b = new QToolButton(box);
        b->setObjectName(Name);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->addWidget(b);
        return b;
    };
    BtnRun = button(QStringLiteral("BtnRun"));
    BtnPause = button(QStringLiteral("BtnPause"));
    BtnStop = button(QStringLiteral("BtnStop"));
    bar->addStretch(1);
    BtnShowDashboard = button(QStringLiteral("BtnShowDashboard"));
    v->addLayout(bar);
    // The simulated date and the progress share a row: the page keeps within
    // a small screen while a run shows them and its remaining time.
    auto* status = new QHBoxLayout;
    LblCurrentDate = new QLabel(box);
    LblCurrentDate->setObjectName(QStringLiteral("LblCurrentDate"));
    RzProgressBarRun = new QProgressBar(box);
    RzProgressBarRun->setObjectName(QStringLiteral("RzProgressBarRun"));
    status->addWidget(LblCurrentDate);
    status->addWidget(RzProgressBarRun, 1);
    v->addLayout(status);
    LblCalcDuration = new QLabel(box);
    LblCalcDuration->setObjectName(QStringLiteral("LblCalcDuration"));
    v->addWidget(LblCalcDuration);
    auto* note = new TSmartMessageLabel(box, this);
    LblSmartMessage = note;
    LblSmartMessage->setObjectName(QStringLiteral("LblSmartMessage"));
    LblSmartMessage->setStyleSheet(QStringLiteral("QLabel { background: #fff8d0; border: 1px solid #c0a000; "
                                                  "padding: 15px 30px 15px %1px; }")
                                       .arg(TSmartMessageLabel::TextLeft));
    for (QWidget* w :
         std::initializer_list<QWidget*>{LblCurrentDate, RzProgressBarRun, LblCalcDuration, LblSmartMessage})
        w->hide();
    return box;
}

QWidget* TSimulationCard::MakeResults()
{
    auto* split = new QSplitter(Qt::Vertical, this);
    GridCounter = new QTableView(split);
    GridCounter->setObjectName(QStringLiteral("GridCounter"));
    GridCounter->setContextMenuPolicy(Qt::CustomContextMenu);
    GridCounter->verticalHeader()->hide();
    GridCounter->verticalHeader()->setDefaultSectionSize(GridCounter->fontMetrics().height() + 6);
    // Columns are sized to their contents at the start and the end of every
    // run: from the rows in view and a few dozen more, not all 365 (every row
    // of a column holds numbers of like width, and the caption is wider),
    // which cost a year's run more than its displays.
    GridCounter->horizontalHeader()->setResizeContentsPrecision(48);
    auto* lower = new QSplitter(Qt::Horizontal, split);
    // The surface under its chart title.
    auto* surface = new QWidget(lower);
    auto* surfaceBox = new QVBoxLayout(surface);
    surfaceBox->setContentsMargins(0, 0, 0, 0);
    surfaceBox->setSpacing(2);
    LblSurfaceTitle = new QLabel(QStringLiteral("Temperaturfeld"), surface);
    LblSurfaceTitle->setObjectName(QStringLiteral("LblSurfaceTitle"));
    LblSurfaceTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = LblSurfaceTitle->font();
    titleFont.setBold(true);
    LblSurfaceTitle->setFont(titleFont);
    surfaceBox->addWidget(LblSurfaceTitle);
    ChartSurface = new TSurfaceView(surface);
    ChartSurface->setObjectName(QStringLiteral("ChartSurface"));
    ChartSurface->setContextMenuPolicy(Qt::CustomContextMenu);
    surfaceBox->addWidget(ChartSurface, 1);
    MemoLog = new QPlainTextEdit(lower);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    return split;
}

void TSimulationCard::Connect()
{
    // A refresh writes under blockers; only the user's edits change the model.
    // A duration or step the run cannot compute with is not taken; leaving
    // the field says so and takes the value it had on entry again. The
    // refusal speaks before the rollbacks, which then find the value back.
    RefuseWhenLeft(DurationField(), Guarded([this](const QString& Text) {
                       EditDuration->setText(Text);
                       EditDurationChange();
                   }));
    RefuseWhenLeft(DeltaTimeField(), Guarded([this](const QString& Text) {
                       EdtDeltaTime->setText(Text);
                       SpinEditTimeMultiChange();
                   }));
    // Before the handlers: the rollbacks remember the model's value first.
    MakeRollbacks();
    connect(EditDuration, &QLineEdit::textEdited, this, Guarded([this] { EditDurationChange(); }));
    // Taken when typed and left (Tab, Enter, another page) or picked.
    connect(RzDateTimeEditStart, &TDateEdit::dateChanged, this,
            Guarded([this](QDate D) { RzDateTimeEditStartChange(D); }));
    connect(EdtDeltaTime, &QLineEdit::textEdited, this, Guarded([this] { SpinEditTimeMultiChange(); }));
    connect(SpinEditTimeMulti, &QSpinBox::valueChanged, this, Guarded([this] { SpinEditTimeMultiChange(); }));
    connect(CBoxUseGW, &QCheckBox::clicked, this, Guarded([this](bool On) { CBoxUseGWClick(On); }));
    connect(EdtDataDir, &QLineEdit::textEdited, this,
            Guarded([this](const QString& T) { EdtDataDirChange(T); }));
    connect(BtnDataDir, &QToolButton::clicked, this, Guarded([this] { BtnDataDirClick(); }));
    connect(EdtDataFile, &QLineEdit::textEdited, this,
            Guarded([this](const QString& T) { EdtDataFileChange(T); }));
    OnEditLeft(EdtDataFile, this, Guarded([this] { EdtDataFileLeft(); }));
    connect(Button7, &QPushButton::clicked, this, Guarded([this] { Button7Click(); }));
}

void TSimulationCard::MakeRollbacks()
{
    const auto model = [this] { return FControl ? FControl->Model() : nullptr; };
    const auto show = [this] { RefreshRunPage(); };
    FDurationRollback = new TEditRollback(
        EditDuration,
        [this, model]() -> std::function<void()> {
            const TThermModel* m = model();
            if (!m) return [] {};
            const double days = m->MainLoop()->TimeEngine().Endtime() / 86400;
            return [this, days] {
                if (FControl && FControl->Model() && days > 0) FControl->SetDuration(days);
            };
        },
        [this, model] {
            const TThermModel* m = model();
            double days = 0;
            return !m || (ParseRunNumber(EditDuration->text(), days) &&
                          m->MainLoop()->TimeEngine().Endtime() == days * 86400);
        },
        show);
    FDeltaTimeRollback = new TEditRollback(
        EdtDeltaTime,
        [this, model]() -> std::function<void()> {
            const TThermModel* m = model();
            if (!m) return [] {};
            const double deltaTime = m->FieldModel()->DeltaTime();
            const int multiplier = m->MainLoop()->FieldMultiplier();
            return [this, deltaTime, multiplier] {
                if (FControl && FControl->Model() && deltaTime > 0)
                    FControl->SetRunTimes(deltaTime, multiplier);
            };
        },
        [this, model] {
            const TThermModel* m = model();
            double minutes = 0;
            // A step typed for a paused run stays until the run is continued.
            return !m || RunPaused() ||
                   (ParseRunNumber(EdtDeltaTime->text(), minutes) && m->FieldModel()->DeltaTime() == minutes * 60);
        },
        show);
}

void TSimulationCard::SetProject(TProject* Project)
{
    if (OnProjectChanging) OnProjectChanging();
    // A step typed for a paused run of the project that goes is not the
    // next project's.
    if (Project != FProject) FSettingsPaused = false;
    FProject = Project;
}

void TSimulationCard::FillMonthList()
{
    const QSignalBlocker b(ListMonthSave);
    ListMonthSave->clear();
    const QLocale loc;
    for (int m = 1; m <= 12; ++m) {
        auto* item = new QListWidgetItem(loc.monthName(m, QLocale::ShortFormat), ListMonthSave);
        // As tall as its text only, a month sat at the top of its cell: the
        // first row's box touched the list's frame and looked cut off.
        item->setSizeHint(ListMonthSave->gridSize());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TSimulationCard::Button7Click()
{
    for (int i = 0; i < ListMonthSave->count(); ++i) ListMonthSave->item(i)->setCheckState(Qt::Checked);
}

int TSimulationCard::CountMonthsToSave() const
{
    int n = 0;
    for (int i = 0; i < ListMonthSave->count(); ++i) n += ListMonthSave->item(i)->checkState() == Qt::Checked;
    return n;
}

TRunSettings TSimulationCard::RunSettings() const
{
    TRunSettings s;
    s.Duration = EditDuration->text();
    const QDate d = RzDateTimeEditStart->date();
    s.StartDate = EncodeDate(d.year(), d.month(), d.day());
    s.DeltaTime = EdtDeltaTime->text();
    s.Multiplier = SpinEditTimeMulti->value();
    for (int i = 0; i < 12 && i < ListMonthSave->count(); ++i)
        s.Months[size_t(i)] = ListMonthSave->item(i)->checkState() == Qt::Checked;
    // The page shows the model's folder; the model's is the one used.
    const TThermModel* model = FProject ? FProject->Model() : nullptr;
    s.DataDir = model ? model->DataFileDir() : EdtDataDir->text();
    s.DataFile = EdtDataFile->text();
    return s;
}

void TSimulationCard::SetRunSettingsEnabled(TRunState State)
{
    if (FSettingsPaused && State == TRunState::Idle) TakePausedRunTimes();
    FSettingsPaused = State == TRunState::Paused;
    const bool idle = State == TRunState::Idle;
    for (QWidget* w : std::initializer_list<QWidget*>{EditDuration, RzDateTimeEditStart, CBoxUseGW}) {
        w->setEnabled(idle);
        ShowRunLockHint(w, !idle);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDeltaTime, SpinEditTimeMulti})
        w->setEnabled(State != TRunState::Running);
}

void TSimulationCard::TakePausedRunTimes()
{
    // A step typed while paused was for the run's continuation; ended
    // without it, the run leaves it to the next one, as any step typed
    // without a run. One the field refuses stays typed: leaving the field or
    // the next Run refuses it.
    TThermModel* model = FControl ? FControl->Model() : nullptr;
    double minutes = 0;
    if (!model || !TakeNumber(DeltaTimeField(), EdtDeltaTime->text(), minutes)) return;
    LblTimestepLoad->setText(TimestepLoadText(minutes, SpinEditTimeMulti->value()));
    if (!RunStepChanged(*model, RunSettings())) return;
    FControl->SetRunTimes(minutes * 60, SpinEditTimeMulti->value());
    Changed();
}

bool TSimulationCard::RunPaused() const
{
    return FControl && FControl->RunState() == TRunState::Paused;
}

QString TSimulationCard::TimestepLoadText(double Minutes, int Multiplier)
{
    return FloatToStr(Minutes / std::max(1, Multiplier)) + QStringLiteral(" min");
}

void TSimulationCard::RefreshRunPage()
{
    TThermModel* model = FProject ? FProject->Model() : nullptr;
    if (!model) return;
    // What the fields show now is the model's: no edit to roll back.
    FDurationRollback->Forget();
    FDeltaTimeRollback->Forget();
    const TMainLoop& loop = *model->MainLoop();
    const TTimeEngine& e = loop.TimeEngine();
    const QSignalBlocker b1(EditDuration), b2(EdtDeltaTime), b3(RzDateTimeEditStart), b4(CBoxUseGW),
        b5(SpinEditTimeMulti), b6(EdtDataFile), b7(EdtDataDir);
    EditDuration->setText(FloatToStr(e.Endtime() / 86400));
    if (e.RealStartTime() > 0) RzDateTimeEditStart->setDate(ToQDate(e.RealStartTime()));
    CBoxUseGW->setChecked(loop.UseGW());
    ShowRunTimes();
    EdtDataFile->setText(model->DataFilePrefix());
    MarkDataFile(DataFileStemFault(model->DataFilePrefix()));
    if (EdtDataDir->text() != model->DataFileDir()) EdtDataDir->setText(model->DataFileDir());
}

void TSimulationCard::ShowRunTimes()
{
    const TThermModel* model = FProject ? FProject->Model() : nullptr;
    if (!model) return;
    FDeltaTimeRollback->Forget();
    const QSignalBlocker b1(EdtDeltaTime), b2(SpinEditTimeMulti);
    const double minutes = model->FieldModel()->DeltaTime() / 60;
    EdtDeltaTime->setText(FloatToStr(minutes));
    SpinEditTimeMulti->setValue(
        std::clamp(model->MainLoop()->FieldMultiplier(), MinTimeMultiplier, MaxTimeMultiplier));
    LblTimestepLoad->setText(TimestepLoadText(minutes, SpinEditTimeMulti->value()));
}

void TSimulationCard::Changed()
{
    if (OnChanged) OnChanged();
}

void TSimulationCard::EditDurationChange()
{
    if (!FControl || !FControl->Model()) return;
    double days = 0;
    // A half-typed duration keeps the one the model has.
    if (!TakeNumber(DurationField(), EditDuration->text(), days)) return;
    FControl->SetDuration(days);
    Changed();
}

void TSimulationCard::SpinEditTimeMultiChange()
{
    TThermModel* model = FControl ? FControl->Model() : nullptr;
    if (!model) return;
    double minutes = 0;
    if (!TakeNumber(DeltaTimeField(), EdtDeltaTime->text(), minutes))
        minutes = model->FieldModel()->DeltaTime() / 60;
    LblTimestepLoad->setText(TimestepLoadText(minutes, SpinEditTimeMulti->value()));
    // A step that is no positive number is refused by the run's checks; so
    // is a paused run's new step, when it is continued.
    if (minutes <= 0 || RunPaused()) return;
    FControl->SetRunTimes(minutes * 60, SpinEditTimeMulti->value());
    Changed();
}

void TSimulationCard::RzDateTimeEditStartChange(QDate Date)
{
    if (!FControl || !FControl->Model() || !Date.isValid()) return;
    // A refused date leaves the field showing the model's.
    try {
        FControl->SetStartDate(EncodeDate(Date.year(), Date.month(), Date.day()));
    } catch (...) {
        RefreshRunPage();
        throw;
    }
    Changed();
}

TNumberField TSimulationCard::DurationField() const
{
    return TNumberField::Within(EditDuration, ModelRange::MinRunDays, ModelRange::MaxRunDays);
}

TNumberField TSimulationCard::DeltaTimeField() const
{
    return TNumberField::Within(EdtDeltaTime, ModelRange::MinFieldStepMinutes,
                                ModelRange::MaxFieldStepMinutes);
}

void TSimulationCard::CBoxUseGWClick(bool On)
{
    if (!FControl || !FControl->Model()) return;
    FControl->SetUseGW(On);
    Changed();
}

void TSimulationCard::EdtDataDirChange(const QString& Text)
{
    if (!FControl || !FControl->Model()) return;
    FControl->SetDataFileDir(Text);
    Changed();
}

void TSimulationCard::BtnDataDirClick()
{
    if (!FControl || !FControl->Model()) return;
    const QString folder =
        Prompter().ExistingDirectory(QStringLiteral("Verzeichnis auswählen"), EdtDataDir->text());
    if (folder.isEmpty()) return;
    EdtDataDir->setText(QDir::toNativeSeparators(folder));
    EdtDataDirChange(EdtDataDir->text());
}

void TSimulationCard::EdtDataFileChange(const QString& Text)
{
    if (!FControl || !FControl->Model()) return;
    // A stem that would write the fields beside or below the chosen folder
    // is marked and not taken while typed; leaving the field refuses it.
    const QString fault = DataFileStemFault(Text);
    MarkDataFile(fault);
    if (!fault.isEmpty()) return;
    FControl->SetDataFilePrefix(Text);
    Changed();
}

void TSimulationCard::EdtDataFileLeft()
{
    // The stem typed stays, marked, to be mended where it stands; the model
    // keeps the last one it took, and Run and "Feld speichern" refuse the
    // one the page shows.
    const QString fault = DataFileStemFault(EdtDataFile->text());
    if (fault.isEmpty() || !FControl || !FControl->Model()) return;
    Prompter().ShowError(fault);
}

void TSimulationCard::MarkDataFile(const QString& Fault)
{
    EdtDataFile->setStyleSheet(Fault.isEmpty() ? QString()
                                               : QStringLiteral("QLineEdit { border: 2px solid #d00000; "
                                                                "background: #fff0f0; }"));
    EdtDataFile->setToolTip(Fault);
}
