<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_counter.btnOptions.hint">
        <source>Zeige Einstellungen</source>
        <translation>Zeige Einstellungen</translation>
    </message>
    <message id="T_counter.btnStatistics.hint">
        <source>Zeige Statistiken</source>
        <translation>Zeige Statistiken</translation>
    </message>
    <message id="T_counter.btnChange.hint">
        <source>Ändere Zusammenfassung</source>
        <translation>Ändere Zusammenfassung</translation>
    </message>
    <message id="T_counter.btnMinimize.hint">
        <source>Fenster minimieren</source>
        <translation>Fenster minimieren</translation>
    </message>
    <message id="T_counter.btnClose.hint">
        <source>Applikation beenden</source>
        <translation>Applikation beenden</translation>
    </message>
    <message id="T_counter.lcdTextBytesSession">
        <source>Bytes in aktueller Session</source>
        <translation>Bytes in aktueller Session</translation>
    </message>
    <message id="T_counter.lcdTextDIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_counter.lcdTextDOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_counter.lcdTextDetailed">
        <source>Detailliert</source>
        <translation>Detailliert</translation>
    </message>
    <message id="T_counter.lcdTextSummary">
        <source>Zusammenfassung</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message id="T_counter.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Keine Verbindung</translation>
    </message>
</context>
</TS>
