/*
 * Wraps registry reads for the settings load. Each typed read goes through take(), which yields a
 * value only when the key was opened and the read worked, and which logs every failure except a
 * missing value under the load's prefix.
 */
#include "counter_app/core/settings/SettingsReader.h"

#include "counter_app/core/outputs/ErrorLog.h"

namespace kv {

namespace {
// The load's lines in the error log carry the name the log's readers know it by.
const QString logPrefix = QStringLiteral("[T_dm.LoadSettings] ");
} // namespace

SettingsReader::SettingsReader(const platform::Registry& registry, bool open, ErrorLog& log)
    : m_registry(registry)
    , m_open(open)
    , m_log(log) {
}

std::optional<qint32> SettingsReader::integer(const QString& name) const {
    return take(m_registry.readInteger(name));
}

std::optional<bool> SettingsReader::boolean(const QString& name) const {
    return take(m_registry.readBool(name));
}

std::optional<QString> SettingsReader::string(const QString& name) const {
    return take(m_registry.readString(name));
}

template <typename T> std::optional<T> SettingsReader::take(Result<T> read) const {
    // A key that was not opened yields nothing and logs nothing, whatever the read returned.
    if (!m_open)
        return std::nullopt;
    if (read)
        return std::move(*read);
    // Every error except NotFound is logged, once per value read.
    if (read.error().code != Error::Code::NotFound)
        m_log.LogError(logPrefix + read.error().message);
    return std::nullopt;
}

bool SettingsReader::opened(const Result<void>& open, ErrorLog& log) {
    if (!open && open.error().code != Error::Code::NotFound)
        log.LogError(logPrefix + open.error().message);
    return open.ok();
}

} // namespace kv
