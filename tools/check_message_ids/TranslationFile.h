#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace kv::tools {

// The messages of one Qt Linguist file, by identifier.
class TranslationFile final {
public:
    enum class State { Finished, Empty, Unfinished, Obsolete };

    // nullopt with the reason in error when the file cannot be read as a .ts file.
    static std::optional<TranslationFile> read(const QString& path, QString* error);

    // nullopt when the file holds no message with this identifier.
    std::optional<State> state(const QString& id) const;
    bool contains(const QString& id) const { return m_states.contains(id); }

private:
    QHash<QString, State> m_states;
};

} // namespace kv::tools
