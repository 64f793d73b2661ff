#include "platform/widgets/XcbDisplayWatch.h"

#include "platform/SessionEndNotifier.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <cstdlib>
#include <xcb/xcb.h>

namespace kv::platform {

namespace {

// The message handler is process-wide, and so is what it needs.
xcb_connection_t* g_connection = nullptr;
SessionEndNotifier* g_notifier = nullptr;
QtMessageHandler g_previousHandler = nullptr;
std::atomic<bool> g_ending{false};

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
    // The windowing system's last words come from the main thread; a worker thread's warning
    // could not run the session's end anyway. Warnings while the end runs pass by.
    if (type != QtWarningMsg || QThread::currentThread() != QCoreApplication::instance()->thread() ||
        xcb_connection_has_error(g_connection) == 0 || g_ending.exchange(true))
        return;
    g_notifier->announce();
    std::exit(0);
}

} // namespace

XcbDisplayWatch::XcbDisplayWatch(SessionEndNotifier& notifier) {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || g_connection != nullptr)
        return;
    g_connection = x11->connection();
    g_notifier = &notifier;
    g_previousHandler = qInstallMessageHandler(onMessage);
    m_watching = true;
}

XcbDisplayWatch::~XcbDisplayWatch() {
    if (!m_watching)
        return;
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_notifier = nullptr;
    g_connection = nullptr;
}

} // namespace kv::platform
