#include "counter_app/core/store/JournalSlot.h"

#include "counter_app/core/store/RunningBlockJournal.h"
#include "platform/FolderEntry.h"

#include <QDir>

#include <set>

namespace kv {

namespace {
const QString journalName = QStringLiteral("running-block");
constexpr int maxSlots = 1000;

bool digitsOnly(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The slot a journal's file name belongs to ("running-block", "running-block-<start>",
// "running-block.<n>", "running-block.<n>-<start>"); 0 for any other name.
int slotOf(const QString& name) {
    if (!name.startsWith(journalName))
        return 0;
    QStringView rest = QStringView(name).mid(journalName.size());
    int slot = 1;
    if (rest.startsWith(u'.')) {
        rest = rest.mid(1);
        const qsizetype dash = rest.indexOf(u'-');
        const QStringView number = dash < 0 ? rest : rest.left(dash);
        if (!digitsOnly(number))
            return 0; // a lock file, or a name of no slot
        slot = number.toInt();
        if (slot < 2)
            return 0;
        rest = dash < 0 ? QStringView() : rest.mid(dash);
    }
    if (rest.isEmpty())
        return slot;
    return rest.startsWith(u'-') && digitsOnly(rest.mid(1)) ? slot : 0;
}
} // namespace

JournalSlot::JournalSlot(QString folder)
    : m_folder(std::move(folder)) {
    QDir().mkpath(m_folder);
    for (int slot = 1; slot <= maxSlots; ++slot) {
        Result<platform::FileLock> lock = platform::FileLock::tryLock(lockPathOf(m_folder, slot));
        if (lock) {
            m_slot = slot;
            m_lock = std::move(*lock);
            break;
        }
        // Busy: a running instance has it. Anything else at that name is passed by.
        if (lock.error().code != Error::Code::Busy && lock.error().code != Error::Code::AccessDenied)
            break;
    }
    m_runningPath = runningPathOf(m_folder, m_slot);
}

QString JournalSlot::firstRunningPath(const QString& folder) {
    return runningPathOf(folder, 1);
}

QString JournalSlot::runningPathOf(const QString& folder, int slot) {
    return folder + QLatin1Char('/') + journalName + (slot == 1 ? QString() : QLatin1Char('.') + QString::number(slot));
}

QString JournalSlot::lockPathOf(const QString& folder, int slot) {
    return runningPathOf(folder, slot) + QStringLiteral(".lock");
}

QStringList JournalSlot::adoptEnded() const {
    std::set<int> slots;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (const int slot = slotOf(name); slot > 0 && slot != m_slot)
            slots.insert(slot);
    }
    QStringList stayed;
    for (const int slot : slots) {
        // Held while its journals move, so two starts never take over the same slot.
        const Result<platform::FileLock> ended = platform::FileLock::tryLock(lockPathOf(m_folder, slot));
        if (ended)
            stayed += takeOver(slot);
    }
    stayed += takeOver(m_slot);
    return RunningBlockJournal::unstoredPaths(m_runningPath) + stayed;
}

QStringList JournalSlot::takeOver(int slot) const {
    QStringList stayed;
    const QString running = runningPathOf(m_folder, slot);
    const RunningBlockJournal journal(running);
    const Result<std::optional<SessionBlock>> block = journal.read();
    if (!block) {
        stayed.append(running);
    } else if (*block) {
        // The block of a run that did not end waits like one whose write failed. This slot's
        // own running block's journal moves out of the way of the next one the same way.
        const QString waiting = RunningBlockJournal::unstoredPath(m_runningPath, (*block)->start);
        if (!platform::renameToFreeName(running, waiting).valueOr(false))
            stayed.append(running);
    }
    if (slot == m_slot)
        return stayed;
    for (const QString& path : RunningBlockJournal::unstoredPaths(running)) {
        const QString waiting = m_runningPath + path.mid(running.size());
        if (!platform::renameToFreeName(path, waiting).valueOr(false))
            stayed.append(path);
    }
    return stayed;
}

} // namespace kv
