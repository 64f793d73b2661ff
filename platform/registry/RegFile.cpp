/*
 * Reads and writes the registry editor's text export of one hive. Reading splits the bytes into
 * decoded lines and marks those that are not valid text. Parser then walks the lines in order,
 * sends each value to the key of the last key line, and keeps only the first fault. parse() turns
 * that fault into a failure, while readable() returns the partial hive together with it. Writing
 * goes the other way through appendKey(), formatValue(), quote() and appendHexBytes(), whose
 * escapes and line wrapping the parser undoes.
 */
#include "platform/registry/RegFile.h"

#include <QStringDecoder>

#include <optional>

namespace kv::platform {

namespace {

constexpr qsizetype WrapColumn = 80;

Error formatError(qsizetype lineNumber, const QString& what) {
    return Error::badFormat(QStringLiteral("line %1: %2").arg(lineNumber).arg(what));
}

// The file's lines as text, line ends removed, and which of them are not valid text. Such
// a line is left out rather than read with its bytes replaced, so a damaged byte cannot
// silently change a value on the next write.
struct DecodedLines {
    QStringList lines;
    QList<bool> damaged; // one per line
    QString fault;       // what is wrong with a damaged line
};

// A UTF-16LE byte-order mark selects UTF-16 decoding of the whole file; anything else is read as
// UTF-8 one line at a time, so each line's validity is known on its own.
DecodedLines decodeLines(QByteArrayView data) {
    DecodedLines decoded;
    if (data.startsWith("\xff\xfe")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        const QString text = decoder(data.sliced(2));
        const bool invalid = decoder.hasError();
        // Splitting on LF alone leaves a CR at the end of CRLF lines; the loop at the end removes
        // it.
        decoded.lines = text.split(QLatin1Char('\n'));
        // Invalid units decode to the replacement character: the lines that hold one are the
        // damaged ones.
        for (const QString& line : std::as_const(decoded.lines))
            decoded.damaged.append(invalid && line.contains(QChar::ReplacementCharacter));
        decoded.fault = QStringLiteral("not valid UTF-16 text");
    } else {
        if (data.startsWith("\xef\xbb\xbf"))
            data = data.sliced(3);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        qsizetype start = 0;
        // <= rather than < yields a last, empty line after a final LF, and one empty line for
        // empty data: "a\n" gives "a" and "". Blank lines are ignorable, so empty data parses as
        // an empty hive.
        while (start <= data.size()) {
            qsizetype end = data.indexOf('\n', start);
            if (end < 0)
                end = data.size();
            decoded.lines.append(decoder(data.sliced(start, end - start)));
            decoded.damaged.append(decoder.hasError());
            // Clears the decoder's state and error count so a bad sequence in one line neither
            // spills into the next nor marks it damaged.
            decoder.resetState();
            start = end + 1;
        }
        decoded.fault = QStringLiteral("not valid UTF-8 text");
    }
    for (QString& line : decoded.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return decoded;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// 1 to 8 hex digits, the whole text.
std::optional<quint32> parseHexNumber(QStringView text) {
    // At most eight digits keeps the number within 32 bits, so the shift below cannot lose digits.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    quint32 number = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = (number << 4) | quint32(digit);
    }
    return number;
}

// Comma-separated bytes of one or two hex digits; one trailing comma is tolerated.
std::optional<QByteArray> parseHexBytes(QStringView text) {
    QByteArray bytes;
    text = text.trimmed();
    // Empty or all-blank data is a valid empty byte list, which is what appendHexBytes writes for
    // a value with no bytes.
    if (text.isEmpty())
        return bytes;
    // Only one trailing comma is dropped; a second one leaves an empty item, which parseHexNumber
    // rejects, as it does for ",," inside the list.
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    for (QStringView item : text.split(QLatin1Char(','))) {
        item = item.trimmed();
        // Items are limited to two digits so each fits a byte: "01, ab," gives bytes 0x01 and
        // 0xab, while "100" fails.
        const std::optional<quint32> byte = item.size() <= 2 ? parseHexNumber(item) : std::nullopt;
        if (!byte)
            return std::nullopt;
        bytes.append(char(*byte));
    }
    return bytes;
}

// A quoted string starting at text[pos] == '"'. On success pos is just past the closing
// quote. Knows the escapes that the writer uses and no others.
std::optional<QString> parseQuoted(QStringView text, qsizetype& pos, QString& fault) {
    QString result;
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return result;
        }
        if (c != QLatin1Char('\\')) {
            result.append(c);
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as a missing closing
        // quote.
        if (++pos == text.size())
            break;
        // Exactly the four escapes that quote() produces, so text written by serialize() reads
        // back unchanged.
        switch (text[pos].unicode()) {
        case u'\\':
            result.append(QLatin1Char('\\'));
            break;
        case u'"':
            result.append(QLatin1Char('"'));
            break;
        case u'r':
            result.append(QLatin1Char('\r'));
            break;
        case u'n':
            result.append(QLatin1Char('\n'));
            break;
        default:
            fault = QStringLiteral("unknown escape \\%1 in a quoted text").arg(text[pos]);
            return std::nullopt;
        }
    }
    fault = QStringLiteral("quoted text without its closing quote");
    return std::nullopt;
}

void skipBlanks(QStringView text, qsizetype& pos) {
    while (pos < text.size() && (text[pos] == QLatin1Char(' ') || text[pos] == QLatin1Char('\t')))
        ++pos;
}

// Reads the lines in order. A line that does not parse is noted (the first one is the
// file's fault) and left out; the lines after it are read all the same.
class Parser {
public:
    Parser(const DecodedLines& decoded, const QString& rootName)
        : m_lines(decoded.lines)
        , m_decoded(decoded)
        , m_rootName(rootName) {}

