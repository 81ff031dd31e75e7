<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AccessControlPage</name>
    <message>
        <source>Changes on this page apply immediately; Cancel does not undo them.</source>
        <translation>Änderungen auf dieser Seite gelten sofort; Abbrechen macht sie nicht rückgängig.</translation>
    </message>
    <message>
        <source>the access entry of %1</source>
        <translation>den Zugriffseintrag von %1</translation>
    </message>
    <message>
        <source>Turn on Access Control</source>
        <translation>Zugriffskontrolle einschalten</translation>
    </message>
    <message>
        <source>Turn off Access Control</source>
        <translation>Zugriffskontrolle ausschalten</translation>
    </message>
    <message>
        <source>Access Control List</source>
        <translation>Zugriffsliste</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domäne</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>Security Identifier</source>
        <translation>Sicherheitskennung</translation>
    </message>
    <message>
        <source>Access Rights</source>
        <translation>Zugriffsrechte</translation>
    </message>
    <message>
        <source>Read-Only (The user can only view the contents of the database)</source>
        <translation>Nur Lesen (Der Benutzer kann den Inhalt der Datenbank nur ansehen)</translation>
    </message>
    <message>
        <source>Change (The user can view and update the contents of the database, but cannot change settings or access rights)</source>
        <translation>Ändern (Der Benutzer kann den Inhalt der Datenbank ansehen und ändern, aber weder Einstellungen noch Zugriffsrechte)</translation>
    </message>
    <message>
        <source>Super-User (The user has Change rights and can also change all settings and user rights)</source>
        <translation>Super-User (Der Benutzer darf ändern und außerdem alle Einstellungen und Benutzerrechte ändern)</translation>
    </message>
    <message>
        <source>Add User</source>
        <translation>Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Remove User</source>
        <translation>Benutzer entfernen</translation>
    </message>
    <message>
        <source>Access Rights for : %1</source>
        <translation>Zugriffsrechte für: %1</translation>
    </message>
</context>
<context>
    <name>AccessMessages</name>
    <message>
        <source>Access Control is enabled.  Only the users specified below have access to the database.</source>
        <translation>Die Zugriffskontrolle ist eingeschaltet. Nur die unten aufgeführten Benutzer haben Zugriff auf die Datenbank.</translation>
    </message>
    <message>
        <source>Access Control is currently disabled, all users have unrestricted access to the database.</source>
        <translation>Die Zugriffskontrolle ist ausgeschaltet; alle Benutzer haben uneingeschränkten Zugriff auf die Datenbank.</translation>
    </message>
    <message>
        <source>Access Control cannot be enabled because it is already enabled.</source>
        <translation>Die Zugriffskontrolle kann nicht eingeschaltet werden, weil sie bereits eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Turn on Access Control:<byte value="xd"/>
<byte value="xd"/>
You will be added to the Access Control List as a Super-User<byte value="xd"/>
Other users will not be able to access the database until you<byte value="xd"/>
add them to the Access Control List.<byte value="xd"/>
<byte value="xd"/>
Do you want to turn Access Control on?</source>
        <translation>Zugriffskontrolle einschalten:<byte value="xd"/>
<byte value="xd"/>
Sie werden als Super-User in die Zugriffsliste eingetragen.<byte value="xd"/>
Andere Benutzer haben keinen Zugriff auf die Datenbank, bis Sie<byte value="xd"/>
sie in die Zugriffsliste eintragen.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie die Zugriffskontrolle einschalten?</translation>
    </message>
    <message>
        <source>Turn off Access Control:<byte value="xd"/>
<byte value="xd"/>
The Access Control List will be erased.<byte value="xd"/>
All users will be granted unrestricted access the database.<byte value="xd"/>
<byte value="xd"/>
Do you want to turn Access Control off?</source>
        <translation>Zugriffskontrolle ausschalten:<byte value="xd"/>
<byte value="xd"/>
Die Zugriffsliste wird gelöscht.<byte value="xd"/>
Alle Benutzer erhalten uneingeschränkten Zugriff auf die Datenbank.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie die Zugriffskontrolle ausschalten?</translation>
    </message>
    <message>
        <source>You cannot change or remove your own entry in the Access Control List.</source>
        <translation>Ihren eigenen Eintrag in der Zugriffsliste können Sie weder ändern noch entfernen.</translation>
    </message>
    <message>
        <source>Access Control is off: turn it on before adding users.</source>
        <translation>Die Zugriffskontrolle ist ausgeschaltet: Schalten Sie sie ein, bevor Sie Benutzer hinzufügen.</translation>
    </message>
    <message>
        <source>%1 is not on the Access Control List.</source>
        <translation>%1 steht nicht in der Zugriffsliste.</translation>
    </message>
</context>
<context>
    <name>AccessRights</name>
    <message>
        <source>No Access</source>
        <translation>Kein Zugriff</translation>
    </message>
    <message>
        <source>Read-Only</source>
        <translation>Nur Lesen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Super-User</source>
        <translation>Super-User</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>Nicht festgelegt</translation>
    </message>
</context>
<context>
    <name>ApplicationMenu</name>
    <message>
        <source>Open Database</source>
        <translation>Datenbank öffnen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&lt;b&gt;Recent Databases&lt;/b&gt;</source>
        <translation>&lt;b&gt;Zuletzt geöffnete Datenbanken&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>AttentionPanel</name>
    <message>
        <source>Needs Attention</source>
        <translation>Handlungsbedarf</translation>
    </message>
    <message>
        <source>Show or hide the contracts that need your attention</source>
        <translation>Die Verträge ein- oder ausblenden, die Ihre Aufmerksamkeit brauchen</translation>
    </message>
    <message>
        <source>Needs Attention on Opening</source>
        <translation>Handlungsbedarf beim Öffnen zeigen</translation>
    </message>
    <message>
        <source>Needs Attention could not be read again: %1</source>
        <translation>Der Handlungsbedarf konnte nicht neu gelesen werden: %1</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Vertrag</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Terminates</source>
        <translation>Laufzeitende</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Vermerkt</translation>
    </message>
    <message>
        <source>Show handled and snoozed</source>
        <translation>Erledigte und zurückgestellte zeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open the contract in the editor</source>
        <translation>Den Vertrag im Editor öffnen</translation>
    </message>
    <message>
        <source>Snooze…</source>
        <translation>Zurückstellen…</translation>
    </message>
    <message>
        <source>No reminders about the contract for a while, for every user</source>
        <translation>Eine Weile keine Erinnerungen an den Vertrag, für alle Benutzer</translation>
    </message>
    <message>
        <source>1 Week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>1 Month</source>
        <translation>1 Monat</translation>
    </message>
    <message>
        <source>Until a Date…</source>
        <translation>Bis zu einem Datum…</translation>
    </message>
    <message>
        <source>Handled</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>No more reminders until the termination date changes, for every user</source>
        <translation>Keine Erinnerungen mehr, bis sich das Laufzeitende ändert, für alle Benutzer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reminders as scheduled again</source>
        <translation>Erinnerungen wieder wie geplant</translation>
    </message>
    <message>
        <source>Contract to review: %1</source>
        <translation>Vertrag zur Wiedervorlage: %1</translation>
    </message>
    <message numerus="yes">
        <source>It terminates on %1, in %n day(s).</source>
        <translation>
            <numerusform>Er endet am %1, in %n Tag.</numerusform>
            <numerusform>Er endet am %1, in %n Tagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Handled by %1</source>
        <translation>Erledigt von %1</translation>
    </message>
    <message>
        <source>Snoozed to %1 by %2</source>
        <translation>Zurückgestellt bis %1 von %2</translation>
    </message>
    <message>
        <source>Administrator: %1</source>
        <translation>Verwalter: %1</translation>
    </message>
    <message>
        <source>None of your contracts needs attention.</source>
        <translation>Keiner Ihrer Verträge braucht Aufmerksamkeit.</translation>
    </message>
    <message>
        <source>No contract needs attention.</source>
        <translation>Kein Vertrag braucht Aufmerksamkeit.</translation>
    </message>
    <message numerus="yes">
        <source>%n of your contract(s) need attention.</source>
        <translation>
            <numerusform>%n Ihrer Verträge braucht Aufmerksamkeit.</numerusform>
            <numerusform>%n Ihrer Verträge brauchen Aufmerksamkeit.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contract(s) need attention. You administer none, so all are listed.</source>
        <translation>
            <numerusform>%n Vertrag braucht Aufmerksamkeit. Sie verwalten keinen, daher werden alle aufgeführt.</numerusform>
            <numerusform>%n Verträge brauchen Aufmerksamkeit. Sie verwalten keinen, daher werden alle aufgeführt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a day after today to snooze until.</source>
        <translation>Wählen Sie einen Tag nach heute, bis zu dem zurückgestellt wird.</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Weiteres</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <source>The calendar could not be written: %1</source>
        <translation>Der Kalender konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Ends: %1</source>
        <translation>Ende: %1</translation>
    </message>
    <message>
        <source>Review: %1</source>
        <translation>Wiedervorlage: %1</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Other parties</source>
        <translation>Gegenparteien</translation>
    </message>
    <message>
        <source>Local parties</source>
        <translation>Eigene Parteien</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Contract %1 in the register %2</source>
        <translation>Vertrag %1 im Register %2</translation>
    </message>
    <message>
        <source>Contract %1</source>
        <translation>Vertrag %1</translation>
    </message>
    <message>
        <source>The register has no identity for its calendar; open it to upgrade it first.</source>
        <translation>Das Register hat keine Kennung für seinen Kalender; öffnen Sie es zuerst, um es zu aktualisieren.</translation>
    </message>
    <message>
        <source>The calendar could not be written.</source>
        <translation>Der Kalender konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The calendar could not be written to &quot;%1&quot;: %2</source>
        <translation>Der Kalender konnte nicht nach „%1“ geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>CalendarPage</name>
    <message>
        <source>No calendar file is kept</source>
        <translation>Es wird keine Kalenderdatei geführt</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Keep a calendar file up to date</source>
        <translation>Eine Kalenderdatei aktuell halten</translation>
    </message>
    <message>
        <source>Calendar file (.ics):</source>
        <translation>Kalenderdatei (.ics):</translation>
    </message>
    <message>
        <source>Alarms, days before:</source>
        <translation>Alarme, Tage vorher:</translation>
    </message>
    <message>
        <source>The contracts&apos; end and review dates of this register, written again after each contract you save and on each reminder run. Subscribe to the file in your calendar program. A setting of yours on this computer, not of the register.</source>
        <translation>Die Laufzeitenden und Wiedervorlagen der Verträge dieses Registers, neu geschrieben nach jedem Vertrag, den Sie speichern, und bei jedem Erinnerungslauf. Abonnieren Sie die Datei in Ihrem Kalenderprogramm. Eine Einstellung von Ihnen auf diesem Computer, nicht des Registers.</translation>
    </message>
    <message>
        <source>The alarm days must be whole numbers from 1 to 366, separated by commas.</source>
        <translation>Die Alarmtage müssen ganze Zahlen von 1 bis 366 sein, durch Kommas getrennt.</translation>
    </message>
    <message>
        <source>Calendar File</source>
        <translation>Kalenderdatei</translation>
    </message>
    <message>
        <source>iCalendar File (*.ics);;All Files (*)</source>
        <translation>iCalendar-Datei (*.ics);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>CheckRegisterCommand</name>
    <message>
        <source>There is no register open to check.</source>
        <translation>Es ist kein Register zum Prüfen geöffnet.</translation>
    </message>
