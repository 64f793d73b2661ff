#pragma once

#include "platform/FileLock.h"

#include <QString>
#include <QStringList>

namespace kv {

// The journals of one running instance, in the user's folder that every session of the user
// shares (two logins with one home). Each instance holds a slot, a lock file it keeps locked
// while it runs, and names its journals by it: the running block's journal "running-block"
// and the blocks that wait "running-block-<start>" for the first slot (the names earlier
// versions used for all), "running-block.2" and "running-block.2-<start>" for the second,
// and so on. The kernel lets go of the lock when the instance ends, however it ends; so a
// start takes over only the journals of slots whose holder has ended, never those of an
// instance still running.
class JournalSlot final {
    Q_DISABLE_COPY_MOVE(JournalSlot)

public:
    // Takes the first slot that no running instance holds. Where no lock can be had at all
    // (a folder this user cannot write), the first slot's names are used without one.
    explicit JournalSlot(QString folder);

    // The running block's journal of the slot held.
    const QString& runningPath() const { return m_runningPath; }
    // The running block's journal of the first slot, in a folder.
    static QString firstRunningPath(const QString& folder);

    // Takes over what instances that have ended left: the running block's journal and the
    // waiting blocks of every slot nobody holds, and this slot's own running block's journal
    // from its previous holder. Each moves under this slot's name for a waiting block. Gives
    // the journals to store: this slot's waiting blocks, oldest first, then those that stay
    // where they lie (unreadable ones, and any whose new name was taken).
    QStringList adoptEnded() const;

private:
    static QString runningPathOf(const QString& folder, int slot);
    static QString lockPathOf(const QString& folder, int slot);
    // Moves the journals of a slot whose holder has ended under this slot's names; gives
    // those that stay where they are.
    QStringList takeOver(int slot) const;

    QString m_folder;
    int m_slot = 1;
    QString m_runningPath;
    platform::FileLock m_lock;
};

} // namespace kv
