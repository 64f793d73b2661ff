#pragma once

#include "platform/ProgramStarter.h"

namespace kv::platform {

// Programs are started with posix_spawn, their parameters split into words as a
// command line would be; documents and addresses go to xdg-open, which in a process that root
// runs for a user through pkexec runs as that user (UserSpawn). A thread per started program
// collects its exit so none lingers as a zombie.
class SpawnProgramStarter final : public ProgramStarter {
public:
    Result<void> start(const QString& program, const QString& parameters) override;
};

} // namespace kv::platform
