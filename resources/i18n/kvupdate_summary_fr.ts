<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_frame_summary.lblHeader">
        <source>Hier finden Sie einen abschliessenden Bericht über die aktuellen Aktualisierungen der installierten Programme.</source>
        <translation>Voici un rapport final sur les mises à jour des programmes installés.</translation>
    </message>
    <message id="T_frame_summary.IDS_0">
        <source>Eine oder mehrere Aktualisierungen benötigen einen Neustart des Systems.
Wollen Sie diesen nun durchführen?</source>
        <translation>Une ou plusieurs mises à jour nécessitent un redémarrage de l'ordinateur.
Voulez-vous le redémarrer maintenant ?</translation>
    </message>
    <message id="T_frame_summary.IDS_1">
        <source>Beenden</source>
        <translation>Fermer</translation>
    </message>
    <message id="T_frame_summary.RestartFailed">
        <source>Der Neustart konnte nicht ausgelöst werden. Bitte starten Sie den Computer selbst neu, damit die Aktualisierung abgeschlossen wird.</source>
        <translation>Le redémarrage n'a pas pu être lancé. Veuillez redémarrer l'ordinateur vous-même pour terminer la mise à jour.</translation>
    </message>
    <message id="T_frame_summary.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message id="T_frame_summary.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_frame_summary.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Oui</translation>
    </message>
    <message id="T_frame_summary.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Non</translation>
    </message>
</context>
</TS>
