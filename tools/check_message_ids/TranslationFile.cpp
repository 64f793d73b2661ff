/*
 * Reads a Qt Linguist .ts file with a streaming XML reader and records one of four states for each
 * message identifier in a hash. state() and contains() then answer lookups from that hash, so
 * read() must succeed before anything can be asked.
 */
#include "TranslationFile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace kv::tools {

std::optional<TranslationFile> TranslationFile::read(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    TranslationFile result;
    QXmlStreamReader xml(&file);
    // Carries the identifier of the current message from its <message> start element to its
    // <translation> element. Clearing it afterwards means a second translation in the same
    // message, or one outside any message, is ignored.
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"message") {
            // A message with no id attribute leaves id empty, so neither it nor its translation is
            // recorded.
            id = xml.attributes().value(QLatin1StringView("id")).toString();
            // A message without a translation element has no text either.
            if (!id.isEmpty())
                result.m_states.insert(id, State::Empty);
        } else if (xml.name() == u"translation" && !id.isEmpty()) {
            const QStringView type = xml.attributes().value(QLatin1StringView("type"));
            // Plural forms come as <numerusform> children; any text among them counts.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // The type attribute is checked before the text. For example, type="unfinished" with
            // text gives Unfinished, and only an untyped translation whose text is blank after
            // trimming gives Empty.
            State state = State::Finished;
            if (type == u"unfinished")
                state = State::Unfinished;
            else if (type == u"obsolete" || type == u"vanished")
                state = State::Obsolete;
            else if (text.trimmed().isEmpty())
                state = State::Empty;
            // Overwrites the Empty entry that was inserted at the message's start element.
            result.m_states.insert(id, state);
            id.clear();
        }
    }
    // atEnd() also turns true on a parse error, so the loop ends either way and the error is
    // reported here with its line.
    if (xml.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return std::nullopt;
    }
    return result;
}

std::optional<TranslationFile::State> TranslationFile::state(const QString& id) const {
    const auto found = m_states.constFind(id);
    if (found == m_states.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace kv::tools
