// The scan that bounds a document before it is parsed, at the edges of each bound: what is
// exactly as deep, as wide and as long as allowed passes, one more is refused, and markup
// that only looks like elements (in comments, literals, values) counts for nothing. The
// hostile documents themselves, through the service client, are in tst_soapclient.
#include "updater_app/core/config/BoundedXml.h"

#include <QStringEncoder>
#include <QTest>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;

namespace {

// These are the bounds the rows are checked against. The refusal texts in edges_data() spell out
// these same numbers, so a change here must change them too.
constexpr int depth = 8;
constexpr int attributes = 4;
constexpr int bytes = 4096;

DocumentLimits smallLimits() {
    DocumentLimits limits;
    limits.maxBytes = bytes;
    limits.maxDepth = depth;
    limits.maxAttributes = attributes;
    return limits;
}

// nested(2) is "<a><a>x</a></a>": that many opening tags, then the inside, then as many closing
// tags.
QByteArray nested(int levels, const QByteArray& inside = "x") {
    return QByteArray("<a>").repeated(levels) + inside + QByteArray("</a>").repeated(levels);
}

// element(2) is <e a0="v" a1="v"/>, one empty element with that many attributes.
QByteArray element(int count, const QByteArray& value = "v") {
    QByteArray text = "<e";
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"" + value + "\"";
    return text + "/>";
}

} // namespace

class TestBoundedXml final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void edges_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal"); // a part of the message; empty: passes
        const QString tooDeep = u"its elements nest deeper than the 8 levels allowed"_s;
        const QString tooWide = u"carries more than the 4 attributes allowed"_s;

        QTest::newRow("as deep as allowed") << nested(depth) << QString();
        QTest::newRow("one level deeper") << nested(depth + 1) << tooDeep;
        QTest::newRow("an empty element at the deepest level") << nested(depth - 1, "<b/>") << QString();
        // <b/> at the ninth level passes while <b></b> there is refused, because an empty element
        // does not count toward the depth.
        QTest::newRow("an empty element one level below") << nested(depth, "<b/>") << QString();
        QTest::newRow("an element one level below") << nested(depth, "<b></b>") << tooDeep;
        // The depth falls back as elements close, so two full-depth runs in a row both pass.
        QTest::newRow("as deep as allowed, twice in a row") << nested(depth) + nested(depth) << QString();
        // The refusal comes when the ninth element opens, so no closing tag is needed.
        QTest::newRow("one level deeper, never closed") << QByteArray("<a>").repeated(depth + 1) << tooDeep;
        // Twice the allowed depth, inside a comment, CDATA or a processing instruction, must not
        // count.
        QTest::newRow("nesting in a comment") << "<a><!--" + nested(depth * 2) + "--></a>" << QString();
        QTest::newRow("nesting in CDATA") << "<a><![CDATA[" + nested(depth * 2) + "]]></a>" << QString();
        QTest::newRow("nesting in a processing instruction")
            << "<?x " + QByteArray("<a>").repeated(depth * 2) + "?>" + nested(1) << QString();

        QTest::newRow("as many attributes as allowed") << element(attributes) << QString();
        QTest::newRow("one attribute more") << element(attributes + 1) << tooWide;
        QTest::newRow("one attribute more, in an open tag")
            << element(attributes + 1).replace("/>", ">x</e>") << tooWide;
        // The values hold = and >, so the scan must end attributes and tags only outside quotes.
        QTest::newRow("equals signs and brackets inside values") << element(attributes, "=>a=b=") << QString();
        QTest::newRow("as many attributes as allowed, then too deep")
            << element(attributes).replace("/>", ">") + nested(depth) + "</e>" << tooDeep;

        QTest::newRow("a document type by name") << "<!DOCTYPE a SYSTEM \"a.dtd\">" + nested(1) << QString();
        // A bracket inside the quoted system literal must not be taken for the start of the
        // document type's own declarations.
        QTest::newRow("a bracket in the document type's literal")
            << "<!DOCTYPE a SYSTEM \"a[1].dtd\">" + nested(1) << QString();
        QTest::newRow("a document type with declarations of its own")
            << "<!DOCTYPE a [<!ENTITY e \"x\">]>" + nested(1) << u"it declares a document type of its own (line 1)"_s;

        // 3 + 4089 + 4 = 4096 bytes, exactly the limit; the next row adds one byte.
        QTest::newRow("as long as allowed") << "<a>" + QByteArray(bytes - 7, 'x') + "</a>" << QString();
        QTest::newRow("one byte longer") << "<a>" + QByteArray(bytes - 6, 'x') + "</a>"
                                         << u"it is 4097 bytes long, more than the 4096 bytes allowed"_s;
    }
    void edges() {
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        const Result<void> checked = BoundedXml::check(text, smallLimits());
        QCOMPARE(checked.ok(), refusal.isEmpty());
        if (!checked) {
            QCOMPARE(checked.error().code, Error::Code::BadFormat);
            QVERIFY2(checked.error().message.contains(refusal), qPrintable(checked.error().message));
        }

        // The same characters, as text and as UTF-16 bytes, meet the same bounds.
        const QString characters = QString::fromUtf8(text);
        QCOMPARE(BoundedXml::check(characters, smallLimits()).ok(), refusal.isEmpty());
        // Only short rows are checked this way. UTF-16 takes two bytes a character plus a two-byte
        // mark, so the 4096-byte row would grow to 8194 bytes, past the byte bound.
        if (text.size() <= bytes / 2) {
            QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
            const QByteArray utf16 = toUtf16(characters);
            QCOMPARE(BoundedXml::check(utf16, smallLimits()).ok(), refusal.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestBoundedXml)
#include "tst_boundedxml.moc"
