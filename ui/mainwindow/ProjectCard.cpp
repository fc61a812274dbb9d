/*
 * Builds the project page, a bold title over a form of three line edits for name, client and user,
 * and wires each edit's user typing through Guarded to a handler that writes the text via the
 * controller and then reports a change. RefreshProjectPage first applies the run lock and then
 * copies the project's texts into the edits under signal blockers. SetRunLocked stores the flag
 * and refreshes at once. The handlers write only when both a project and a controller have been
 * set.
 */
#include "ui/mainwindow/ProjectCard.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/control/ProjectControl.h"
#include "model/project/ProjectObj.h"
#include "ui/common/CommandGuard.h"
#include "ui/mainwindow/RunLock.h"

TProjectCard::TProjectCard(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CardProject"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Allgemeine Projekteinstellungen"), this);
    QFont f = title->font();
    f.setBold(true);
    // The title is 1.3 times the default font size, so a 9 pt default becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    outer->addWidget(title);
    auto* form = new QFormLayout;
    auto makeEdit = [&](const QString& Name, const QString& Label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(Name);
        e->setMinimumWidth(360);
        form->addRow(Label, e);
        return e;
    };
    EdtProjectname = makeEdit(QStringLiteral("EdtProjectname"), QStringLiteral("Projektbezeichnung"));
    EdtClient = makeEdit(QStringLiteral("EdtClient"), QStringLiteral("Auftraggeber"));
    EdtUser = makeEdit(QStringLiteral("EdtUser"), QStringLiteral("Bearbeiter"));
    outer->addLayout(form);
    outer->addStretch(1);
    // Only the user's typing writes back: a refresh never counts as a change.
    connect(EdtProjectname, &QLineEdit::textEdited, this, Guarded([this](const QString& T) { EdtProjectnameChange(T); }));
    connect(EdtClient, &QLineEdit::textEdited, this, Guarded([this](const QString& T) { EdtClientChange(T); }));
    connect(EdtUser, &QLineEdit::textEdited, this, Guarded([this](const QString& T) { EdtUserChange(T); }));
}

void TProjectCard::SetRunLocked(bool Locked)
{
    FRunLocked = Locked;
    RefreshProjectPage();
}

void TProjectCard::RefreshProjectPage()
{
    // The lock is applied before the project check, so the edits follow the run state even while
    // no project is bound.
    ApplyRunLock({EdtProjectname, EdtClient, EdtUser}, FRunLocked);
    if (!FProject) return;
    const QSignalBlocker b1(EdtProjectname);
    const QSignalBlocker b2(EdtClient);
    const QSignalBlocker b3(EdtUser);
    EdtProjectname->setText(FProject->Name());
    EdtClient->setText(FProject->Client());
    EdtUser->setText(FProject->User());
}

void TProjectCard::EdtProjectnameChange(const QString& Text)
{
    // Without a project or a controller the typed text stays only in the edit, and OnChanged is
    // not called.
    if (!FProject || !FControl) return;
    FControl->SetProjectName(Text);
    Changed();
}

void TProjectCard::EdtClientChange(const QString& Text)
{
    if (!FProject || !FControl) return;
    FControl->SetProjectClient(Text);
    Changed();
}

void TProjectCard::EdtUserChange(const QString& Text)
{
    if (!FProject || !FControl) return;
    FControl->SetProjectUser(Text);
    Changed();
}

void TProjectCard::Changed()
{
    // OnChanged may be left unset; then nothing is notified.
    if (OnChanged) OnChanged();
}
