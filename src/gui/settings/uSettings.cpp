/*
 * Builds the modal settings dialog: five tabbed pages, a footer of three bold selectable values,
 * an OK/Cancel row, and a hidden menu whose Close and F1 Help actions also hang on the dialog
 * itself. Every show that the program itself causes refills all pages from the data module under a
 * wait cursor and returns to the contract tab. OK saves the calendar page first, since it belongs
 * to the user. Then, only when the data module allows change, it saves the changed template, a
 * copy of the settings record filled from the pages, and the reminders page. A save that conflicts
 * with another edit goes to ConflictDialog. Button and menu handlers run wrapped by
 * ErrorReporter's guard.
 */
#include "gui/settings/uSettings.h"

#include "core/register/uDataModule.h"
#include "gui/app/ErrorReporter.h"
#include "gui/history/ConflictDialog.h"
#include "gui/settings/AccessControlPage.h"
#include "gui/settings/CalendarPage.h"
#include "gui/settings/ContractSettingsPage.h"
#include "gui/settings/EmailTemplatesPage.h"
#include "gui/settings/RemindersPage.h"
#include "gui/settings/SettingsIcons.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The hourglass while the dialog fills, back to normal however the filling ends.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so this one push is matched by the one pop in the
    // destructor, even when FormShow throws partway through.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// CustomizeWindowHint drops the default title-bar hints, so only the listed ones apply: title,
