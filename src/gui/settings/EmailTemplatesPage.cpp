/*
 * Edits the email templates stored in the register through Connection. LoadTemplateList fills the
 * name combo and m_list in the same order, so a combo index is also an index into m_list.
 * ShowTemplate reads one template into the fields and into m_shown. Subject and body are kept in
 * stored form, with CR LF line breaks, so SaveTemplate can pass m_shown to SaveTemplateChecked as
 * the baseline for detecting another user's change and then ask through ConflictDialog. The name
 * combo stays pick-only except after New Template, when it becomes editable for typing the new
 * name; loading and saving switch it back. Button and menu actions run inside ErrorReporter
 * guards.
 */
#include "gui/settings/EmailTemplatesPage.h"

#include "core/email/EmailGeneration.h"
#include "core/email/Messages.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/history/ConflictDialog.h"
#include "gui/settings/SettingsIcons.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The editor keeps line breaks as LF; the register holds them as CR LF.
QString editorText(const QString &stored)
{
    // CR LF is replaced before lone CR; in the other order, each CR LF would become two line
    // breaks. Example: "a\r\nb\rc" becomes "a\nb\nc".
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString storedText(const QString &editor)
{
    // Normalising through editorText first keeps an existing CR LF from becoming CR CR LF; for
    // example, "a\r\nb\n" gives "a\r\nb\r\n".
    QString text = editorText(editor);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

EmailTemplatesPage::EmailTemplatesPage(Connection &connection, Dialogs &dialogs, ErrorReporter &errors,
                                       QWidget *parent)
    : QWidget(parent), m_connection(connection), m_dialogs(dialogs), m_errors(errors)
{
    setObjectName(QStringLiteral("tsEmailTemplates"));

    // Builds the three toolbar buttons alike: text beside the icon, flat until hovered.
    auto toolButton = [this](const QString &caption, const QString &hint, const QString &name,
                             const QIcon &icon) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        return button;
    };
    m_btnNew = toolButton(tr("New Template"), tr("Add New Template"), QStringLiteral("btnNewTemplate"),
                          SettingsIcons::newTemplate());
    m_btnDelete = toolButton(tr("Delete Template"), tr("Delete Template"),
                             QStringLiteral("btnDeleteTemplate"), SettingsIcons::deleteTemplate());
    m_btnSave = toolButton(tr("Save Template"), tr("Save Template"), QStringLiteral("btnSaveTemplate"),
                           SettingsIcons::saveTemplate());
    connect(m_btnNew, &QToolButton::clicked, this, m_errors.guarded([this] { NewTemplateClick(); }));
    connect(m_btnDelete, &QToolButton::clicked, this,
            m_errors.guarded([this] { DeleteTemplate(m_name->currentText()); }));
    connect(m_btnSave, &QToolButton::clicked, this, m_errors.guarded([this] { SaveCurrentTemplate(); }));

    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("cbTemplateName"));
    // Typed text is never inserted as an item, so the combo items stay index-aligned with m_list,
    // which selectedId depends on.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_name, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_errors.guard([&] {
            // Guards against an index with no entry in m_list.
            if (index < 0 || index >= m_list.size())
                return;
            ShowTemplate(m_list.at(index).ID);
        });
    });

    m_mailTo = new QComboBox(this);
    m_mailTo->setObjectName(QStringLiteral("cbMailTo"));
    // Each item carries its code as item data; selectMailTo and selectedMailTo find items by that
    // data, not by position.
    for (int code : {MailToAdministrator, MailToLocalParty, MailToOtherParty})
        m_mailTo->addItem(EmailMessages::toChoice(code), code);

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("edtSubject"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("memBody"));
    m_body->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus onward instead of inserting a tab character into the body.
    m_body->setTabChangesFocus(true);

    // The variable menu, built once, is the context menu of both fields.
    m_variables = new QMenu(this);
    m_variables->setObjectName(QStringLiteral("pmVariables"));
    // One action for each variable index; the single menu serves both fields.
    for (int i = 0; i < EmailVariableCount; ++i) {
        QAction *entry = m_variables->addAction(emailVariable(i).text);
        entry->setObjectName(QStringLiteral("menVariable%1").arg(i));
        connect(entry, &QAction::triggered, this,
                [this, entry] { m_errors.guard([&] { VariableMenClick(entry); }); });
    }
    for (QWidget *field : {static_cast<QWidget *>(m_subject), static_cast<QWidget *>(m_body)}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu opens at the click position, mapped from the field's own coordinates to screen
        // coordinates.
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint &pos) { m_variables->popup(field->mapToGlobal(pos)); });
    }

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    toolbar->addWidget(m_btnNew);
    toolbar->addWidget(m_btnDelete);
    toolbar->addWidget(m_btnSave);
    toolbar->addStretch(1);

    auto *form = new QFormLayout;
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("To"), m_mailTo);
    form->addRow(tr("Subject"), m_subject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Body (Right click to add variables)"), this));
    layout->addWidget(m_body, 1);
}

