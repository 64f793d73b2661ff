#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;

namespace kv::updater {

class WizardPageHost;

// The wizard's last page: a closing text, Abort turned into Close, and the offer to restart
// the computer when an update left a replacement script for the next start. Its texts are
// set once: the language menu is off from the selection page on, so they cannot change.
class T_frame_summary final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_frame_summary)

public:
    static constexpr QSize DesignSize{358, 293};

    // Created in the wizard's panMain.
    T_frame_summary(WizardPageHost& host, QWidget* parent);
    ~T_frame_summary() override;

    // Set before ShowSummary when a replacement script waits for the next start.
    bool RestartNeeded = false;

    // Makes this the last page: Abort closes (after the restart question), Continue is off.
    // A text that is blank shows no summary box at all.
    void ShowSummary(const QString& text);
    // The close handler that ShowSummary binds to the wizard's Abort button.
    void bbtnCancelClick();

    QLabel* lblHeader() const { return m_lblHeader; }
    QScrollArea* scrollboxApps() const { return m_scrollboxApps; }

private:
    WizardPageHost& m_host;
    QLabel* m_lblHeader = nullptr;
    QScrollArea* m_scrollboxApps = nullptr;
    QLabel* m_lblSummary = nullptr;
};

} // namespace kv::updater
