<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_frame_listapps.IDS_0">
        <source>Verbindungsaufbau </source>
        <translation>Vzpostavljanje povezave </translation>
    </message>
    <message id="T_frame_listapps.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Konfiguracijske datoteke za %s ni mogoče</translation>
    </message>
    <message id="T_frame_listapps.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>posodobiti prek interneta!</translation>
    </message>
    <message id="T_frame_listapps.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Preverite internetno povezavo</translation>
    </message>
    <message id="T_frame_listapps.IDS_5">
        <source>oder wenden Sie sich an %s.</source>
        <translation>ali se obrnite na %s.</translation>
    </message>
    <message id="T_frame_listapps.IDS_6">
        <source>Wollen Sie es nochmals versuchen.</source>
        <translation>Ali želite poskusiti znova?</translation>
    </message>
    <message id="T_frame_listapps.IDS_7">
        <source>Serverversion: </source>
        <translation>Različica strežnika:</translation>
    </message>
    <message id="T_frame_listapps.IDS_8">
        <source>Keine Applikationen installiert.</source>
        <translation>Ni nameščenih aplikacij.</translation>
    </message>
    <message id="T_frame_listapps.IDS_9">
        <source>Verbindungsfehler</source>
        <translation>Napaka povezave</translation>
    </message>
    <message id="T_frame_listapps.IDS_10">
        <source>Suchen ...</source>
        <translation>Iskanje ...</translation>
    </message>
    <message id="T_frame_listapps.IDS_11">
        <source>Willkommen bei %s</source>
        <translation>Dobrodošli v %s</translation>
    </message>
    <message id="T_frame_listapps.IDS_12">
        <source>Folgende %sProgramme werden auf verfügbare Updates geprüft. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Naslednji %sprogrami bodo preverjeni za razpoložljive posodobitve. Kliknite Naprej za nadaljevanje.</translation>
    </message>
    <message id="T_frame_listapps.IDS_13">
        <source>Es besteht keine Verbindung zum Internet.</source>
        <translation>Internetna povezava ni vzpostavljena.</translation>
    </message>
    <message id="T_frame_listapps.IDS_14">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Vzpostavite povezavo in poskusite znova.</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informacije</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgError">
        <source>Fehler</source>
        <translation>Napaka</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgOK">
        <source>OK</source>
        <translation>V redu</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Ponovi</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>P&amp;rekliči</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Da</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Ne</translation>
    </message>
</context>
</TS>