</context>
<context>
    <name>ConflictDialog</name>
    <message>
        <source>Changed by someone else</source>
        <translation>Von jemand anderem geändert</translation>
    </message>
    <message>
        <source>While you were editing %1, someone else saved changes to it. Nothing of yours has been saved yet.
These fields were changed by both of you:</source>
        <translation>Während Sie %1 bearbeitet haben, hat jemand anderes Änderungen daran gespeichert. Von Ihren Änderungen ist noch nichts gespeichert.
Diese Felder wurden von Ihnen beiden geändert:</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Deren Wert</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihr Wert</translation>
    </message>
    <message>
        <source>Changed by</source>
        <translation>Geändert von</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Their other changes (%1) are kept with either choice.</source>
        <translation>Die übrigen Änderungen der anderen Seite (%1) bleiben in beiden Fällen erhalten.</translation>
    </message>
    <message>
        <source>Keep theirs and reload</source>
        <translation>Deren Fassung behalten und neu laden</translation>
    </message>
    <message>
        <source>Drop your edits and show the record as it is stored now</source>
        <translation>Ihre Bearbeitung verwerfen und den Datensatz so zeigen, wie er jetzt gespeichert ist</translation>
    </message>
    <message>
        <source>Overwrite with mine</source>
        <translation>Mit meiner überschreiben</translation>
    </message>
    <message>
        <source>Save your values over theirs in the fields above</source>
        <translation>Ihre Werte in den obigen Feldern über deren Werte speichern</translation>
    </message>
    <message>
        <source>Keep editing; nothing is saved</source>
        <translation>Weiter bearbeiten; es wird nichts gespeichert</translation>
    </message>
</context>
<context>
    <name>ContractGridModel</name>
    <message>
        <source>Count : %1</source>
        <translation>Anzahl: %1</translation>
    </message>
    <message>
        <source>Total : %1</source>
        <translation>Summe: %1</translation>
    </message>
</context>
<context>
    <name>ContractGroups</name>
    <message>
        <source>(no administrator)</source>
        <translation>(kein Verwalter)</translation>
    </message>
    <message>
        <source>(no category)</source>
        <translation>(keine Kategorie)</translation>
    </message>
    <message>
        <source>%1 : %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
</context>
<context>
    <name>ContractMessages</name>
    <message>
        <source>The Contract Name field can not be blank.</source>
        <translation>Das Feld Vertragsname darf nicht leer sein.</translation>
    </message>
    <message>
        <source>The Contract Name already exists.  Give the contract a unique name or edit the original contract.</source>
        <translation>Der Vertragsname ist bereits vergeben. Geben Sie dem Vertrag einen eindeutigen Namen oder bearbeiten Sie den ursprünglichen Vertrag.</translation>
    </message>
    <message>
        <source>%1 must be a whole number from -2147483648 to 2147483647.</source>
        <translation>%1 muss eine ganze Zahl von -2147483648 bis 2147483647 sein.</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Review, days before termination date</source>
        <translation>Wiedervorlage, Tage vor Laufzeitende</translation>
    </message>
    <message>
        <source>The contract with the ID %1 no longer exists; another user may have deleted it. Nothing was saved.</source>
        <translation>Der Vertrag mit der ID %1 existiert nicht mehr; ein anderer Benutzer hat ihn vielleicht gelöscht. Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>There is no party with the ID %1; another user may have deleted it.</source>
        <translation>Es gibt keine Vertragspartei mit der ID %1; ein anderer Benutzer hat sie vielleicht gelöscht.</translation>
    </message>
    <message>
        <source>There is no administrator with the ID %1; another user may have deleted it.</source>
        <translation>Es gibt keinen Verwalter mit der ID %1; ein anderer Benutzer hat ihn vielleicht gelöscht.</translation>
    </message>
    <message>
        <source>There is no contract with the ID %1.</source>
        <translation>Es gibt keinen Vertrag mit der ID %1.</translation>
    </message>
    <message>
        <source>Save changes before closing?</source>
        <translation>Änderungen vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>The termination date is before the commencement date. Save anyway?</source>
        <translation>Das Laufzeitende liegt vor dem Vertragsbeginn. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The termination date is before the commencement date. Nothing was saved; use --force to save it so.</source>
        <translation>Das Laufzeitende liegt vor dem Vertragsbeginn. Es wurde nichts gespeichert; mit --force wird es so gespeichert.</translation>
    </message>
    <message>
        <source>Remove link to &quot;%1&quot;?</source>
        <translation>Verknüpfung mit „%1“ entfernen?</translation>
    </message>
    <message>
        <source>Remove link to file : <byte value="xd"/>
<byte value="xd"/>
&quot;%1&quot;</source>
        <translation>Verknüpfung mit der Datei entfernen: <byte value="xd"/>
<byte value="xd"/>
„%1“</translation>
    </message>
    <message>
        <source>The linked file &quot;%1&quot; does not exist.</source>
        <translation>Die verknüpfte Datei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>&lt; No Administrator Set &gt;</source>
        <translation>&lt; Kein Verwalter festgelegt &gt;</translation>
    </message>
    <message>
        <source>No Status</source>
        <translation>Kein Status</translation>
    </message>
    <message>
        <source>Another user changed these links meanwhile; they were not saved.</source>
        <translation>Ein anderer Benutzer hat diese Verknüpfungen inzwischen geändert; sie wurden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>ContractSettingsPage</name>
    <message>
        <source>Default Reminder State</source>
        <translation>Wiedervorlage-Erinnerung standardmäßig ein</translation>
    </message>
    <message>
        <source>New Contracts</source>
        <translation>Neue Verträge</translation>
    </message>
    <message>
        <source>Default Contract Period (Days)</source>
        <translation>Standard-Vertragslaufzeit (Tage)</translation>
    </message>
    <message>
        <source>Default Reminder Time (Days)</source>
        <translation>Standard-Vorlauf der Wiedervorlage (Tage)</translation>
    </message>
</context>
<context>
    <name>ContractStatus</name>
    <message>
        <source>Current</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Wiedervorlage</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
</context>
<context>
    <name>ContractsPage</name>
    <message>
        <source>New Contract</source>
        <translation>Neuer Vertrag</translation>
    </message>
    <message>
        <source>New contract (Ctrl+N)</source>
        <translation>Neuer Vertrag (Strg+N)</translation>
    </message>
    <message>
        <source>View or edit the selected contract (Enter)</source>
        <translation>Den gewählten Vertrag ansehen oder bearbeiten (Eingabe)</translation>
    </message>
    <message>
        <source>Delete the selected contract (Delete)</source>
        <translation>Den gewählten Vertrag löschen (Entf)</translation>
    </message>
    <message>
        <source>Generate Email from a template for the selected contract</source>
        <translation>Eine E-Mail aus einer Vorlage für den gewählten Vertrag erzeugen</translation>
    </message>
    <message>
        <source>Reports on contracts</source>
        <translation>Berichte über Verträge</translation>
    </message>
    <message>
        <source>Export the grid to a file</source>
        <translation>Die Tabelle in eine Datei exportieren</translation>
    </message>
    <message>
        <source>Show the contracts of one category</source>
        <translation>Die Verträge einer Kategorie zeigen</translation>
    </message>
    <message>
        <source>Choose the columns shown</source>
        <translation>Die angezeigten Spalten wählen</translation>
    </message>
    <message>
        <source>Read the contracts again (F5)</source>
        <translation>Die Verträge neu einlesen (F5)</translation>
    </message>
    <message>
        <source>Show every contract, ungrouped</source>
        <translation>Alle Verträge ungruppiert zeigen</translation>
    </message>
    <message>
        <source>Show the administrator and parties of the selected contract</source>
        <translation>Verwalter und Vertragsparteien des gewählten Vertrags zeigen</translation>
    </message>
    <message>
        <source>Show the contracts of one status</source>
        <translation>Die Verträge eines Status zeigen</translation>
    </message>
    <message>
        <source>Group the contracts</source>
        <translation>Die Verträge gruppieren</translation>
    </message>
    <message>
        <source>Search names, serials and administrators: Enter searches, Esc clears (Ctrl+F)</source>
        <translation>Namen, Nummern und Verwalter durchsuchen: Eingabe sucht, Esc leert (Strg+F)</translation>
    </message>
    <message>
        <source>Search (Enter)</source>
        <translation>Suchen (Eingabe)</translation>
    </message>
    <message>
        <source>Clear the search (Esc)</source>
        <translation>Suche leeren (Esc)</translation>
    </message>
    <message numerus="yes">
        <source>Imported just now: %n contract(s) shown; Refresh shows all.</source>
        <translation>
            <numerusform>Soeben importiert: %n Vertrag angezeigt; Aktualisieren zeigt alle.</numerusform>
            <numerusform>Soeben importiert: %n Verträge angezeigt; Aktualisieren zeigt alle.</numerusform>
        </translation>
    </message>
    <message>
        <source>Contracts</source>
        <translation>Verträge</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>View / Edit</source>
        <translation>Ansehen / Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Generate Email</source>
        <translation>E-Mail erzeugen</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Export Grid</source>
        <translation>Tabelle exportieren</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Clear Filters</source>
        <translation>Filter zurücksetzen</translation>
    </message>
    <message>
        <source>Detail Cards</source>
        <translation>Detailkarten</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Group by</source>
        <translation>Gruppieren nach</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Suche leeren</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Custom Menu</source>
        <translation>Eigenes Menü</translation>
    </message>
    <message>
        <source>View/Edit</source>
        <translation>Ansehen/Bearbeiten</translation>
    </message>
</context>
<context>
    <name>CrashReportDialog</name>
    <message>
        <source>An unexpected error occurred in Pactora.</source>
        <translation>In Pactora ist ein unerwarteter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Error type: %1</source>
        <translation>Fehlerart: %1</translation>
    </message>
    <message>
        <source>Please send this report to us so that we can fix the problem. Pactora carries on; you may want to save your work.</source>
        <translation>Bitte senden Sie uns diesen Bericht, damit wir den Fehler beheben können. Pactora läuft weiter; sichern Sie am besten Ihre Arbeit.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Send by e-mail</source>
        <translation>Per E-Mail senden</translation>
    </message>
    <message>
        <source>Save Error Report</source>
        <translation>Fehlerbericht speichern</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>The report could not be saved to &quot;%1&quot;: %2</source>
        <translation>Der Bericht konnte nicht unter „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Pactora - Error Report</source>
        <translation>Pactora - Fehlerbericht</translation>
    </message>
</context>
<context>
    <name>CsvSource</name>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>Line %1: a quoted value is never closed (a &quot; is missing).</source>
        <translation>Zeile %1: Ein Wert in Anführungszeichen wird nie geschlossen (ein &quot; fehlt).</translation>
    </message>
    <message>
        <source>The file has %1 columns; at most %2 are read.</source>
        <translation>Die Datei hat %1 Spalten; höchstens %2 werden gelesen.</translation>
    </message>
    <message>
        <source>the row has %1 values, the header has %2</source>
        <translation>die Zeile hat %1 Werte, die Kopfzeile hat %2</translation>
    </message>
    <message>
        <source>The file holds a header but no rows of contracts.</source>
        <translation>Die Datei enthält eine Kopfzeile, aber keine Zeilen mit Verträgen.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB and is not read.</source>
        <translation>Die Datei ist größer als %1 MB und wird nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>CustomMenuCommands</name>
    <message>
        <source>Menu Builder</source>
        <translation>Menü-Editor</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Weiteres</translation>
    </message>
    <message>
        <source>Custom Menu</source>
        <translation>Eigenes Menü</translation>
    </message>
