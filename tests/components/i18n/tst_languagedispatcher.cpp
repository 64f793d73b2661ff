/*
 * Checks that the language dispatcher switches the text returned by kv::tr for every identifier at
 * once, reports each switch through languageChanged, numbers its languages from 1 in list order,
 * falls back to the first language for any number outside that range and returns the identifier
 * itself when a text is missing. Every test builds its own dispatcher from the same two fixture
 * languages read from Qt resources.
 */
#include "components/i18n/LanguageDispatcher.h"

#include <QSignalSpy>
#include <QTest>

using kv::LanguageDispatcher;

class TestLanguageDispatcher final : public QObject {
    Q_OBJECT

    static QList<LanguageDispatcher::Language> languages() {
        // Number 1 is the German fixture and number 2 the English one, matching their order in
        // this list.
        return {{QStringLiteral("Deutsch"), {QStringLiteral(":/i18n/fixture_de.qm")}},
                {QStringLiteral("Englisch"), {QStringLiteral(":/i18n/fixture_en.qm")}}};
    }

private Q_SLOTS:
    void switchesEveryTextAtOnce() {
        LanguageDispatcher dispatcher(languages());
        QSignalSpy changed(&dispatcher, &LanguageDispatcher::languageChanged);
        dispatcher.setActiveLanguage(1);
        // kv::tr is a free function, so the dispatcher is the only link between setActiveLanguage
        // and the text it returns.
        QCOMPARE(kv::tr("T_main.Caption"), QStringLiteral("Volumenzähler"));
        dispatcher.setActiveLanguage(2);
        QCOMPARE(kv::tr("T_main.Caption"), QStringLiteral("Volume counter"));
        // The text contains a placeholder that arg fills, so it reads as a complete sentence only
        // after the name is inserted.
        QCOMPARE(kv::tr("T_main.IDS_0").arg(QStringLiteral("Solwen")),
                 QStringLiteral("Do you really want to exit the Solwen?"));
        // Two calls to setActiveLanguage give two signals, and the last one carries the new
        // number, 2, as its first argument.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().toInt(), 2);
    }

    void outOfRangeFallsBackToTheFirst_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("active");
        // Numbering starts at 1, so 0 lies outside the range just as 3 (count + 1) and -7 do; all
        // three end on language 1, while 2 is kept as given.
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("count + 1") << 3 << 1;
        QTest::newRow("negative") << -7 << 1;
        QTest::newRow("last") << 2 << 2;
    }
    void outOfRangeFallsBackToTheFirst() {
        QFETCH(int, requested);
        QFETCH(int, active);
        LanguageDispatcher dispatcher(languages());
        dispatcher.setActiveLanguage(requested);
        QCOMPARE(dispatcher.activeLanguage(), active);
    }

    void missingTextShowsItsIdentifier() {
        LanguageDispatcher dispatcher(languages());
        dispatcher.setActiveLanguage(1);
        QCOMPARE(kv::tr("T_main.NoSuchText"), QStringLiteral("T_main.NoSuchText"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageDispatcher)
#include "tst_languagedispatcher.moc"
