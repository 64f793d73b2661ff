<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_options.btnSupport">
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message id="T_options.btnBrimlet">
        <source>Volumen</source>
        <translation>Volumen</translation>
    </message>
    <message id="T_options.btnProtocol">
        <source>Berichte</source>
        <translation>Berichte</translation>
    </message>
    <message id="T_options.btnOptions">
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="T_options.btnHelp">
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message id="T_options.RzLabel2">
        <source>Verbindung:</source>
        <translation>Verbindung:</translation>
    </message>
    <message id="T_options.btnChangeInterface">
        <source>ändern ...</source>
        <translation>ändern ...</translation>
    </message>
    <message id="T_options.RzLabel1">
        <source>Sprache:</source>
        <translation>Sprache:</translation>
    </message>
    <message id="T_options.chboxExtendedStatus">
        <source>Erweiterte Statusanzeige (empfohlen für höhere Bildschirmauflösungen)</source>
        <translation>Erweiterte Statusanzeige (empfohlen für höhere Bildschirmauflösungen)</translation>
    </message>
    <message id="T_options.chboxTransparency">
        <source>Transparenz für Statusanzeige verwenden:</source>
        <translation>Transparenz für Statusanzeige verwenden:</translation>
    </message>
    <message id="T_options.chboxAutoView">
        <source>Automatisches Einblenden der Statusanzeige alle              Minuten.</source>
        <translation>Automatisches Einblenden der Statusanzeige alle              Minuten.</translation>
    </message>
    <message id="T_options.chboxAlertOnline">
        <source>Warnmeldung bei einer Onlinezeit von              Minuten.</source>
        <translation>Warnmeldung bei einer Onlinezeit von              Minuten.</translation>
    </message>
    <message id="T_options.chboxMonthLimit">
        <source>             MBytes monatliches Download Volumen</source>
        <translation>             MBytes monatliches Download Volumen</translation>
    </message>
    <message id="T_options.chboxAlertLimit">
        <source>Warnmeldung bei Erreichen eines Restlimits von              MBytes.</source>
        <translation>Warnmeldung bei Erreichen eines Restlimits von              MBytes.</translation>
    </message>
    <message id="T_options.CAPTION_LAUNCHBOX">
        <source>%s beim Start von Windows automatisch ausführen.</source>
        <translation>%s beim Start von Windows automatisch ausführen.</translation>
    </message>
    <message id="T_options.lcdTextWorkload">
        <source>      Auslastung</source>
        <translation>      Auslastung</translation>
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
        <translation>Bytes in aktueller Session</translation>
    </message>
    <message id="T_options.lcdTextDetailed">
        <source>Detailliert</source>
        <translation>Detailliert</translation>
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
        <translation>Bytes in dieser Woche</translation>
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
        <translation>Bytes in diesem Monat</translation>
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
        <translation>Verbleibend in diesem Monat</translation>
    </message>
    <message id="T_options.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message id="T_options.IDS_1">
        <source>Die Verbindung wurde geändert. Wollen Sie die bisherigen Daten verwerfen (Alle Werte werden auf null gesetzt)?</source>
        <translation>Die Verbindung wurde geändert. Wollen Sie die bisherigen Daten verwerfen (Alle Werte werden auf null gesetzt)?</translation>
    </message>
    <message id="T_options.IDS_3">
        <source>Wollen Sie die bisherigen Daten wirklich verwerfen?</source>
        <translation>Wollen Sie die bisherigen Daten wirklich verwerfen?</translation>
    </message>
    <message id="T_options.DlgConfirm">
        <source>Bestätigung</source>
        <translation>Bestätigung</translation>
    </message>
    <message id="T_options.DlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="T_options.DlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
</TS>
