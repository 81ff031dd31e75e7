/*
 * Modal dialog that edits one party or administrator record, with a lazily filled History tab.
 * ShowEditor sets the ID, kind and default display choice, loads the record, and runs the dialog.
 * Typing and radio clicks only set m_modified and m_display. OK checks the e-mail address, then
 * saves through SavePartyRecordChecked. The values loaded at the start go with each save, so a
 * change made elsewhere meanwhile comes back as a conflict for ConflictDialog to settle. Access
 * rights can turn every field read-only.
 */
#include "gui/parties/ufrmPartyEditor.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/history/History.h"
#include "core/parties/Messages.h"
#include "core/parties/PartyStore.h"
#include "core/prefs/TdmSettings.h"
#include "core/register/uDataModule.h"
#include "gui/app/CentreOver.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/HeadingBar.h"
#include "gui/history/ConflictDialog.h"
#include "gui/history/HistoryList.h"
#include "gui/parties/PartyIcons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The buddy lets the label's mnemonic move focus to its field.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *lineEdit(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

QPlainTextEdit *memo(const QString &objectName, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(objectName);
    // Tab moves to the next field instead of typing a tab into the memo.
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

TfrmPartyEdit::TfrmPartyEdit(QWidget *owner, TfrmDataModule &dataModule, const TdmSettings &settings,
                             Dialogs &dialogs, ErrorReporter &errors)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dm(dataModule),
      m_settings(settings), m_dialogs(dialogs), m_errors(errors)
{
    setObjectName(QStringLiteral("frmPartyEdit"));
    setWindowTitle(tr("Party"));
    setModal(true);

    // Starts with the party title; SetRecordKind retitles it for administrators.
    m_heading = new HeadingBar(PartyIcons::details(), PartyMessages::recordTitle(RecordKind::Party), this);
    m_heading->setObjectName(QStringLiteral("pnlHeading"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcPartyPages"));
    m_tabs->setDocumentMode(true);
    auto *body = new QWidget(m_tabs);
    m_edtName = lineEdit(QStringLiteral("edtName"), body);
    m_edtContact = lineEdit(QStringLiteral("edtContact"), body);
    m_memAddress = memo(QStringLiteral("memAddress"), body);
    m_memNotes = memo(QStringLiteral("memNotes"), body);
    m_edtPhone = lineEdit(QStringLiteral("edtPhone"), body);
    m_edtMob = lineEdit(QStringLiteral("edtMob"), body);
    m_edtFAX = lineEdit(QStringLiteral("edtFAX"), body);
    m_edtEmail = lineEdit(QStringLiteral("edtEmail"), body);
    m_lblContact = caption(tr("Contact"), m_edtContact, body);
    m_lblContact->setObjectName(QStringLiteral("lblContact"));

    m_grpDisplay = new QGroupBox(tr("Use Party for:"), body);
    m_grpDisplay->setObjectName(QStringLiteral("grpPartyDisplay"));
    m_partyAllrb = new QRadioButton(tr("All Parties"), m_grpDisplay);
    m_partyAllrb->setObjectName(QStringLiteral("PartyAllrb"));
    m_party2rb = new QRadioButton(tr("Other Parties"), m_grpDisplay);
    m_party2rb->setObjectName(QStringLiteral("Party2rb"));
    m_party1rb = new QRadioButton(tr("Local Parties"), m_grpDisplay);
    m_party1rb->setObjectName(QStringLiteral("Party1rb"));
    auto *radios = new QVBoxLayout(m_grpDisplay);
    for (QRadioButton *rb : {m_partyAllrb, m_party2rb, m_party1rb}) {
        radios->addWidget(rb);
        // Every click reads the checked button back into m_display through PartyDisplayClick.
        connect(rb, &QRadioButton::clicked, this, [this] { PartyDisplayClick(); });
    }

    // Name across the width; contact, address and notes on the left; phones,
    // e-mail and the display choice on the right.
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(10, 10, 10, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    grid->addWidget(caption(tr("Name"), m_edtName, body), 0, 0, 1, 2);
    grid->addWidget(m_edtName, 1, 0, 1, 2);

    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(m_lblContact);
    left->addWidget(m_edtContact);
    left->addSpacing(4);
    left->addWidget(caption(tr("Address"), m_memAddress, body));
    left->addWidget(m_memAddress, 1);
    left->addSpacing(4);
    left->addWidget(caption(tr("Notes"), m_memNotes, body));
    left->addWidget(m_memNotes, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    // QT_TR_NOOP only marks the captions for translation; tr() at the loop translates them when
    // the captions are made.
    const std::pair<const char *, QLineEdit *> rightFields[] = {{QT_TR_NOOP("Phone"), m_edtPhone},
                                                                {QT_TR_NOOP("Mobile"), m_edtMob},
                                                                {QT_TR_NOOP("FAX"), m_edtFAX},
                                                                {QT_TR_NOOP("Email"), m_edtEmail}};
    for (const auto &f : rightFields) {
        right->addWidget(caption(tr(f.first), f.second, body));
        right->addWidget(f.second);
        right->addSpacing(4);
    }
    right->addWidget(m_grpDisplay);
    right->addStretch(1);

    grid->addLayout(left, 2, 0);
    grid->addLayout(right, 2, 1);
    // Extra width is shared about 3 to 2, so the address and notes column grows faster than the
    // phone column.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(2, 1);

    m_saveButton = new QPushButton(tr("OK"), this);
    m_saveButton->setObjectName(QStringLiteral("SaveButton"));
    m_saveButton->setDefault(true);
    m_btnClose = new QPushButton(tr("Cancel"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    // Keeps Enter on OK, the default button, even while Cancel has focus.
    m_btnClose->setAutoDefault(false);
    connect(m_saveButton, &QPushButton::clicked, this, m_errors.guarded([this] { SaveButtonClick(); }));
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 6, 10, 10);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    m_tabs->addTab(body, tr("Details"));
    m_history = new HistoryList(m_tabs);
    m_tabs->addTab(m_history, tr("History"));
    // History is fetched only when its tab is chosen; LoadRecord clears it and returns to Details.
    connect(m_tabs, &QTabWidget::currentChanged, this, m_errors.guarded([this] {
        if (m_tabs->currentWidget() == m_history)
            showHistory();
    }));
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // fill() also fires these signals, so LoadRecord resets m_modified after filling.
    for (QLineEdit *e : {m_edtName, m_edtContact, m_edtPhone, m_edtMob, m_edtFAX, m_edtEmail})
        connect(e, &QLineEdit::textChanged, this, [this] { edtContactChange(); });
    for (QPlainTextEdit *m : {m_memAddress, m_memNotes})
        connect(m, &QPlainTextEdit::textChanged, this, [this] { edtContactChange(); });

    resize(554, 438);
}

// A negative id means a new record, which LoadRecord leaves blank. Accepting returns m_recordId,
// which SaveRecord sets to the stored ID. A new record therefore returns its new ID; an untouched
// existing one returns its own; Cancel returns -1.
int TfrmPartyEdit::ShowEditor(RecordKind kind, int id, int defaultDisplay, QWidget *centreOver)
{
    m_recordId = id;
    // Must precede LoadRecord, which reads m_kind to pick the loader and the fields to show.
    SetRecordKind(kind);
    // Only the starting choice; LoadRecord replaces it with a party's stored display when it has
    // one.
    SetDisplayChoice(defaultDisplay);
    LoadRecord();
    if (centreOver)
        CentreOver(this, centreOver);
    return exec() == QDialog::Accepted ? m_recordId : -1;
}

void TfrmPartyEdit::SetRecordKind(RecordKind kind)
{
    m_kind = kind;
    const bool party = kind == RecordKind::Party;
    // Contact and the display choice belong to parties only; for administrators they are hidden.
    m_lblContact->setVisible(party);
    m_edtContact->setVisible(party);
    m_grpDisplay->setVisible(party);
    m_heading->setTitle(PartyMessages::recordTitle(kind));
}

void TfrmPartyEdit::SetDisplayChoice(int value)
{
    m_display = value;
    // Radio buttons of one group exclude each other, so clearing all of them
    // needs the exclusion off for a moment.
    for (QRadioButton *rb : {m_partyAllrb, m_party2rb, m_party1rb}) {
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
    // Any other value, such as the -1 LoadRecord passes, leaves every button unchecked, though
    // m_display still holds that value.
    if (value == PartyListMode::Local)
        m_party1rb->setChecked(true);
    else if (value == PartyListMode::Other)
        m_party2rb->setChecked(true);
    else if (value == PartyListMode::All)
        m_partyAllrb->setChecked(true);
}

void TfrmPartyEdit::ClearFields()
{
    for (QLineEdit *e : {m_edtName, m_edtPhone, m_edtMob, m_edtFAX, m_edtEmail, m_edtContact})
        e->clear();
    m_memAddress->clear();
    m_memNotes->clear();
}

void TfrmPartyEdit::fill(const PartyFields &f)
{
    m_edtName->setText(f.name);
    m_edtContact->setText(f.contact);
    m_memAddress->setPlainText(f.address);
    m_edtPhone->setText(f.phone);
    m_edtMob->setText(f.mobile);
    m_edtFAX->setText(f.fax);
    m_edtEmail->setText(f.email);
    m_memNotes->setPlainText(f.notes);
}

void TfrmPartyEdit::showHistory()
{
    m_history->showRecord(m_dm.ADOConnection(),
                          m_kind == RecordKind::Party ? HistoryTable::parties : HistoryTable::administrators,
                          m_recordId);
}

void TfrmPartyEdit::LoadRecord()
{
    // Whatever happens, the fields never show another record's data.
    ClearFields();
    // A new record's conflict check then compares against blank fields.
    m_loaded = PartyFields();
    m_tabs->setCurrentIndex(0);
    m_history->clear();
    if (m_recordId >= 0) {
        // When no row comes back, the fields stay empty and m_loaded stays blank.
        const std::optional<PartyFields> row = LoadPartyRecord(m_dm.ADOConnection(), m_kind, m_recordId);
        if (row) {
            m_loaded = *row;
            fill(*row);
            // Administrators keep the display choice ShowEditor gave.
            if (m_kind == RecordKind::Party) {
                if (row->display)
                    SetDisplayChoice(*row->display);
                else {
                    SetDisplayChoice(-1);
                    // Undoes the -1 that SetDisplayChoice stored, so a party with no stored
                    // display saves none.
                    m_display = std::nullopt;
                }
            }
        }
    }
    // Loading is not an edit, though fill() set the flag.
    m_modified = false;
}

PartyFields TfrmPartyEdit::fields() const
{
    PartyFields f;
    f.name = m_edtName->text();
    f.contact = m_edtContact->text();
    // Only the memos pass through StoredLineBreaks; the single-line edits are stored as typed.
    f.address = StoredLineBreaks(m_memAddress->toPlainText());
    f.phone = m_edtPhone->text();
    f.mobile = m_edtMob->text();
    f.fax = m_edtFAX->text();
    f.email = m_edtEmail->text();
    f.notes = StoredLineBreaks(m_memNotes->toPlainText());
    // Can be empty when a loaded party had no display and no radio was clicked.
    f.display = m_display;
    return f;
}

QString TfrmPartyEdit::nameText() const
{
    return m_edtName->text();
}

bool TfrmPartyEdit::SaveRecord()
{
    // m_loaded is the version the edit started from; the store compares it with what is stored now
    // and reports a difference as a conflict instead of saving.
    PartySave save = SavePartyRecordChecked(m_dm.ADOConnection(), m_kind, m_recordId, m_loaded, fields());
    if (save.conflict) {
        const QString what = (m_kind == RecordKind::Party ? tr("the party \u201c%1\u201d")
                                                          : tr("the administrator \u201c%1\u201d"))
                                 .arg(m_loaded.name);
        switch (ConflictDialog::ask(this, *save.conflict, what)) {
        case ConflictChoice::KeepTheirs:
            // The other user's version replaces what was typed; false keeps the dialog open to
            // show it.
            LoadRecord();
            return false;
        case ConflictChoice::Overwrite:
            // Same base and fields again, now told to overwrite; its result is taken as the save
            // below.
            save = SavePartyRecordChecked(m_dm.ADOConnection(), m_kind, m_recordId, m_loaded, fields(),
                                          OnConflict::Overwrite);
            break;
        case ConflictChoice::Cancel:
            return false;
        }
    }
    // For a new record save.id is the ID just given, and m_loaded becomes the stored values, so
    // the next save checks against this version.
    m_recordId = save.id;
    m_loaded = save.fields;
    m_modified = false;
    return true;
}

void TfrmPartyEdit::SaveButtonClick()
{
    // A new record is saved even untouched: its blank name is said, not
    // dropped without a word.
    if (m_modified || m_recordId < 0) {
        // For parties and administrators alike; the user may keep an odd one.
        if (!PlausibleEmailAddresses(m_edtEmail->text()) &&
            m_dialogs.message(this, Prompter::Kind::Warning,
                              PartyMessages::notAnEmailAddress(m_edtEmail->text()),
                              Prompter::Buttons::YesNo) != Prompter::Answer::Yes) {
            m_edtEmail->setFocus();
            m_edtEmail->selectAll();
            return;
        }
        try {
            if (!SaveRecord())
                return;
        } catch (const PctError &e) {
            // The dialog stays open with what was typed, still modified, so
            // a further OK tries again.
            m_dialogs.message(this, Prompter::Kind::Error, e.message(), Prompter::Buttons::Ok);
            // The name is the field the checks refuse.
            m_edtName->setFocus();
            return;
        }
    }
    // Reached only after a successful save or when an existing record was left unchanged.
    accept();
}

void TfrmPartyEdit::edtContactChange()
{
    m_modified = true;
}

void TfrmPartyEdit::PartyDisplayClick()
{
    m_modified = true;
    if (m_party1rb->isChecked())
        m_display = PartyListMode::Local;
    else if (m_party2rb->isChecked())
        m_display = PartyListMode::Other;
    else if (m_partyAllrb->isChecked())
        m_display = PartyListMode::All;
}

void TfrmPartyEdit::ApplyAccessRights(quint8 code)
{
    // Any other code leaves the fields as they are.
    if (code != ReadOnly && code != Change && code != SuperUser)
        return;
    // Change and SuperUser both allow editing; ReadOnly locks every field, disables OK and
    // relabels Cancel as Close.
    const bool canChange = code != ReadOnly;
    for (QLineEdit *e : {m_edtName, m_edtContact, m_edtPhone, m_edtMob, m_edtFAX, m_edtEmail})
        e->setReadOnly(!canChange);
    m_memAddress->setReadOnly(!canChange);
    m_memNotes->setReadOnly(!canChange);
    for (QRadioButton *rb : {m_partyAllrb, m_party2rb, m_party1rb})
        rb->setEnabled(canChange);
    m_saveButton->setEnabled(canChange);
    m_btnClose->setText(canChange ? tr("Cancel") : tr("Close"));
}

void TfrmPartyEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every showing, after the base class has shown the window.
    FormShow();
}

void TfrmPartyEdit::FormShow()
{
    setWindowTitle(m_kind == RecordKind::Party ? tr("Party") : tr("Administrator"));
    // Read from the settings at each showing, so a changed heading colour shows on the next
    // opening.
    m_heading->setColor(QColor::fromRgb(m_settings.HeadingColor()));
    m_partyAllrb->setText(tr("All Parties"));
    m_party2rb->setText(tr("Other Parties"));
    m_party1rb->setText(tr("Local Parties"));
    // Nothing done between loading and showing counts as the user's change.
    m_modified = false;
    m_edtName->setFocus();
}
