#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kv {

// One tagged value of a component stream.
struct StreamValue {
    enum class Kind { Integer, Float, String, Ident, Boolean, Binary, List, Nil, Set };
    Kind kind = Kind::Nil;
    qint64 integer = 0;
    double number = 0;
    bool boolean = false;
    QString text;             // strings, identifiers
    QByteArray bytes;         // binary data
    QList<StreamValue> items; // lists; the identifiers of a set
};

struct StreamProperty {
    QByteArray name;
    StreamValue value;
};

struct StreamedComponentData {
    QByteArray className;
    QString name;
    QList<StreamProperty> properties;
    QList<StreamedComponentData> children;
};

// Reads a binary component stream ("TPF0"). Streams come from other programs, so every
// length is checked against the bytes that are there; anything malformed is an error,
// never a read beyond the end.
class ComponentStreamReader final {
public:
    static Result<StreamedComponentData> read(QByteArrayView stream);
};

} // namespace kv
