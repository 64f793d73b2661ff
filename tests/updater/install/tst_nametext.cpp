// Which characters make a name from the server or an archive unsafe: every class the rule
// names at its edges, with the neighbours just outside each edge, which stay allowed.
#include "updater_app/core/install/NameText.h"

#include <QTest>

using namespace kv::updater;
using namespace Qt::StringLiterals;

// Each unsafe range is tested at both ends, with the allowed neighbour just outside each end.
class TestNameText final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void characters_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<bool>("unsafe");
        // Adds one row named name for the given code point and expected verdict.
        const auto row = [](const char* name, uint codePoint, bool unsafe) {
            QTest::newRow(name) << codePoint << unsafe;
        };
        row("NUL", 0x0000, true);
        row("unit separator, the last C0 control", 0x001F, true);
        row("blank", 0x0020, false);
        row("tilde", 0x007E, false);
        row("DEL", 0x007F, true);
        row("the first C1 control", 0x0080, true);
        row("the last C1 control", 0x009F, true);
        row("no-break space", 0x00A0, false);
        // The arabic letter mark is unsafe on its own; the next row, just beyond it, is allowed.
        row("arabic letter mark", 0x061C, true);
        row("arabic-indic digit zero", 0x0660, false);
        // U+200D is allowed, while U+200E and U+200F are unsafe and U+2010 is allowed again.
        row("zero width joiner", 0x200D, false);
        row("left-to-right mark", 0x200E, true);
        row("right-to-left mark", 0x200F, true);
        row("hyphen", 0x2010, false);
        row("paragraph separator", 0x2029, false);
        row("left-to-right embedding", 0x202A, true);
        row("right-to-left override", 0x202E, true);
        row("narrow no-break space", 0x202F, false);
        row("invisible plus", 0x2064, false);
        row("left-to-right isolate", 0x2066, true);
        row("right-to-left isolate", 0x2067, true);
        row("first strong isolate", 0x2068, true);
        row("pop directional isolate", 0x2069, true);
        row("inhibit symmetric swapping", 0x206A, false);
        row("object replacement character", 0xFFFC, false);
        // U+FFFD is unsafe and its neighbour U+FFFC is allowed.
        row("replacement character", 0xFFFD, true);
        // Above 0xFFFF the character is stored as a surrogate pair, which must not count as lone
        // surrogates.
        row("a letter beyond 16 bits", 0x1D400, false);
    }
    void characters() {
        QFETCH(uint, codePoint);
        QFETCH(bool, unsafe);
        const char32_t c = codePoint;
        const QString name = u"tool"_s + QString::fromUcs4(&c, 1) + u".exe"_s;
        QCOMPARE(nametext::hasUnsafeCharacter(name), unsafe);
        const QString shown = u"\\u{%1}"_s.arg(QString::number(codePoint, 16).toUpper().rightJustified(4, u'0'));
        QCOMPARE(nametext::visible(name), unsafe ? u"tool"_s + shown + u".exe"_s : name);
    }

    // Half of a surrogate pair stands for bytes that were no UTF-8 as much as U+FFFD does.
    void loneSurrogates_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("high alone") << u"a"_s + QChar(0xD835) + u"b"_s << u"a\\u{D835}b"_s;
        QTest::newRow("low alone") << u"a"_s + QChar(0xDC00) + u"b"_s << u"a\\u{DC00}b"_s;
        QTest::newRow("high at the end") << u"a"_s + QChar(0xD835) << u"a\\u{D835}"_s;
        QTest::newRow("two highs") << QString(2, QChar(0xD835)) << u"\\u{D835}\\u{D835}"_s;
    }
    // Each lone half is flagged and shown as its own escape; two highs in a row make no pair, so
    // both are escaped.
    void loneSurrogates() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QVERIFY(nametext::hasUnsafeCharacter(name));
        QCOMPARE(nametext::visible(name), shown);
    }

    // Only well-formed UTF-8 decodes. A stray continuation byte, Latin-1, an encoded surrogate, an
    // overlong form and a cut-off sequence are all refused.
    void strictUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("ASCII") << QByteArray("bin/tool") << true;
        // The literal is split because a hex escape would otherwise swallow the following a, which
        // is a hex digit.
        QTest::newRow("two-byte letters") << QByteArray("Kon\xc4\x8d"
                                                        "aj")
                                          << true;
        QTest::newRow("a stray continuation byte") << QByteArray("to\x80ol") << false;
        // Split so that \xdf does not run on into e.
        QTest::newRow("Latin-1") << QByteArray("Gr\xf6\xdf"
                                               "e")
                                 << false;
        QTest::newRow("an encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
        // Split so that \xaf does not run on into e.
        QTest::newRow("an overlong slash") << QByteArray("..\xc0\xaf"
                                                         "etc")
                                           << false;
        QTest::newRow("cut off in a sequence") << QByteArray("tool\xe2\x80") << false;
    }
    // A successful decode must give back exactly the same bytes when encoded again, so nothing was
    // replaced.
    void strictUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        const std::optional<QString> text = nametext::fromStrictUtf8(bytes);
        QCOMPARE(text.has_value(), decoded);
        if (text)
            QCOMPARE(text->toUtf8(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestNameText)
#include "tst_nametext.moc"