</context>
<context>
    <name>CustomMenuMessages</name>
    <message>
        <source>The menu file &quot;%1&quot; could not be read: %2.<byte value="xd"/>
<byte value="xd"/>
The menu is shown empty. The file stays as it is until you press OK in the Menu Builder, which keeps a copy of it beside the new one.</source>
        <translation>Die Menüdatei „%1“ konnte nicht gelesen werden: %2.<byte value="xd"/>
<byte value="xd"/>
Das Menü wird leer gezeigt. Die Datei bleibt unverändert, bis Sie im Menü-Editor OK drücken; dann wird eine Kopie davon neben der neuen aufbewahrt.</translation>
    </message>
    <message>
        <source>The menu file &quot;%1&quot; could not be read, so a copy of it was kept as &quot;%2&quot; before the new menu replaced it.</source>
        <translation>Die Menüdatei „%1“ konnte nicht gelesen werden; deshalb wurde eine Kopie als „%2“ aufbewahrt, bevor das neue Menü sie ersetzte.</translation>
    </message>
    <message>
        <source>The menu file &quot;%1&quot; could not be read and no copy of it could be kept as &quot;%2&quot; (%3), so it was not replaced.</source>
        <translation>Die Menüdatei „%1“ konnte nicht gelesen und keine Kopie als „%2“ aufbewahrt werden (%3); deshalb wurde sie nicht ersetzt.</translation>
    </message>
    <message>
        <source>Could not write the menu file &quot;%1&quot;: %2</source>
        <translation>Die Menüdatei „%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Byte</translation>
    </message>
    <message>
        <source>it is not a well-formed menu file (%1)</source>
        <translation>sie ist keine wohlgeformte Menüdatei (%1)</translation>
    </message>
    <message>
        <source>it holds a document type declaration or entity references</source>
        <translation>sie enthält eine Dokumenttyp-Deklaration oder Entity-Referenzen</translation>
    </message>
    <message>
        <source>its elements are nested too deeply</source>
        <translation>ihre Elemente sind zu tief verschachtelt</translation>
    </message>
    <message>
        <source>it holds more than %1 entries</source>
        <translation>sie enthält mehr als %1 Einträge</translation>
    </message>
    <message>
        <source>its root element is not Menu</source>
        <translation>ihr Wurzelelement ist nicht Menu</translation>
    </message>
    <message>
        <source>its encoding &quot;%1&quot; is not supported</source>
        <translation>ihre Kodierung „%1“ wird nicht unterstützt</translation>
    </message>
    <message>
        <source>it cannot be opened (%1)</source>
        <translation>sie kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>The menu item &quot;%1&quot; has no file to act on.</source>
        <translation>Der Menüeintrag „%1“ nennt keine Datei.</translation>
    </message>
    <message>
        <source>The action &quot;%1&quot; is not known, so &quot;%2&quot; was not opened. Use Open, Edit or Play.</source>
        <translation>Die Aktion „%1“ ist unbekannt, deshalb wurde „%2“ nicht geöffnet. Verwenden Sie Open, Edit oder Play.</translation>
    </message>
    <message>
        <source>&quot;%2&quot; is a program, and only Open runs a program; %1 opens documents. Choose Open for this menu item.</source>
        <translation>„%2“ ist ein Programm, und nur Open startet Programme; %1 öffnet Dokumente. Wählen Sie Open für diesen Menüeintrag.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;: the file was not found.</source>
        <translation>„%1“ konnte nicht geöffnet werden: Die Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Could not start &quot;%1&quot;: the working directory &quot;%2&quot; does not exist.</source>
        <translation>„%1“ konnte nicht gestartet werden: Das Arbeitsverzeichnis „%2“ existiert nicht.</translation>
    </message>
    <message>
        <source>Could not start &quot;%1&quot;: the file is not a program that can be run.</source>
        <translation>„%1“ konnte nicht gestartet werden: Die Datei ist kein ausführbares Programm.</translation>
    </message>
    <message>
        <source>Could not start &quot;%1&quot;: the parameters have a quote (&quot;) that is not closed.</source>
        <translation>„%1“ konnte nicht gestartet werden: In den Parametern ist ein Anführungszeichen (&quot;) nicht geschlossen.</translation>
    </message>
    <message>
        <source>Could not start &quot;%1&quot;: the program failed to start.</source>
        <translation>„%1“ konnte nicht gestartet werden: Das Programm ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;: no application is set up for this kind of file.</source>
        <translation>„%1“ konnte nicht geöffnet werden: Für diese Dateiart ist keine Anwendung eingerichtet.</translation>
    </message>
</context>
<context>
    <name>DatePeriod</name>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Last Week</source>
        <translation>Letzte Woche</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>Next Week</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation>Letzter Monat</translation>
    </message>
    <message>
        <source>This Month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>Next Month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>Vergangenheit</translation>
    </message>
    <message>
        <source>Future</source>
        <translation>Zukunft</translation>
    </message>
</context>
<context>
    <name>DbMessages</name>
    <message>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>Die Datei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a register file.</source>
        <translation>„%1“ ist ein Ordner, keine Registerdatei.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; is damaged (%2). Check it, or restore a backup of it.</source>
        <translation>Das Register „%1“ ist beschädigt (%2). Prüfen Sie es oder stellen Sie eine Sicherung wieder her.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a register file, or it is damaged (%2).</source>
        <translation>„%1“ ist keine Registerdatei oder beschädigt (%2).</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>it is not a database file</source>
        <translation>sie ist keine Datenbankdatei</translation>
    </message>
    <message>
        <source>it is a SQLite database without the register&apos;s tables</source>
        <translation>sie ist eine SQLite-Datenbank ohne die Tabellen eines Registers</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Pactora register: %2.</source>
        <translation>„%1“ ist kein Pactora-Register: %2.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; could not be opened.<byte value="xd"/>
%2</source>
        <translation>Das Register „%1“ konnte nicht geöffnet werden.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; is not a register (%2).</source>
        <translation>Die Datenbank „%1“ ist kein Register (%2).</translation>
    </message>
    <message>
        <source>The register is busy: another user is writing to it. Try again in a moment. (%1)</source>
        <translation>Das Register ist belegt: Ein anderer Benutzer schreibt gerade. Versuchen Sie es gleich noch einmal. (%1)</translation>
    </message>
    <message>
        <source>The register is busy: another user is using it. Try again in a moment. (%1)</source>
        <translation>Das Register ist belegt: Ein anderer Benutzer verwendet es. Versuchen Sie es gleich noch einmal. (%1)</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; cannot be changed: the file is read-only.</source>
        <translation>Das Register „%1“ kann nicht geändert werden: Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be written (%2).</source>
        <translation>In den Ordner „%1“ kann nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; is damaged and cannot be upgraded:<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Restore a backup of it and upgrade that copy.</source>
        <translation>Das Register „%1“ ist beschädigt und kann nicht aktualisiert werden:<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Stellen Sie eine Sicherung wieder her und aktualisieren Sie diese Kopie.</translation>
    </message>
    <message>
        <source>The copy failed the integrity check and was removed (%1).</source>
        <translation>Die Kopie hat die Integritätsprüfung nicht bestanden und wurde entfernt (%1).</translation>
    </message>
    <message>
        <source>Backup Database</source>
        <translation>Datenbank sichern</translation>
    </message>
    <message>
        <source>Waiting for other users to finish writing : %1 s</source>
        <translation>Warten, bis andere Benutzer fertig geschrieben haben: %1 s</translation>
    </message>
    <message>
        <source>Copying the register</source>
        <translation>Das Register wird kopiert</translation>
    </message>
    <message>
        <source>The path &quot;%1&quot; is not valid text (UTF-8): read as text it would name another file. Rename the file or folder, or give another path.</source>
        <translation>Der Pfad „%1“ ist kein gültiger Text (UTF-8): Als Text gelesen würde er eine andere Datei bezeichnen. Benennen Sie die Datei oder den Ordner um oder geben Sie einen anderen Pfad an.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a server address of the form postgresql://[user@]host[:port]/database (%2).</source>
        <translation>„%1“ ist keine Serveradresse der Form postgresql://[benutzer@]host[:port]/datenbank (%2).</translation>
    </message>
    <message>
        <source>The server address &quot;%1&quot; names the option &quot;%2&quot;, which is not a connection option.</source>
        <translation>Die Serveradresse „%1“ nennt die Option „%2“, die keine Verbindungsoption ist.</translation>
    </message>
    <message>
        <source>The option &quot;%2&quot; of the server address &quot;%1&quot; holds blanks, quotes, backslashes or semicolons.</source>
        <translation>Die Option „%2“ der Serveradresse „%1“ enthält Leerzeichen, Anführungszeichen, Backslashes oder Semikolons.</translation>
    </message>
    <message>
        <source>The database server of &quot;%1&quot; cannot be reached (%2).</source>
        <translation>Der Datenbankserver von „%1“ ist nicht erreichbar (%2).</translation>
    </message>
    <message>
        <source>The server refused the password for &quot;%1&quot; (%2).</source>
        <translation>Der Server hat das Passwort für „%1“ abgelehnt (%2).</translation>
    </message>
    <message>
        <source>Password for %1: </source>
        <translation>Passwort für %1: </translation>
    </message>
    <message>
        <source>The server refused the password. Password for %1: </source>
        <translation>Der Server hat das Passwort abgelehnt. Passwort für %1: </translation>
    </message>
    <message>
        <source>The connection to &quot;%1&quot; works: the database holds a register of version %2.</source>
        <translation>Die Verbindung zu „%1“ funktioniert: Die Datenbank enthält ein Register der Version %2.</translation>
    </message>
    <message>
        <source>The connection to &quot;%1&quot; works: the database is empty, so a register can be copied into it.</source>
        <translation>Die Verbindung zu „%1“ funktioniert: Die Datenbank ist leer, ein Register kann hineinkopiert werden.</translation>
    </message>
    <message>
        <source>The connection to &quot;%1&quot; works, but the database holds tables of something other than a register.</source>
        <translation>Die Verbindung zu „%1“ funktioniert, aber die Datenbank enthält Tabellen, die zu keinem Register gehören.</translation>
    </message>
    <message>
        <source>The connection failed: %1</source>
        <translation>Die Verbindung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Server : %1   Database : %2</source>
        <translation>Server: %1   Datenbank: %2</translation>
    </message>
    <message>
        <source>Copy Register to Server</source>
        <translation>Register auf Server kopieren</translation>
    </message>
    <message>
        <source>Copying : %1</source>
        <translation>Kopiere: %1</translation>
    </message>
    <message>
        <source>The register could not be copied to &quot;%1&quot;.
Error : &quot;%2&quot;</source>
        <translation>Das Register konnte nicht nach „%1“ kopiert werden.
Fehler: „%2“</translation>
    </message>
    <message>
        <source>The register was copied to &quot;%1&quot;; every table of the copy holds as many rows as the register:<byte value="xd"/>
<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Open the register on the server now?</source>
        <translation>Das Register wurde nach „%1“ kopiert; jede Tabelle der Kopie enthält so viele Zeilen wie das Register:<byte value="xd"/>
