<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_options.btnSupport">
        <source>Info</source>
        <translation>Informazioni</translation>
    </message>
    <message id="T_options.btnBrimlet">
        <source>Volumen</source>
        <translation>Volume</translation>
    </message>
    <message id="T_options.btnProtocol">
        <source>Berichte</source>
        <translation>Rapporti</translation>
    </message>
    <message id="T_options.btnOptions">
        <source>Einstellungen</source>
        <translation>Impostazioni</translation>
    </message>
    <message id="T_options.btnHelp">
        <source>Hilfe</source>
        <translation>Guida</translation>
    </message>
    <message id="T_options.RzLabel2">
        <source>Verbindung:</source>
        <translation>Connessione:</translation>
    </message>
    <message id="T_options.btnChangeInterface">
        <source>ändern ...</source>
        <translation>modifica ...</translation>
    </message>
    <message id="T_options.RzLabel1">
        <source>Sprache:</source>
        <translation>Lingua:</translation>
    </message>
    <message id="T_options.chboxExtendedStatus">
        <source>Erweiterte Statusanzeige (empfohlen für höhere Bildschirmauflösungen)</source>
        <translation>Visualizzazione estesa dello stato (consigliata per alte risoluzioni)</translation>
    </message>
    <message id="T_options.chboxTransparency">
        <source>Transparenz für Statusanzeige verwenden:</source>
        <translation>Usa la trasparenza per lo stato dettagliato:</translation>
    </message>
    <message id="T_options.chboxAutoView">
        <source>Automatisches Einblenden der Statusanzeige alle              Minuten.</source>
        <translation>Visualizza automaticamente lo stato ogni                 minuti</translation>
    </message>
    <message id="T_options.chboxAlertOnline">
        <source>Warnmeldung bei einer Onlinezeit von              Minuten.</source>
        <translation>Avviso con un tempo online di              minuti</translation>
    </message>
    <message id="T_options.chboxMonthLimit">
        <source>             MBytes monatliches Download Volumen</source>
        <translation>Volume mensile di download di              MB</translation>
    </message>
    <message id="T_options.chboxAlertLimit">
        <source>Warnmeldung bei Erreichen eines Restlimits von              MBytes.</source>
        <translation>Avviso al raggiungimento di un limite residuo di              MB</translation>
    </message>
    <message id="T_options.CAPTION_LAUNCHBOX">
        <source>%s beim Start von Windows automatisch ausführen.</source>
        <translation>Avvia il %s all'avvio di Windows</translation>
    </message>
    <message id="T_options.lcdTextWorkload">
        <source>      Auslastung</source>
        <translation>         Utilizzo</translation>
    </message>
    <message id="T_options.lcdTextWIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextWOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextBytesSession">
        <source>Bytes in aktueller Session</source>
        <translation>Byte nella sessione corrente</translation>
    </message>
    <message id="T_options.lcdTextDetailed">
        <source>Detailliert</source>
        <translation>Dettaglio</translation>
    </message>
    <message id="T_options.lcdTextDIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextDOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextBytesWeek">
        <source>Bytes in dieser Woche</source>
        <translation>Byte questa settimana</translation>
    </message>
    <message id="T_options.lcdTextWkIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextWkOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextBytesMonth">
        <source>Bytes in diesem Monat</source>
        <translation>Byte questo mese</translation>
    </message>
    <message id="T_options.lcdTextMoIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextMoOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextLeftMonth">
        <source>Verbleibend in diesem Monat</source>
        <translation>Rimanente questo mese</translation>
    </message>
    <message id="T_options.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Offline</translation>
    </message>
    <message id="T_options.IDS_1">
        <source>Die Verbindung wurde geändert. Wollen Sie die bisherigen Daten verwerfen (Alle Werte werden auf null gesetzt)?</source>
        <translation>La connessione è stata modificata. Vuole eliminare i dati esistenti (tutti i valori verranno azzerati)?</translation>
    </message>
    <message id="T_options.IDS_3">
        <source>Wollen Sie die bisherigen Daten wirklich verwerfen?</source>
        <translation>Vuole davvero eliminare i dati esistenti?</translation>
    </message>
    <message id="T_options.DlgConfirm">
        <source>Bestätigung</source>
        <translation>Conferma</translation>
    </message>
    <message id="T_options.DlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message id="T_options.DlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
