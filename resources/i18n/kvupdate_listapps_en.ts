<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_frame_listapps.IDS_0">
        <source>Verbindungsaufbau </source>
        <translation>Connect</translation>
    </message>
    <message id="T_frame_listapps.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>The configuration file for the %s cannot</translation>
    </message>
    <message id="T_frame_listapps.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>be updated via the Internet!</translation>
    </message>
    <message id="T_frame_listapps.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Check your Internet connection</translation>
    </message>
    <message id="T_frame_listapps.IDS_5">
        <source>oder wenden Sie sich an %s.</source>
        <translation>or contact your %s.</translation>
    </message>
    <message id="T_frame_listapps.IDS_6">
        <source>Wollen Sie es nochmals versuchen.</source>
        <translation>Do you want to try again?</translation>
    </message>
    <message id="T_frame_listapps.IDS_7">
        <source>Serverversion: </source>
        <translation>Server version:</translation>
    </message>
    <message id="T_frame_listapps.IDS_8">
        <source>Keine Applikationen installiert.</source>
        <translation>No applications installed.</translation>
    </message>
    <message id="T_frame_listapps.IDS_9">
        <source>Verbindungsfehler</source>
        <translation>Connection error</translation>
    </message>
    <message id="T_frame_listapps.IDS_10">
        <source>Suchen ...</source>
        <translation>Search ...</translation>
    </message>
    <message id="T_frame_listapps.IDS_11">
        <source>Willkommen bei %s</source>
        <translation>Welcome to %s</translation>
    </message>
    <message id="T_frame_listapps.IDS_12">
        <source>Folgende %sProgramme werden auf verfügbare Updates geprüft. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>The following %sapplications will now be checked for available updates.</translation>
    </message>
    <message id="T_frame_listapps.IDS_13">
        <source>Es besteht keine Verbindung zum Internet.</source>
        <translation>There is no internet connection.</translation>
    </message>
    <message id="T_frame_listapps.IDS_14">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Please connect to the internet and try again.</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgError">
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
