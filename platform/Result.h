#pragma once

#include <QString>

#include <cassert>
#include <utility>
#include <variant>

namespace kv {

// The error half of a Result: a code that callers branch on and a message for the log.
struct Error {
    enum class Code {
        Failed,       // anything without a more precise code
        NotFound,     // a key, value, file or entry that does not exist
        WrongType,    // a value stored with another type than asked for
        AccessDenied, // the process may not do this
        Io,           // reading or writing a file failed
        BadFormat,    // data that does not parse
        Busy,         // held by another process for longer than we wait
        Network,      // no answer from a server: name lookup, connection, TLS, dropped transfer
        TimedOut,     // an answer did not come within its bound
        Cancelled,    // the user or the caller stopped it
    };

    Code code = Code::Failed;
    QString message;

    static Error notFound(QString m) { return {Code::NotFound, std::move(m)}; }
    static Error wrongType(QString m) { return {Code::WrongType, std::move(m)}; }
    static Error accessDenied(QString m) { return {Code::AccessDenied, std::move(m)}; }
    static Error io(QString m) { return {Code::Io, std::move(m)}; }
    static Error badFormat(QString m) { return {Code::BadFormat, std::move(m)}; }
    static Error failed(QString m) { return {Code::Failed, std::move(m)}; }
    static Error network(QString m) { return {Code::Network, std::move(m)}; }
    static Error timedOut(QString m) { return {Code::TimedOut, std::move(m)}; }
    static Error cancelled(QString m) { return {Code::Cancelled, std::move(m)}; }
};

// A value or an error. Engine code returns these instead of throwing, so every caller
// decides visibly what a failure means for it.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(m_state);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(m_state);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(m_state));
    }
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_state) : std::move(fallback); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const {
        assert(!ok());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, Error> m_state;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
        , m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(m_failed);
        return m_error;
    }

private:
    Error m_error;
    bool m_failed = false;
};

} // namespace kv
