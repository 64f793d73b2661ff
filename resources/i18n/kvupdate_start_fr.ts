<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_start.IDS_0">
        <source>Wollen Sie %s wirklich beenden?</source>
        <translation>Voulez-vous vraiment quitter %s ?</translation>
    </message>
    <message id="T_start.IDS_1">
        <source>Ihr %s ist jetzt aktiviert.</source>
        <translation>Votre %s est maintenant activé.</translation>
    </message>
    <message id="T_start.IDS_2">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation> : aucune connexion à Internet.</translation>
    </message>
    <message id="T_start.IDS_3">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Établissez la connexion et réessayez.</translation>
    </message>
    <message id="T_start.IDS_9">
        <source>Es ist ein Update verfügbar</source>
        <translation>Une mise à jour est disponible</translation>
    </message>
    <message id="T_start.IDS_10">
        <source>Klicken Sie hier um </source>
        <translation>Cliquez ici pour lancer </translation>
    </message>
    <message id="T_start.IDS_11">
        <source> zu starten.</source>
        <translation>.</translation>
    </message>
    <message id="T_start.IDS_13">
        <source> [Update verfügbar]</source>
        <translation> [mise à jour disponible]</translation>
    </message>
    <message id="T_start.IDS_15">
        <source> [offline]</source>
        <translation> [hors ligne]</translation>
    </message>
    <message id="T_start.IDS_22">
        <source>%s wird gestartet...</source>
        <translation>Démarrage de %s...</translation>
    </message>
    <message id="T_start.menuShow">
        <source>&amp;Öffnen</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message id="T_start.menuClose">
        <source>&amp;Beenden</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message id="T_start.BTN_Yes">
        <source>&amp;Ja</source>
        <translation>&amp;Oui</translation>
    </message>
    <message id="T_start.BTN_No">
        <source>&amp;Nein</source>
        <translation>&amp;Non</translation>
    </message>
    <message id="T_start.BTN_Retry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message id="T_start.BTN_Cancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
</TS>