    RegFile::Readable run() {
        qsizetype i = 0;
        // Leading blank and comment lines may come before the header; a damaged line ends this
        // skip and is then reported as the missing header.
        while (i < m_lines.size() && !m_decoded.damaged[i] && ignorable(i))
            ++i;
        // Without its header the file is still read: its lines may well be a hive's.
        if (i < m_lines.size() && !m_decoded.damaged[i] && QStringView(m_lines[i]).trimmed() == RegFile::header())
            ++i;
        else if (i < m_lines.size())
            note(i + 1, QStringLiteral("the file does not begin with \"%1\"").arg(RegFile::header()));
        // When the header was missing, i still points at the line in its place, so that line is
        // read here like any other.
        for (; i < m_lines.size(); ++i) {
            const qsizetype lineNumber = i + 1;
            if (m_decoded.damaged[i]) {
                note(lineNumber, m_decoded.fault);
                continue;
            }
            if (ignorable(i))
                continue;
            const QStringView line = QStringView(m_lines[i]).trimmed();
            // Lines starting with "[" are key lines; any other line is taken as a value, and
            // valueLine may move i past continuation lines.
            const QString fault = line.startsWith(QLatin1Char('[')) ? section(line) : valueLine(i);
            if (!fault.isEmpty())
                note(lineNumber, fault);
        }
        return {std::move(m_hive), std::move(m_fault)};
    }

private:
    bool ignorable(qsizetype i) const {
        const QStringView line = QStringView(m_lines[i]).trimmed();
        return line.isEmpty() || line.startsWith(QLatin1Char(';'));
    }

    void note(qsizetype lineNumber, const QString& fault) {
        if (!m_fault)
            m_fault = formatError(lineNumber, fault);
    }

    QString section(QStringView line) {
        // Cleared first so that, if this key line fails, the value lines after it have no key and
        // are left out instead of going to the previous key.
        m_current = nullptr;
        m_inDeletedKey = false;
        if (!line.endsWith(QLatin1Char(']')))
            return QStringLiteral("key line without its closing bracket");
        // Drops the brackets: "[-HKEY_CURRENT_USER\Soft]" gives "-HKEY_CURRENT_USER\Soft", whose
        // leading "-" marks a deletion.
        QStringView path = line.sliced(1, line.size() - 2);
        const bool deletion = path.startsWith(QLatin1Char('-'));
        if (deletion)
            path = path.mid(1);
        const qsizetype slash = path.indexOf(QLatin1Char('\\'));
        const QStringView root = slash < 0 ? path : path.first(slash);
        // The root must be rootName in any case; a bare root such as "[HKEY_LOCAL_MACHINE]" gives
        // an empty name list, the root key itself.
        if (root.compare(m_rootName, Qt::CaseInsensitive) != 0)
            return QStringLiteral("key outside %1").arg(m_rootName);
        const Result<QStringList> names = RegistryHive::splitPath(slash < 0 ? QStringView() : path.mid(slash + 1));
        if (!names)
            return names.error().message;
        if (deletion) {
            if (names->isEmpty())
                return QStringLiteral("the root key cannot be deleted");
            // Removing a key that is absent is not a fault; the flag only picks the message for
            // the values that follow it.
            m_hive.removeKey(*names);
            m_inDeletedKey = true;
        } else {
            m_current = &m_hive.createKey(*names);
        }
        return {};
    }

