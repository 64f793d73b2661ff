#pragma once

#include "platform/UniqueFd.h"

#include <QtGlobal>

namespace kv::platform {

// The packets on a window's socket: the sender's one request, with the block's
// descriptor alongside when it hands one over, and the window's one answer. Both ends
// run on this machine, so the packets are the structures as they lie in memory.
namespace WindowWire {

constexpr quint32 requestMagic = 0x314D564B; // "KVM1"
constexpr quint32 answerMagic = 0x3141564B;  // "KVA1"
constexpr quint32 requestHasBlock = 1;
constexpr quint32 answerHandled = 0;
constexpr quint32 answerRejected = 1;

struct Request {
    quint32 magic = requestMagic;
    quint32 message = 0;
    quint64 wParam = 0;
    quint32 flags = 0;
    quint32 reserved = 0;
};

struct Answer {
    quint32 magic = answerMagic;
    quint32 status = answerHandled;
    qint64 result = 0;
};

// Sends the request, with `block` as SCM_RIGHTS when it is a descriptor (not -1).
bool sendRequest(int socket, const Request& request, int block);

struct Incoming {
    enum class Kind {
        Pending,   // nothing to read yet
        Silent,    // the peer left without a word, as a window search does
        Malformed, // something came that is not a request; it is answered with a rejection
        Request,
    };
    Kind kind = Kind::Pending;
    Request request;
    UniqueFd block; // the descriptor that came with a request that announces one
};
// Reads a request without waiting. Every descriptor that came along is closed but the
// block a well-formed request announces, so none stays open in this process by accident.
Incoming receiveRequest(int socket);

void sendAnswer(int socket, const Answer& answer);

enum class AnswerWait { Answered, TimedOut, NoAnswer };
// Waits, as long as the socket's receive timeout lets it, for the window's answer.
AnswerWait receiveAnswer(int socket, Answer& answer);

} // namespace WindowWire

} // namespace kv::platform
