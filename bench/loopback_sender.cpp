// Steady traffic on the loopback interface for bench/brimlet_run.sh: STREAMS TCP connections on
// 127.0.0.1, each sending MBITS megabits a second to a reader in this process that throws the
// data away, until the process is ended. The counter monitors lo, so this is the traffic it counts.
//
// loopback_sender [STREAMS [MBITS]]   (default: 2 streams of 50 Mbit/s)

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t ChunkBytes = 16 * 1024;

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

// A listening socket on an ephemeral loopback port.
int listenOnLoopback(sockaddr_in& address) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        fail("socket");
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail("listen");
    return listener;
}

void discard(int listener) {
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0)
        fail("accept");
    std::array<char, ChunkBytes> buffer{};
    while (::read(connection, buffer.data(), buffer.size()) > 0) {
    }
}

// Paced against the start, not chunk by chunk, so that a late wake-up is made up for and the
// long-run rate is the one asked for.
void sendPaced(const sockaddr_in& address, double bytesPerSecond) {
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0 || ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        fail("connect");
    const std::array<char, ChunkBytes> chunk{};
    const Clock::time_point start = Clock::now();
    double sent = 0;
    for (;;) {
        const auto due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sent / bytesPerSecond));
        std::this_thread::sleep_until(due);
        const ssize_t written = ::write(connection, chunk.data(), chunk.size());
        if (written <= 0)
            fail("write");
        sent += static_cast<double>(written);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const int streams = argc > 1 ? std::atoi(argv[1]) : 2;
    const double megabits = argc > 2 ? std::atof(argv[2]) : 50.0;
    if (streams < 1 || megabits <= 0) {
        std::fprintf(stderr, "usage: loopback_sender [STREAMS [MBITS]]\n");
        return 2;
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i) {
        sockaddr_in address{};
        const int listener = listenOnLoopback(address);
        threads.emplace_back(discard, listener);
        threads.emplace_back(sendPaced, address, megabits * 1e6 / 8);
    }
    for (std::thread& thread : threads)
        thread.join();
    return 0;
}
