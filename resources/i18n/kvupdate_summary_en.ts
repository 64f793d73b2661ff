<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_frame_summary.lblHeader">
        <source>Hier finden Sie einen abschliessenden Bericht über die aktuellen Aktualisierungen der installierten Programme.</source>
        <translation>Here you find a closing report on the current updates of the installed programs.</translation>
    </message>
    <message id="T_frame_summary.IDS_0">
        <source>Eine oder mehrere Aktualisierungen benötigen einen Neustart des Systems.
Wollen Sie diesen nun durchführen?</source>
        <translation>One or more updates require a computer restart.</translation>
    </message>
    <message id="T_frame_summary.IDS_1">
        <source>Beenden</source>
        <translation>Close</translation>
    </message>
    <message id="T_frame_summary.RestartFailed">
        <source>Der Neustart konnte nicht ausgelöst werden. Bitte starten Sie den Computer selbst neu, damit die Aktualisierung abgeschlossen wird.</source>
        <translation>The restart could not be started. Please restart the computer yourself to complete the update.</translation>
    </message>
    <message id="T_frame_summary.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message id="T_frame_summary.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_summary.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="T_frame_summary.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
