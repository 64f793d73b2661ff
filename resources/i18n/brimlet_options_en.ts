<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_options.btnSupport">
        <source>Info</source>
        <translation>Information</translation>
    </message>
    <message id="T_options.btnBrimlet">
        <source>Volumen</source>
        <translation>Volume</translation>
    </message>
    <message id="T_options.btnProtocol">
        <source>Berichte</source>
        <translation>Reports</translation>
    </message>
    <message id="T_options.btnOptions">
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message id="T_options.btnHelp">
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message id="T_options.RzLabel2">
        <source>Verbindung:</source>
        <translation>Connection:</translation>
    </message>
    <message id="T_options.btnChangeInterface">
        <source>ändern ...</source>
        <translation>change ...</translation>
    </message>
    <message id="T_options.RzLabel1">
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message id="T_options.chboxExtendedStatus">
        <source>Erweiterte Statusanzeige (empfohlen für höhere Bildschirmauflösungen)</source>
        <translation>Detailed status display (recommended for higher screen resolutions)</translation>
    </message>
    <message id="T_options.chboxTransparency">
        <source>Transparenz für Statusanzeige verwenden:</source>
        <translation>Use transparency for detailed status display:</translation>
    </message>
    <message id="T_options.chboxAutoView">
        <source>Automatisches Einblenden der Statusanzeige alle              Minuten.</source>
        <translation>Automatically show status display every              minutes</translation>
    </message>
    <message id="T_options.chboxAlertOnline">
        <source>Warnmeldung bei einer Onlinezeit von              Minuten.</source>
        <translation>Warning message when online for              minutes</translation>
    </message>
    <message id="T_options.chboxMonthLimit">
        <source>             MBytes monatliches Download Volumen</source>
        <translation>Monthly download volume of              Mbytes</translation>
    </message>
    <message id="T_options.chboxAlertLimit">
        <source>Warnmeldung bei Erreichen eines Restlimits von              MBytes.</source>
        <translation>Warning message when              Mbytes remain</translation>
    </message>
    <message id="T_options.CAPTION_LAUNCHBOX">
        <source>%s beim Start von Windows automatisch ausführen.</source>
        <translation>Automatically launch the %s when Windows starts</translation>
    </message>
    <message id="T_options.lcdTextWorkload">
        <source>      Auslastung</source>
        <translation>  Capacity usage</translation>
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
        <translation>Bytes in current session</translation>
    </message>
    <message id="T_options.lcdTextDetailed">
        <source>Detailliert</source>
        <translation>Detailed</translation>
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
        <translation>Total bytes this week</translation>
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
        <translation>Total bytes this month</translation>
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
        <translation>Currently left this month</translation>
    </message>
    <message id="T_options.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Offline</translation>
    </message>
    <message id="T_options.IDS_1">
        <source>Die Verbindung wurde geändert. Wollen Sie die bisherigen Daten verwerfen (Alle Werte werden auf null gesetzt)?</source>
        <translation>The connection has been changed. Do you want to discard the existing data (all values will be set to zero)?</translation>
    </message>
    <message id="T_options.IDS_3">
        <source>Wollen Sie die bisherigen Daten wirklich verwerfen?</source>
        <translation>Do you really want to discard the existing data?</translation>
    </message>
    <message id="T_options.DlgConfirm">
        <source>Bestätigung</source>
        <translation>Confirm</translation>
    </message>
    <message id="T_options.DlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="T_options.DlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
