#pragma once

#include "platform/Dialogs.h"

namespace kv::platform {

// Message boxes of the desktop: QMessageBox, modal to the whole application.
class WidgetDialogs final : public Dialogs {
public:
    DialogButton ask(const DialogRequest& request) override;
};

} // namespace kv::platform
