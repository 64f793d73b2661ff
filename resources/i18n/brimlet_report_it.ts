<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_options.coboxView.0">
        <source>Tagesansicht</source>
        <translation>Vista giornaliera</translation>
    </message>
    <message id="T_options.coboxView.1">
        <source>Wochenansicht</source>
        <translation>Vista settimanale</translation>
    </message>
    <message id="T_options.coboxView.2">
        <source>Monatsansicht</source>
        <translation>Vista mensile</translation>
    </message>
    <message id="T_options.coboxView.3">
        <source>Jahresansicht</source>
        <translation>Vista annuale</translation>
    </message>
    <message id="T_options.btnDeleteSessions">
        <source>Löschen aller Einträge</source>
        <translation>Elimina tutte le voci</translation>
    </message>
    <message id="T_options.columnYear">
        <source>Jahr</source>
        <translation>Anno</translation>
    </message>
    <message id="T_options.columnMonth">
        <source>Monat</source>
        <translation>Mese</translation>
    </message>
    <message id="T_options.columnWeek">
        <source>Woche</source>
        <translation>Settimana</translation>
    </message>
    <message id="T_options.columnDay">
        <source>Tag</source>
        <translation>Giorno</translation>
    </message>
    <message id="T_options.columnDate">
        <source>Tag der Session</source>
        <translation>Giorno della sessione</translation>
    </message>
    <message id="T_options.columnIn">
        <source>Eingehend</source>
        <translation>In entrata</translation>
    </message>
    <message id="T_options.columnOut">
        <source>Ausgehend</source>
        <translation>In uscita</translation>
    </message>
    <message id="T_options.columnTotal">
        <source>Gesamt</source>
        <translation>Totale</translation>
    </message>
</context>
</TS>
