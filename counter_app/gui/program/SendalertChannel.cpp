#include "counter_app/gui/program/SendalertChannel.h"

#include "components/alert/IconFile.h"
#include "components/alert/TSendalertinfo.h"
#include "counter_app/gui/pictures/ProgramPictures.h"

namespace kv {

SendalertChannel::SendalertChannel(platform::Platform& platform)
    : m_sender(std::make_unique<TSendalertinfo>(platform)) {
    // The name the component has on the data module; a message centre reads it from the stream.
    m_sender->setObjectName(QStringLiteral("sendalertInfo"));
}

SendalertChannel::~SendalertChannel() = default;

void SendalertChannel::setHeader(const QString& header) {
    m_sender->setHeader(header);
}

void SendalertChannel::setMaxBlend(quint8 value) {
    m_sender->setMaxBlend(value);
}

void SendalertChannel::setMessageText(const QStringList& lines) {
    m_sender->setMessageText(lines);
}

void SendalertChannel::setLinkbefehl(const QString& command) {
    m_sender->setLinkbefehl(command);
}

void SendalertChannel::setUseLink(bool on) {
    m_sender->setUseLink(on);
}

int SendalertChannel::displayDuration() const {
    return m_sender->DisplayDuration();
}

void SendalertChannel::setDisplayDuration(int ms) {
    m_sender->setDisplayDuration(ms);
}

void SendalertChannel::setHeigth(int pixels) {
    m_sender->setHeigth(pixels);
}

void SendalertChannel::setServername(const QString& name) {
    m_sender->setServername(name);
}

void SendalertChannel::setPicture(const QString& resourceName) {
    if (ProgramPictures::resourceFile(resourceName).isEmpty()) {
        qWarning("brimlet: no picture named %s", qPrintable(resourceName));
        return;
    }
    // The only picture by name is the program's icon, which is an icon resource: it travels as one.
    const AlertPicture picture = IconFile::alertPicture(ProgramPictures::mainIcon());
    if (picture.isEmpty()) {
        qWarning("brimlet: picture %s cannot be drawn", qPrintable(resourceName));
        return;
    }
    m_sender->setPicture(picture);
}

void SendalertChannel::send() {
    m_sender->Send();
}

} // namespace kv