<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Das Register auf dem Server jetzt öffnen?</translation>
    </message>
    <message>
        <source>The database of &quot;%1&quot; does not exist on the server (%2).</source>
        <translation>Die Datenbank von „%1“ existiert auf dem Server nicht (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already holds tables; a register is made only in an empty database.</source>
        <translation>„%1“ enthält bereits Tabellen; ein Register wird nur in einer leeren Datenbank angelegt.</translation>
    </message>
    <message>
        <source>The connection to the database server was lost; what was being saved was not stored (%1). The next command connects again.</source>
        <translation>Die Verbindung zum Datenbankserver ist abgebrochen; was gerade gespeichert wurde, ist nicht gespeichert (%1). Der nächste Befehl verbindet sich neu.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; cannot be changed: the server accepts only reading.</source>
        <translation>Das Register „%1“ kann nicht geändert werden: Der Server erlaubt nur Lesen.</translation>
    </message>
    <message>
        <source>The database server refused this to your role on &quot;%1&quot; (%2). The rights to read and change a register on a server are granted on the server.</source>
        <translation>Der Datenbankserver hat dies Ihrer Rolle auf „%1“ verweigert (%2). Die Rechte zum Lesen und Ändern eines Registers auf einem Server werden auf dem Server vergeben.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; cannot be changed: the role &quot;%2&quot; may not write to it.</source>
        <translation>Das Register „%1“ kann nicht geändert werden: Die Rolle „%2“ darf nicht hineinschreiben.</translation>
    </message>
    <message>
        <source>The register copied from has no table %1.</source>
        <translation>Das kopierte Register hat keine Tabelle %1.</translation>
    </message>
    <message>
        <source>The copy of %1 holds %3 rows where the register holds %2; the copy was removed.</source>
        <translation>Die Kopie von %1 enthält %3 Zeilen, das Register aber %2; die Kopie wurde entfernt.</translation>
    </message>
    <message>
        <source>--force replaces files only; a register on a server is made in an empty database</source>
        <translation>--force ersetzt nur Dateien; ein Register auf einem Server wird in einer leeren Datenbank angelegt</translation>
    </message>
    <message>
        <source>Register check of &quot;%1&quot;</source>
        <translation>Registerprüfung von „%1“</translation>
    </message>
    <message>
        <source>Storage (the engine&apos;s integrity check): sound</source>
        <translation>Speicher (Integritätsprüfung der Datenbank): in Ordnung</translation>
    </message>
    <message>
        <source>Links, dates and settings: sound</source>
        <translation>Verknüpfungen, Daten und Einstellungen: in Ordnung</translation>
    </message>
    <message>
        <source>The register is sound.</source>
        <translation>Das Register ist in Ordnung.</translation>
    </message>
    <message>
        <source>The register is damaged. Restore a backup of it, or copy what can still be read.</source>
        <translation>Das Register ist beschädigt. Stellen Sie eine Sicherung wieder her oder kopieren Sie, was noch lesbar ist.</translation>
    </message>
    <message>
        <source>Contract %1 names administrator %2, which does not exist.</source>
        <translation>Vertrag %1 nennt den Verwalter %2, den es nicht gibt.</translation>
    </message>
    <message>
        <source>A party link names contract %1 (party %2), which does not exist.</source>
        <translation>Eine Parteiverknüpfung nennt den Vertrag %1 (Partei %2), den es nicht gibt.</translation>
    </message>
    <message>
        <source>Contract %1 is linked to party %2, which does not exist.</source>
        <translation>Vertrag %1 ist mit der Partei %2 verknüpft, die es nicht gibt.</translation>
    </message>
    <message>
        <source>A linked file names contract %1, which does not exist.</source>
        <translation>Eine verknüpfte Datei nennt den Vertrag %1, den es nicht gibt.</translation>
    </message>
    <message>
        <source>Contract %1: %2 does not read as a date.</source>
        <translation>Vertrag %1: %2 ist kein lesbares Datum.</translation>
    </message>
    <message>
        <source>The settings row (tblSettings) is missing.</source>
        <translation>Die Einstellungszeile (tblSettings) fehlt.</translation>
    </message>
    <message>
        <source>The table %1 is missing.</source>
        <translation>Die Tabelle %1 fehlt.</translation>
    </message>
    <message>
        <source>The column %1 of table %2 is missing.</source>
        <translation>Die Spalte %1 der Tabelle %2 fehlt.</translation>
    </message>
    <message>
        <source>Table %1 holds a column %2, which registers of version %3 do not have.</source>
        <translation>Die Tabelle %1 enthält eine Spalte %2, die Register der Version %3 nicht haben.</translation>
    </message>
    <message>
        <source>The table %1 is not one that registers of version %2 have.</source>
        <translation>Die Tabelle %1 gehört nicht zu Registern der Version %2.</translation>
    </message>
    <message>
        <source>The register&apos;s version (DBVersion of tblSettings) is empty.</source>
        <translation>Die Version des Registers (DBVersion in tblSettings) ist leer.</translation>
    </message>
    <message>
        <source>The register&apos;s version (DBVersion of tblSettings) is &quot;%1&quot;, which is not a number.</source>
        <translation>Die Version des Registers (DBVersion in tblSettings) ist „%1“, keine Zahl.</translation>
    </message>
    <message>
        <source>The register&apos;s version %1 is newer than this program&apos;s %2: it cannot open it.</source>
        <translation>Die Version %1 des Registers ist neuer als die Version %2 dieses Programms: Es kann das Register nicht öffnen.</translation>
    </message>
    <message>
        <source>The register&apos;s version %1 is not one that registers have had.</source>
        <translation>Die Version %1 hat es für Register nie gegeben.</translation>
    </message>
    <message>
        <source>The tables of version %1 could not be made to compare with: %2</source>
        <translation>Die Tabellen der Version %1 konnten zum Vergleich nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>... and %1 more of this kind.</source>
        <translation>... und %1 weitere dieser Art.</translation>
    </message>
    <message>
        <source>file not writable</source>
        <translation>Datei schreibgeschützt</translation>
    </message>
    <message>
        <source>folder not writable</source>
        <translation>Ordner schreibgeschützt</translation>
    </message>
    <message>
        <source>server read-only</source>
        <translation>Server nur lesbar</translation>
    </message>
    <message>
        <source>no write grant on the server</source>
        <translation>kein Schreibrecht auf dem Server</translation>
    </message>
    <message>
        <source>This register is read-only: the folder it lies in cannot be written, so changes cannot be saved.</source>
        <translation>Dieses Register ist schreibgeschützt: In seinen Ordner kann nicht geschrieben werden, daher können Änderungen nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>This register is read-only: its database server accepts only reading, so changes cannot be saved.</source>
        <translation>Dieses Register ist schreibgeschützt: Sein Datenbankserver erlaubt nur Lesen, daher können Änderungen nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>This register is read-only for you: the database server does not grant your role the right to change it, so changes cannot be saved. Whoever keeps the server can grant it.</source>
        <translation>Dieses Register ist für Sie schreibgeschützt: Der Datenbankserver gewährt Ihrer Rolle kein Recht zum Ändern, daher können Änderungen nicht gespeichert werden. Wer den Server betreut, kann es gewähren.</translation>
    </message>
    <message>
        <source>This register is read-only: its file cannot be written, so changes cannot be saved.</source>
        <translation>Dieses Register ist schreibgeschützt: Seine Datei kann nicht geschrieben werden, daher können Änderungen nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The new register cannot be created: the folder &quot;%1&quot; cannot be written.</source>
        <translation>Das neue Register kann nicht angelegt werden: In den Ordner „%1“ kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Connecting to &quot;%1&quot;…</source>
        <translation>Verbinde mit „%1“…</translation>
    </message>
    <message>
        <source>Waiting for another user of this register…</source>
        <translation>Warten auf einen anderen Benutzer dieses Registers…</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n rows</source>
        <translation>
            <numerusform>%1: %n Zeile</numerusform>
            <numerusform>%1: %n Zeilen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Storage (the engine&apos;s integrity check): %n problem(s)</source>
        <translation>
            <numerusform>Speicher (Integritätsprüfung der Datenbank): %n Problem</numerusform>
            <numerusform>Speicher (Integritätsprüfung der Datenbank): %n Probleme</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Links, dates and settings: %n problem(s)</source>
        <translation>
            <numerusform>Verknüpfungen, Daten und Einstellungen: %n Problem</numerusform>
            <numerusform>Verknüpfungen, Daten und Einstellungen: %n Probleme</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DbusNotifier</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>DetailCards</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy E-mail Address</source>
        <translation>E-Mail-Adresse kopieren</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Ansprechpartner</translation>
    </message>
    <message>
        <source>Local Party</source>
        <translation>Eigene Partei</translation>
    </message>
    <message>
        <source>Other Party</source>
        <translation>Gegenpartei</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>DirectoryMessages</name>
    <message>
        <source>The following ADO ADSI query failed &quot;%1<byte value="xd"/>
&quot; Returned Error : &quot;%2&quot;</source>
        <translation>Die folgende ADO-ADSI-Abfrage ist fehlgeschlagen „%1<byte value="xd"/>
“ Gemeldeter Fehler: „%2“</translation>
    </message>
    <message>
        <source>No directory serves the domain &quot;%1&quot;.</source>
        <translation>Kein Verzeichnis bedient die Domäne „%1“.</translation>
    </message>
    <message>
        <source>Password for %1 on %2: </source>
        <translation>Passwort für %1 auf %2: </translation>
    </message>
    <message>
        <source>No password was given for &quot;%1&quot;.</source>
        <translation>Für „%1“ wurde kein Passwort angegeben.</translation>
    </message>
    <message>
        <source>The password is only sent to %1 over an encrypted connection, and StartTLS failed: %2</source>
        <translation>Das Passwort wird an %1 nur über eine verschlüsselte Verbindung gesendet, und StartTLS ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>No LDAP directory is configured.</source>
        <translation>Es ist kein LDAP-Verzeichnis eingerichtet.</translation>
    </message>
</context>
<context>
    <name>EditAdministratorPage</name>
    <message>
        <source>Contract Administrator</source>
        <translation>Vertragsverwalter</translation>
    </message>
    <message>
        <source>Edit Administrator</source>
        <translation>Verwalter bearbeiten</translation>
    </message>
    <message>
        <source>New Administrator</source>
        <translation>Neuer Verwalter</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>FAX</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>EditDatesPage</name>
    <message>
        <source>Dates / Review Reminder</source>
        <translation>Termine / Wiedervorlage</translation>
    </message>
    <message>
        <source>Enable Review Reminder</source>
        <translation>Wiedervorlage-Erinnerung einschalten</translation>
    </message>
    <message>
        <source>Commencement Date (yyyy-mm-dd)</source>
        <translation>Vertragsbeginn (JJJJ-MM-TT)</translation>
    </message>
    <message>
        <source>Termination Date (yyyy-mm-dd)</source>
        <translation>Laufzeitende (JJJJ-MM-TT)</translation>
    </message>
    <message>
        <source>Review, days before termination date</source>
        <translation>Wiedervorlage, Tage vor Laufzeitende</translation>
    </message>
    <message>
        <source>Choose a date</source>
        <translation>Datum wählen</translation>
    </message>
</context>
<context>
    <name>EditFilesPage</name>
    <message>
        <source>Drop files here to link them</source>
        <translation>Dateien hier ablegen, um sie zu verknüpfen</translation>
    </message>
    <message>
        <source>Linked Files</source>
        <translation>Verknüpfte Dateien</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Angaben</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Full Path</source>
        <translation>Vollständiger Pfad</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Open Linked File</source>
        <translation>Verknüpfte Datei öffnen</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verknüpfen</translation>
    </message>
    <message>
        <source>Add New File Link</source>
        <translation>Neue Dateiverknüpfung hinzufügen</translation>
    </message>
    <message>
        <source>Unlink</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Delete File Link</source>
        <translation>Dateiverknüpfung löschen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>EditGeneralPage</name>
    <message>
        <source>General Details</source>
        <translation>Allgemeine Angaben</translation>
    </message>
    <message>
        <source>Contract Name</source>
        <translation>Vertragsname</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>ID Number</source>
        <translation>ID-Nummer</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>EditHistoryPage</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Changes, newest first</source>
        <translation>Änderungen, neueste zuerst</translation>
    </message>
</context>
<context>
    <name>EditPage</name>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>EditPartiesPage</name>
    <message>
        <source>Local Parties</source>
        <translation>Eigene Parteien</translation>
    </message>
    <message>
        <source>Other Parties</source>
        <translation>Gegenparteien</translation>
    </message>
    <message>
        <source>Party Names</source>
        <translation>Parteinamen</translation>
    </message>
    <message>
        <source>Link Party</source>
        <translation>Partei verknüpfen</translation>
    </message>
    <message>
        <source>Unlink Party</source>
        <translation>Partei lösen</translation>
    </message>
    <message>
        <source>Edit Party</source>
        <translation>Partei bearbeiten</translation>
    </message>
    <message>
        <source>Linked Party(s)</source>
        <translation>Verknüpfte Partei(en)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Ansprechpartner</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>FAX</source>
        <translation>Fax</translation>
    </message>
</context>
<context>
    <name>EmailCommands</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Fill Email Menu</source>
        <translation>E-Mail-Menü füllen</translation>
    </message>
</context>
<context>
    <name>EmailMessages</name>
    <message>
        <source>The email template could not be found.  It may have been deleted by another user.</source>
        <translation>Die E-Mail-Vorlage wurde nicht gefunden. Vielleicht hat ein anderer Benutzer sie gelöscht.</translation>
    </message>
    <message>
        <source>The contract could not be found.  It may have been deleted by another user.</source>
        <translation>Der Vertrag wurde nicht gefunden. Vielleicht hat ein anderer Benutzer ihn gelöscht.</translation>
    </message>
    <message>
        <source>&quot;Invalid or no To Party&quot; in email template.</source>
        <translation>„Ungültige oder keine Empfängerpartei“ in der E-Mail-Vorlage.</translation>
    </message>
    <message>
        <source>Please enter a name for the template before saving.</source>
        <translation>Bitte geben Sie vor dem Speichern einen Namen für die Vorlage ein.</translation>
    </message>
    <message>
        <source>Are you sure you want to save the current template as &quot;%1&quot;?</source>
        <translation>Möchten Sie die aktuelle Vorlage wirklich als „%1“ speichern?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the template &quot;%1&quot;?</source>
        <translation>Möchten Sie die Vorlage „%1“ wirklich löschen?</translation>
    </message>
    <message>
        <source>This e-mail is long: some mail programs accept only about 2,000 characters from another program and may cut the end of the body. Please check the message before you send it.</source>
        <translation>Diese E-Mail ist lang: Manche Mailprogramme übernehmen von anderen Programmen nur etwa 2.000 Zeichen und schneiden das Ende des Textes ab. Bitte prüfen Sie die Nachricht vor dem Senden.</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Local Party</source>
        <translation>Eigene Partei</translation>
    </message>
    <message>
        <source>Other Party</source>
        <translation>Gegenpartei</translation>
    </message>
</context>
<context>
    <name>EmailTemplatesPage</name>
    <message>
        <source>the template “%1”</source>
        <translation>die Vorlage „%1“</translation>
    </message>
    <message>
        <source>New Template</source>
        <translation>Neue Vorlage</translation>
    </message>
    <message>
        <source>Add New Template</source>
        <translation>Neue Vorlage hinzufügen</translation>
    </message>
    <message>
        <source>Delete Template</source>
        <translation>Vorlage löschen</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Body (Right click to add variables)</source>
        <translation>Text (Rechtsklick fügt Variablen ein)</translation>
    </message>
</context>
<context>
    <name>ErrorReportCommands</name>
    <message>
        <source>Error Reporting: on</source>
        <translation>Fehlerberichte: ein</translation>
    </message>
    <message>
        <source>Error Reporting: off</source>
        <translation>Fehlerberichte: aus</translation>
    </message>
    <message>
        <source>Enable Error Report</source>
        <translation>Fehlerbericht einschalten</translation>
    </message>
    <message>
        <source>Test Error</source>
        <translation>Testfehler</translation>
    </message>
    <message>
        <source>Test Report</source>
        <translation>Testbericht</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Error Reporting</source>
        <translation>Fehlerberichte</translation>
    </message>
    <message>
        <source>Test error: raised on purpose to try the error report.</source>
        <translation>Testfehler: absichtlich ausgelöst, um den Fehlerbericht auszuprobieren.</translation>
    </message>
</context>
<context>
    <name>ErrorReporter</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>ExportCommands</name>
    <message>
        <source>Calendar (iCalendar)...</source>
        <translation>Kalender (iCalendar)...</translation>
    </message>
    <message>
        <source>Export Calendar</source>
        <translation>Kalender exportieren</translation>
    </message>
    <message>
        <source>iCalendar File (*.ics);;All Files (*)</source>
        <translation>iCalendar-Datei (*.ics);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 end date(s) and %2 review date(s) of %3 contract(s) were written to %4.</source>
        <translation>%1 Laufzeitende(n) und %2 Wiedervorlage(n) von %3 Vertrag/Verträgen wurden nach %4 geschrieben.</translation>
    </message>
    <message>
        <source>%1 termination date(s) could not be read and were left out.</source>
        <translation>%1 Laufzeitende(n) konnte(n) nicht gelesen werden und wurde(n) ausgelassen.</translation>
    </message>
    <message>
        <source>Export Grid</source>
        <translation>Tabelle exportieren</translation>
    </message>
    <message>
        <source>Selected Contract</source>
        <translation>Gewählter Vertrag</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Als PDF speichern...</translation>
    </message>
    <message>
        <source>Open Contract in Browser</source>
        <translation>Vertrag im Browser öffnen</translation>
    </message>
    <message>
        <source>Save Report as PDF</source>
        <translation>Bericht als PDF speichern</translation>
    </message>
    <message>
        <source>PDF File (*.pdf);;All Files (*)</source>
        <translation>PDF-Datei (*.pdf);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>ExportMessages</name>
    <message>
        <source>A contract must be selected in the grid-view to run this report.</source>
        <translation>Für diesen Bericht muss in der Tabelle ein Vertrag gewählt sein.</translation>
    </message>
    <message>
        <source>The file could not be written: %1</source>
        <translation>Die Datei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2</source>
        <translation>Die Datei „%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The report template &quot;%1&quot; could not be read: %2</source>
        <translation>Die Berichtsvorlage „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The workbook could not be written: %1</source>
        <translation>Die Arbeitsmappe konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The PDF file &quot;%1&quot; could not be written.</source>
        <translation>Die PDF-Datei „%1“ konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Exporting the contract list</source>
        <translation>Die Vertragsliste wird exportiert</translation>
    </message>
    <message>
        <source>%1 of %2 rows</source>
        <translation>%1 von %2 Zeilen</translation>
    </message>
    <message>
        <source>The export was cancelled; no file was written.</source>
        <translation>Der Export wurde abgebrochen; es wurde keine Datei geschrieben.</translation>
    </message>
</context>
<context>
    <name>GridColumn</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Contract Name</source>
        <translation>Vertragsname</translation>
    </message>
    <message>
        <source>Commencement Date</source>
        <translation>Vertragsbeginn</translation>
    </message>
    <message>
        <source>Termination Date</source>
        <translation>Laufzeitende</translation>
    </message>
    <message>
        <source>Administrator Name</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Wiedervorlage</translation>
    </message>
    <message>
        <source>Reminder Days</source>
        <translation>Wiedervorlage (Tage)</translation>
    </message>
    <message>
        <source>Administrator Phone</source>
        <translation>Telefon des Verwalters</translation>
    </message>
    <message>
        <source>Administrator Email</source>
        <translation>E-Mail des Verwalters</translation>
    </message>
</context>
<context>
    <name>GridHeader</name>
    <message>
        <source>(All)</source>
        <translation>(Alle)</translation>
    </message>
</context>
<context>
    <name>GuiPrompter</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HelpCommands</name>
    <message>
        <source>What changed in each version</source>
        <translation>Was sich in jeder Version geändert hat</translation>
    </message>
    <message>
        <source>Write to the support team</source>
        <translation>An das Support-Team schreiben</translation>
    </message>
    <message>
        <source>Version and system details</source>
        <translation>Version und Systemangaben</translation>
    </message>
    <message>
        <source>Open the manual (F1)</source>
        <translation>Das Handbuch öffnen (F1)</translation>
    </message>
    <message>
        <source>The maker&apos;s web pages</source>
        <translation>Die Webseiten des Herstellers</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
    <message>
        <source>End User License Agreement</source>
        <translation>Endbenutzer-Lizenzvertrag</translation>
    </message>
    <message>
        <source>Change Log</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Email Support</source>
        <translation>E-Mail an Support</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Email Support / Bug Report</source>
        <translation>E-Mail an Support / Fehlermeldung</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Wer</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
</context>
<context>
    <name>ImportMapping</name>
    <message>
        <source>The mapping &quot;%1&quot; is not COLUMN=FIELD.</source>
        <translation>Die Zuordnung „%1“ hat nicht die Form SPALTE=FELD.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; is not known; the fields are: %2.</source>
        <translation>Das Feld „%1“ ist unbekannt; die Felder sind: %2.</translation>
    </message>
    <message>
        <source>The file has no column &quot;%1&quot;.</source>
        <translation>Die Datei hat keine Spalte „%1“.</translation>
    </message>
</context>
<context>
    <name>ImportMessages</name>
    <message>
        <source>The import was cancelled; nothing was stored.</source>
        <translation>Der Import wurde abgebrochen; es wurde nichts gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) have problems; nothing was imported.</source>
        <translation>
            <numerusform>%n Zeile hat Probleme; es wurde nichts importiert.</numerusform>
            <numerusform>%n Zeilen haben Probleme; es wurde nichts importiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>(ignore)</source>
        <translation>(ignorieren)</translation>
    </message>
    <message>
        <source>Contract Name</source>
        <translation>Vertragsname</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Commencement Date</source>
        <translation>Vertragsbeginn</translation>
    </message>
    <message>
        <source>Termination Date</source>
        <translation>Laufzeitende</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Wiedervorlage</translation>
    </message>
    <message>
        <source>Reminder Days</source>
        <translation>Wiedervorlage (Tage)</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Administrator Email</source>
        <translation>E-Mail des Verwalters</translation>
    </message>
    <message>
        <source>Local Parties</source>
        <translation>Eigene Parteien</translation>
    </message>
    <message>
        <source>Other Parties</source>
        <translation>Gegenparteien</translation>
    </message>
    <message>
        <source>Linked Files</source>
        <translation>Verknüpfte Dateien</translation>
    </message>
