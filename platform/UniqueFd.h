#pragma once

namespace kv::platform {

// The one owner of a raw file descriptor: closes it on destruction, hands it on when
// moved. It names no system header, so code outside the platform layer may hold one.
class UniqueFd final {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int fd) noexcept
        : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const noexcept { return m_fd; }
    bool valid() const noexcept { return m_fd >= 0; }
    // Gives the descriptor up without closing it; the caller owns it from here on.
    [[nodiscard]] int release() noexcept {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes the descriptor held, if any, and takes fd. False when the close reported a
    // failure (errno tells which): on some file systems the last write errors show up
    // only there.
    bool reset(int fd = -1) noexcept;

private:
    int m_fd = -1;
};

} // namespace kv::platform
