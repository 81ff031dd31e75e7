#pragma once

#include "core/contracts/ContractRecord.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class Clock;
class QAbstractItemView;
class ContractPartyDialogs;
class Dialogs;
class ErrorReporter;
class QGridLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class Shell;
class TfrmDataModule;
class TovHeadingPanel;

// What every page of the contract editor works with. The dialog owns it; the
// party dialogs and the borrowed list menu may be set after the pages exist.
struct EditContext
{
    TfrmDataModule &dm;
    Dialogs &dialogs;
    Shell &shell;
    ErrorReporter &errors;
    Clock &clock;
    ContractPartyDialogs *partyDialogs = nullptr;
    QPointer<QMenu> listMenu;

    bool canChange() const;
    QDate today() const;
};

// One page of the contract editor: its own fields, loaded from a contract
// record and collected back into one. Changes the user makes raise edited().
class EditPage : public QWidget
{
    Q_OBJECT
public:
    EditPage(EditContext &context, QWidget *parent);

    // The blank state before a contract is shown.
    virtual void reset() {}
    virtual void load(const ContractRecord &record) = 0;
    virtual void collect(ContractRecord &record) const = 0;
    // Raises PctError when a field of the page cannot be saved as it stands,
    // with the focus on that field.
    virtual void validate() {}
    virtual void setWritable(bool writable) = 0;
    // Puts the focus on the field when the page holds it.
    virtual bool focusField(ContractField field)
    {
        Q_UNUSED(field)
        return false;
    }
    // After a skin change.
    virtual void applyTheme() {}

signals:
    void edited();

protected:
    // The coloured bar with a picture and a title above a page.
    QWidget *heading(const QString &title, const QIcon &icon, const QString &objectName);
    // The gradient panel behind a page's controls.
    QWidget *body(QWidget *content);
    // "Copy to Clipboard" (and "Paste from Clipboard") on the field's menu.
    void addCopyMenu(QWidget *field, bool paste);

    EditContext &m_ctx;
};

// The editor's heading bars; the dialog colours them from the preferences.
class EditHeading : public QWidget
{
    Q_OBJECT
public:
    EditHeading(const QString &title, const QIcon &icon, const QString &objectName, QWidget *parent);
};

// A page's body: a gradient panel that follows the size of its holder.
class EditBody : public QWidget
{
    Q_OBJECT
public:
    EditBody(QWidget *content, QWidget *parent);
    TovHeadingPanel *panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TovHeadingPanel *m_panel;
};

namespace EditFields {

QLabel *caption(const QString &text, QWidget *parent);
QLineEdit *readOnlyLine(const QString &name, QWidget *parent);
QPlainTextEdit *readOnlyMemo(const QString &name, QWidget *parent);
// The Address and Notes memos side by side on one row of a details grid.
void addAddressAndNotes(QGridLayout *grid, int row, QPlainTextEdit *address, QPlainTextEdit *notes,
                        QWidget *parent);
// A number field over the whole int range; text that is no number reads as 0.
QSpinBox *unboundedSpin(const QString &name, QWidget *parent);
// A ruled list whose selected row keeps the skin's selection colours.
void styleList(QAbstractItemView *list);
// Whether a dark skin is on.
bool darkPalette();

} // namespace EditFields
