<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_selectConnection.Caption">
        <source>Auswahl der Verbindung</source>
        <translation>Choix de la connexion</translation>
    </message>
    <message id="T_selectConnection.Label2">
        <source>Gefundene Verbindungen</source>
        <translation>Connexions trouvées</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column0">
        <source>Verbindung</source>
        <translation>Connexion</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column1">
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message id="T_selectConnection.lviewConnections.Column2">
        <source>Gerät</source>
        <translation>Périphérique</translation>
    </message>
    <message id="T_selectConnection.bbtnRefresh">
        <source>Aktualisieren</source>
        <translation>Actualiser</translation>
    </message>
    <message id="T_selectConnection.bbtnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_selectConnection.bbtnCancel">
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message id="T_selectConnection.IDS_1">
        <extracomment>%1: the product name of the active language</extracomment>
        <source>Wählen Sie die Verbindung, welche vom %1 gemessen werden soll.</source>
        <translation>Choisissez la connexion que le %1 doit mesurer.</translation>
    </message>
</context>
</TS>