</context>
<context>
    <name>ImportWizard</name>
    <message>
        <source>Import Contracts</source>
        <translation>Verträge importieren</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>A CSV file or an Excel workbook (.xlsx) with one contract per row and a header row.</source>
        <translation>Eine CSV-Datei oder eine Excel-Arbeitsmappe (.xlsx) mit einem Vertrag pro Zeile und einer Kopfzeile.</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Erkennen</translation>
    </message>
    <message>
        <source>Comma ( , )</source>
        <translation>Komma ( , )</translation>
    </message>
    <message>
        <source>Semicolon ( ; )</source>
        <translation>Semikolon ( ; )</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tabulator</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Sheet (.xlsx):</source>
        <translation>Tabellenblatt (.xlsx):</translation>
    </message>
    <message>
        <source>Encoding (CSV):</source>
        <translation>Zeichenkodierung (CSV):</translation>
    </message>
    <message>
        <source>Separator (CSV):</source>
        <translation>Trennzeichen (CSV):</translation>
    </message>
    <message>
        <source>Spreadsheets (*.xlsx *.csv *.txt);;All Files (*)</source>
        <translation>Tabellen (*.xlsx *.csv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>tab</source>
        <translation>Tabulator</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s); read as %1, separated by %2</source>
        <translation>
            <numerusform>%n Zeile; gelesen als %1, getrennt durch %2</numerusform>
            <numerusform>%n Zeilen; gelesen als %1, getrennt durch %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) on the sheet &quot;%1&quot;</source>
        <translation>
            <numerusform>%n Zeile auf dem Tabellenblatt „%1“</numerusform>
            <numerusform>%n Zeilen auf dem Tabellenblatt „%1“</numerusform>
        </translation>
    </message>
    <message>
        <source>The columns</source>
        <translation>Die Spalten</translation>
    </message>
    <message>
        <source>What each column of the file becomes. Beside it: the first %1 rows as they would be stored.</source>
        <translation>Wozu jede Spalte der Datei wird. Daneben: die ersten %1 Zeilen, wie sie gespeichert würden.</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Becomes</source>
        <translation>Zuordnung</translation>
    </message>
    <message>
        <source>Day/Month/Year</source>
        <translation>Tag/Monat/Jahr</translation>
    </message>
    <message>
        <source>Month/Day/Year</source>
        <translation>Monat/Tag/Jahr</translation>
    </message>
    <message>
        <source>Year/Month/Day</source>
        <translation>Jahr/Monat/Tag</translation>
    </message>
    <message>
        <source>Skip them</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Update the contract</source>
        <translation>Den Vertrag aktualisieren</translation>
    </message>
    <message>
        <source>Add them again</source>
        <translation>Erneut hinzufügen</translation>
    </message>
    <message>
        <source>Create administrators and parties the register does not hold</source>
        <translation>Verwalter und Vertragsparteien anlegen, die das Register nicht enthält</translation>
    </message>
    <message>
        <source>Dates:</source>
        <translation>Datumsangaben:</translation>
    </message>
    <message>
        <source>Contracts already there:</source>
        <translation>Bereits vorhandene Verträge:</translation>
    </message>
    <message>
        <source>Between several parties:</source>
        <translation>Zwischen mehreren Parteien:</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Contract Name</source>
        <translation>Vertragsname</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Commencement Date</source>
        <translation>Vertragsbeginn</translation>
    </message>
    <message>
        <source>Termination Date</source>
        <translation>Laufzeitende</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Wiedervorlage</translation>
    </message>
    <message>
        <source>Reminder Days</source>
        <translation>Wiedervorlage (Tage)</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Local Parties</source>
        <translation>Eigene Parteien</translation>
    </message>
    <message>
        <source>Other Parties</source>
        <translation>Gegenparteien</translation>
    </message>
    <message>
        <source>Linked Files</source>
        <translation>Verknüpfte Dateien</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>(column %1)</source>
        <translation>(Spalte %1)</translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>update</source>
        <translation>aktualisieren</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>überspringen</translation>
    </message>
    <message>
        <source>(in the register)</source>
        <translation>(im Register)</translation>
    </message>
    <message>
        <source> (new)</source>
        <translation> (neu)</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>%1 new contracts, %2 updated, %3 duplicates skipped, %4 new administrators, %5 new parties.</source>
        <translation>%1 neue Verträge, %2 aktualisiert, %3 Duplikate übersprungen, %4 neue Verwalter, %5 neue Vertragsparteien.</translation>
    </message>
    <message>
        <source>Go back to change the columns&apos; mapping, or mend the file and read it again.</source>
        <translation>Gehen Sie zurück, um die Zuordnung der Spalten zu ändern, oder korrigieren Sie die Datei und lesen Sie sie erneut ein.</translation>
    </message>
    <message>
        <source>The dry run</source>
        <translation>Der Probelauf</translation>
    </message>
    <message>
        <source>Every row checked; nothing has been stored yet.</source>
        <translation>Jede Zeile geprüft; noch ist nichts gespeichert.</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>%1

