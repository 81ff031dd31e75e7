/*
 * WidgetDialogs puts the Dialogs interface onto real Qt boxes and file dialogs, each built on the
 * stack and run modally with exec(). Before a box is shown, CR LF and lone CR breaks are turned
 * into line feeds. When the owner is missing or hidden, the box opens with no owner and stays on
 * top. The buttons clicked are mapped back to Prompter::Answer, and closing a question without
 * choosing counts as no consent.
 */
#include "gui/app/Dialogs.h"

#include "gui/app/CrashReportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Messages are written with CR LF breaks; a label wants plain line feeds.
QString displayText(const QString &text)
{
    // CR LF must be replaced before lone CR, or "a\r\nb" would become "a\n\nb".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// With no visible owner (start-up, before the main window shows) a box would
// open under the splash, which stays on top; so it stays on top as well.
QWidget *visibleOwner(QWidget *parent, Qt::WindowFlags &extra)
{
    // Otherwise `extra` gains the stay-on-top hint, which callers must OR into the box's flags
    // after building it.
    if (parent && parent->isVisible())
        return parent;
    extra |= Qt::WindowStaysOnTopHint;
    return nullptr;
}

QString runFileDialog(QWidget *parent, const FileRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The overwrite question is the command's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling, or accepting with nothing selected, returns an empty string, which callers treat
    // as cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString WidgetDialogs::kindCaption(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Warning:
        return QCoreApplication::translate("Dialogs", "Warning");
    case Prompter::Kind::Error:
        return QCoreApplication::translate("Dialogs", "Error");
    case Prompter::Kind::Information:
        return QCoreApplication::translate("Dialogs", "Information");
    case Prompter::Kind::Confirmation:
        return QCoreApplication::translate("Dialogs", "Confirm");
    }
    // A kind outside the four listed gets an empty caption.
    return QString();
}

Prompter::Answer WidgetDialogs::questionDefaultNo(QWidget *parent, const QString &title, const QString &text)
{
    Qt::WindowFlags extra;
    QWidget *owner = visibleOwner(parent, extra);
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text), QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlags(box.windowFlags() | extra);
    box.setDefaultButton(QMessageBox::No);
    // Wide enough for its title, which the title bar of a narrow box clips
    // (room left for the window's buttons).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(title) + 160, 0), grid->rowCount(),
                      0, 1, grid->columnCount());
    // Any close other than Yes, including Escape, counts as No.
    return box.exec() == QMessageBox::Yes ? Prompter::Answer::Yes : Prompter::Answer::No;
}

Prompter::Answer WidgetDialogs::saveDiscardCancel(QWidget *parent, const QString &text)
{
    Qt::WindowFlags extra;
    QMessageBox box(QMessageBox::Question, kindCaption(Prompter::Kind::Confirmation), displayText(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    visibleOwner(parent, extra));
    box.setWindowFlags(box.windowFlags() | extra);
    box.setDefaultButton(QMessageBox::Save);
    // Enter picks Save and Escape picks Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Prompter::Answer::Yes;
    case QMessageBox::Discard:
        return Prompter::Answer::No;
    // Cancel, the close box and Escape all land here.
    default:
        return Prompter::Answer::Cancel;
    }
}

void WidgetDialogs::messageWithCopy(QWidget *parent, const QString &text, const QString &copyCaption,
                                    const QString &copyText)
{
    Qt::WindowFlags extra;
    QMessageBox box(QMessageBox::Warning, kindCaption(Prompter::Kind::Warning), displayText(text),
                    QMessageBox::Ok, visibleOwner(parent, extra));
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlags(box.windowFlags() | extra);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The extra button closes the box like the standard ones, and clickedButton() reports which
    // one was used.
    QPushButton *copy = box.addButton(copyCaption, QMessageBox::ActionRole);
    box.exec();
    // Only the Copy button fills the clipboard; OK or Escape leave it as it was.
    if (box.clickedButton() == copy)
        QApplication::clipboard()->setText(copyText);
}

Prompter::Answer WidgetDialogs::message(QWidget *parent, Prompter::Kind kind, const QString &text,
                                        Prompter::Buttons buttons)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case Prompter::Kind::Warning:
        icon = QMessageBox::Warning;
        break;
    case Prompter::Kind::Error:
        icon = QMessageBox::Critical;
        break;
    case Prompter::Kind::Information:
        icon = QMessageBox::Information;
        break;
    case Prompter::Kind::Confirmation:
        icon = QMessageBox::Question;
        break;
    }
    // Buttons::Ok, and any value not listed, gets a single OK button.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == Prompter::Buttons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == Prompter::Buttons::YesNoCancel)
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

    Qt::WindowFlags extra;
    QWidget *owner = visibleOwner(parent, extra);
    QMessageBox box(icon, kindCaption(kind), displayText(text), standard, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlags(box.windowFlags() | extra);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Prompter::Answer::Yes;
    case QMessageBox::No:
        return Prompter::Answer::No;
    case QMessageBox::Cancel:
        return Prompter::Answer::Cancel;
    // A plain OK click also lands here, because QMessageBox::Ok is not matched above, and it
    // returns Answer::Ok.
    default:
        // Closing a question box with Escape or the close box is no consent.
        return buttons == Prompter::Buttons::Ok
                   ? Prompter::Answer::Ok
                   : (buttons == Prompter::Buttons::YesNoCancel ? Prompter::Answer::Cancel
                                                                : Prompter::Answer::No);
    }
}

QString WidgetDialogs::openFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString WidgetDialogs::saveFile(QWidget *parent, const FileRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

QString WidgetDialogs::chooseFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    // The folder chooser passes the parent unchanged rather than going through visibleOwner.
    return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

void WidgetDialogs::crashReport(QWidget *parent, const CrashReport &report)
{
    Qt::WindowFlags extra;
    QWidget *owner = visibleOwner(parent, extra);
    // The dialog gets these same Dialogs for its Save box and the shell for its e-mail.
    CrashReportDialog dialog(report, *this, m_shell, owner);
    dialog.setWindowFlags(dialog.windowFlags() | extra);
    dialog.exec();
}
