#pragma once

#include "core/parties/PartyTypes.h"

#include <QDialog>
#include <optional>

class Dialogs;
class ErrorReporter;
class HeadingBar;
class HistoryList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TdmSettings;
class TfrmDataModule;

// The party and administrator editor: creates a row or changes one, and
// writes it as soon as the user confirms with OK. Long-lived, shown modally.
class TfrmPartyEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmPartyEdit(QWidget *owner, TfrmDataModule &dataModule, const TdmSettings &settings, Dialogs &dialogs,
                  ErrorReporter &errors);

    // Edits the row `id` (-1: a new one) of the kind; a new party starts with
    // `defaultDisplay` as its PartyDisplay. Centres over `centreOver` when
    // given. Returns the row's ID after OK (a new row's new ID, or -1 when
    // nothing was typed), -1 after Cancel.
    int ShowEditor(RecordKind kind, int id, int defaultDisplay, QWidget *centreOver);

    void ApplyAccessRights(quint8 code);

    // The steps of ShowEditor and of OK.
    void SetRecordKind(RecordKind kind);
    void SetDisplayChoice(int value);
    void LoadRecord();
    void ClearFields();
    // False when another user's changes stopped the save and the user chose
    // to keep editing or to take theirs (then the fields show them).
    bool SaveRecord();

    RecordKind recordKind() const { return m_kind; }
    int RecordID() const { return m_recordId; }
    std::optional<int> DisplayChoice() const { return m_display; }
    bool Modified() const { return m_modified; }
    // The name as typed: the contract editor shows it after OK.
    QString nameText() const;
    PartyFields fields() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void edtContactChange();
    void PartyDisplayClick();
    void SaveButtonClick();
    void fill(const PartyFields &fields);
    void showHistory();

    TfrmDataModule &m_dm;
    const TdmSettings &m_settings;
    Dialogs &m_dialogs;
    ErrorReporter &m_errors;

    RecordKind m_kind = RecordKind::Party;
    int m_recordId = -1;
    std::optional<int> m_display = PartyListMode::All;
    bool m_modified = false;
    // The record as loaded: what the save's conflict check compares with.
    PartyFields m_loaded;

    HeadingBar *m_heading;
    QTabWidget *m_tabs;
    HistoryList *m_history;
    QLineEdit *m_edtName;
    QLabel *m_lblContact;
    QLineEdit *m_edtContact;
    QPlainTextEdit *m_memAddress;
    QPlainTextEdit *m_memNotes;
    QLineEdit *m_edtPhone;
    QLineEdit *m_edtMob;
    QLineEdit *m_edtFAX;
    QLineEdit *m_edtEmail;
    QGroupBox *m_grpDisplay;
    QRadioButton *m_partyAllrb;
    QRadioButton *m_party2rb;
    QRadioButton *m_party1rb;
    QPushButton *m_saveButton;
    QPushButton *m_btnClose;
};
