<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_frame_summary.lblHeader">
        <source>Hier finden Sie einen abschliessenden Bericht über die aktuellen Aktualisierungen der installierten Programme.</source>
        <translation>Ecco un resoconto finale sugli aggiornamenti dei programmi installati.</translation>
    </message>
    <message id="T_frame_summary.IDS_0">
        <source>Eine oder mehrere Aktualisierungen benötigen einen Neustart des Systems.
Wollen Sie diesen nun durchführen?</source>
        <translation>Uno o più aggiornamenti richiedono il riavvio del computer.
Vuole riavviarlo adesso?</translation>
    </message>
    <message id="T_frame_summary.IDS_1">
        <source>Beenden</source>
        <translation>Chiudi</translation>
    </message>
    <message id="T_frame_summary.RestartFailed">
        <source>Der Neustart konnte nicht ausgelöst werden. Bitte starten Sie den Computer selbst neu, damit die Aktualisierung abgeschlossen wird.</source>
        <translation>Non è stato possibile avviare il riavvio. Riavvii il computer manualmente per completare l'aggiornamento.</translation>
    </message>
    <message id="T_frame_summary.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informazioni</translation>
    </message>
    <message id="T_frame_summary.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_summary.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message id="T_frame_summary.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
