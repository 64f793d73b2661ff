#pragma once

#include "platform/Result.h"

#include <QObject>

#include <optional>

namespace kv::platform {

// A program that runs with administrator rights and that this process does not wait for in
// one call: it goes on handling its events and learns of the end through `ended`. The
// program runs as root: nothing here can end it, so destroying a run that has not ended
// lets the program go on by itself (an install in it is never cut in half).
class ElevatedRun : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElevatedRun)

public:
    explicit ElevatedRun(QObject* parent = nullptr)
        : QObject(parent) {}
    ~ElevatedRun() override = default;

    // Empty while the program runs. Then its exit code, or, as Elevation::runElevated gives
    // them, AccessDenied when the request was refused or dismissed.
    virtual const std::optional<Result<int>>& result() const = 0;

Q_SIGNALS:
    // Once, when result() is set.
    void ended();
};

} // namespace kv::platform