void EmailTemplatesPage::setNamePickOnly(bool pickOnly)
{
    // Returns early when the combo is already in the requested mode. Otherwise the selected index
    // is saved before the switch and restored after it.
    if (m_name->isEditable() == !pickOnly)
        return;
    const int index = m_name->currentIndex();
    m_name->setEditable(!pickOnly);
    if (!pickOnly) {
        // A new name is typed as it is; no completion from the existing names.
        m_name->setCompleter(nullptr);
        // The line edit exists only while the combo is editable, so it gets its object name each
        // time editing is turned on.
        m_name->lineEdit()->setObjectName(QStringLiteral("edtTemplateName"));
    }
    m_name->setCurrentIndex(index);
}

int EmailTemplatesPage::selectedId() const
{
    const int index = m_name->currentIndex();
    // Gives -1 when nothing is selected, including while a new name is being typed.
    return index >= 0 && index < m_list.size() ? m_list.at(index).ID : -1;
}

int EmailTemplatesPage::selectedMailTo() const
{
    // With no item selected, reads as Administrator.
    return m_mailTo->currentIndex() < 0 ? MailToAdministrator : m_mailTo->currentData().toInt();
}

void EmailTemplatesPage::selectMailTo(int code)
{
    // A code outside 0-2 shows "Administrator", so saving writes a valid one.
    const int index = m_mailTo->findData(code);
    // Index 0 is Administrator, the first code added in the constructor.
    m_mailTo->setCurrentIndex(index < 0 ? 0 : index);
}

bool EmailTemplatesPage::TemplateChanged() const
{
    // For a new template, each field is compared with blank. For an existing one, the template is
    // read again from the register on every call and compared field by field; the name is not
    // compared.
    const int id = selectedId();
    if (id == -1)
        return !TemplateNameForSaving(nameText()).isEmpty() || !subjectText().isEmpty() ||
               !m_body->toPlainText().isEmpty();
    const std::optional<StoredTemplate> stored = ReadTemplate(m_connection, id);
    if (!stored)
        return true; // deleted meanwhile: saving writes it again
    // A code the list does not offer is shown, and would be saved, as Administrator.
    const int storedMailTo =
        m_mailTo->findData(stored->MailToParty) < 0 ? int(MailToAdministrator) : stored->MailToParty;
    // The stored body goes through storedText first, so a body saved with lone LF or CR does not
    // count as changed merely for its line breaks.
    return stored->Subject != subjectText() || storedText(stored->Body) != bodyText() ||
           storedMailTo != selectedMailTo();
}

QString EmailTemplatesPage::nameText() const
{
    return m_name->currentText();
}

QString EmailTemplatesPage::subjectText() const
{
    return m_subject->text();
}

QString EmailTemplatesPage::bodyText() const
{
    return storedText(m_body->toPlainText());
}

void EmailTemplatesPage::LoadTemplateList()
{
    // Made pick-only first; the index is restored across the switch, so selectedId still gives the
    // template chosen before the reload.
    setNamePickOnly(true);
    const int remembered = selectedId();
    m_name->clear();
    m_list.clear();
    m_list = ::LoadTemplateList(m_connection);
    for (const TemplateListEntry &entry : std::as_const(m_list))
        m_name->addItem(entry.Name, entry.ID);
    // No item is selected yet; ShowTemplate chooses one. If the remembered ID is gone from the
    // register, ShowTemplate clears the editor.
    m_name->setCurrentIndex(-1);
    if (remembered != -1)
        ShowTemplate(remembered);
    else if (m_list.isEmpty())
        ClearTemplateEditor();
    else
        ShowTemplate(m_list.constFirst().ID);
}

void EmailTemplatesPage::ShowTemplate(int id)
{
    const std::optional<StoredTemplate> shown = ReadTemplate(m_connection, id);
    if (!shown) {
        ClearTemplateEditor(); // deleted by another user
        return;
    }
    // m_shown keeps the body in CR LF form and the recipient normalised, so it matches what
    // bodyText and selectedMailTo return and the conflict check compares like with like.
    m_shown = *shown;
    m_shown.Body = storedText(shown->Body);
    if (m_mailTo->findData(shown->MailToParty) < 0)
        m_shown.MailToParty = MailToAdministrator;
    // findData gives -1 when the ID is not among the loaded items, leaving no item selected.
    m_name->setCurrentIndex(m_name->findData(id));
    m_subject->setText(shown->Subject);
    m_body->setPlainText(editorText(shown->Body));
    selectMailTo(shown->MailToParty);
}

