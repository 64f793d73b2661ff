#pragma once

#include <QObject>
#include <QStringList>

namespace kv::platform {

// One instance of a program per login session, with the hand-over of a later start's
// command line to the running instance. The running instance announces each handed-over
// list of arguments (the first item being the first parameter of that start).
class SingleInstance : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Claim {
        First,      // no other instance runs: this one now answers later starts
        HandedOver, // another instance runs and took the arguments: this process ends
        Unanswered, // another instance holds the name but did not take the arguments
    };

    explicit SingleInstance(QObject* parent = nullptr)
        : QObject(parent) {}
    ~SingleInstance() override = default;

    // Claims the name for this process, or hands the arguments to the process that has it.
    virtual Claim claim(const QString& name, const QStringList& arguments) = 0;

Q_SIGNALS:
    void argumentsReceived(const QStringList& arguments);
};

} // namespace kv::platform
