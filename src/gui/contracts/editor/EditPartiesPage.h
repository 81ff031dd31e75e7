#pragma once

#include "core/contracts/ContractRecord.h"
#include "gui/contracts/editor/EditPage.h"

#include <QList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// Local Parties or Other Parties: the parties linked as that kind, linked
// through the party selector, edited through the party editor, with the
// selected one's details. Its controls are named "Party1…" or "Party2…".
class EditPartiesPage : public EditPage
{
    Q_OBJECT
public:
    EditPartiesPage(PartyLinkType type, EditContext &context, QWidget *parent);

    void reset() override;
    void load(const ContractRecord &record) override;
    void collect(ContractRecord &record) const override;
    void setWritable(bool writable) override;
    void applyTheme() override;

private:
    QList<LinkedParty> entries() const;
    void refreshButtons();
    void showDetails(int partyId);
    void clearDetails();
    void LinkPartyClick();
    void UnlinkPartyClick();
    void EditPartyClick();

    const PartyLinkType m_type;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_edit = nullptr;
    QList<QLineEdit *> m_lines; // Name, Contact, Email, Phone, Mobile, FAX
    QPlainTextEdit *m_address = nullptr;
    QPlainTextEdit *m_notes = nullptr;
};
