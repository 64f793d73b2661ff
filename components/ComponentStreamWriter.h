#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// Writes the binary component stream: the signature "TPF0", a component's class and
// name, its properties as tagged values, and the ends of its property and child lists.
// Integers are little-endian and take the smallest of 8, 16 or 32 bits that holds them.
class ComponentStreamWriter final {
public:
    enum Tag : quint8 {
        Null = 0,
        List = 1,
        Int8 = 2,
        Int16 = 3,
        Int32 = 4,
        String = 6,
        Ident = 7,
        False = 8,
        True = 9,
        Binary = 10,
        LString = 12,
        Utf8String = 20,
    };

    explicit ComponentStreamWriter(QByteArray& out)
        : m_out(out) {}

    void writeSignature();
    void beginComponent(const QByteArray& className, const QString& name);
    // A property's name; a property of an owned object is named by its dotted path.
    void writePropertyName(const QByteArray& name);
    void writeInteger(qint32 value);
    void writeBoolean(bool value);
    void writeString(const QString& value);
    void writeIdent(const QByteArray& name);
    void writeBinary(QByteArrayView bytes);
    void beginList();
    void endList();
    void endProperties();
    void endChildren();

    // A length byte and at most 255 bytes.
    static QByteArray shortString(QByteArrayView bytes);

private:
    void writeTag(Tag tag) { m_out.append(static_cast<char>(tag)); }
    void writeU32(quint32 value);

    QByteArray& m_out;
};

} // namespace kv
