#pragma once

#include <QLabel>

#include <functional>

// Where the contract list stands while no register is open: what to do next,
// each step a link that runs the window's own command (by its action name).
class NoRegisterHint : public QLabel
{
    Q_OBJECT
public:
    NoRegisterHint(std::function<void(const QString &actionName)> run, QWidget *parent);
};
