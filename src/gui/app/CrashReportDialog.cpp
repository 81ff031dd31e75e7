/*
 * A modal window for one CrashReport. It shows a heading, the message, the error type and the full
 * report text in a read-only fixed-width editor. Copy, Save and Send by e-mail all use
 * report.text(). Save asks for its path through Dialogs and reports failures there; e-mail hands a
 * mailto: text to the Shell. Close, or Escape, rejects the dialog.
 */
#include "gui/app/CrashReportDialog.h"

#include "core/app/AppInfo.h"
#include "core/platform/Shell.h"
#include "gui/app/Dialogs.h"
#include "gui/app/Icons.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

// The report is taken by value and moved in, so the dialog keeps its own copy for the buttons to
// use.
CrashReportDialog::CrashReportDialog(CrashReport report, Dialogs &dialogs, Shell &shell, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_dialogs(dialogs), m_shell(shell)
{
    setObjectName(QStringLiteral("frmCrashReport"));
    setWindowTitle(tr("Pactora - Error Report"));
    resize(640, 460);

    auto *icon = new QLabel(this);
    icon->setPixmap(Icons::errorReport().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto *heading = new QLabel(tr("An unexpected error occurred in Pactora."), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    auto *message = new QLabel(m_report.message, this);
    message->setObjectName(QStringLiteral("lblMessage"));
    // Plain text format keeps markup in an error message from being rendered.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *type = new QLabel(tr("Error type: %1").arg(m_report.typeName), this);
    type->setObjectName(QStringLiteral("lblErrorType"));
    type->setTextFormat(Qt::PlainText);

    auto *hint = new QLabel(tr("Please send this report to us so that we can fix the problem. "
                               "Pactora carries on; you may want to save your work."),
                            this);
    hint->setWordWrap(true);

    auto *details = new QPlainTextEdit(m_report.text(), this);
    details->setObjectName(QStringLiteral("memReport"));
    details->setReadOnly(true);
    details->setLineWrapMode(QPlainTextEdit::NoWrap);
    details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *buttons = new QDialogButtonBox(this);
    auto *copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("btnCopy"));
    auto *save = buttons->addButton(tr("Save"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("btnSave"));
    auto *mail = buttons->addButton(tr("Send by e-mail"), QDialogButtonBox::ActionRole);
    mail->setObjectName(QStringLiteral("btnSendEmail"));
    auto *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);

    connect(copy, &QPushButton::clicked, this, &CrashReportDialog::btnCopyClick);
    connect(save, &QPushButton::clicked, this, &CrashReportDialog::btnSaveClick);
    connect(mail, &QPushButton::clicked, this, &CrashReportDialog::btnSendEmailClick);
    // The standard Close button has the reject role, so its click arrives here as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    // The icon spans rows 0 to 2 beside the heading, message and type. The hint, details and
    // buttons span both columns, and row 4's stretch gives any spare height to the report editor.
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(heading, 0, 1);
    grid->addWidget(message, 1, 1);
    grid->addWidget(type, 2, 1);
    grid->addWidget(hint, 3, 0, 1, 2);
    grid->addWidget(details, 4, 0, 1, 2);
    grid->addWidget(buttons, 5, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
}

QString CrashReportDialog::mailtoText() const
{
    const QString subject = QStringLiteral("Pactora Error Report ") + m_report.appVersion;
    return QStringLiteral("mailto:") + AppInfo::SupportMailbox() + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(subject)) + QStringLiteral("&body=") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_report.text()));
}

void CrashReportDialog::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(m_report.text());
}

void CrashReportDialog::btnSaveClick()
{
    FileRequest request;
    request.caption = tr("Save Error Report");
    request.folder = QDir::homePath();
    request.fileName = QStringLiteral("PactoraErrorReport.txt");
    request.filter = tr("Text files (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    // An empty path means the user cancelled, so nothing is written.
    const QString path = m_dialogs.saveFile(this, request);
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file untouched.
    QSaveFile file(path);
    // If the open, the write or the commit fails, the user sees an error box with the file's error
    // string.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(m_report.text().toUtf8()) < 0 ||
        !file.commit()) {
        m_dialogs.message(this, Prompter::Kind::Error,
                          tr("The report could not be saved to \"%1\": %2").arg(path, file.errorString()),
                          Prompter::Buttons::Ok);
    }
}

void CrashReportDialog::btnSendEmailClick()
{
    // The Shell decides how the mailto: text is opened.
    m_shell.open(mailtoText());
}
