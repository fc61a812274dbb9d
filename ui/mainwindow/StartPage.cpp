/*
 * Builds the start page by hand with fixed pixel geometry. The left column (picture, welcome and
 * version labels, three command-link buttons) is placed once. The recent and example lists to its
 * right are placed again by LayoutWelcomePanel on every resize and toggle. Button clicks and file
 * double clicks leave through the On... callbacks, and an unassigned callback is skipped. A file
 * system watcher on the settings file and its folder keeps the recent list in step with writes
 * made elsewhere. Bursts of change signals are folded into one refresh by FRefreshPending and a
 * 200 ms single-shot timer.
 */
#include "ui/mainwindow/StartPage.h"

#include <QCommandLinkButton>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QSettings>
#include <QTimer>

#include "model/settings/KPSettings.h"
#include "model/settings/MRUList.h"
#include "model/settings/RegistryIniFile.h"
#include "ui/common/CommandGuard.h"
#include "ui/common/CommonNonVisuals.h"
#include "ui/mainwindow/FileItemList.h"

#include <algorithm>

TStartPage::TStartPage(TFileInfolist& Recent, TExampleFilelist& Examples, QWidget* Parent)
    : QWidget(Parent), FRecent(Recent), FExamples(Examples)
{
    setObjectName(QStringLiteral("PanelWelcome"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The Window colour is set to the Base colour, so the page's background matches that of the
    // lists rather than the usual window colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    CreateLeftColumn();
    FilesPolyList = new TFileItemList(QStringLiteral("Zuletzt verwendete Dateien"), this);
    FilesPolyList->setObjectName(QStringLiteral("FilesPolyList"));
    ExamplesPolyList = new TFileItemList(QStringLiteral("Beispieldateien"), this);
    ExamplesPolyList->setObjectName(QStringLiteral("ExamplesPolyList"));
    for (TFileItemList* l : {FilesPolyList, ExamplesPolyList})
        l->OnFileDblClick = [this](const QString& Name) {
            if (OnFileItemDblClick) OnFileItemDblClick(Name);
        };
    LblExampleslist = new QLabel(this);
    LblExampleslist->setObjectName(QStringLiteral("LblExampleslist"));
    LblExampleslist->setCursor(Qt::PointingHandCursor);
    LblExampleslist->setTextFormat(Qt::RichText);
    connect(LblExampleslist, &QLabel::linkActivated, this, Guarded([this] { LblExampleslistClick(); }));
    // The example list starts with the visibility ShowExampleList holds, and LblExampleslistClick
    // updates that value, so a page built later reuses the last choice.
    ExamplesPolyList->setVisible(ShowExampleList);
    LayoutWelcomePanel();
    FSettingsWatcher = new QFileSystemWatcher(this);
    // The file and its folder both lead to the same debounced refresh.
    connect(FSettingsWatcher, &QFileSystemWatcher::fileChanged, this, [this] { SettingsFileChanged(); });
    connect(FSettingsWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { SettingsFileChanged(); });
    WatchSettingsFile();
}

QString TStartPage::SettingsFileName() const
{
    // Without a registry path there is no settings file name, and WatchSettingsFile then watches
    // nothing.
    if (FRecent.RegPath().isEmpty()) return QString();
    const TSettingsLocation loc = SettingsLocationOf(FRecent.RegPath());
    // The QSettings object is built only to ask Qt where the native user-scope store for that
    // organization and application lives.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, loc.Organization, loc.Application).fileName();
}

void TStartPage::WatchSettingsFile()
{
    const QString file = SettingsFileName();
    if (file.isEmpty()) return;
    const QString folder = QFileInfo(file).absolutePath();
    // A path is added only when it exists and is not yet watched, because the watcher rejects
    // missing paths and repeated calls would otherwise add it again.
    if (QFileInfo::exists(folder) && !FSettingsWatcher->directories().contains(folder))
        FSettingsWatcher->addPath(folder);
    if (QFileInfo::exists(file) && !FSettingsWatcher->files().contains(file)) FSettingsWatcher->addPath(file);
}

void TStartPage::SettingsFileChanged()
{
    // Runs before the pending check, so the watch is renewed even for changes folded into a
    // refresh already waiting.
    WatchSettingsFile();
    // One write shows as several changes (temporary file, rename): one
    // re-read after they settled.
    if (FRefreshPending) return;
    FRefreshPending = true;
    // For example, three signals within 200 ms from one save: the first arms the timer, the other
    // two return above, and one refresh runs when the timer fires. The flag is cleared before the
    // refresh, so a change during it starts a new round.
    QTimer::singleShot(200, this, [this] {
        FRefreshPending = false;
        GuardCommand([this] { RefreshRecentFilesList(); });
    });
}

void TStartPage::CreateLeftColumn()
{
    AdvReflectionImage1 = new QLabel(this);
    AdvReflectionImage1->setObjectName(QStringLiteral("AdvReflectionImage1"));
    const QPixmap picture(QStringLiteral(":/images/about.png"));
    if (!picture.isNull()) AdvReflectionImage1->setPixmap(picture.scaledToWidth(340, Qt::SmoothTransformation));
    // A missing picture gives a label of height 0. Otherwise the label is clipped to at most 150
    // high: a 200-high scaled picture gives height 150, bottom() 173, and the welcome text at y
    // 185.
    AdvReflectionImage1->setGeometry(24, 24, 340, std::min(picture.isNull() ? 0 : AdvReflectionImage1->pixmap().height(), 150));
    AdvReflectionImage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    int y = AdvReflectionImage1->geometry().bottom() + 12;
    LblWelcome = new QLabel(QStringLiteral("Willkommen zu Mirvatek KP"), this);
    LblWelcome->setObjectName(QStringLiteral("LblWelcome"));
    QFont f = LblWelcome->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    LblWelcome->setFont(f);
    LblWelcome->setGeometry(24, y, 340, 30);
    y += 30;
    LblVersion = new QLabel(this);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblVersion->setGeometry(24, y, 340, 20);
    // 32 rather than the label's 20 leaves a 12-pixel gap before the first button.
    y += 32;
    // Each call puts a 72-high button at the running y and moves y down by 80, so the buttons
    // stand 8 pixels apart.
    auto button = [&](const QString& Name, const QString& Text, const QString& Note, TImageIndex Image) {
        auto* b = new QCommandLinkButton(Text, Note, this);
        b->setObjectName(Name);
        b->setIcon(KPIcon(Image));
        b->setIconSize(QSize(48, 48));
        b->setGeometry(24, y, 350, 72);
        y += 80;
        return b;
    };
    BtnCreateNewProject = button(QStringLiteral("BtnCreateNewProject"), QStringLiteral("Ein neues Projekt erstellen"),
                                 QStringLiteral("Ein neues Projekt zur Modellierung anlegen"), iiNew);
    BtnOpenOtherProject = button(QStringLiteral("BtnOpenOtherProject"), QStringLiteral("Ein anderes Projekt öffnen..."),
                                 QStringLiteral("Eine bestehende Datei auf dem PC suchen und öffnen"), iiOpen);
    BtnVisitWebsite = button(QStringLiteral("BtnVisitWebsite"), QStringLiteral("Mirvatek KP Website besuchen"),
                             QStringLiteral("Die Website von Mirvatek KP im Internet besuchen"), iiInfo);
    connect(BtnCreateNewProject, &QAbstractButton::clicked, this, Guarded([this] {
                if (OnNewProject) OnNewProject();
            }));
    connect(BtnOpenOtherProject, &QAbstractButton::clicked, this, Guarded([this] {
                if (OnOpenOtherProject) OnOpenOtherProject();
            }));
    connect(BtnVisitWebsite, &QAbstractButton::clicked, this, Guarded([this] {
                if (OnVisitWebsite) OnVisitWebsite();
            }));
}

void TStartPage::SetVersionText(const QString& Text)
{
    LblVersion->setText(Text);
}

void TStartPage::RefreshRecentFilesList()
{
    FRecent.CreateFromRegistry();
    FilesPolyList->Fill(FRecent, true, true, RecentItemHeight);
    // The settings file (and its folder) may exist only since this program's
    // own first write: watch it from then on.
    WatchSettingsFile();
}

void TStartPage::FillExamplesList()
{
    FExamples.CreateFromRegistry();
    // Unlike the recent list, the example list is not re-read from anything a watcher follows, so
    // it changes only when this is called.
    ExamplesPolyList->Fill(FExamples, false, false, ExampleItemHeight);
}

void TStartPage::LayoutWelcomePanel()
{
    // The lists take the width right of ListsLeft less a 28-pixel margin, but never less than 200;
    // a page 1000 wide gives 572.
    const int listsWidth = std::max(width() - ListsLeft - 28, 200);
    int filesHeight;
    // isHidden rather than isVisible: while the page itself is hidden, isVisible is false, but the
    // layout must follow the list's own setting.
    if (!ExamplesPolyList->isHidden()) {
        ExamplesPolyList->setGeometry(ListsLeft, height() - ExamplesHeight - 30, listsWidth, ExamplesHeight);
        LblExampleslist->setText(QStringLiteral("<a href=\"#\" style=\"color: navy\">Beispielprojekte ausblenden</a>"));
        // The examples' top is at height - 260 and the recent list's bottom at height - 273,
        // leaving 13 pixels between them; without examples the recent list ends 30 above the
        // bottom.
        filesHeight = height() - ListsTop - 43 - ExamplesHeight;
    } else {
        LblExampleslist->setText(QStringLiteral("<a href=\"#\" style=\"color: navy\">Beispielprojekte anzeigen</a>"));
        filesHeight = height() - ListsTop - 30;
    }
    // The recent list stays at least 60 high on a short page, even if it then overlaps the example
    // list.
    FilesPolyList->setGeometry(ListsLeft, ListsTop, listsWidth, std::max(filesHeight, 60));
    LblExampleslist->adjustSize();
    // Right-aligned with the lists' right edge, 24 pixels above the page's bottom; adjustSize
    // first, because the link text just changed.
    LblExampleslist->move(ListsLeft + listsWidth - LblExampleslist->width(), height() - 24);
}

void TStartPage::LblExampleslistClick()
{
    // Flips the list's own hidden flag, then lays out again so the link text and the recent list's
    // height follow, then stores the choice.
    ExamplesPolyList->setVisible(ExamplesPolyList->isHidden());
    LayoutWelcomePanel();
    ShowExampleList = !ExamplesPolyList->isHidden();
}

void TStartPage::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    LayoutWelcomePanel();
}