The rows are stored together: if anything fails, or you cancel, nothing is stored. Each new contract&apos;s history notes the file it came from.</source>
        <translation>%1

Die Zeilen werden gemeinsam gespeichert: Schlägt etwas fehl oder brechen Sie ab, wird nichts gespeichert. Der Verlauf jedes neuen Vertrags vermerkt die Datei, aus der er stammt.</translation>
    </message>
    <message>
        <source>Importing contracts</source>
        <translation>Verträge werden importiert</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message numerus="yes">
        <source>The first %n rows (read as %1, separated by %2); the dry run reads every row.</source>
        <translation>
            <numerusform>%n Zeile vom Anfang (gelesen als %1, getrennt durch %2); der Probelauf liest jede Zeile.</numerusform>
            <numerusform>Die ersten %n Zeilen (gelesen als %1, getrennt durch %2); der Probelauf liest jede Zeile.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The first %n rows on the sheet &quot;%1&quot;; the dry run reads every row.</source>
        <translation>
            <numerusform>%n Zeile vom Anfang des Tabellenblatts „%1“; der Probelauf liest jede Zeile.</numerusform>
            <numerusform>Die ersten %n Zeilen auf dem Tabellenblatt „%1“; der Probelauf liest jede Zeile.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LanguageCommands</name>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>System Default</source>
        <translation>Systemvorgabe</translation>
    </message>
    <message>
        <source>The new language applies from the next start of Pactora.</source>
        <translation>Die neue Sprache gilt ab dem nächsten Start von Pactora.</translation>
    </message>
</context>
<context>
    <name>LiveUpdates</name>
    <message>
        <source>Updated: 1 contract changed by others</source>
        <translation>Aktualisiert: 1 Vertrag von anderen geändert</translation>
    </message>
    <message>
        <source>Updated: %1 contracts changed by others</source>
        <translation>Aktualisiert: %1 Verträge von anderen geändert</translation>
    </message>
</context>
<context>
    <name>NoRegisterHint</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;No register is open.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;actDBOpen&quot;&gt;Open a register&lt;/a&gt; (Ctrl+O)&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;actDBNew&quot;&gt;Make a new register&lt;/a&gt; (Ctrl+Shift+N)&lt;/p&gt;&lt;p&gt;A sample register to try: &lt;code&gt;pactora-cli demo sample.pctdb&lt;/code&gt;, then open it.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Kein Register geöffnet.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;actDBOpen&quot;&gt;Ein Register öffnen&lt;/a&gt; (Strg+O)&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;actDBNew&quot;&gt;Ein neues Register anlegen&lt;/a&gt; (Strg+Umschalt+N)&lt;/p&gt;&lt;p&gt;Ein Beispielregister zum Ausprobieren: &lt;code&gt;pactora-cli demo sample.pctdb&lt;/code&gt;, dann öffnen.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>NotOpened</name>
    <message>
        <source>No program was found to open this. You can copy it and open it yourself:</source>
        <translation>Es wurde kein Programm gefunden, das dies öffnet. Sie können es kopieren und selbst öffnen:</translation>
    </message>
    <message>
        <source>No mail program was found. You can copy the mail and send it yourself:</source>
        <translation>Es wurde kein Mailprogramm gefunden. Sie können die Mail kopieren und selbst senden:</translation>
    </message>
    <message>
        <source>To: </source>
        <translation>An: </translation>
    </message>
    <message>
        <source>Subject: </source>
        <translation>Betreff: </translation>
    </message>
    <message>
        <source>Copy mailto link</source>
        <translation>mailto-Link kopieren</translation>
    </message>
</context>
<context>
    <name>PartyListModel</name>
    <message>
        <source>Party Names</source>
        <translation>Parteinamen</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Ansprechpartner</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
</context>
<context>
    <name>PartyMessages</name>
    <message>
        <source>The Name field can not be blank.</source>
        <translation>Das Feld Name darf nicht leer sein.</translation>
    </message>
    <message>
        <source>The Party Name field can not be blank.</source>
        <translation>Das Feld Parteiname darf nicht leer sein.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an e-mail address (name@example.org), so no mail can be sent to it. Save anyway?</source>
        <translation>„%1“ ist keine E-Mail-Adresse (name@example.org), an sie kann keine Mail gesendet werden. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The Administrator Name already exists.  Give the Administrator a unique name or edit the original Administrator.</source>
        <translation>Der Verwaltername ist bereits vergeben. Geben Sie dem Verwalter einen eindeutigen Namen oder bearbeiten Sie den ursprünglichen Verwalter.</translation>
    </message>
    <message>
        <source>The Party Name already exists.  Give the Party a unique name or edit the original Party.</source>
        <translation>Der Parteiname ist bereits vergeben. Geben Sie der Vertragspartei einen eindeutigen Namen oder bearbeiten Sie die ursprüngliche Partei.</translation>
    </message>
    <message>
        <source>This administrator no longer exists: another user has deleted it. Your changes have not been saved.</source>
        <translation>Diesen Verwalter gibt es nicht mehr: Ein anderer Benutzer hat ihn gelöscht. Ihre Änderungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>This party no longer exists: another user has deleted it. Your changes have not been saved.</source>
        <translation>Diese Vertragspartei gibt es nicht mehr: Ein anderer Benutzer hat sie gelöscht. Ihre Änderungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>No administrator has the ID %1.</source>
        <translation>Kein Verwalter hat die ID %1.</translation>
    </message>
    <message>
        <source>No party has the ID %1.</source>
        <translation>Keine Vertragspartei hat die ID %1.</translation>
    </message>
    <message>
        <source>The party was not deleted.</source>
        <translation>Die Vertragspartei wurde nicht gelöscht.</translation>
    </message>
    <message>
        <source>Local Parties</source>
        <translation>Eigene Parteien</translation>
    </message>
    <message>
        <source>Other Parties</source>
        <translation>Gegenparteien</translation>
    </message>
    <message>
        <source>All Parties</source>
        <translation>Alle Parteien</translation>
    </message>
    <message>
        <source>Administrator Details</source>
        <translation>Angaben zum Verwalter</translation>
    </message>
    <message>
        <source>Party Details</source>
        <translation>Angaben zur Vertragspartei</translation>
    </message>
    <message numerus="yes">
        <source>%n contract(s) reference this party.<byte value="xd"/>
If you delete this party all references to this party will also be deleted.<byte value="xd"/>
<byte value="xd"/>
Do you want to delete party &quot;%2&quot;?</source>
        <translation>
            <numerusform>%n Vertrag verweist auf diese Vertragspartei.<byte value="xd"/>
