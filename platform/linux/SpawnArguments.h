#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace kv::platform {

// The argument vector posix_spawn takes, together with the texts it points into:
// argv[0] is the program's name in the file-name encoding, the rest in the local one.
class SpawnArguments final {
    Q_DISABLE_COPY_MOVE(SpawnArguments)

public:
    SpawnArguments(const QString& program, const QStringList& arguments);

    const char* program() const { return m_argv.front(); }
    char* const* argv() const { return m_argv.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_argv;
};

} // namespace kv::platform
