#pragma once

#include <QString>

#include <optional>

namespace kv::updater {

// The window side of an install run, as the install page T_frame_update gives it to the
// engine. The engine runs on the main thread inside the Continue click; it calls back here
// to show where it is and to let the window breathe, and reads nothing back: the page's
// Abort button reaches the engine through InstallEngine::cancel().
class InstallHost {
public:
    virtual ~InstallHost() = default;

    // One row per application to install, in the order they are walked (row numbers count
    // from 0 in that order). title is the document's title, aid its aid attribute,
    // documentIndex its place in the data module's UpdateInfoLists.
    virtual void addRow(const QString& title, const QString& aid, int documentIndex) = 0;
    // The status column of a row: IDS_4 while it is processed, IDS_7 after, IDS_5 when stopped.
    virtual void setRowStatus(int row, const QString& status) = 0;
    // The progress bar and its label. percent is 0..100, or none when the run has no total
    // (TotalBytes 0): the bar then stays where it is while the label still changes.
    virtual void showProgress(std::optional<int> percent, const QString& label) = 0;
    // Lets the window process what is waiting: repaints and the Abort click.
    virtual void pumpMessages() = 0;
};

} // namespace kv::updater
