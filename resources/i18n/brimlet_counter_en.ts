<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_counter.btnOptions.hint">
        <source>Zeige Einstellungen</source>
        <translation>Show settings</translation>
    </message>
    <message id="T_counter.btnStatistics.hint">
        <source>Zeige Statistiken</source>
        <translation>Show statistics</translation>
    </message>
    <message id="T_counter.btnChange.hint">
        <source>Ändere Zusammenfassung</source>
        <translation>Change summary line</translation>
    </message>
    <message id="T_counter.btnMinimize.hint">
        <source>Fenster minimieren</source>
        <translation>Minimize window</translation>
    </message>
    <message id="T_counter.btnClose.hint">
        <source>Applikation beenden</source>
        <translation>Close application</translation>
    </message>
    <message id="T_counter.lcdTextBytesSession">
        <source>Bytes in aktueller Session</source>
        <translation>Bytes in current session</translation>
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
        <translation>Detailed</translation>
    </message>
    <message id="T_counter.lcdTextSummary">
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message id="T_counter.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Offline</translation>
    </message>
</context>
</TS>
