// Names sort in the grid as NameCollator orders them, in the user's locale:
// accents beside their letters, digits as numbers. CTest runs this under a
// German and an English locale too.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/contracts/Collation.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"

#include <QtTest>

#include <algorithm>

class TestCollation : public QObject
{
    Q_OBJECT

private slots:
    void gridSortsNamesByTheNameCollator()
    {
        const QStringList names = {
            QStringLiteral("Zeta"),  QStringLiteral("\u00C9mile"), QStringLiteral("Lot 10"),
            QStringLiteral("Lot 9"), QStringLiteral("apple"),      QStringLiteral("\u00C4hre"),
            QStringLiteral("Oscar"), QStringLiteral("\u00F6ko"),   QStringLiteral("Ostrich")};
        GuiFixture fx;
        const QString reg = fx.createRegister();
        QStringList rows;
        for (int i = 0; i < names.size(); ++i)
            rows << QStringLiteral("INSERT INTO tblContracts (ID, Name) VALUES (%1, '%2')")
                        .arg(i + 1)
                        .arg(names.at(i));
        RegisterFixture::exec(reg, rows);
        TfrmMain &w = fx.start(reg);

        QStringList shown;
        const ContractList &list = w.contracts().grid()->model()->list();
        for (int row : list.shownRows())
            shown << list.row(row).name;

        QStringList expected = names;
        const QCollator collator = NameCollator();
        std::sort(expected.begin(), expected.end(),
                  [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        QCOMPARE(shown, expected);

        const QString language = qEnvironmentVariable("PACTORA_EXPECT_LOCALE");
        if (!language.isEmpty()) {
            // Under a real locale: accents beside their letters, numbers by value.
            QCOMPARE(QLocale::system().name(), language);
            QVERIFY(shown.indexOf(QStringLiteral("\u00C9mile")) < shown.indexOf(QStringLiteral("Zeta")));
            QVERIFY(shown.indexOf(QStringLiteral("Lot 9")) < shown.indexOf(QStringLiteral("Lot 10")));
        }
    }
};

QTEST_MAIN(TestCollation)
#include "tst_collation.moc"
