#pragma once

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/gui/options/T_options.h"
#include "platform/Platform.h"

#include <QCommandLineParser>
#include <QList>

#include <memory>

class QCoreApplication;

namespace kv {

// What the demos of the options window start from: their command line (--language 1..4,
// --page 0..4 and the demo's own options) and the options window over this machine, prepared
// as the program prepares it, in the chosen language.
class OptionsWindowDemo final {
    Q_DISABLE_COPY_MOVE(OptionsWindowDemo)

public:
    OptionsWindowDemo(const QCoreApplication& app, const QString& defaultPage,
                      const QList<QCommandLineOption>& options);
    ~OptionsWindowDemo();

    bool isSet(const QCommandLineOption& option) const { return m_parser.isSet(option); }
    platform::Platform& platform() const { return *m_platform; }
    LanguageDispatcher& dispatcher() { return m_dispatcher; }
    T_options& window() { return *m_window; }

    // Opens the window on the page the command line names.
    void showChosenPage();

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_languageOption;
    QCommandLineOption m_pageOption;
    LanguageDispatcher m_dispatcher;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<T_options> m_window;
};

} // namespace kv
