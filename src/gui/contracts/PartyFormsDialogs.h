/*
 * Adapts the program's party selector and party editor to the ContractPartyDialogs interface that
 * the contract editor calls.
 */
#pragma once

#include "gui/contracts/ContractPartyDialogs.h"
#include "gui/parties/ufrmPartyEditor.h"
#include "gui/parties/ufrmPartySelector.h"

// The contract editor's party questions answered by the program's party
// selector and party editor.
class PartyFormsDialogs : public ContractPartyDialogs
{
public:
    // Holds references only, so both forms must outlive this object.
    PartyFormsDialogs(TfrmPartySelector &selector, TfrmPartyEdit &editor)
        : m_selector(selector), m_editor(editor)
    {
    }

    std::optional<LinkedParty> SelectParty(int listMode, QWidget *centreOver) override
    {
        const std::optional<SelectedParty> chosen = m_selector.SelectParty(listMode, centreOver);
        // When the selector returns no party, there is no linked party either.
        if (!chosen)
            return std::nullopt;
        return LinkedParty{chosen->name, chosen->id};
    }
    int ShowEditor(ContractPartyDialogs::RecordKind kind, int id, int partyDisplay,
                   QWidget *centreOver) override
    {
        // Administrator maps to the global Administrator kind; any other kind is passed on as a
        // party.
        return m_editor.ShowEditor(kind == Administrator ? ::RecordKind::Administrator : ::RecordKind::Party,
                                   id, partyDisplay, centreOver);
    }

private:
    TfrmPartySelector &m_selector;
    TfrmPartyEdit &m_editor;
};
