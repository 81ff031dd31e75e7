/*
 * Builds the Options > Language submenu as one exclusive group of checkable entries: System
 * Default, English, then one entry for each shipped translation. The constructor checks the entry
 * whose code matches the value stored in the per-user registry. Choosing an entry stores its code
 * and tells the user it takes effect at the next start. Nothing here installs or reloads a
 * translation.
 */
#include "gui/app/LanguageCommands.h"

#include "core/prefs/UserRegistry.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Language.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>

LanguageCommands::LanguageCommands(TfrmMain &shell) : QObject(&shell), m_shell(shell)
{
    QMenu *menu = shell.menu(TfrmMain::Menu::Options)->addMenu(tr("&Language"));
    menu->setObjectName(QStringLiteral("mnuLanguage"));
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    const QString stored = shell.services().registry.ReadLanguage();
    // Each language by its own name, so a user who cannot read the current one finds theirs.
    auto add = [&](const QString &caption, const QString &code) {
        QAction *entry = menu->addAction(caption);
        entry->setObjectName(QStringLiteral("menLanguage") +
                             (code.isEmpty() ? QStringLiteral("System") : code));
        entry->setCheckable(true);
        entry->setChecked(code == stored);
        entry->setData(code);
        m_group->addAction(entry);
        // The code is captured by value, so each entry keeps its own language after the loop
        // variable is gone.
        connect(entry, &QAction::triggered, this, [this, code] { choose(code); });
    };
    add(tr("System Default"), QString());
    menu->addSeparator();
    add(QStringLiteral("English"), QStringLiteral("en"));
    for (const QString &code : Language::shipped()) {
        const QString name = QLocale(code).nativeLanguageName();
        // Some native names begin in lower case ("français"), so only the first letter is raised:
        // "Français".
        add(name.left(1).toUpper() + name.mid(1), code);
    }
    // A stored code that matches no entry, such as a translation no longer shipped, would leave
    // nothing checked. The first entry, System Default, is checked instead.
    if (!m_group->checkedAction())
        m_group->actions().constFirst()->setChecked(true);
}

void LanguageCommands::choose(const QString &language)
{
    m_shell.errors().guard([&] {
        // Picking the language already stored writes nothing and shows no message.
        if (m_shell.services().registry.ReadLanguage() == language)
            return;
        m_shell.services().registry.WriteLanguage(language);
        m_shell.services().dialogs.message(&m_shell, Prompter::Kind::Information,
                                           tr("The new language applies from the next start of Pactora."),
                                           Prompter::Buttons::Ok);
    });
}
