<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_frame_summary.lblHeader">
        <source>Hier finden Sie einen abschliessenden Bericht über die aktuellen Aktualisierungen der installierten Programme.</source>
        <translation>Hier finden Sie einen abschliessenden Bericht über die aktuellen Aktualisierungen der installierten Programme.</translation>
    </message>
    <message id="T_frame_summary.IDS_0">
        <source>Eine oder mehrere Aktualisierungen benötigen einen Neustart des Systems.
Wollen Sie diesen nun durchführen?</source>
        <translation>Eine oder mehrere Aktualisierungen benötigen einen Neustart des Systems.
Wollen Sie diesen nun durchführen?</translation>
    </message>
    <message id="T_frame_summary.IDS_1">
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message id="T_frame_summary.RestartFailed">
        <source>Der Neustart konnte nicht ausgelöst werden. Bitte starten Sie den Computer selbst neu, damit die Aktualisierung abgeschlossen wird.</source>
        <translation>Der Neustart konnte nicht ausgelöst werden. Bitte starten Sie den Computer selbst neu, damit die Aktualisierung abgeschlossen wird.</translation>
    </message>
    <message id="T_frame_summary.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message id="T_frame_summary.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_summary.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="T_frame_summary.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
</TS>
