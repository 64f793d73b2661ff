<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_selectConnection.Caption">
        <source>Auswahl der Verbindung</source>
        <translation>Scelta della connessione</translation>
    </message>
    <message id="T_selectConnection.Label2">
        <source>Gefundene Verbindungen</source>
        <translation>Connessioni trovate</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column0">
        <source>Verbindung</source>
        <translation>Connessione</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column1">
        <source>Typ</source>
        <translation>Tipo</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column2">
        <source>Gerät</source>
        <translation>Dispositivo</translation>
    </message>
    <message id="T_selectConnection.bbtnRefresh">
        <source>Aktualisieren</source>
        <translation>Aggiorna</translation>
    </message>
    <message id="T_selectConnection.bbtnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_selectConnection.bbtnCancel">
        <source>Abbrechen</source>
        <translation>Annulla</translation>
    </message>
    <message id="T_selectConnection.IDS_1">
        <extracomment>%1: the product name of the active language</extracomment>
        <source>Wählen Sie die Verbindung, welche vom %1 gemessen werden soll.</source>
        <translation>Scelga la connessione che il %1 deve misurare.</translation>
    </message>
</context>
</TS>
