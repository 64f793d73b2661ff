<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_frame_listapps.IDS_0">
        <source>Verbindungsaufbau </source>
        <translation>Connessione </translation>
    </message>
    <message id="T_frame_listapps.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Il file di configurazione di %s non può</translation>
    </message>
    <message id="T_frame_listapps.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>essere aggiornato tramite Internet!</translation>
    </message>
    <message id="T_frame_listapps.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Verifichi la connessione a Internet</translation>
    </message>
    <message id="T_frame_listapps.IDS_5">
        <source>oder wenden Sie sich an %s.</source>
        <translation>oppure si rivolga a %s.</translation>
    </message>
    <message id="T_frame_listapps.IDS_6">
        <source>Wollen Sie es nochmals versuchen.</source>
        <translation>Vuole riprovare?</translation>
    </message>
    <message id="T_frame_listapps.IDS_7">
        <source>Serverversion: </source>
        <translation>Versione del server:</translation>
    </message>
    <message id="T_frame_listapps.IDS_8">
        <source>Keine Applikationen installiert.</source>
        <translation>Nessuna applicazione installata.</translation>
    </message>
    <message id="T_frame_listapps.IDS_9">
        <source>Verbindungsfehler</source>
        <translation>Errore di connessione</translation>
    </message>
    <message id="T_frame_listapps.IDS_10">
        <source>Suchen ...</source>
        <translation>Ricerca ...</translation>
    </message>
    <message id="T_frame_listapps.IDS_11">
        <source>Willkommen bei %s</source>
        <translation>Benvenuto in %s</translation>
    </message>
    <message id="T_frame_listapps.IDS_12">
        <source>Folgende %sProgramme werden auf verfügbare Updates geprüft. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>I seguenti %sprogrammi verranno controllati per gli aggiornamenti disponibili. Faccia clic su Avanti per continuare.</translation>
    </message>
    <message id="T_frame_listapps.IDS_13">
        <source>Es besteht keine Verbindung zum Internet.</source>
        <translation>Non è presente alcuna connessione a Internet.</translation>
    </message>
    <message id="T_frame_listapps.IDS_14">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Si colleghi a Internet e riprovi.</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informazioni</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgError">
        <source>Fehler</source>
        <translation>Errore</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Riprova</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
