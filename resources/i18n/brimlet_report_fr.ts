<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_options.coboxView.0">
        <source>Tagesansicht</source>
        <translation>Vue par jour</translation>
    </message>
    <message id="T_options.coboxView.1">
        <source>Wochenansicht</source>
        <translation>Vue par semaine</translation>
    </message>
    <message id="T_options.coboxView.2">
        <source>Monatsansicht</source>
        <translation>Vue par mois</translation>
    </message>
    <message id="T_options.coboxView.3">
        <source>Jahresansicht</source>
        <translation>Vue par année</translation>
    </message>
    <message id="T_options.btnDeleteSessions">
        <source>Löschen aller Einträge</source>
        <translation>Supprimer toutes les entrées</translation>
    </message>
    <message id="T_options.columnYear">
        <source>Jahr</source>
        <translation>Année</translation>
    </message>
    <message id="T_options.columnMonth">
        <source>Monat</source>
        <translation>Mois</translation>
    </message>
    <message id="T_options.columnWeek">
        <source>Woche</source>
        <translation>Semaine</translation>
    </message>
    <message id="T_options.columnDay">
        <source>Tag</source>
        <translation>Jour</translation>
    </message>
    <message id="T_options.columnDate">
        <source>Tag der Session</source>
        <translation>Jour de la session</translation>
    </message>
    <message id="T_options.columnIn">
        <source>Eingehend</source>
        <translation>Entrant</translation>
    </message>
    <message id="T_options.columnOut">
        <source>Ausgehend</source>
        <translation>Sortant</translation>
    </message>
    <message id="T_options.columnTotal">
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
</context>
</TS>