void EmailTemplatesPage::ClearTemplateEditor()
{
    m_shown = StoredTemplate();
    m_name->setCurrentIndex(-1);
    m_name->setEditText(QString());
    m_subject->clear();
    m_body->clear();
    selectMailTo(MailToAdministrator);
}

void EmailTemplatesPage::NewTemplateClick()
{
    ClearTemplateEditor();
    setNamePickOnly(false);
    // Clears the name again after the combo switches to editable, so the new name starts blank.
    m_name->setCurrentIndex(-1);
    m_name->setEditText(QString());
    m_name->setFocus();
}

void EmailTemplatesPage::SaveCurrentTemplate()
{
    SaveTemplate(selectedId(), TemplateNameForSaving(m_name->currentText()), selectedMailTo(), bodyText(),
                 subjectText());
}

bool EmailTemplatesPage::SaveTemplate(int id, const QString &name, int mailToParty, const QString &body,
                                      const QString &subject)
{
    const QString trimmed = TemplateNameForSaving(name);
    if (trimmed.isEmpty()) {
        m_dialogs.message(this, Prompter::Kind::Warning, EmailMessages::templateNameMissing(),
                          Prompter::Buttons::Ok);
        return false;
    }
    if (m_dialogs.message(this, Prompter::Kind::Confirmation, EmailMessages::confirmSaveTemplate(trimmed),
                          Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    setNamePickOnly(true);
    int saved = -1;
    // A new template, or one other than the template m_shown holds, has no baseline to compare
    // with and is saved directly. Only a save of the shown template goes through the conflict
    // check.
    if (id == -1 || m_shown.ID != id) {
        saved = ::SaveTemplate(m_connection, id, trimmed, mailToParty, body, subject);
    } else {
        // The aggregate order is ID, name, subject, body, recipient.
        const StoredTemplate yours{id, trimmed, subject, body, mailToParty};
        TemplateSave save = SaveTemplateChecked(m_connection, m_shown, yours);
        if (save.conflict) {
            switch (
                ConflictDialog::ask(this, *save.conflict, tr("the template \u201c%1\u201d").arg(trimmed))) {
            case ConflictChoice::KeepTheirs:
                // Discards the edits and shows the register's version; nothing was written, so the
                // method returns false.
                LoadTemplateList();
                ShowTemplate(id);
                return false;
            case ConflictChoice::Overwrite:
                // A second attempt that overrides the conflict reported by the first.
                save = SaveTemplateChecked(m_connection, m_shown, yours, OnConflict::Overwrite);
                break;
            case ConflictChoice::Cancel:
                return false;
            }
        }
        saved = save.id;
    }
    // LoadTemplateList first shows the template selected before; ShowTemplate then moves to the
    // saved ID.
    LoadTemplateList();
    ShowTemplate(saved); // a row deleted meanwhile by another user leaves the page empty
    return true;
}

void EmailTemplatesPage::DeleteTemplate(const QString &name)
{
    if (m_dialogs.message(this, Prompter::Kind::Confirmation, EmailMessages::confirmDeleteTemplate(name),
                          Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    ::DeleteTemplate(m_connection, name);
    // Clearing the selection first makes selectedId give -1, so LoadTemplateList shows the first
    // template instead of looking up the deleted one.
    m_name->setCurrentIndex(-1);
    LoadTemplateList();
}

void EmailTemplatesPage::VariableMenClick(QAction *entry)
{
    // Removes '&' so the inserted text is the variable itself, without the menu's mnemonic marker.
    const QString text = entry->text().remove(QLatin1Char('&'));
    // Goes through the system clipboard, replacing its contents. If neither field has focus, only
    // the clipboard changes.
    QGuiApplication::clipboard()->setText(text);
    if (m_body->hasFocus())
        m_body->paste();
    else if (m_subject->hasFocus())
        m_subject->paste();
}

void EmailTemplatesPage::setEditable(bool editable)
{
    // The name combo is left enabled, so templates can still be picked and viewed while the page
    // is read-only.
    m_subject->setReadOnly(!editable);
    m_body->setReadOnly(!editable);
    m_mailTo->setEnabled(editable);
    m_btnNew->setEnabled(editable);
    m_btnDelete->setEnabled(editable);
    m_btnSave->setEnabled(editable);
}
