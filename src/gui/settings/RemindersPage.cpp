/*
 * Shows and edits the register's ReminderSettings: the days before termination at which reminders
 * go out, extra recipient addresses, the SMTP server and sender, a test-mail sender and a last-run
 * line. showSettings loads the settings and fills the fields. fieldSettings loads the stored
 * settings again and overwrites only the values these fields hold, so values the page only
 * displays keep what the register has. saveSettings and sendTestMail both go through
 * fieldSettings, so unreadable points raise PctError before anything is saved or sent. The
 * namespace helpers build the two titled groups.
 */
#include "gui/settings/RemindersPage.h"

#include "core/Error.h"
#include "core/reminders/ReminderRun.h"
#include "core/reminders/ReminderSettings.h"
#include "gui/app/ErrorReporter.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// A titled form of labelled fields with a wrapped note below them.
QGroupBox *formGroup(QWidget *page, const QString &title, const QList<QPair<QString, QWidget *>> &rows,
                     const QString &note)
{
    auto *group = new QGroupBox(title, page);
    auto *form = new QFormLayout(group);
    // Each field gets its own labelled row, and the note then takes a full-width row beneath them.
    for (const auto &[label, field] : rows)
        form->addRow(label, field);
    auto *text = new QLabel(note, group);
    text->setWordWrap(true);
    form->addRow(text);
    return group;
}

QGroupBox *scheduleGroup(QWidget *page, QLineEdit *points, QPlainTextEdit *addresses)
{
    return formGroup(page, QObject::tr("Schedule and Recipients"),
                     {{QObject::tr("Days before termination:"), points},
                      {QObject::tr("Also send every reminder to\n(one address a line):"), addresses}},
                     QObject::tr("A contract whose review reminder is on is mailed to its "
                                 "administrator when it enters Review, again at each of these "
                                 "points, and once when it has ended."));
}

QGroupBox *serverGroup(QWidget *page, QLineEdit *smtp, QLineEdit *sender)
{
    return formGroup(page, QObject::tr("Mail Server"),
                     {{QObject::tr("SMTP server:"), smtp}, {QObject::tr("Sender:"), sender}},
                     QObject::tr("The login is read from ~/.netrc (or PACTORA_SMTP_USER and "
                                 "PACTORA_SMTP_PASSWORD), never stored in the register."));
}

} // namespace

RemindersPage::RemindersPage(Connection &connection, ErrorReporter &errors, QWidget *parent)
    : QWidget(parent), m_connection(connection), m_errors(errors)
{
    setObjectName(QStringLiteral("tsReminders"));
    // The placeholder only shows the format while the field is empty.
    m_points = lineEdit(this, QStringLiteral("edtReminderPoints"), QStringLiteral("30,14,7,1"));
    m_addresses = new QPlainTextEdit(this);
    m_addresses->setObjectName(QStringLiteral("memReminderAddresses"));
    m_addresses->setTabChangesFocus(true);
    // The address box is kept short and never scrolls sideways; long addresses wrap instead.
    m_addresses->setMaximumHeight(80);
    m_addresses->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_smtp = lineEdit(this, QStringLiteral("edtSmtpServer"), QStringLiteral("smtp://mail.example.com:587"));
    m_sender = lineEdit(this, QStringLiteral("edtSender"), QStringLiteral("contracts@example.com"));
    m_testTo = lineEdit(this, QStringLiteral("edtTestMailTo"), tr("your address"));
    m_testMail = new QPushButton(tr("Send a Test Mail"), this);
    m_testMail->setObjectName(QStringLiteral("btnTestMail"));
    m_testMail->setAutoDefault(false);
    m_testResult = new QLabel(this);
    m_testResult->setObjectName(QStringLiteral("lbTestResult"));
    m_testResult->setWordWrap(true);
    m_testResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lastRun = new QLabel(this);
    m_lastRun->setObjectName(QStringLiteral("lbLastRun"));
    m_lastRun->setWordWrap(true);
    connect(m_testMail, &QPushButton::clicked, this, m_errors.guarded([this] { sendTestMail(); }));

    auto *test = new QHBoxLayout;
    test->addWidget(m_testTo, 1);
    test->addWidget(m_testMail);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scheduleGroup(this, m_points, m_addresses));
    QGroupBox *server = serverGroup(this, m_smtp, m_sender);
    // The cast holds because formGroup gives every group a QFormLayout. The test row and its
    // result go below the note.
    static_cast<QFormLayout *>(server->layout())->addRow(tr("Test:"), test);
    static_cast<QFormLayout *>(server->layout())->addRow(m_testResult);
    layout->addWidget(server);
    layout->addWidget(m_lastRun);
    layout->addStretch(1);
}

void RemindersPage::showSettings()
{
    const ReminderSettings s = ReminderSettings::load(m_connection);
    m_points->setText(reminderPointsText(s.points));
    m_addresses->setPlainText(s.addresses.join(QLatin1Char('\n')));
    m_smtp->setText(s.smtpUrl);
    m_sender->setText(s.sender);
    m_testResult->clear();
    // An invalid timestamp means the register has no run recorded.
    m_lastRun->setText(s.lastRunAt.isValid()
                           ? tr("Last run: %1 — %2")
                                 .arg(QLocale().toString(s.lastRunAt, QLocale::ShortFormat), s.lastRunResult)
                           : tr("No reminder run yet."));
}

ReminderSettings RemindersPage::fieldSettings() const
{
    // Starting from the stored settings keeps the values the fields do not hold, such as the last
    // run's time and result.
    ReminderSettings s = ReminderSettings::load(m_connection);
    const std::optional<QList<int>> points = parseReminderPoints(m_points->text());
    if (!points)
        throw PctError(tr("The reminder points must be whole numbers of days from 0 to 3650, separated by "
                          "commas: \"%1\".")
                           .arg(m_points->text()));
    s.points = *points;
    s.addresses.clear();
    // Each line is trimmed, and empty lines and repeats are dropped. The comparison is
    // case-sensitive. Example: " a@x\n\na@x\nb@y " gives [a@x, b@y].
    for (const QString &line : m_addresses->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !s.addresses.contains(line.trimmed()))
            s.addresses << line.trimmed();
    s.smtpUrl = m_smtp->text().trimmed();
    s.sender = m_sender->text().trimmed();
    return s;
}

void RemindersPage::saveSettings()
{
    // Any error that save raises reaches the caller unchanged.
    fieldSettings().save(m_connection);
}

void RemindersPage::setEditable(bool editable)
{
    // The list holds only QLineEdits, so casting back is sound.
    for (QWidget *w : std::initializer_list<QWidget *>{m_points, m_smtp, m_sender})
        static_cast<QLineEdit *>(w)->setReadOnly(!editable);
    m_addresses->setReadOnly(!editable);
}

void RemindersPage::sendTestMail()
{
    // Uses what the fields hold now, not what is stored. A bad points list raises its error before
    // the cursor changes.
    const ReminderSettings s = fieldSettings();
    m_testResult->setText(tr("Sending…"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SendOutcome outcome;
    try {
        outcome = SendTestMail(s, m_testTo->text(), QDateTime::currentDateTime());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_testResult->clear();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // When the server does not accept the mail, its reply is shown.
    m_testResult->setText(outcome.accepted ? tr("The server accepted the test mail.")
                                           : tr("Not sent: %1").arg(outcome.reply));
}
