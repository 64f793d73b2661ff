#include "platform/linux/SpawnArguments.h"

#include <QFile>

namespace kv::platform {

SpawnArguments::SpawnArguments(const QString& program, const QStringList& arguments) {
    m_storage.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    m_storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        m_storage.push_back(argument.toLocal8Bit());
    // The pointers are taken only once the storage has stopped growing.
    m_argv.reserve(m_storage.size() + 1);
    for (QByteArray& argument : m_storage)
        m_argv.push_back(argument.data());
    m_argv.push_back(nullptr);
}

} // namespace kv::platform