Wenn Sie die Partei löschen, werden auch alle Verweise auf sie gelöscht.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie die Partei „%2“ löschen?</numerusform>
            <numerusform>%n Verträge verweisen auf diese Vertragspartei.<byte value="xd"/>
Wenn Sie die Partei löschen, werden auch alle Verweise auf sie gelöscht.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie die Partei „%2“ löschen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contract(s) reference this party now; another user has linked it meanwhile. The party was not deleted.</source>
        <translation>
            <numerusform>%n Vertrag verweist jetzt auf diese Vertragspartei; ein anderer Benutzer hat sie inzwischen verknüpft. Die Partei wurde nicht gelöscht.</numerusform>
            <numerusform>%n Verträge verweisen jetzt auf diese Vertragspartei; ein anderer Benutzer hat sie inzwischen verknüpft. Die Partei wurde nicht gelöscht.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Placeholders</name>
    <message>
        <source>Other</source>
        <translation>Weiteres</translation>
    </message>
    <message>
        <source>Show Tables</source>
        <translation>Tabellen zeigen</translation>
    </message>
    <message>
        <source>Show Template Names</source>
        <translation>Vorlagennamen zeigen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Snooze Until</source>
        <translation>Zurückstellen bis</translation>
    </message>
    <message>
        <source>No reminders about the contract before:</source>
        <translation>Keine Erinnerungen an den Vertrag vor:</translation>
    </message>
    <message>
        <source>Schedule and Recipients</source>
        <translation>Zeitplan und Empfänger</translation>
    </message>
    <message>
        <source>Days before termination:</source>
        <translation>Tage vor Laufzeitende:</translation>
    </message>
    <message>
        <source>Also send every reminder to
(one address a line):</source>
        <translation>Jede Erinnerung auch senden an
(eine Adresse je Zeile):</translation>
    </message>
    <message>
        <source>A contract whose review reminder is on is mailed to its administrator when it enters Review, again at each of these points, and once when it has ended.</source>
        <translation>Ein Vertrag mit eingeschalteter Wiedervorlage wird seinem Verwalter gemailt, wenn er in die Wiedervorlage kommt, erneut zu jedem dieser Zeitpunkte und einmal, wenn er geendet hat.</translation>
    </message>
    <message>
        <source>Mail Server</source>
        <translation>Mailserver</translation>
    </message>
    <message>
        <source>SMTP server:</source>
        <translation>SMTP-Server:</translation>
    </message>
    <message>
        <source>Sender:</source>
        <translation>Absender:</translation>
    </message>
    <message>
        <source>The login is read from ~/.netrc (or PACTORA_SMTP_USER and PACTORA_SMTP_PASSWORD), never stored in the register.</source>
        <translation>Die Anmeldung wird aus ~/.netrc gelesen (oder aus PACTORA_SMTP_USER und PACTORA_SMTP_PASSWORD), nie im Register gespeichert.</translation>
    </message>
    <message>
        <source>Import Contracts…</source>
        <translation>Verträge importieren…</translation>
    </message>
</context>
<context>
    <name>RecentMenus</name>
    <message>
        <source>No recent registers</source>
        <translation>Keine zuletzt geöffneten Register</translation>
    </message>
</context>
<context>
    <name>RegisterAddress</name>
    <message>
        <source>a password holds a &apos;%&apos; that is not followed by two hexadecimal digits</source>
        <translation>ein Passwort enthält ein „%“, dem keine zwei Hexadezimalziffern folgen</translation>
    </message>
</context>
<context>
    <name>RegisterCommands</name>
    <message>
        <source>New Register</source>
        <translation>Neues Register</translation>
    </message>
    <message>
        <source>New register (Ctrl+Shift+N)</source>
        <translation>Neues Register (Strg+Umschalt+N)</translation>
    </message>
    <message>
        <source>Open a register (Ctrl+O)</source>
        <translation>Ein Register öffnen (Strg+O)</translation>
    </message>
    <message>
        <source>Registers opened lately</source>
        <translation>Zuletzt geöffnete Register</translation>
    </message>
    <message>
        <source>Close the register</source>
        <translation>Das Register schließen</translation>
    </message>
    <message>
        <source>Back up the register beside it</source>
        <translation>Das Register daneben sichern</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Zuletzt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Open Database</source>
        <translation>Datenbank öffnen</translation>
    </message>
    <message>
        <source>Close Database</source>
        <translation>Datenbank schließen</translation>
    </message>
    <message>
        <source>Backup Database</source>
        <translation>Datenbank sichern</translation>
    </message>
    <message>
        <source>Check Register</source>
        <translation>Register prüfen</translation>
    </message>
    <message>
        <source>New Database</source>
        <translation>Neue Datenbank</translation>
    </message>
    <message>
        <source>Recent Databases</source>
        <translation>Zuletzt geöffnete Datenbanken</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Database (%1)</source>
        <translation>Datenbank (%1)</translation>
    </message>
    <message>
        <source>The database already exists.  Do you want to overwrite?</source>
        <translation>Die Datenbank existiert bereits. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>In order to backup the database you must be the only person connected.</source>
        <translation>Um die Datenbank zu sichern, müssen Sie der einzige verbundene Benutzer sein.</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>Fortfahren?</translation>
    </message>
    <message>
        <source>The database has been backed up to:</source>
        <translation>Die Datenbank wurde gesichert nach:</translation>
    </message>
</context>
<context>
    <name>RemindersPage</name>
    <message>
        <source>your address</source>
        <translation>Ihre Adresse</translation>
    </message>
    <message>
        <source>Send a Test Mail</source>
        <translation>Testmail senden</translation>
    </message>
    <message>
        <source>Test:</source>
        <translation>Test:</translation>
    </message>
    <message>
        <source>Last run: %1 — %2</source>
        <translation>Letzter Lauf: %1 — %2</translation>
    </message>
    <message>
        <source>No reminder run yet.</source>
        <translation>Noch kein Erinnerungslauf.</translation>
    </message>
    <message>
        <source>The reminder points must be whole numbers of days from 0 to 3650, separated by commas: &quot;%1&quot;.</source>
        <translation>Die Erinnerungszeitpunkte müssen ganze Tageszahlen von 0 bis 3650 sein, durch Kommas getrennt: „%1“.</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Senden…</translation>
    </message>
    <message>
        <source>The server accepted the test mail.</source>
        <translation>Der Server hat die Testmail angenommen.</translation>
    </message>
    <message>
        <source>Not sent: %1</source>
        <translation>Nicht gesendet: %1</translation>
    </message>
</context>
<context>
    <name>Ribbon</name>
    <message>
        <source>Pactora</source>
        <translation>Pactora</translation>
    </message>
    <message>
        <source>Minimize the Ribbon</source>
        <translation>Menüband minimieren</translation>
    </message>
</context>
<context>
    <name>ServerCommands</name>
    <message>
        <source>Open a register on a PostgreSQL server</source>
        <translation>Ein Register auf einem PostgreSQL-Server öffnen</translation>
    </message>
    <message>
        <source>Copy the open register into an empty database on a PostgreSQL server</source>
        <translation>Das geöffnete Register in eine leere Datenbank auf einem PostgreSQL-Server kopieren</translation>
    </message>
    <message>
        <source>Open Server Register…</source>
        <translation>Server-Register öffnen…</translation>
    </message>
    <message>
        <source>Copy Register to Server…</source>
        <translation>Register auf Server kopieren…</translation>
    </message>
</context>
<context>
    <name>ServerRegisterDialog</name>
    <message>
        <source>A register in a database on a PostgreSQL server.</source>
        <translation>Ein Register in einer Datenbank auf einem PostgreSQL-Server.</translation>
    </message>
    <message>
        <source>The register is copied into an empty database on a PostgreSQL server, keys and all.</source>
        <translation>Das Register wird samt Schlüsseln in eine leere Datenbank auf einem PostgreSQL-Server kopiert.</translation>
    </message>
    <message>
        <source>&amp;Host:</source>
        <translation>&amp;Host:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>&amp;Database:</source>
        <translation>&amp;Datenbank:</translation>
    </message>
    <message>
        <source>your login name</source>
        <translation>Ihr Anmeldename</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Benutzer:</translation>
    </message>
    <message>
        <source>or &amp;address:</source>
        <translation>oder &amp;Adresse:</translation>
    </message>
    <message>
        <source>Passwords come from ~/.pgpass, the service file or PGPASSWORD; when the server still wants one, Pactora asks and keeps it only while connected.</source>
        <translation>Passwörter kommen aus ~/.pgpass, der Servicedatei oder PGPASSWORD; verlangt der Server dennoch eines, fragt Pactora danach und behält es nur, solange die Verbindung besteht.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
    <message>
        <source>Open Server Register</source>
        <translation>Server-Register öffnen</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>SkinCommands</name>
    <message>
        <source>The look of the window</source>
        <translation>Das Aussehen des Fensters</translation>
    </message>
    <message>
        <source>Pactora&apos;s Own Icons</source>
        <translation>Pactoras eigene Symbole</translation>
    </message>
    <message>
        <source>Use Pactora&apos;s icons instead of the desktop&apos;s icon theme (from the next start)</source>
        <translation>Pactoras Symbole statt des Symbolthemas der Arbeitsumgebung verwenden (ab dem nächsten Start)</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>Design</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source> Kernel : </source>
        <translation> Kernel: </translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;changelog&quot;&gt;Change log&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;changelog&quot;&gt;Änderungen&lt;/a&gt;</translation>
    </message>
    <message>
        <source> Application Version : </source>
        <translation> Programmversion: </translation>
    </message>
    <message>
        <source> Database Version : </source>
        <translation> Datenbankversion: </translation>
    </message>
    <message>
        <source> Operating System : </source>
        <translation> Betriebssystem: </translation>
    </message>
    <message>
        <source> Service Pack : </source>
        <translation> Service Pack: </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmAddUser</name>
    <message>
        <source> Users</source>
        <translation> Benutzer</translation>
    </message>
    <message>
        <source>Select Users</source>
        <translation>Benutzer auswählen</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domäne</translation>
    </message>
    <message>
        <source>Users (Select users and click ok)</source>
        <translation>Benutzer (Benutzer wählen und OK klicken)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmEdit</name>
    <message>
        <source>Contract</source>
        <translation>Vertrag</translation>
    </message>
    <message>
        <source>Save (Ctrl+S)</source>
        <translation>Speichern (Strg+S)</translation>
    </message>
    <message>
        <source>Contract — %1</source>
        <translation>Vertrag — %1</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>um %1</translation>
    </message>
    <message>
        <source>on %1 at %2</source>
        <translation>am %1 um %2</translation>
    </message>
    <message>
        <source>Deleted by %1 %2</source>
        <translation>Gelöscht von %1 %2</translation>
    </message>
    <message>
        <source>Changed by %1 %2 —</source>
        <translation>Geändert von %1 %2 —</translation>
    </message>
    <message>
        <source>the contract “%1”</source>
        <translation>den Vertrag „%1“</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Contract Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Local Party</source>
        <translation>Eigene Partei</translation>
    </message>
    <message>
        <source>Other Party(s)</source>
        <translation>Gegenpartei(en)</translation>
    </message>
    <message>
        <source>Linked Files</source>
        <translation>Verknüpfte Dateien</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Contracts</source>
        <translation>Verträge</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Debug</source>
        <translation>De&amp;bug</translation>
    </message>
    <message>
        <source>&amp;Columns</source>
        <translation>&amp;Spalten</translation>
    </message>
    <message>
        <source>C&amp;ustom Menu</source>
        <translation>&amp;Eigenes Menü</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>No Access</source>
        <translation>Kein Zugriff</translation>
    </message>
    <message>
        <source>Connected Version : %1</source>
        <translation>Verbunden, Version: %1</translation>
    </message>
