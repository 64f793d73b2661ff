#include "platform/fake/FakePlatform.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakeNamedMutexes.h"
#include "platform/fake/FakeSystemInfo.h"

namespace kv::fake {

namespace {
// Hands the service to the platform and keeps a typed pointer for the test.
template <typename Fake, typename Setter>
Fake* install(platform::Platform& target, Setter setter) {
    auto service = std::make_unique<Fake>();
    Fake* raw = service.get();
    (target.*setter)(std::move(service));
    return raw;
}
} // namespace

FakePlatform::FakePlatform()
    : m_clock(install<FakeClock>(m_platform, &platform::Platform::setClock))
    , m_dialogs(install<FakeDialogs>(m_platform, &platform::Platform::setDialogs))
    , m_folders(install<FakeKnownFolders>(m_platform, &platform::Platform::setFolders))
    , m_mutexes(install<FakeNamedMutexes>(m_platform, &platform::Platform::setMutexes))
    , m_system(install<FakeSystemInfo>(m_platform, &platform::Platform::setSystem)) {}

FakePlatform::~FakePlatform() = default;

} // namespace kv::fake
