/*
 * Holds one owned object for each operating-system service and hands out references to them. Each
 * setter moves a unique_ptr into its slot and destroys whatever object held that slot before. Each
 * accessor passes its slot through require, which asserts that the slot is filled and returns the
 * object. A factory or a test must therefore fill every slot a program uses before that program
 * calls the matching accessor. The accessors are const but return non-const references, so callers
 * may change a service's state through a const Platform.
 */
#include "platform/Platform.h"

#include "platform/AdapterInventory.h"
#include "platform/AddressTable.h"
#include "platform/AutostartEntries.h"
#include "platform/Clock.h"
#include "platform/CodeSignatureCheck.h"
#include "platform/Dialogs.h"
#include "platform/Elevation.h"
#include "platform/HttpClient.h"
#include "platform/InterfaceTable.h"
#include "platform/InternetState.h"
#include "platform/KnownFolders.h"
#include "platform/LockedFiles.h"
#include "platform/NamedMutex.h"
#include "platform/Phonebook.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramStarter.h"
#include "platform/RegistryStore.h"
#include "platform/RemoteAccess.h"
#include "platform/SharedAccess.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/SystemShutdown.h"
#include "platform/WindowMessaging.h"

namespace kv::platform {

namespace {
// Returns the object without taking it out of the slot. The check runs only in builds where
// Q_ASSERT is compiled in, so every slot a program reads must be set in all builds.
template <typename T> T& require(const std::unique_ptr<T>& service) {
    Q_ASSERT_X(service, "Platform", "service used before it was set");
    return *service;
}
} // namespace

// Both are defaulted here, not in the header, because destroying a unique_ptr needs the complete
// type. Only this file includes every service header; the header just declares the classes.
Platform::Platform() = default;
// Members are destroyed in the reverse order of their declaration, so m_lockedFiles goes first and
// m_registry last.
Platform::~Platform() = default;

// One line per service: the accessors and setters read best as two tables.
// clang-format off
RegistryStore& Platform::registry() const { return require(m_registry); }
AutostartEntries& Platform::autostart() const { return require(m_autostart); }
KnownFolders& Platform::folders() const { return require(m_folders); }
SystemInfo& Platform::system() const { return require(m_system); }
NamedMutexes& Platform::mutexes() const { return require(m_mutexes); }
Clock& Platform::clock() const { return require(m_clock); }
Dialogs& Platform::dialogs() const { return require(m_dialogs); }
WindowMessaging& Platform::windowMessaging() const { return require(m_windowMessaging); }
ProgramStarter& Platform::programs() const { return require(m_programs); }
InterfaceTable& Platform::interfaces() const { return require(m_interfaces); }
AddressTable& Platform::addresses() const { return require(m_addresses); }
RemoteAccess& Platform::remoteAccess() const { return require(m_remoteAccess); }
SharedAccess& Platform::sharedAccess() const { return require(m_sharedAccess); }
AdapterInventory& Platform::adapterInventory() const { return require(m_adapterInventory); }
Phonebook& Platform::phonebook() const { return require(m_phonebook); }
CodeSignatureCheck& Platform::codeSignatures() const { return require(m_codeSignatures); }
ProcessRunner& Platform::processRunner() const { return require(m_processRunner); }
SystemShutdown& Platform::shutdown() const { return require(m_shutdown); }
HttpClientFactory& Platform::http() const { return require(m_http); }
InternetState& Platform::internetState() const { return require(m_internetState); }
Elevation& Platform::elevation() const { return require(m_elevation); }
SingleInstance& Platform::singleInstance() const { return require(m_singleInstance); }
// Like every accessor, it returns the same object on each call until its setter replaces it. A
// caller may keep the reference only while no setter runs.
LockedFiles& Platform::lockedFiles() const { return require(m_lockedFiles); }

// A second call destroys the earlier object at once, so any reference kept from registry() then
// points to freed memory. Passing null empties the slot, and the next registry() trips the
// assertion in require.
void Platform::setRegistry(std::unique_ptr<RegistryStore> service) { m_registry = std::move(service); }
void Platform::setAutostart(std::unique_ptr<AutostartEntries> service) { m_autostart = std::move(service); }
void Platform::setFolders(std::unique_ptr<KnownFolders> service) { m_folders = std::move(service); }
void Platform::setSystem(std::unique_ptr<SystemInfo> service) { m_system = std::move(service); }
void Platform::setMutexes(std::unique_ptr<NamedMutexes> service) { m_mutexes = std::move(service); }
void Platform::setClock(std::unique_ptr<Clock> service) { m_clock = std::move(service); }
void Platform::setDialogs(std::unique_ptr<Dialogs> service) { m_dialogs = std::move(service); }
void Platform::setWindowMessaging(std::unique_ptr<WindowMessaging> service) {
    m_windowMessaging = std::move(service);
}
void Platform::setPrograms(std::unique_ptr<ProgramStarter> service) { m_programs = std::move(service); }
void Platform::setInterfaces(std::unique_ptr<InterfaceTable> service) { m_interfaces = std::move(service); }
void Platform::setAddresses(std::unique_ptr<AddressTable> service) { m_addresses = std::move(service); }
void Platform::setRemoteAccess(std::unique_ptr<RemoteAccess> service) { m_remoteAccess = std::move(service); }
void Platform::setSharedAccess(std::unique_ptr<SharedAccess> service) { m_sharedAccess = std::move(service); }
void Platform::setAdapterInventory(std::unique_ptr<AdapterInventory> service) {
    m_adapterInventory = std::move(service);
}
void Platform::setPhonebook(std::unique_ptr<Phonebook> service) { m_phonebook = std::move(service); }
void Platform::setCodeSignatures(std::unique_ptr<CodeSignatureCheck> service) {
    m_codeSignatures = std::move(service);
}
void Platform::setProcessRunner(std::unique_ptr<ProcessRunner> service) { m_processRunner = std::move(service); }
void Platform::setShutdown(std::unique_ptr<SystemShutdown> service) { m_shutdown = std::move(service); }
void Platform::setHttp(std::unique_ptr<HttpClientFactory> service) { m_http = std::move(service); }
void Platform::setInternetState(std::unique_ptr<InternetState> service) {
    m_internetState = std::move(service);
}
void Platform::setElevation(std::unique_ptr<Elevation> service) { m_elevation = std::move(service); }
void Platform::setSingleInstance(std::unique_ptr<SingleInstance> service) {
    m_singleInstance = std::move(service);
}
// All setters follow this one pattern, so adding a service means adding a slot, an accessor and a
// setter in the header, and a line in each table here.
void Platform::setLockedFiles(std::unique_ptr<LockedFiles> service) { m_lockedFiles = std::move(service); }

// clang-format on

} // namespace kv::platform
