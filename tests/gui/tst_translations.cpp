// The shipped translations: every text the sources mark is translated, none
// is left over from texts that are gone, placeholders survive translation,
// widgets get their texts through tr(), and the window speaks the language it
// was started in.

#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/db/Messages.h"
#include "core/export/ExportOutput.h"
#include "core/export/TableWriters.h"
#include "gui/app/Language.h"
#include "gui/app/Ribbon.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractsPage.h"

#include <QBuffer>
#include <QDirIterator>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The source tree root comes from the PACTORA_SOURCE_DIR macro, so the checks read the .ts and
// .cpp files in the source tree.
QString sourceDir()
{
    return QStringLiteral(PACTORA_SOURCE_DIR);
}

// The %1-style placeholders of a text, sorted (a text may use one twice);
// %n too when `withCount`.
QStringList placeholders(const QString &text, bool withCount)
{
    // Matches % with an optional L, then one or two digits or n. So %L1 and %1 both yield "1", and
    // "%123" yields "12" because a third digit is not part of the match.
    static const QRegularExpression marker(QStringLiteral("%L?(\\d{1,2}|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &m : marker.globalMatch(text)) {
        // With withCount false, %n is dropped so that only numbered markers are compared. Plural
        // messages pass true, so a plural form that loses %n is reported.
        if (m.captured(1) != QLatin1String("n") || withCount)
            found << m.captured(1);
    }
    // Sorting makes the comparison ignore order, so "Nach %2: %1" matches "Copy %1 to %2". Repeats
    // still count: "%1 %1" gives {"1","1"}, which differs from {"1"}.
    found.sort();
    return found;
}

// What is wrong with a translation file: entries not finished, entries whose
// source text is gone, and translations whose placeholders differ from the
// source's. Each problem names its context and source text.
QStringList problems(const QByteArray &ts)
{
    QStringList out;
    QXmlStreamReader xml(ts);
    // context and source carry across elements. A <name> sets the context for the messages that
    // follow, a <message> clears source and reads its numerus flag, and each <translation> is
    // judged against the last source seen.
    QString context;
    QString source;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            source.clear();
        } else if (name == QLatin1String("source")) {
            // Carriage returns are kept as <byte value="xd"/> elements.
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("translation")) {
            const QString where = context + QStringLiteral(": ") + source;
            const QStringView type = xml.attributes().value(QLatin1String("type"));
            // Any type attribute, such as unfinished, vanished or obsolete, is reported by itself
            // and the element's text is skipped. The report starts with the type so the tests can
            // match its prefix.
            if (!type.isEmpty()) {
                out << type.toString() + QStringLiteral(" — ") + where;
                xml.skipCurrentElement();
                continue;
            }
            QStringList forms;
            // In a plural message each <numerusform> child is one form. readNextStartElement()
            // returns false at </translation>, so all forms are collected.
            if (numerus) {
                while (xml.readNextStartElement())
                    forms << xml.readElementText(QXmlStreamReader::IncludeChildElements);

            } else {
                forms << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            const QStringList expected = placeholders(source, numerus);
            // Each form must be non-blank and carry the same sorted markers as the source. A
            // whitespace-only form gets only the "empty" report, never also a placeholder report.
            for (const QString &form : std::as_const(forms)) {
                if (form.trimmed().isEmpty())
                    out << QStringLiteral("empty — ") + where;
                else if (placeholders(form, numerus) != expected)
                    out << QStringLiteral("placeholders differ in \"%1\" — %2").arg(form, where);
            }
        }
    }
    // A file that cannot be parsed adds one last entry, so a caller expecting an empty list fails.
    if (xml.hasError())
        out << QStringLiteral("not readable: ") + xml.errorString();
    return out;
}

// Builds a one-message .ts document in context Probe, with the translation inserted as raw XML.
// The three-argument arg() substitutes in one pass, so a %1 inside source or translation stays as
// text.
QByteArray tsWith(const QString &source, const QString &translation, bool numerus = false)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
                          "language=\"de\"><context><name>Probe</name><message%1><source>%2</source>%3"
                          "</message></context></TS>")
        .arg(numerus ? QStringLiteral(" numerus=\"yes\"") : QString(), source, translation)
        .toUtf8();
}

