#pragma once

#include "updater_app/core/updateinfo/SelectionTree.h"

#include <QIcon>

namespace kv::updater {

// The selection trees' state images, 11 × 11: an empty white box (not chosen), a black
// tick in a white box (chosen), a grey tick in a grey box (partly chosen). Drawn here so
// they look the same under every style and at every scale.
class CheckboxStateImages final {
public:
    static constexpr int Size = 11;

    static QIcon image(SelectionTree::NodeState state);
};

} // namespace kv::updater