    // Reads the value at line i; advances i past continuation lines.
    QString valueLine(qsizetype& i) {
        const QStringView line = QStringView(m_lines[i]).trimmed();
        if (!m_current)
            return m_inDeletedKey ? QStringLiteral("value below a deleted key")
                                  : QStringLiteral("value before the first key");
        qsizetype pos = 0;
        QString name;
        QString fault;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            std::optional<QString> quoted = parseQuoted(line, pos, fault);
            if (!quoted)
                return fault;
            name = std::move(*quoted);
        } else {
            return QStringLiteral("neither a key nor a value");
        }
        skipBlanks(line, pos);
        if (pos == line.size() || line[pos] != QLatin1Char('='))
            return QStringLiteral("value name without \"=\"");
        ++pos;
        skipBlanks(line, pos);
        const QStringView data = line.mid(pos);

        if (data == QLatin1StringView("-")) {
            m_current->removeValue(name);
            return {};
        }
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype end = 0;
            std::optional<QString> text = parseQuoted(data, end, fault);
            if (!text)
                return fault;
            if (!data.mid(end).trimmed().isEmpty())
                return QStringLiteral("text after the closing quote");
            m_current->setValue(name, RegistryValue::fromString(std::move(*text)));
            return {};
        }
        const QLatin1StringView dwordTag("dword:");
        if (data.startsWith(dwordTag, Qt::CaseInsensitive)) {
            // Exactly the digits after the tag are read: dword:0000000a gives 10, and
            // dword:123456789 fails at nine digits.
            const std::optional<quint32> number = parseHexNumber(data.mid(dwordTag.size()));
            if (!number)
                return QStringLiteral("dword data is not 1 to 8 hex digits");
            m_current->setValue(name, RegistryValue::fromDWord(*number));
            return {};
        }
        if (data.startsWith(QLatin1StringView("hex"), Qt::CaseInsensitive)) {
            quint32 typeNumber = RegistryValue::BinaryTypeNumber;
            QStringView rest = data.mid(3);
            if (rest.startsWith(QLatin1Char('('))) {
                const qsizetype close = rest.indexOf(QLatin1Char(')'));
                const std::optional<quint32> number =
                    close < 0 ? std::nullopt : parseHexNumber(rest.sliced(1, close - 1));
                if (!number)
                    return QStringLiteral("hex(n) without a type number of 1 to 8 hex digits");
                typeNumber = *number;
                rest = rest.mid(close + 1);
            }
            if (!rest.startsWith(QLatin1Char(':')))
                return QStringLiteral("hex data without \":\"");
            QString bytesText = rest.mid(1).toString();
            // A final backslash continues the list on the next line; i moves with it, so run()
            // does not read the continuation lines again.
            while (bytesText.endsWith(QLatin1Char('\\'))) {
                bytesText.chop(1);
                if (++i == m_lines.size())
                    return QStringLiteral("continued hex data at the end of the file");
                bytesText += QStringView(m_lines[i]).trimmed();
            }
            std::optional<QByteArray> bytes = parseHexBytes(bytesText);
            if (!bytes)
                return QStringLiteral("hex data is not a list of bytes (01,ab,...)");
            m_current->setValue(name, RegistryValue::fromRaw(typeNumber, std::move(*bytes)));
            return {};
        }
        return QStringLiteral("unknown kind of value data");
    }

    const QStringList& m_lines;
    const DecodedLines& m_decoded;
    const QString& m_rootName;
    RegistryHive m_hive;
    std::optional<Error> m_fault;
    RegistryKey* m_current = nullptr; // valid until the next key line
    bool m_inDeletedKey = false;
};

