<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_frame_summary.lblHeader">
        <source>Hier finden Sie einen abschliessenden Bericht über die aktuellen Aktualisierungen der installierten Programme.</source>
        <translation>Tukaj je končno poročilo o trenutnih posodobitvah nameščenih programov.</translation>
    </message>
    <message id="T_frame_summary.IDS_0">
        <source>Eine oder mehrere Aktualisierungen benötigen einen Neustart des Systems.
Wollen Sie diesen nun durchführen?</source>
        <translation>Ena ali več posodobitev zahteva ponovni zagon sistema.
Ali ga želite izvesti zdaj?</translation>
    </message>
    <message id="T_frame_summary.IDS_1">
        <source>Beenden</source>
        <translation>Končaj</translation>
    </message>
    <message id="T_frame_summary.RestartFailed">
        <source>Der Neustart konnte nicht ausgelöst werden. Bitte starten Sie den Computer selbst neu, damit die Aktualisierung abgeschlossen wird.</source>
        <translation>Ponovnega zagona ni bilo mogoče sprožiti. Računalnik znova zaženite sami, da se posodobitev dokonča.</translation>
    </message>
    <message id="T_frame_summary.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informacije</translation>
    </message>
    <message id="T_frame_summary.MsgDlgOK">
        <source>OK</source>
        <translation>V redu</translation>
    </message>
    <message id="T_frame_summary.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Da</translation>
    </message>
    <message id="T_frame_summary.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Ne</translation>
    </message>
</context>
</TS>
