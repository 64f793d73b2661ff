#pragma once

#include "platform/Result.h"

#include <QDomElement>
#include <QString>

// How the update information's texts and numbers are read. Shared by the handles of the
// document; the pages use the handles, not these.
namespace kv::updater::updateinfo {

// The text of the first child element of that name; empty when there is none, as a reader
// that asks for a missing child gets an empty one.
QString childText(const QDomElement& parent, const QString& name);

// The text of the first child element of that name as a decimal integer within [min, max]
// (blanks around it and a sign are allowed). A missing child, an empty text, anything else
// than a decimal number or a value out of range is a BadFormat error that names the element
// and its line.
kv::Result<qint64> childInteger(const QDomElement& parent, const QString& name, qint64 min, qint64 max);

// "line 12" for an element read from text, empty for one made in memory.
QString placeOf(const QDomElement& element);

} // namespace kv::updater::updateinfo