// Inverse of parseQuoted: backslash, quote, CR and LF are escaped, so the result stays on one line
// and reads back as the same text.
QString quote(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out.append(QLatin1StringView("\\\\"));
            break;
        case u'"':
            out.append(QLatin1StringView("\\\""));
            break;
        case u'\r':
            out.append(QLatin1StringView("\\r"));
            break;
        case u'\n':
            out.append(QLatin1StringView("\\n"));
            break;
        default:
            out.append(c);
        }
    }
    out.append(QLatin1Char('"'));
    return out;
}

// line starts as the value's prefix and grows piece by piece. A piece that would take it past
// WrapColumn, counting the backslash, first closes the line with "\" and starts a
// two-space-indented one: 78 + 3 for "ab," + 1 = 82 > 80. Comparing with indent keeps at least one
// piece on each continuation line.
void appendHexBytes(QString& out, QString line, const QByteArray& bytes, QLatin1StringView lineEnd) {
    const QLatin1StringView indent("  ");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QString piece = QString::number(quint8(bytes[i]), 16).rightJustified(2, QLatin1Char('0'));
        if (i + 1 < bytes.size())
            piece.append(QLatin1Char(','));
        if (line.size() + piece.size() + 1 > WrapColumn && line != indent) {
            out += line + QLatin1Char('\\') + lineEnd;
            line = indent;
        }
        line += piece;
    }
    out += line;
}

// Writes a key's line and values, a blank line, then its subkeys depth first, so each parent comes
// before its children and subkeys keep their order.
void appendKey(QString& out, const RegistryKey& key, const QString& path) {
    out += QLatin1Char('[') + path + QLatin1Char(']') + QLatin1StringView("\r\n");
    for (const NamedValue& v : key.values())
        out += RegFile::formatValue(v.name, v.value) + QLatin1StringView("\r\n");
    out += QLatin1StringView("\r\n");
    for (const RegistryKey& sub : key.subkeys())
        appendKey(out, sub, path + QLatin1Char('\\') + sub.name());
}

} // namespace

Result<RegistryHive> RegFile::parse(QByteArrayView data, const QString& rootName) {
    Readable read = readable(data, rootName);
    if (read.fault)
        return *read.fault;
    return std::move(read.hive);
}

RegFile::Readable RegFile::readable(QByteArrayView data, const QString& rootName) {
    // The decoded lines are a temporary that lives until this full expression ends, which covers
    // the whole run() that refers to them.
    return Parser(decodeLines(data), rootName).run();
}

QByteArray RegFile::serialize(const RegistryHive& hive, const QString& rootName) {
    QString out = header() + QLatin1StringView("\r\n\r\n");
    const RegistryKey& root = hive.root();
    // The root gets its own key line only when it holds values; subkeys always spell their full
    // path from the root, so no empty root section is written.
    if (!root.values().empty()) {
        out += QLatin1Char('[') + rootName + QLatin1StringView("]\r\n");
        for (const NamedValue& v : root.values())
            out += formatValue(v.name, v.value) + QLatin1StringView("\r\n");
        out += QLatin1StringView("\r\n");
    }
    for (const RegistryKey& sub : root.subkeys())
        appendKey(out, sub, rootName + QLatin1Char('\\') + sub.name());
    return out.toUtf8();
}

QString RegFile::formatValue(const QString& name, const RegistryValue& value, QLatin1StringView lineEnd) {
    QString out = (name.isEmpty() ? QStringLiteral("@") : quote(name)) + QLatin1Char('=');
    switch (value.type()) {
    case RegistryValueType::String:
        return out + quote(value.string());
    case RegistryValueType::DWord:
        return out + QLatin1StringView("dword:") +
               QString::number(value.dword(), 16).rightJustified(8, QLatin1Char('0'));
    case RegistryValueType::Binary:
        out += QLatin1StringView("hex:");
        break;
    case RegistryValueType::Other:
        out += QLatin1StringView("hex(") + QString::number(value.typeNumber(), 16) + QLatin1StringView("):");
        break;
    }
    QString result;
    appendHexBytes(result, std::move(out), value.bytes(), lineEnd);
    return result;
}

} // namespace kv::platform
