#include "platform/Platform.h"
#include "platform/linux/AclSharedAccess.h"
#include "platform/linux/AttributeLockedFiles.h"
#include "platform/linux/FileRegistryStore.h"
#include "platform/linux/FlockNamedMutexes.h"
#include "platform/linux/LinuxAdapterInventory.h"
#include "platform/linux/LinuxAddressTable.h"
#include "platform/linux/LinuxInterfaceTable.h"
#include "platform/linux/LinuxKnownFolders.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/PppdPhonebook.h"
#include "platform/linux/PppdRemoteAccess.h"
#include "platform/linux/SocketWindowMessaging.h"
#include "platform/linux/SpawnProcessRunner.h"
#include "platform/linux/SpawnProgramStarter.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/XdgAutostartEntries.h"

namespace kv::platform {

// The real machine, without the services only the updater uses (createLinux adds them): the
// network and signature services, the Internet state, the command-line hand-over, the
// administrator's rights and the restart. Each of those loads libraries of its own (libcurl,
// OpenSSL, Qt Network, Qt D-Bus) that the counter would otherwise carry for nothing.
// Dialogs need a widget toolkit, so a program's main() adds them (kv_platform_widgets) once its
// QApplication exists.
std::unique_ptr<Platform> Platform::createLinuxLocal() {
    auto platform = std::make_unique<Platform>();
    platform->setRegistry(std::make_unique<FileRegistryStore>());
    platform->setAutostart(std::make_unique<XdgAutostartEntries>());
    platform->setFolders(std::make_unique<LinuxKnownFolders>());
    platform->setSystem(std::make_unique<LinuxSystemInfo>());
    platform->setMutexes(std::make_unique<FlockNamedMutexes>());
    platform->setClock(std::make_unique<SystemClock>());
    platform->setWindowMessaging(std::make_unique<SocketWindowMessaging>());
    platform->setPrograms(std::make_unique<SpawnProgramStarter>());
    platform->setInterfaces(std::make_unique<LinuxInterfaceTable>());
    platform->setAddresses(std::make_unique<LinuxAddressTable>());
    platform->setRemoteAccess(std::make_unique<PppdRemoteAccess>());
    platform->setSharedAccess(std::make_unique<AclSharedAccess>());
    platform->setAdapterInventory(std::make_unique<LinuxAdapterInventory>());
    platform->setPhonebook(std::make_unique<PppdPhonebook>());
    platform->setProcessRunner(std::make_unique<SpawnProcessRunner>());
    platform->setLockedFiles(std::make_unique<AttributeLockedFiles>());
    return platform;
}

} // namespace kv::platform
