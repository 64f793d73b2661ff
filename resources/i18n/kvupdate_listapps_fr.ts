<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_frame_listapps.IDS_0">
        <source>Verbindungsaufbau </source>
        <translation>Connexion </translation>
    </message>
    <message id="T_frame_listapps.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Le fichier de configuration de %s ne peut pas</translation>
    </message>
    <message id="T_frame_listapps.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>être mis à jour via Internet !</translation>
    </message>
    <message id="T_frame_listapps.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Vérifiez votre connexion à Internet</translation>
    </message>
    <message id="T_frame_listapps.IDS_5">
        <source>oder wenden Sie sich an %s.</source>
        <translation>ou contactez %s.</translation>
    </message>
    <message id="T_frame_listapps.IDS_6">
        <source>Wollen Sie es nochmals versuchen.</source>
        <translation>Voulez-vous réessayer ?</translation>
    </message>
    <message id="T_frame_listapps.IDS_7">
        <source>Serverversion: </source>
        <translation>Version du serveur :</translation>
    </message>
    <message id="T_frame_listapps.IDS_8">
        <source>Keine Applikationen installiert.</source>
        <translation>Aucune application installée.</translation>
    </message>
    <message id="T_frame_listapps.IDS_9">
        <source>Verbindungsfehler</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message id="T_frame_listapps.IDS_10">
        <source>Suchen ...</source>
        <translation>Recherche ...</translation>
    </message>
    <message id="T_frame_listapps.IDS_11">
        <source>Willkommen bei %s</source>
        <translation>Bienvenue dans %s</translation>
    </message>
    <message id="T_frame_listapps.IDS_12">
        <source>Folgende %sProgramme werden auf verfügbare Updates geprüft. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Les %sprogrammes suivants vont être vérifiés pour les mises à jour disponibles. Cliquez sur Suivant pour continuer.</translation>
    </message>
    <message id="T_frame_listapps.IDS_13">
        <source>Es besteht keine Verbindung zum Internet.</source>
        <translation>Il n'y a pas de connexion Internet.</translation>
    </message>
    <message id="T_frame_listapps.IDS_14">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Connectez-vous à Internet et réessayez.</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgError">
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Oui</translation>
    </message>
    <message id="T_frame_listapps.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Non</translation>
    </message>
</context>
</TS>
