<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_counter.btnOptions.hint">
        <source>Zeige Einstellungen</source>
        <translation>Mostra impostazioni</translation>
    </message>
    <message id="T_counter.btnStatistics.hint">
        <source>Zeige Statistiken</source>
        <translation>Mostra statistiche</translation>
    </message>
    <message id="T_counter.btnChange.hint">
        <source>Ändere Zusammenfassung</source>
        <translation>Cambia riga di riepilogo</translation>
    </message>
    <message id="T_counter.btnMinimize.hint">
        <source>Fenster minimieren</source>
        <translation>Riduci la finestra</translation>
    </message>
    <message id="T_counter.btnClose.hint">
        <source>Applikation beenden</source>
        <translation>Chiudi l'applicazione</translation>
    </message>
    <message id="T_counter.lcdTextBytesSession">
        <source>Bytes in aktueller Session</source>
        <translation>Byte nella sessione corrente</translation>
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
        <translation>Dettagli</translation>
    </message>
    <message id="T_counter.lcdTextSummary">
        <source>Zusammenfassung</source>
        <translation>Riepilogo</translation>
    </message>
    <message id="T_counter.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Offline</translation>
    </message>
</context>
</TS>