// Collects each pactora_*.ts directly inside translations, without recursing into subfolders. The
// list is sorted so the data rows keep a stable order.
QStringList shippedFiles()
{
    QStringList files;
    QDirIterator it(sourceDir() + QStringLiteral("/translations"), {QStringLiteral("pactora_*.ts")},
                    QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Plain string literals handed to a widget as its text: `setText(QStringLiteral("Open"))`,
// `new QLabel(QStringLiteral("Domain"), this)`, `addMenu(icon, QStringLiteral("Recent"))`.
QStringList unmarkedTexts(const QString &code)
{
    // Matches a listed call name, then an optional first argument that is either a no-argument
    // call like Icons::recent() or a single word like icon, then a literal in QStringLiteral or
    // QLatin1String. Texts passed through tr() cannot match. Capture 2 is the literal's text.
    static const QRegularExpression call(QStringLiteral(
        "\\b(setText|setWindowTitle|setToolTip|setStatusTip|setTitle|setPlaceholderText|addAction|"
        "addMenu|addTab|addButton|command|group|addGroup|addLargeDropDown|addSmallDropDown|QLabel|"
        "QPushButton|QRadioButton|QCheckBox|QGroupBox|QAction|HeaderBar)\\(\\s*(?:[\\w:]+\\(\\)\\s*,"
        "\\s*|\\w+\\s*,\\s*)?(?:QStringLiteral|QLatin1String)\\(\"([^\"]*)\"\\)"));
    // Not words: the product's name, an address's syntax, object names.
    static const QRegularExpression notText(
        QStringLiteral("^(Pactora|postgresql://user@host:port/database|[a-z]+[A-Z]\\w*|[^A-Za-z]*)$"));
    QStringList found;
    for (const QRegularExpressionMatch &m : call.globalMatch(code)) {
        // notText skips literals that are exactly the product name, the address syntax, a
        // camelCase name like lblDatabase, or text with no letters such as "". The report keeps
        // the whole matched call.
        if (!notText.match(m.captured(2)).hasMatch())
            found << m.captured(0);
    }
    return found;
}

void removeTranslators()
{
    // Only translators parented to the application are found. Each is removed from the application
    // before it is deleted.
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so German installed by one test does not change the texts
    // another test expects, such as "&File".
    void cleanup() { removeTranslators(); }

    // The checker itself, on small files with one fault each.
    void problemsAreFound_data()
    {
        // Each row holds at most one fault. An empty problem means no report is allowed; otherwise
        // exactly one report must start with the given word.
        QTest::addColumn<QByteArray>("ts");
        QTest::addColumn<QString>("problem");
        QTest::newRow("fine") << tsWith("Open %1", "<translation>%1 öffnen</translation>") << QString();
        QTest::newRow("unfinished") << tsWith("Open", "<translation type=\"unfinished\">Öffnen</translation>")
                                    << "unfinished";
        QTest::newRow("vanished") << tsWith("Open", "<translation type=\"vanished\">Öffnen</translation>")
                                  << "vanished";
        QTest::newRow("obsolete") << tsWith("Open", "<translation type=\"obsolete\">Öffnen</translation>")
                                  << "obsolete";
        QTest::newRow("empty") << tsWith("Open", "<translation></translation>") << "empty";
        QTest::newRow("dropped") << tsWith("Copy %1 to %2", "<translation>%1 kopieren</translation>")
                                 << "placeholders differ";
        QTest::newRow("added") << tsWith("Copy %1", "<translation>%1 nach %2 kopieren</translation>")
                               << "placeholders differ";
        // Reordered markers pass because placeholders() sorts them before comparing.
        QTest::newRow("reordered") << tsWith("Copy %1 to %2", "<translation>Nach %2: %1</translation>")
                                   << QString();
        QTest::newRow("plural fine") << tsWith("%n file(s) in %1",
                                               "<translation><numerusform>%n Datei in %1</numerusform>"
                                               "<numerusform>%n Dateien in %1</numerusform></translation>",
                                               true)
                                     << QString();
        // The singular form drops %n, and plural messages compare %n too, so the markers differ.
        QTest::newRow("plural without count") << tsWith("%n file(s)",
                                                        "<translation><numerusform>eine Datei</numerusform>"
                                                        "<numerusform>%n Dateien</numerusform></translation>",
                                                        true)
                                              << "placeholders differ";
        // Only the second form is empty, so the single report is "empty"; the first form still
        // keeps %n.
        QTest::newRow("plural form missing")
            << tsWith("%n file(s)",
                      "<translation><numerusform>%n "
                      "Datei</numerusform><numerusform></numerusform></translation>",
                      true)
            << "empty";
    }

    void problemsAreFound()
    {
        QFETCH(QByteArray, ts);
        QFETCH(QString, problem);
        const QStringList found = problems(ts);
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.size() == 1 && found.constFirst().startsWith(problem),
                     qPrintable(found.join(QLatin1Char('\n'))));
    }

    void shippedTranslationsAreComplete_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = shippedFiles();
        // An empty file list fails here, so a wrong source path cannot pass with zero rows.
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }

    // The shipped file brought up to date with today's sources, as the
    // pactora_lupdate target would: a text marked since shows as unfinished,
    // a text gone as vanished.
    void shippedTranslationsAreComplete()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QFileInfo(file).fileName());
        QVERIFY(QFile::copy(file, copy));
        // lupdate rewrites the file in place, so it runs on a copy in a temporary directory and
        // the shipped file is left untouched. The permissions make the copy writable whatever mode
        // the shipped file has.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setWorkingDirectory(sourceDir());
        lupdate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -locations none keeps line references out of the output, and -I src resolves includes.
        // The three folders are read relative to the source directory, which is set as the working
        // directory.
        lupdate.start(QStringLiteral(PACTORA_LUPDATE), {"-silent", "-locations", "none", "-I", "src",
                                                        "src/core", "src/gui", "src/app", "-ts", copy});
        // Allows lupdate up to 120 s. A timeout or a non-zero exit code fails the test before the
        // file is read.
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        QFile updated(copy);
        QVERIFY(updated.open(QIODevice::ReadOnly));
        const QStringList found = problems(updated.readAll());
        // The failure message gives the total and at most the first 40 problems.
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + " problems:\n" +
                                             found.mid(0, 40).join(QLatin1Char('\n'))));
    }

    void unmarkedTextsAreFound()
    {
        // Three calls are reported: the "Select Users" title, the QLabel, and addMenu with a
        // getter as its first argument. The tr() title and setObjectName are not matched. The
        // product-name title is excluded by notText. command(tr("Exit"), ...) does not fit the
        // optional first-argument form.
        QCOMPARE(unmarkedTexts("setWindowTitle(QStringLiteral(\"Select Users\"));\n"
                               "new QLabel(QStringLiteral(\"Domain\"), this);\n"
                               "menu->addMenu(Icons::recent(), QStringLiteral(\"Recent\"));\n"
                               "setWindowTitle(tr(\"About\")); setObjectName(QStringLiteral(\"frmAbout\"));\n"
                               "setWindowTitle(QStringLiteral(\"Pactora\")); command(tr(\"Exit\"), "
                               "QStringLiteral(\"Exit1\"));\n")
                     .size(),
                 3);
    }

    // The folders whose widgets take every text through tr().
    void widgetTextsAreMarked_data()
    {
        QTest::addColumn<QString>("folder");
        // Only the listed folders under src/gui are checked.
        for (const char *folder : {"app", "access", "custommenu", "reminders", "email", "contracts",
                                   "parties", "settings", "export", "import", "history"})
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }

    void widgetTextsAreMarked()
    {
        QFETCH(QString, folder);
        QStringList found;
        // Reads each .cpp directly in the folder and reports the file name with each matched call.
        QDirIterator it(sourceDir() + QStringLiteral("/src/gui/") + folder, {QStringLiteral("*.cpp")},
                        QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const QString &text : unmarkedTexts(QString::fromUtf8(file.readAll())))
                found << QFileInfo(file).fileName() + QStringLiteral(": ") + text;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void languageChosen_data()

    {
        // The rows rank the sources. A command-line value wins, then the stored preference, then
        // the first system language that is shipped or English, and otherwise en. Region forms
        // such as de-AT or de_CH reduce to their language.
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("language");
        QTest::newRow("system German") << ""
                                       << "" << QStringList{"de-DE", "de"} << "de";
        QTest::newRow("system Austrian") << ""
                                         << "" << QStringList{"de-AT"} << "de";
        QTest::newRow("system English first") << ""
                                              << "" << QStringList{"en-GB", "de-DE"} << "en";
        QTest::newRow("system unshipped, then German") << ""
                                                       << "" << QStringList{"fr-FR", "de-DE"} << "de";
        QTest::newRow("system unshipped") << ""
                                          << "" << QStringList{"fr-FR"} << "en";
        QTest::newRow("preference over system") << ""
                                                << "en" << QStringList{"de-DE"} << "en";
        QTest::newRow("command line over preference") << "de"
                                                      << "en" << QStringList{"en-US"} << "de";
        QTest::newRow("command line locale name") << "de_CH"
                                                  << "" << QStringList{"en-US"} << "de";
    }

    void languageChosen()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, preference);
        QFETCH(QStringList, system);
        QFETCH(QString, language);
        QCOMPARE(Language::choose(commandLine, preference, system), language);
    }

    void windowSpeaksGerman()
    {
        QVERIFY(Language::shipped().contains("de"));
        // German is installed before the fixture exists, so the window is built with German texts
        // from the start.
        QVERIFY(Language::install(*qApp, "de"));
        GuiFixture fx;
        TfrmMain &w = fx.start();
        const QList<QAction *> menus = w.findChild<QMenuBar *>("MainMenu")->actions();
        QCOMPARE(menus.at(0)->text(), "&Datei");
        QCOMPARE(menus.at(1)->text(), "&Optionen");
        QCOMPARE(w.ribbon()->tabText(TfrmMain::ContractsTab), "Verträge");
        QCOMPARE(fx.find<QMenu>("mnuLanguage")->title(), "&Sprache");
        QCOMPARE(fx.label("lblDatabase"), "Nicht verbunden");
        // A core message through its catalogue.
        QCOMPARE(DbMessages::fileDoesNotExist("/tmp/x.pctdb"), "Die Datei „/tmp/x.pctdb“ existiert nicht.");
        // Qt's own texts for the standard dialogs.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    }

    // The grid speaks German, grouped or not; the same list written out by a
    // writer keeps the English captions, words and footer.
    void gridSpeaksGermanItsExportEnglish_data()
    {
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<int>("column"); // of the grid's first row
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written"); // a line of the text export
        // Columns are located through ContractColumns rather than fixed numbers, so the rows
        // follow the grid's column order.
        const int status = ContractColumns::sectionOf(MainColumn::Status);
        // Ungrouped, the first grid row is the contract in review status. Grouped, the first row
        // is a group header that shows its member count in parentheses.
        QTest::newRow("status cell") << "None" << status << "Wiedervorlage"
                                     << "Review Cleaning 2024-06-20";
        QTest::newRow("status group") << "Status" << 0 << "Status: Aktuell (1)"
                                      << "Status : Current (1)";
        // Cleaning has a NULL AdministratorID, so grouping by administrator gives it the
        // no-administrator group, and that group comes first.
        QTest::newRow("no administrator") << "Administrator" << 0 << "Verwalter: (kein Verwalter) (1)"
                                          << "Administrator Name : (no administrator) (1)";
        QTest::newRow("date cell") << "None" << ContractColumns::sectionOf(MainColumn::TerminationDate)
                                   << "20.06.2024"
                                   << "Review Cleaning 2024-06-20";
    }

    void gridSpeaksGermanItsExportEnglish()
    {
        QFETCH(QString, grouping);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        QVERIFY(Language::install(*qApp, "de"));
        // As start-up does for the language chosen.
        const QLocale before;
        // The scope guard restores the previous default locale when the function returns,
        // including when a failed check returns early.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        GuiFixture fx;
        const QString reg = fx.createRegister();
        RegisterFixture::exec(
            reg,
            {"INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Margaret Hughes')",
             "INSERT INTO tblContracts (ID, Name, QTY, AdministratorID, TerminationDate, ReviewReminder, "
             "ReminderDaysBefore) VALUES (1, 'Office lease', 1200, 1, '2030-01-01 00:00:00', 1, 30), "
             "(2, 'Cleaning', 1, NULL, '2024-06-20 00:00:00', 1, 30)"});
        TfrmMain &w = fx.start(reg);
        fx.trigger("menGroup" + grouping);
        ContractGrid *grid = w.contracts().grid();
        const ContractGridModel &model = *grid->model();
        const int name = ContractColumns::sectionOf(MainColumn::ContractName);
        QCOMPARE(model.headerData(name, Qt::Horizontal).toString(), "Vertragsname");
        QCOMPARE(model.index(0, column).data().toString(), shown);
        QCOMPARE(grid->footer()->countText(), "Anzahl: 2");
        // The QTY values 1200 and 1 add up to 1201. The footer shows this with German digit
        // grouping as 1.201, while the export below writes 1201.
        QCOMPARE(grid->footer()->totalText(), "Summe: 1.201");
        QCOMPARE(fx.find<QAction>("menStatusReview")->text(), "Wiedervorlage");

        // The export reads the same list and groups the grid shows but must write English
        // captions, words and numbers, even with German texts and locale installed.
        ExportTable table;
        table.list = &model.list();
        table.columns =
            exportColumns({MainColumn::Status, MainColumn::ContractName, MainColumn::TerminationDate});
        table.groups = &model.groups();
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        ExportOutput out(&buffer);
        writeTextTable(out, table);
        // Compared without the padding.
        QStringList lines;
        // simplified() collapses the writer's column padding to single spaces, so lines can be
        // compared word for word.
        for (const QString &line : QString::fromUtf8(buffer.data()).split(QLatin1Char('\n')))
            lines << line.simplified();
        const QString all = lines.join(QLatin1Char('\n'));
        QCOMPARE(lines.constFirst(), "Status Contract Name Termination Date");
        QVERIFY2(lines.contains(written), qPrintable(all));
        QVERIFY2(lines.contains("Count : 2 Total : 1201"), qPrintable(all));
    }

    // Dates the window formats follow the language it speaks, in the user's
    // own country's forms when the system speaks it too.
    void localeFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("locale");
        // The system locale is kept when it already speaks the chosen language, so de_AT and en_GB
        // keep their country forms. Otherwise the language's default country is used: de_DE for de
        // and en_US for en.
        QTest::newRow("German on English") << "de"
                                           << "en_US"
                                           << "de_DE";
        QTest::newRow("German on Austrian") << "de"
                                            << "de_AT"
                                            << "de_AT";
        QTest::newRow("English on German") << "en"
                                           << "de_DE"
                                           << "en_US";
        QTest::newRow("English on British") << "en"
                                            << "en_GB"
                                            << "en_GB";
    }

    void localeFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, system);
        QFETCH(QString, locale);
        QCOMPARE(Language::localeFor(language, QLocale(system)).name(), locale);
    }

    void englishNeedsNoTranslation()
    {
        // Both en and an unknown code return false. The window then shows the untranslated source
        // texts, such as "&File".
        QVERIFY(!Language::install(*qApp, "en"));
        QVERIFY(!Language::install(*qApp, "xx"));
        GuiFixture fx;
        TfrmMain &w = fx.start();
        QCOMPARE(w.findChild<QMenuBar *>("MainMenu")->actions().at(0)->text(), "&File");
    }

    // The choice in Options > Language is kept for the next start.
    void languageMenuStoresTheChoice()
    {
        GuiFixture fx;
        // The stored de checks menLanguagede at start. Choosing System stores an empty string and
        // shows exactly one message. Choosing en stores "en", checks its entry and unchecks
        // System.
        fx.registry->WriteLanguage("de");
        fx.start();
        QVERIFY(fx.find<QAction>("menLanguagede")->isChecked());
        fx.trigger("menLanguageSystem");
        QCOMPARE(fx.registry->ReadLanguage(), QString());
        QCOMPARE(fx.dialogs.messages.size(), 1);
        fx.trigger("menLanguageen");
        QCOMPARE(fx.registry->ReadLanguage(), "en");
        QVERIFY(fx.find<QAction>("menLanguageen")->isChecked());
        QVERIFY(!fx.find<QAction>("menLanguageSystem")->isChecked());
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
