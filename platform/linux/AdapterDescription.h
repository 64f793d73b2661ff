#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kv::platform {

// The text that names a network adapter to the user. The interface table and the adapter
// inventory both describe adapters through this, because the counter finds the chosen
// adapter again by comparing the two.
class AdapterDescription final {
public:
    // Dial-up interfaces all carry this description; the dial-up entry tells them apart.
    static QString wanDescription();

    // PPP and SLIP interfaces: wanDescription(). Others: the model name that the udev
    // database holds for the interface with the interface name in brackets
    // ("I350 Gigabit (enp3s0f1)"), else the interface name alone. A machine often has two
    // adapters of one model, and the counter finds the chosen adapter by its description:
    // the interface name keeps each adapter's description its own, and unlike a number given
    // in the order the adapters were found, it stays the same when another adapter comes.
    static QString describe(const QString& interfaceName, std::uint32_t interfaceIndex, bool dialUp);

    // The model name in the text of a udev database entry, or empty. An entry that names
    // another interface is not this one's: the database describes the host's interfaces
    // only, so inside a network namespace the same index can belong to another device.
    static QString modelName(const QByteArray& udevEntry, const QString& interfaceName);
};

} // namespace kv::platform
