#include "gui/settings/AccessControlPage.h"

AccessControlPage::AccessControlPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsAccessControl"));
}

void AccessControlPage::ShowAccessPage() {}

void AccessControlPage::ApplyAccessRights(quint8) {}
