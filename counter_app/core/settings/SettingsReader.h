#pragma once

#include "platform/registry/Registry.h"

#include <QString>

#include <optional>

namespace kv {

class ErrorLog;

// The values of one open settings key as the load reads them: a value that is missing, or
// kept with another type than the setting has (a hand edit), counts as absent, so its
// default applies; the second case is logged. A key that could not be opened holds nothing.
class SettingsReader final {
    Q_DISABLE_COPY_MOVE(SettingsReader)

public:
    SettingsReader(const platform::Registry& registry, bool open, ErrorLog& log);

    std::optional<qint32> integer(const QString& name) const;
    std::optional<bool> boolean(const QString& name) const;
    std::optional<QString> string(const QString& name) const;

    // Whether opening the key worked; a key that is not there is no error worth a line.
    static bool opened(const Result<void>& open, ErrorLog& log);

private:
    template <typename T> std::optional<T> take(Result<T> read) const;

    const platform::Registry& m_registry;
    const bool m_open;
    ErrorLog& m_log;
};

} // namespace kv
