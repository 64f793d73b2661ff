<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_frame_listapps.IDS_0">
        <source>Verbindungsaufbau </source>
        <translation>Verbindungsaufbau </translation>
    </message>
    <message id="T_frame_listapps.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Die Konfigurationsdatei für das %s kann nicht</translation>
    </message>
    <message id="T_frame_listapps.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>über das Internet aktualisiert werden!</translation>
    </message>
    <message id="T_frame_listapps.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Überprüfen Sie Ihre Verbindung mit dem Internet,</translation>
    </message>
    <message id="T_frame_listapps.IDS_5">
        <source>oder wenden Sie sich an %s.</source>
        <translation>oder wenden Sie sich an %s.</translation>
    </message>
    <message id="T_frame_listapps.IDS_6">
        <source>Wollen Sie es nochmals versuchen.</source>
        <translation>Wollen Sie es nochmals versuchen.</translation>
    </message>
    <message id="T_frame_listapps.IDS_7">
        <source>Serverversion: </source>
        <translation>Serverversion: </translation>
    </message>
    <message id="T_frame_listapps.IDS_8">
        <source>Keine Applikationen installiert.</source>
        <translation>Keine Applikationen installiert.</translation>
    </message>
    <message id="T_frame_listapps.IDS_9">
        <source>Verbindungsfehler</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message id="T_frame_listapps.IDS_10">
        <source>Suchen ...</source>
        <translation>Suchen ...</translation>
    </message>
    <message id="T_frame_listapps.IDS_11">
        <source>Willkommen bei %s</source>
        <translation>Willkommen bei %s</translation>
    </message>
    <message id="T_frame_listapps.IDS_12">
        <source>Folgende %sProgramme werden auf verfügbare Updates geprüft. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Folgende %sProgramme werden auf verfügbare Updates geprüft. Klicken Sie auf Weiter um das Update fortzusetzen.</translation>
    </message>
    <message id="T_frame_listapps.IDS_13">
        <source>Es besteht keine Verbindung zum Internet.</source>
        <translation>Es besteht keine Verbindung zum Internet.</translation>
    </message>
    <message id="T_frame_listapps.IDS_14">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Stellen Sie die Verbindung her und versuchen Sie es erneut.</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgError">
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
</TS>