// system menu, minimize and close, with no maximize button.
TfrmSettings::TfrmSettings(QWidget *owner, TfrmDataModule &dataModule, Dialogs &dialogs,
                           ErrorReporter &errors, std::function<void(int)> showHelp)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dm(dataModule), m_errors(errors), m_showHelp(std::move(showHelp))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tr("Settings"));
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcSettings"));
    m_contractPage = new ContractSettingsPage(m_pages);
    m_emailPage = new EmailTemplatesPage(dataModule.ADOConnection(), dialogs, errors, m_pages);
    m_accessPage = new AccessControlPage(dataModule, dialogs, errors, m_pages);
    m_pages->addTab(m_contractPage, SettingsIcons::contractSettings(), tr("Contract Settings"));
    m_pages->addTab(m_emailPage, SettingsIcons::emailTemplates(), tr("Email Templates"));
    m_pages->addTab(m_accessPage, SettingsIcons::accessControl(), tr("Access Control"));
    m_remindersPage = new RemindersPage(dataModule.ADOConnection(), errors, m_pages);
    m_pages->addTab(m_remindersPage, SettingsIcons::reminders(), tr("Reminders"));
    m_calendarPage = new CalendarPage(dialogs, m_pages);
    m_pages->addTab(m_calendarPage, SettingsIcons::calendar(), tr("Calendar"));
    // Five tabs are wider than the dialog: they share its width with their
    // captions shortened, all in sight, rather than scroll out of it.
    m_pages->setUsesScrollButtons(false);
    m_pages->setElideMode(Qt::ElideRight);
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabToolTip(i, m_pages->tabText(i));

    // Footer: caption, then the value in bold.
    auto *footer = new QHBoxLayout;
    // Each call appends a caption label, a bold value label named for lookup and 12 pixels of
    // spacing, then returns the value label. It runs only here, before the footer layout is handed
    // to the dialog's layout.
    auto value = [this, footer](const QString &caption, const QString &name) {
        footer->addWidget(new QLabel(caption, this));
        auto *label = new QLabel(this);
        label->setObjectName(name);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        footer->addWidget(label);
        footer->addSpacing(12);
        return label;
    };
    m_dbVersion = value(tr("DB Version"), QStringLiteral("lbDBVersion"));
    m_userSid = value(tr("User SID"), QStringLiteral("lbUserSID"));
    m_accessRights = value(tr("Access Rights"), QStringLiteral("lbAccessRights"));
    // The access-rights value is set only by this signal; FormShow never writes it.
    connect(m_accessPage, &AccessControlPage::accessRightsNameShown, m_accessRights, &QLabel::setText);
    footer->addStretch(1);
    m_btnSave = new QPushButton(tr("OK"), this);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    // With autoDefault off on both buttons neither becomes the dialog's default, so Enter pressed
    // in a page field presses neither OK nor Cancel.
    m_btnSave->setAutoDefault(false);
    connect(m_btnSave, &QPushButton::clicked, this, m_errors.guarded([this] { btnSaveClick(); }));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    cancel->setToolTip(tr("Close without saving the defaults, the template or the reminders"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK and Cancel on a row of their own: the footer's values leave no room.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnSave);
    buttons->addWidget(cancel);

    // The menu bar is hidden; its commands work through their keys.
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu"));
    menuBar->setVisible(false);
    QMenu *file = menuBar->addMenu(tr("&File"));
    QAction *close = file->addAction(tr("Close"));
    close->setObjectName(QStringLiteral("menClose"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    QAction *help = menuBar->addAction(tr("Help"));
    help->setObjectName(QStringLiteral("menHelp"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, m_errors.guarded([this] {
        if (m_showHelp)
            m_showHelp(180);
    }));
    // The hidden menu bar cannot deliver key presses to its actions, so the dialog carries them
    // too, and F1 fires anywhere in its window.
    addAction(close);
    addAction(help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(footer);
    layout->addLayout(buttons);

    resize(622, 529);
}

void TfrmSettings::PlaceOver(QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    const QRect o = mainWindow->frameGeometry();
    // Integer halves truncate toward zero; a dialog above or left of the screen starts at 0.
    const int top = o.top() + o.height() / 2 - height() / 2;
    const int left = o.left() + o.width() / 2 - width() / 2;
    // Example: a main window framed at left 100, top 50, 1000 by 800, and a dialog of 622 by 529
    // give top 50 + 400 - 264 = 186 and left 100 + 500 - 311 = 289. A null window leaves the
    // dialog where it is.
    move(qMax(0, left), qMax(0, top));
}

void TfrmSettings::ShowSettings(QWidget *mainWindow)
{
    PlaceOver(mainWindow);
    exec();
}

void TfrmSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized dialog is
    // restored. Refilling only on the program's own show keeps unsaved edits through a minimize
    // and restore.
    if (!event->spontaneous())
        m_errors.guard([this] { FormShow(); });
}

void TfrmSettings::FormShow()
{
    WaitCursor wait;
    m_dbVersion->setText(QString::number(m_dm.Settings().DBVersion, 'f', 2));
    m_contractPage->showSettings(m_dm.Settings());
    m_emailPage->LoadTemplateList();
    m_accessPage->ShowAccessPage();
    m_remindersPage->showSettings();
    m_calendarPage->showSettings(m_dm.DatabasePath());
    m_pages->setCurrentWidget(m_contractPage);
    m_contractPage->focusFirstField();
    m_userSid->setText(m_dm.CurrentUserSID());
}

void TfrmSettings::btnSaveClick()
{
    // The user's own calendar file, whatever the rights on the register.
    m_calendarPage->saveSettings();
    // A reader's OK leaves the register as it is.
    if (!m_dm.CanChange()) {
        accept();
        return;
    }
    // A changed template is saved only when TemplateNameForSaving yields a non-empty name for the
    // text in the name field; otherwise OK goes on without it.
    if (m_emailPage->TemplateChanged() && !TemplateNameForSaving(m_emailPage->nameText()).isEmpty())
        m_emailPage->SaveCurrentTemplate(); // declining its question does not stop OK
    TPCTSettings settings = m_dm.Settings();
    m_contractPage->copyInto(settings);
    settings.EmailReminderSubject = m_emailPage->subjectText();
    settings.EmailReminderTemplate = m_emailPage->bodyText();
    m_remindersPage->saveSettings(); // first: a value it refuses keeps the dialog open
    if (const std::optional<RecordConflict> conflict = m_dm.SaveSettings(settings)) {
        switch (ConflictDialog::ask(this, *conflict, tr("the register's settings"))) {
        case ConflictChoice::KeepTheirs:
            // The other user's record wins: the record is reloaded and every page refilled, so
            // this user's edits are dropped and the dialog stays open.
            m_dm.ReloadSettings();
            FormShow();
            return;
        case ConflictChoice::Overwrite:
            m_dm.SaveSettings(settings, OnConflict::Overwrite);
            break;
        case ConflictChoice::Cancel:
            // Nothing more is saved and the dialog stays open with the edits still in place.
            return;
        }
    }
    accept();
}

void TfrmSettings::ApplyAccessRights(quint8 code)
{
    if (code < 1 || code > 3)
        return;
    // Code 1 makes the contract, template and reminder pages read-only, while 2 and 3 make them
    // editable. The access page gets the raw code, and the calendar page is never touched.
    m_contractPage->setEditable(code != 1);
    m_emailPage->setEditable(code != 1);
    m_accessPage->ApplyAccessRights(code);
    m_remindersPage->setEditable(code != 1);
}
