/*
 * A rich-text label whose links use action object names as their targets. Clicking a link hands
 * that name to the run callback.
 */
#include "gui/contracts/NoRegisterHint.h"

NoRegisterHint::NoRegisterHint(std::function<void(const QString &actionName)> run, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lblNoRegister"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setText(tr("<p><b>No register is open.</b></p>"
               "<p><a href=\"actDBOpen\">Open a register</a> (Ctrl+O)</p>"
               "<p><a href=\"actDBNew\">Make a new register</a> (Ctrl+Shift+N)</p>"
               "<p>A sample register to try: <code>pactora-cli demo sample.pctdb</code>, then open it.</p>"));
    // run is moved into the lambda, which owns it for as long as the connection lasts.
    connect(this, &QLabel::linkActivated, this, [run = std::move(run)](const QString &link) { run(link); });
}
