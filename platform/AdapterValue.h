#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace kv::platform {

// One property value of a network adapter as the inventory gives it: nothing (null), a
// text, an integer, a truth value or a list of texts. A value type.
class AdapterValue {
public:
    enum class Type { Null, Text, Integer, Boolean, TextArray };

    AdapterValue() = default; // null

    static AdapterValue text(QString value) { return AdapterValue(Storage(std::move(value))); }
    static AdapterValue integer(qint64 value) { return AdapterValue(Storage(value)); }
    static AdapterValue boolean(bool value) { return AdapterValue(Storage(value)); }
    static AdapterValue textArray(QStringList value) { return AdapterValue(Storage(std::move(value))); }

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Of the matching type only.
    const QString& toText() const { return std::get<QString>(m_value); }
    qint64 toInteger() const { return std::get<qint64>(m_value); }
    bool toBoolean() const { return std::get<bool>(m_value); }
    const QStringList& toTextArray() const { return std::get<QStringList>(m_value); }

    friend bool operator==(const AdapterValue&, const AdapterValue&) = default;

private:
    // In the order of Type.
    using Storage = std::variant<std::monostate, QString, qint64, bool, QStringList>;
    explicit AdapterValue(Storage value)
        : m_value(std::move(value)) {}

    Storage m_value;
};

} // namespace kv::platform
