#pragma once

namespace kv {

// What a change of the monitored connection needs of the windows around it.
class ConnectionChangeHost {
public:
    virtual ~ConnectionChangeHost() = default;

    // The report page's deletion: every stored session block, and the week and month sums.
    virtual void DeleteAllSessions() = 0;
    // Stores the settings, the monitored connection among them.
    virtual void SaveSettings() = 0;
};

} // namespace kv
