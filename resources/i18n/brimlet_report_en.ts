<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_options.coboxView.0">
        <source>Tagesansicht</source>
        <translation>Day view</translation>
    </message>
    <message id="T_options.coboxView.1">
        <source>Wochenansicht</source>
        <translation>Week view</translation>
    </message>
    <message id="T_options.coboxView.2">
        <source>Monatsansicht</source>
        <translation>Month view</translation>
    </message>
    <message id="T_options.coboxView.3">
        <source>Jahresansicht</source>
        <translation>Year view</translation>
    </message>
    <message id="T_options.btnDeleteSessions">
        <source>Löschen aller Einträge</source>
        <translation>Delete all entries</translation>
    </message>
    <message id="T_options.columnYear">
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message id="T_options.columnMonth">
        <source>Monat</source>
        <translation>Month</translation>
    </message>
    <message id="T_options.columnWeek">
        <source>Woche</source>
        <translation>Week</translation>
    </message>
    <message id="T_options.columnDay">
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message id="T_options.columnDate">
        <source>Tag der Session</source>
        <translation>Session day</translation>
    </message>
    <message id="T_options.columnIn">
        <source>Eingehend</source>
        <translation>Incoming</translation>
    </message>
    <message id="T_options.columnOut">
        <source>Ausgehend</source>
        <translation>Outgoing</translation>
    </message>
    <message id="T_options.columnTotal">
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
</context>
</TS>
