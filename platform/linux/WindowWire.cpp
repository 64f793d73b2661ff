/*
 * Moves fixed-size Request and Answer structures over a SEQPACKET window socket, each as one
 * packet. sendRequest can attach one descriptor as SCM_RIGHTS. receiveRequest reads without
 * waiting, wraps every descriptor that arrived in a UniqueFd, and sorts the packet into Pending,
 * Silent, Malformed or Request. The window answers with sendAnswer, and the sender waits for that
 * answer in receiveAnswer.
 */
#include "platform/linux/WindowWire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <vector>

namespace kv::platform::WindowWire {

bool sendRequest(int socket, const Request& request, int block) {
    Request packet = request;
    iovec data{&packet, sizeof packet};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    // The control message is attached only when there is a descriptor; without one, msg_control
    // stays null and only the packet goes.
    if (block >= 0) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(rights), &block, sizeof(int));
    }
    ssize_t sent;
    do {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error rather than a SIGPIPE that would
        // end the process.
        sent = ::sendmsg(socket, &header, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(sizeof packet);
}

Incoming receiveRequest(int socket) {
    Incoming incoming;
    iovec data{&incoming.request, sizeof incoming.request};
    // There is room for four descriptors, so a peer that sends several still gets them all closed
    // here. Any more than that sets MSG_CTRUNC and fails the check below.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t received;
    do {
        // MSG_CMSG_CLOEXEC keeps received descriptors from passing into programs this process
        // starts later.
        received = ::recvmsg(socket, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    } while (received < 0 && errno == EINTR);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return incoming;
    std::vector<UniqueFd> descriptors;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // Each rights message holds a run of ints after its header: one descriptor gives
        // CMSG_LEN(4) - CMSG_LEN(0) = 4 bytes, so a count of 1.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            descriptors.emplace_back(fd);
        }
    }
    const Request& request = incoming.request;
    // A request is accepted only when it is exactly one whole Request, carries the right magic,
    // was not truncated, and brings one descriptor when flags say so and none otherwise.
    // Descriptors left in the vector are closed on return.
    const bool wellFormed = received == static_cast<ssize_t>(sizeof request) && request.magic == requestMagic &&
                            (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 &&
                            descriptors.size() == ((request.flags & requestHasBlock) != 0 ? 1U : 0U);
    if (wellFormed) {
        incoming.kind = Incoming::Kind::Request;
        if (!descriptors.empty())
            incoming.block = std::move(descriptors.front());
    } else {
        incoming.kind = received > 0 ? Incoming::Kind::Malformed : Incoming::Kind::Silent;
    }
    return incoming;
}

// MSG_DONTWAIT keeps a peer that no longer reads from blocking the window; the outcome is not
// checked.
void sendAnswer(int socket, const Answer& answer) {
    ::send(socket, &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT);
}

AnswerWait receiveAnswer(int socket, Answer& answer) {
    ssize_t received;
    do {
        received = ::recv(socket, &answer, sizeof answer, 0);
    } while (received < 0 && errno == EINTR);
    // With SO_RCVTIMEO set, EAGAIN means the timeout ran out. A closed peer returns 0 bytes and
    // counts as NoAnswer.
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return AnswerWait::TimedOut;
    if (received != static_cast<ssize_t>(sizeof answer) || answer.magic != answerMagic)
        return AnswerWait::NoAnswer;
    return AnswerWait::Answered;
}

} // namespace kv::platform::WindowWire
