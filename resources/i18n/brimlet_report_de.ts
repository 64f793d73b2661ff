<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_options.coboxView.0">
        <source>Tagesansicht</source>
        <translation>Tagesansicht</translation>
    </message>
    <message id="T_options.coboxView.1">
        <source>Wochenansicht</source>
        <translation>Wochenansicht</translation>
    </message>
    <message id="T_options.coboxView.2">
        <source>Monatsansicht</source>
        <translation>Monatsansicht</translation>
    </message>
    <message id="T_options.coboxView.3">
        <source>Jahresansicht</source>
        <translation>Jahresansicht</translation>
    </message>
    <message id="T_options.btnDeleteSessions">
        <source>Löschen aller Einträge</source>
        <translation>Löschen aller Einträge</translation>
    </message>
    <message id="T_options.columnYear">
        <source>Jahr</source>
        <translation>Jahr</translation>
    </message>
    <message id="T_options.columnMonth">
        <source>Monat</source>
        <translation>Monat</translation>
    </message>
    <message id="T_options.columnWeek">
        <source>Woche</source>
        <translation>Woche</translation>
    </message>
    <message id="T_options.columnDay">
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message id="T_options.columnDate">
        <source>Tag der Session</source>
        <translation>Tag der Session</translation>
    </message>
    <message id="T_options.columnIn">
        <source>Eingehend</source>
        <translation>Eingehend</translation>
    </message>
    <message id="T_options.columnOut">
        <source>Ausgehend</source>
        <translation>Ausgehend</translation>
    </message>
    <message id="T_options.columnTotal">
        <source>Gesamt</source>
        <translation>Gesamt</translation>
    </message>
</context>
</TS>
