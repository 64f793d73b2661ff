<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_options.btnSupport">
        <source>Info</source>
        <translation>Informations</translation>
    </message>
    <message id="T_options.btnBrimlet">
        <source>Volumen</source>
        <translation>Volume</translation>
    </message>
    <message id="T_options.btnProtocol">
        <source>Berichte</source>
        <translation>Rapports</translation>
    </message>
    <message id="T_options.btnOptions">
        <source>Einstellungen</source>
        <translation>Paramètres</translation>
    </message>
    <message id="T_options.btnHelp">
        <source>Hilfe</source>
        <translation>Aide</translation>
    </message>
    <message id="T_options.RzLabel2">
        <source>Verbindung:</source>
        <translation>Connexion :</translation>
    </message>
    <message id="T_options.btnChangeInterface">
        <source>ändern ...</source>
        <translation>modifier ...</translation>
    </message>
    <message id="T_options.RzLabel1">
        <source>Sprache:</source>
        <translation>Langue :</translation>
    </message>
    <message id="T_options.chboxExtendedStatus">
        <source>Erweiterte Statusanzeige (empfohlen für höhere Bildschirmauflösungen)</source>
        <translation>Affichage d'état détaillé (recommandé pour les hautes résolutions)</translation>
    </message>
    <message id="T_options.chboxTransparency">
        <source>Transparenz für Statusanzeige verwenden:</source>
        <translation>Transparence de l'affichage d'état :</translation>
    </message>
    <message id="T_options.chboxAutoView">
        <source>Automatisches Einblenden der Statusanzeige alle              Minuten.</source>
        <translation>Affichage automatique de l'état, intervalle en minutes :                </translation>
    </message>
    <message id="T_options.chboxAlertOnline">
        <source>Warnmeldung bei einer Onlinezeit von              Minuten.</source>
        <translation>Avertir après une connexion de              minutes</translation>
    </message>
    <message id="T_options.chboxMonthLimit">
        <source>             MBytes monatliches Download Volumen</source>
        <translation>Volume mensuel de téléchargement :              Mo</translation>
    </message>
    <message id="T_options.chboxAlertLimit">
        <source>Warnmeldung bei Erreichen eines Restlimits von              MBytes.</source>
        <translation>Avertissement lorsqu'il ne reste plus que                    Mo</translation>
    </message>
    <message id="T_options.CAPTION_LAUNCHBOX">
        <source>%s beim Start von Windows automatisch ausführen.</source>
        <translation>Lancer le %s au démarrage de Windows</translation>
    </message>
    <message id="T_options.lcdTextWorkload">
        <source>      Auslastung</source>
        <translation>         Charge</translation>
    </message>
    <message id="T_options.lcdTextWIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextWOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextBytesSession">
        <source>Bytes in aktueller Session</source>
        <translation>Octets de la session en cours</translation>
    </message>
    <message id="T_options.lcdTextDetailed">
        <source>Detailliert</source>
        <translation>Détail</translation>
    </message>
    <message id="T_options.lcdTextDIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextDOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextBytesWeek">
        <source>Bytes in dieser Woche</source>
        <translation>Octets cette semaine</translation>
    </message>
    <message id="T_options.lcdTextWkIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextWkOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextBytesMonth">
        <source>Bytes in diesem Monat</source>
        <translation>Octets ce mois-ci</translation>
    </message>
    <message id="T_options.lcdTextMoIn">
        <source>In</source>
        <translation>In</translation>
    </message>
    <message id="T_options.lcdTextMoOut">
        <source>Out</source>
        <translation>Out</translation>
    </message>
    <message id="T_options.lcdTextLeftMonth">
        <source>Verbleibend in diesem Monat</source>
        <translation>Restant ce mois-ci</translation>
    </message>
    <message id="T_options.IDS_0">
        <source>Keine Verbindung</source>
        <translation>Inactif</translation>
    </message>
    <message id="T_options.IDS_1">
        <source>Die Verbindung wurde geändert. Wollen Sie die bisherigen Daten verwerfen (Alle Werte werden auf null gesetzt)?</source>
        <translation>La connexion a été modifiée. Voulez-vous supprimer les données existantes (toutes les valeurs seront remises à zéro) ?</translation>
    </message>
    <message id="T_options.IDS_3">
        <source>Wollen Sie die bisherigen Daten wirklich verwerfen?</source>
        <translation>Voulez-vous vraiment supprimer les données existantes ?</translation>
    </message>
    <message id="T_options.DlgConfirm">
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
    <message id="T_options.DlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Oui</translation>
    </message>
    <message id="T_options.DlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Non</translation>
    </message>
</context>
</TS>
