/*
 * Dialogs for reaching a register on a PostgreSQL server: a modal password prompt, a loop that
 * tests a connection and asks for a password only when the server wants one, and the address
 * dialog used both to open and to copy. The address dialog keeps two views of one address in step:
 * the host, port, database and user fields, and a single URI line. Each edit rebuilds the other
 * view, and m_syncing stops the echo. A password found by a test is held in m_password until
 * either view changes, and location() joins it to the address.
 */
#include "gui/app/ServerDialogs.h"

#include "core/Error.h"
#include "core/db/Messages.h"
#include "core/db/ServerConnection.h"
#include "core/platform/Prompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// PostgreSQL's usual port: it is left out of a built URI (stored as -1) and shown again when a URI
// names no port.
constexpr int DefaultPort = 5432;
// Up to three password prompts; counting the first try, that is at most four connection tests.
constexpr int PasswordAttempts = 3;
} // namespace

PasswordDialog::PasswordDialog(QWidget *parent, const QString &prompt) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Pactora"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(prompt.trimmed(), this);
    text->setObjectName(QStringLiteral("lblPasswordPrompt"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    // Kept out of the clipboard and of input-method history.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    m_password->setMinimumWidth(320);
    layout->addWidget(m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnPasswordOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnPasswordCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Returns the typed text, or nullopt on Cancel or close. An accepted empty field comes back as an
// empty string, not nullopt.
std::optional<QString> PasswordDialog::ask(QWidget *parent, const QString &prompt)
{
    PasswordDialog dialog(parent, prompt);
    // Waiting for the server is over while the user types.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    if (result != QDialog::Accepted)
        return std::nullopt;
    QString password = dialog.m_password->text();
    // The field is emptied before the dialog is destroyed, so the returned string is the copy that
    // remains.
    dialog.m_password->clear();
    return password;
}

ServerConnectionAttempt connectAskingPassword(Prompter &prompter, const RegisterAddress &address)
{
    // Starts with an empty password, so a server satisfied by the password sources the client
    // library reads connects without any prompt.
    ServerConnectionAttempt attempt;
    const QString &shown = address.shown();
    // Trace: a server that wants a password fails test 0, and the first prompt is shown. Tests 1
    // to 3 use the answers, with the "again" wording for prompts. After test 3 fails, the loop
    // stops without asking. Success, Cancel, or a failure that is not about a password stops it at
    // once.
    for (int asked = 0;; ++asked) {
        ServerConnection::TestResult result;
        const RegisterAddress trial = address.withPassword(attempt.password);
        // The lambda copies the trial address and writes the outcome into result by reference.
        prompter.waitFor(DbMessages::connectingTo(shown),
                         [&result, trial] { result = ServerConnection::test(trial); });
        attempt.works = result.works;
        attempt.text = result.text;
        if (result.works || !result.needsPassword || asked == PasswordAttempts)
            break;
        const std::optional<QString> answer = prompter.askPassword(
            asked == 0 ? DbMessages::passwordPrompt(shown) : DbMessages::passwordPromptAgain(shown));
        if (!answer)
            break;
        attempt.password = *answer;
    }
    // A failed attempt never carries a password out; text still holds the last failure for the
    // caller to show.
    if (!attempt.works)
        attempt.password.clear();
    return attempt;
}

ServerRegisterDialog::ServerRegisterDialog(QWidget *parent, Prompter &prompter, Purpose purpose)
    : QDialog(parent), m_prompter(prompter)
{
    // One dialog serves both purposes; only names, texts and the accept caption differ.
    const bool open = purpose == Purpose::Open;
    setObjectName(open ? QStringLiteral("frmServerRegister") : QStringLiteral("frmCopyToServer"));
    setWindowTitle(open ? tr("Open Server Register") : DbMessages::copyOperation());
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(open ? tr("A register in a database on a PostgreSQL server.")
                                  : tr("The register is copied into an empty database on a PostgreSQL "
                                       "server, keys and all."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    // Each field built here rebuilds the URI on user edits. textEdited, unlike textChanged, is not
    // sent by setText, so filling the fields from a URI does not loop back.
    auto line = [this](const QString &name, const QString &placeholder) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        connect(edit, &QLineEdit::textEdited, this, &ServerRegisterDialog::fieldsEdited);
        return edit;
    };
    m_host = line(QStringLiteral("edtServerHost"), QStringLiteral("localhost"));
    form->addRow(tr("&Host:"), m_host);
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("edtServerPort"));
    m_port->setRange(1, 65535);
    m_port->setValue(DefaultPort);
    // valueChanged does fire on setValue, so the m_syncing check stops uriEdited's port fill from
    // rewriting the URI.
    connect(m_port, &QSpinBox::valueChanged, this, [this] {
        if (!m_syncing)
            fieldsEdited();
    });
    form->addRow(tr("&Port:"), m_port);
    m_database = line(QStringLiteral("edtServerDatabase"), QStringLiteral("contracts"));
    form->addRow(tr("&Database:"), m_database);
    m_user = line(QStringLiteral("edtServerUser"), tr("your login name"));
    form->addRow(tr("&User:"), m_user);
    // The URI line is the view the address is always read from; editing it goes to uriEdited
    // instead of rebuilding itself.
    m_uri = new QLineEdit(this);
    m_uri->setObjectName(QStringLiteral("edtServerUri"));
    m_uri->setPlaceholderText(QStringLiteral("postgresql://user@host:port/database"));
    m_uri->setMinimumWidth(420);
    connect(m_uri, &QLineEdit::textEdited, this, &ServerRegisterDialog::uriEdited);
    form->addRow(tr("or &address:"), m_uri);
    layout->addLayout(form);

    auto *note = new QLabel(tr("Passwords come from ~/.pgpass, the service file or PGPASSWORD; "
                               "when the server still wants one, Pactora asks and keeps it only "
                               "while connected."),
                            this);
    note->setWordWrap(true);
    note->setEnabled(false);
    layout->addWidget(note);

    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("lblTestResult"));
    m_result->setWordWrap(true);
    m_result->setTextFormat(Qt::PlainText);
    // Room for what a test finds, so the dialog keeps its size.
    m_result->setMinimumHeight(m_result->fontMetrics().lineSpacing() * 3);
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_result);

    auto *buttons = new QDialogButtonBox(this);
    m_test = buttons->addButton(tr("Test Connection"), QDialogButtonBox::ActionRole);
    m_test->setObjectName(QStringLiteral("btnTestConnection"));
    m_ok = buttons->addButton(open ? tr("Open") : tr("Copy"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnServerOk"));
    m_ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnServerCancel"));
    connect(m_test, &QPushButton::clicked, this, [this] { testConnection(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Builds the first URI from the defaults. OK starts disabled because the database field is
    // empty.
    fieldsEdited();
}

ServerRegisterDialog::~ServerRegisterDialog()
{
    // Overwrites the held password's characters before the string is released.
    m_password.fill(QChar());
}

QString ServerRegisterDialog::address() const
{
    return m_uri->text().trimmed();
}

RegisterAddress ServerRegisterDialog::location() const
{
    // The address is reparsed from the URI text each time. The password is the one from the last
    // test, or empty when none was needed or an edit came after it.
    return RegisterAddress(address()).withPassword(m_password);
}

void ServerRegisterDialog::setAddress(const QString &uri)
{
    m_uri->setText(uri);
    // setText sends no textEdited, so uriEdited is called directly to fill the fields.
    uriEdited();
}

void ServerRegisterDialog::fieldsEdited()
{
    if (m_syncing)
        return;
    RegisterAddress::Server server;
    // Options of a pasted address (sslmode, service ...) stay.
    const RegisterAddress current(address());
    if (current.isServer() && current.error().isEmpty())
        server.options = current.server().options;
    server.host = m_host->text().trimmed();
    // Example: port 5432 is stored as -1, so the URI leaves it out; 5433 is written in.
    server.port = m_port->value() == DefaultPort ? -1 : m_port->value();
    server.database = m_database->text().trimmed();
    server.user = m_user->text().trimmed();
    m_syncing = true;
    m_uri->setText(RegisterAddress::toUri(server));
    m_syncing = false;
    // Any change of address drops the tested password, so it is never sent to a server other than
    // the one it was found for.
    m_password.clear();
    // Only a database name is required; host and user may be left empty.
    m_ok->setEnabled(!server.database.isEmpty());
}

void ServerRegisterDialog::uriEdited()
{
    if (m_syncing)
        return;
    m_password.clear();
    const RegisterAddress given(address());
    // An unparsable URI leaves the fields as they were and disables OK.
    const bool valid = given.isServer() && given.error().isEmpty();
    if (valid) {
        const RegisterAddress::Server &server = given.server();
        m_syncing = true;
        m_host->setText(server.host);
        // A URI with no port, or a non-positive one, shows the default port.
        m_port->setValue(server.port > 0 ? server.port : DefaultPort);
        m_database->setText(server.database);
        m_user->setText(server.user);
        m_syncing = false;
    }
    m_ok->setEnabled(valid);
}

bool ServerRegisterDialog::testConnection()
{
    m_result->setText(tr("Connecting\u2026"));
    // repaint draws the text at once, because the connection test runs before control returns to
    // the event loop.
    m_result->repaint();
    // The address text converts to a RegisterAddress. The password found, empty on failure,
    // replaces any kept one.
    const ServerConnectionAttempt attempt = connectAskingPassword(m_prompter, address());
    m_password = attempt.password;
    m_result->setText(attempt.text);
    return attempt.works;
}

QString ServerRegisterDialog::testResult() const
{
    return m_result->text();
}
