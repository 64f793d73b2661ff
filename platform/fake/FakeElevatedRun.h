#pragma once

#include "platform/ElevatedRun.h"

namespace kv::fake {

// A started elevated program that runs until the test ends it. One destroyed before that was
// left to run by itself, and says so to the counter it was given.
class FakeElevatedRun final : public platform::ElevatedRun {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeElevatedRun)

public:
    explicit FakeElevatedRun(int& leftRunning)
        : m_leftRunning(leftRunning) {}
    ~FakeElevatedRun() override {
        if (!m_result)
            ++m_leftRunning;
    }

    const std::optional<Result<int>>& result() const override { return m_result; }

    // The program ended with this exit code, or polkit refused it.
    void end(Result<int> result) {
        m_result = std::move(result);
        Q_EMIT ended();
    }

private:
    int& m_leftRunning;
    std::optional<Result<int>> m_result;
};

} // namespace kv::fake
