#pragma once

#include <QString>

namespace kv {

// What one redraw writes into the status window's read-outs.
struct StatusReadouts {
    QString sessionVolume;    // lcdSessionVolume
    QString sessionVolumeIn;  // lcdSessionVolumeIn
    QString sessionVolumeOut; // lcdSessionVolumeOut
    int workloadLeft = 0;     // lcdWorkload, inbound percent
    int workloadRight = 0;    // lcdWorkload, outbound percent
    bool alarm = false;       // picture 1 of imglistAlarm (alerts armed), else picture 0
};

// What one redraw writes into the options window's volume page.
struct VolumePageReadouts {
    StatusReadouts session;
    QString weekVolume, weekVolumeIn, weekVolumeOut;
    QString monthVolume, monthVolumeIn, monthVolumeOut;
    bool leftActive = false; // lcdLeftVolume and lcdTextLeftMonth lit
    QString leftVolume;      // lcdLeftVolume
};

} // namespace kv
