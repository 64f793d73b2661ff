#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Documents of an update service that answers badly on purpose, made where they are needed
// (tests and benchmarks) rather than kept as large files: a GetUpdateInfo answer and its parts,
// and a service description.
namespace kv::test::hostile {

// A SOAP 1.1 answer to GetUpdateInfo with the given return part and, after the response
// element, the multi-references it points to.
QByteArray answer(const QByteArray& returnPart, const QByteArray& references = {});
// `open` `depth` times, a letter, `close` `depth` times.
QByteArray nested(const QByteArray& open, const QByteArray& close, int depth);
// The lines of a document whose elements nest `depth` deep, one tag a line.
QStringList nestedLines(int depth);
// A return part with one array item per line.
QByteArray items(const QStringList& lines);
// An answer whose array and each of its `count` items are multi-references, after the array.
QByteArray byReference(int count);
// An answer whose return part holds `uses` items that all refer to one text of `length`
// characters, after the response.
QByteArray sharedText(int uses, int length);
// An answer that uses a 4,000-character entity `uses` times.
QByteArray repeatedEntity(int uses);
// An answer whose return part carries `count` attributes.
QByteArray attributes(int count);
// An answer of one-letter items, at least `bytes` long.
QByteArray oneLetterItems(qsizetype bytes);
// A service description that names `endpoint` and holds elements nested `depth` deep.
QByteArray description(const QString& endpoint, int depth);

} // namespace kv::test::hostile