</context>
<context>
    <name>TfrmMenuBuilder</name>
    <message>
        <source>Menu Builder</source>
        <translation>Menü-Editor</translation>
    </message>
    <message>
        <source>What is done with the file:
Open - runs a program, or opens a document or folder in its usual application.
Edit - opens a text file in the text editor; other documents as Open.
Play - opens a document in its usual application (a media file plays).
Only Open runs a program.</source>
        <translation>Was mit der Datei geschieht:
Open – startet ein Programm oder öffnet ein Dokument oder einen Ordner in der üblichen Anwendung.
Edit – öffnet eine Textdatei im Texteditor; andere Dokumente wie Open.
Play – öffnet ein Dokument in der üblichen Anwendung (eine Mediendatei wird abgespielt).
Nur Open startet Programme.</translation>
    </message>
    <message>
        <source>Menu Items</source>
        <translation>Menüeinträge</translation>
    </message>
    <message>
        <source>This is the list of items that will appear in the menu.</source>
        <translation>Die Liste der Einträge, die im Menü erscheinen.</translation>
    </message>
    <message>
        <source>New Item</source>
        <translation>Neuer Eintrag</translation>
    </message>
    <message>
        <source>Add a new menu item.</source>
        <translation>Einen neuen Menüeintrag hinzufügen.</translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation>Eintrag löschen</translation>
    </message>
    <message>
        <source>Delete the selected menu item.</source>
        <translation>Den gewählten Menüeintrag löschen.</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move the selected menu item up.</source>
        <translation>Den gewählten Menüeintrag nach oben schieben.</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Move the selected menu item down.</source>
        <translation>Den gewählten Menüeintrag nach unten schieben.</translation>
    </message>
    <message>
        <source>Menu Item Details</source>
        <translation>Angaben zum Menüeintrag</translation>
    </message>
    <message>
        <source>Spacer</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>browse...</source>
        <translation>durchsuchen...</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>This is the name that will be displayed in the menu.</source>
        <translation>Der Name, der im Menü angezeigt wird.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>This is the file that the action will be performed on.</source>
        <translation>Die Datei, auf die die Aktion angewendet wird.</translation>
    </message>
    <message>
        <source>Browse to the file that the action will be performed on.</source>
        <translation>Die Datei suchen, auf die die Aktion angewendet wird.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Enter additional parameters for executing programs.  Constants are %ComputerName%, %UserName%, %IPAddress% and %MACAddress%.  These will be replaced with real values when you click the menu item.</source>
        <translation>Zusätzliche Parameter für das Starten von Programmen. Konstanten sind %ComputerName%, %UserName%, %IPAddress% und %MACAddress%. Sie werden beim Klick auf den Menüeintrag durch die echten Werte ersetzt.</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>This is the working directory for the program.</source>
        <translation>Das Arbeitsverzeichnis des Programms.</translation>
    </message>
    <message>
        <source>Browse to the working directory.</source>
        <translation>Das Arbeitsverzeichnis suchen.</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Discard Changes</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <source>Discard changes and revert to saved state for this item.</source>
        <translation>Änderungen verwerfen und den gespeicherten Stand dieses Eintrags wiederherstellen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help	F1</source>
        <translation>Hilfe	F1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select a working folder</source>
        <translation>Arbeitsordner wählen</translation>
    </message>
</context>
<context>
    <name>TfrmPartyEdit</name>
    <message>
        <source>Party</source>
        <translation>Vertragspartei</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Verwalter</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Angaben</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>the party “%1”</source>
        <translation>die Vertragspartei „%1“</translation>
    </message>
    <message>
        <source>the administrator “%1”</source>
        <translation>den Verwalter „%1“</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Ansprechpartner</translation>
    </message>
    <message>
        <source>Use Party for:</source>
        <translation>Partei verwenden für:</translation>
    </message>
    <message>
        <source>All Parties</source>
        <translation>Alle Parteien</translation>
    </message>
    <message>
        <source>Other Parties</source>
        <translation>Gegenparteien</translation>
    </message>
    <message>
        <source>Local Parties</source>
        <translation>Eigene Parteien</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>FAX</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TfrmPartySelector</name>
    <message>
        <source>Parties</source>
        <translation>Vertragsparteien</translation>
    </message>
    <message>
        <source>Edit Party</source>
        <translation>Partei bearbeiten</translation>
    </message>
    <message>
        <source>New Party</source>
        <translation>Neue Partei</translation>
    </message>
    <message>
        <source>Delete Party</source>
        <translation>Partei löschen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Los</translation>
    </message>
    <message>
        <source>Begin Search</source>
        <translation>Suche starten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>View Party</source>
        <translation>Partei ansehen</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Close without saving the defaults, the template or the reminders</source>
        <translation>Schließen, ohne Vorgaben, Vorlage oder Erinnerungen zu speichern</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>the register&apos;s settings</source>
        <translation>die Einstellungen des Registers</translation>
    </message>
    <message>
        <source>Contract Settings</source>
        <translation>Vertragseinstellungen</translation>
    </message>
    <message>
        <source>Email Templates</source>
        <translation>E-Mail-Vorlagen</translation>
    </message>
    <message>
        <source>Access Control</source>
        <translation>Zugriffskontrolle</translation>
    </message>
    <message>
        <source>DB Version</source>
        <translation>DB-Version</translation>
    </message>
    <message>
        <source>User SID</source>
        <translation>Benutzer-SID</translation>
    </message>
    <message>
        <source>Access Rights</source>
        <translation>Zugriffsrechte</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TfrmSplash</name>
    <message>
        <source>Ver : </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Copyright (c) 2026 Orvisk. Released under the MIT License.</source>
        <translation>Copyright (c) 2026 Orvisk. Veröffentlicht unter der MIT-Lizenz.</translation>
    </message>
</context>
<context>
    <name>XlsxSource</name>
    <message>
        <source>The file is not an Excel workbook (.xlsx): it holds no workbook.</source>
        <translation>Die Datei ist keine Excel-Arbeitsmappe (.xlsx): Sie enthält keine Arbeitsmappe.</translation>
    </message>
    <message>
        <source>The workbook holds no sheet.</source>
        <translation>Die Arbeitsmappe enthält kein Tabellenblatt.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB and is not read.</source>
        <translation>Die Datei ist größer als %1 MB und wird nicht gelesen.</translation>
    </message>
    <message>
        <source>The file is an old Excel workbook (.xls); save it as .xlsx or CSV and import that.</source>
        <translation>Die Datei ist eine alte Excel-Arbeitsmappe (.xls); speichern Sie sie als .xlsx oder CSV und importieren Sie diese.</translation>
    </message>
    <message>
        <source>The file is not an Excel workbook (.xlsx): it is not a zip package.</source>
        <translation>Die Datei ist keine Excel-Arbeitsmappe (.xlsx): Sie ist kein ZIP-Paket.</translation>
    </message>
    <message>
        <source>The workbook has no sheet &quot;%1&quot;; its sheets are: %2.</source>
        <translation>Die Arbeitsmappe hat kein Tabellenblatt „%1“; ihre Tabellenblätter sind: %2.</translation>
    </message>
    <message>
        <source>The workbook part %1 is missing.</source>
        <translation>Der Teil %1 der Arbeitsmappe fehlt.</translation>
    </message>
    <message>
        <source>The sheet&apos;s row number %1 is not valid.</source>
        <translation>Die Zeilennummer %1 des Tabellenblatts ist ungültig.</translation>
    </message>
    <message>
        <source>The sheet&apos;s cell reference %1 is not valid.</source>
        <translation>Der Zellbezug %1 des Tabellenblatts ist ungültig.</translation>
    </message>
    <message>
        <source>the formula in %1 has no saved value (open and save the workbook in a spreadsheet program)</source>
        <translation>die Formel in %1 hat keinen gespeicherten Wert (öffnen und speichern Sie die Arbeitsmappe in einem Tabellenkalkulationsprogramm)</translation>
    </message>
    <message>
        <source>The cell %1 names a shared text the workbook does not hold.</source>
        <translation>Die Zelle %1 verweist auf einen gemeinsamen Text, den die Arbeitsmappe nicht enthält.</translation>
    </message>
    <message>
        <source>the cell %1 holds the error %2</source>
        <translation>die Zelle %1 enthält den Fehler %2</translation>
    </message>
    <message>
        <source>%1 lies in the merged cells %2, whose value is in %3 only; unmerge them and fill in every row</source>
        <translation>%1 liegt in den verbundenen Zellen %2, deren Wert nur in %3 steht; heben Sie die Verbindung auf und füllen Sie jede Zeile aus</translation>
    </message>
    <message>
        <source>The sheet &quot;%1&quot; is empty.</source>
        <translation>Das Tabellenblatt „%1“ ist leer.</translation>
    </message>
    <message>
        <source>The sheet &quot;%1&quot; holds a header but no rows of contracts.</source>
        <translation>Das Tabellenblatt „%1“ enthält eine Kopfzeile, aber keine Zeilen mit Verträgen.</translation>
    </message>
</context>
<context>
    <name>XlsxSource::Package</name>
    <message>
        <source>The file is not an Excel workbook (.xlsx): it is not a zip package.</source>
        <translation>Die Datei ist keine Excel-Arbeitsmappe (.xlsx): Sie ist kein ZIP-Paket.</translation>
    </message>
    <message>
        <source>The workbook holds %1 parts; more than %2 are refused as a damaged or hostile file.</source>
        <translation>Die Arbeitsmappe enthält %1 Teile; mehr als %2 werden als beschädigte oder bösartige Datei abgelehnt.</translation>
    </message>
    <message>
        <source>The workbook part %1 cannot be read.</source>
        <translation>Der Teil %1 der Arbeitsmappe kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The workbook part %1 is damaged.</source>
        <translation>Der Teil %1 der Arbeitsmappe ist beschädigt.</translation>
    </message>
    <message>
        <source>The workbook&apos;s zip package is damaged.</source>
        <translation>Das ZIP-Paket der Arbeitsmappe ist beschädigt.</translation>
    </message>
    <message>
        <source>The workbook unpacks to more than %1 MB; it is refused as a damaged or hostile file.</source>
        <translation>Die Arbeitsmappe entpackt sich auf mehr als %1 MB; sie wird als beschädigte oder bösartige Datei abgelehnt.</translation>
    </message>
</context>
<context>
    <name>XlsxSource::Xml</name>
    <message>
        <source>The workbook part %1 is nested more than %2 levels deep; it is refused as a damaged or hostile file.</source>
        <translation>Der Teil %1 der Arbeitsmappe ist mehr als %2 Ebenen tief verschachtelt; er wird als beschädigte oder bösartige Datei abgelehnt.</translation>
    </message>
    <message>
        <source>The workbook part %1 declares a document type; it is refused.</source>
        <translation>Der Teil %1 der Arbeitsmappe deklariert einen Dokumenttyp; er wird abgelehnt.</translation>
    </message>
    <message>
        <source>The workbook part %1 is not well-formed XML: %2</source>
        <translation>Der Teil %1 der Arbeitsmappe ist kein wohlgeformtes XML: %2</translation>
    </message>
</context>
</TS>
