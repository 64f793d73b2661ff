#pragma once

#include "platform/RemoteAccess.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace kv::platform {

// Active dial-up connections as pppd leaves them: a pppd started with "linkname <entry>"
// writes its process id (and, once it has one, its interface name) to /run/ppp-<entry>.pid.
// A connection is active while that process is a running pppd; it is connected while its
// interface is up. The handle of a connection is its pppd's process id.
//
// The query runs once a second while a dial-up interface exists, so it reads the folder
// and the files into fixed buffers and allocates nothing.
class PppdRemoteAccess final : public RemoteAccess {
    Q_DISABLE_COPY_MOVE(PppdRemoteAccess)

public:
    PppdRemoteAccess();
    ~PppdRemoteAccess() override;

    bool queryActive() override;
    int activeCount() const override { return m_count; }
    QString entryName(int position) const override;
    std::int64_t handle(int position) const override;
    Result<ConnectionState> connectStatus(std::int64_t handle) override;

private:
    static constexpr std::size_t entryCapacity = 256;
    static constexpr std::size_t interfaceCapacity = 32;

    struct Record {
        std::array<char, entryCapacity> entry{};
        std::int64_t pid = 0;
        bool operator==(const Record& other) const;
    };

    bool readPidFile(const char* entry, std::int64_t* pid, char* interfaceName) const;
    bool isPppd(std::int64_t pid) const;
    void insertSorted(const Record& record);
    const Record* find(std::int64_t handle) const;

    QByteArray m_runDir; // with a trailing slash
    QByteArray m_procDir;
    QByteArray m_sysClassNet;
    std::vector<char> m_directoryBuffer;
    std::array<Record, maxListed> m_records{};
    std::array<Record, maxListed> m_previous{};
    int m_count = 0;
    int m_previousCount = 0;
};

} // namespace kv::platform
