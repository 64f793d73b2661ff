<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_selectConnection.Caption">
        <source>Auswahl der Verbindung</source>
        <translation>Select connection</translation>
    </message>
    <message id="T_selectConnection.Label2">
        <source>Gefundene Verbindungen</source>
        <translation>Connections found</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column0">
        <source>Verbindung</source>
        <translation>Connection</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column1">
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column2">
        <source>Gerät</source>
        <translation>Device</translation>
    </message>
    <message id="T_selectConnection.bbtnRefresh">
        <source>Aktualisieren</source>
        <translation>Update</translation>
    </message>
    <message id="T_selectConnection.bbtnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_selectConnection.bbtnCancel">
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message id="T_selectConnection.IDS_1">
        <extracomment>%1: the product name of the active language</extracomment>
        <source>Wählen Sie die Verbindung, welche vom %1 gemessen werden soll.</source>
        <translation>Select the connection to be measured by the %1.</translation>
    </message>
</context>
</TS>
