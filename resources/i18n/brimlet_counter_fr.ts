<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_counter.btnOptions.hint">
        <source>Zeige Einstellungen</source>
        <translation>Afficher les paramètres</translation>
    </message>
    <message id="T_counter.btnStatistics.hint">
        <source>Zeige Statistiken</source>
        <translation>Afficher les statistiques</translation>
    </message>
    <message id="T_counter.btnChange.hint">
        <source>Ändere Zusammenfassung</source>
        <translation>Changer la ligne de résumé</translation>
    </message>
    <message id="T_counter.btnMinimize.hint">
        <source>Fenster minimieren</source>
        <translation>Réduire la fenêtre</translation>
    </message>
    <message id="T_counter.btnClose.hint">
        <source>Applikation beenden</source>
        <translation>Quitter l'application</translation>
    </message>
    <message id="T_counter.lcdTextBytesSession">
        <source>Bytes in aktueller Session</source>
        <translation>Octets de la session en cours</translation>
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
        <translation>Détails</translation>
    </message>
    <message id="T_counter.lcdTextSummary">
        <source>Zusammenfassung</source>
        <translation>Résumé</translation>
    </message>
    <message id="T_counter.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Inactif</translation>
    </message>
</context>
</TS>
