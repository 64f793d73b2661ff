#pragma once

#include "platform/Platform.h"

namespace kv::fake {

class FakeClock;
class FakeDialogs;
class FakeKnownFolders;
class FakeNamedMutexes;
class FakeSystemInfo;

// A Platform made of fakes, with typed access to each so a test can set the scene.
class FakePlatform final {
    Q_DISABLE_COPY_MOVE(FakePlatform)

public:
    FakePlatform();
    ~FakePlatform();

    platform::Platform& platform() { return m_platform; }

    FakeClock& clock() const { return *m_clock; }
    FakeDialogs& dialogs() const { return *m_dialogs; }
    FakeKnownFolders& folders() const { return *m_folders; }
    FakeNamedMutexes& mutexes() const { return *m_mutexes; }
    FakeSystemInfo& system() const { return *m_system; }

private:
    platform::Platform m_platform;
    FakeClock* m_clock;
    FakeDialogs* m_dialogs;
    FakeKnownFolders* m_folders;
    FakeNamedMutexes* m_mutexes;
    FakeSystemInfo* m_system;
};

} // namespace kv::fake
