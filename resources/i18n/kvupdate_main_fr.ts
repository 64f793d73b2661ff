<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_main.IDS_1">
        <source>Fehler in der Konfigurationsdatei (kein XML Format)</source>
        <translation>Erreur dans le fichier de configuration (pas au format XML)</translation>
    </message>
    <message id="T_main.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Le fichier de configuration de %s ne peut pas</translation>
    </message>
    <message id="T_main.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>être mis à jour par Internet !</translation>
    </message>
    <message id="T_main.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Vérifiez votre connexion à Internet</translation>
    </message>
    <message id="T_main.IDS_5">
        <source>oder wenden Sie sich an %s</source>
        <translation>ou adressez-vous à %s.</translation>
    </message>
    <message id="T_main.IDS_6">
        <source>Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!</source>
        <translation>Erreur de configuration. Veuillez réessayer plus tard !</translation>
    </message>
    <message id="T_main.IDS_8">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation> : aucune connexion à Internet n’est établie.</translation>
    </message>
    <message id="T_main.IDS_9">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Connectez-vous à Internet et réessayez.</translation>
    </message>
    <message id="T_main.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message id="T_main.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Réessayer</translation>
    </message>
    <message id="T_main.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message id="T_main.IDS_7">
        <source>Info über %s ...</source>
        <translation>Informations sur %s ...</translation>
    </message>
    <message id="T_main.MenuItem1">
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message id="T_main.menuSprache">
        <source>Sprache</source>
        <translation>Langue</translation>
    </message>
    <message id="T_main.bbtnContinue">
        <source>Weiter &gt;</source>
        <translation>Suivant &gt;</translation>
    </message>
    <message id="T_main.bbtnAbort">
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message id="T_main.MsgDlgError">
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message id="T_main.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_main.RightsNeeded">
        <source>Die Aktualisierung der installierten Programme erfordert Administratorrechte.</source>
        <translation>La mise à jour des programmes installés nécessite des droits d'administrateur.</translation>
    </message>
    <message id="T_main.RightsNoPkexec">
        <source>Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte wenden Sie sich an Ihren Administrator.</source>
        <translation>Ils ne peuvent pas être demandés, car pkexec n'est pas installé. Veuillez contacter votre administrateur.</translation>
    </message>
    <message id="T_main.RightsNoAuthority">
        <source>Sie können nicht angefordert werden, weil auf diesem Computer kein polkit-Dienst läuft. Starten Sie das Programm als Administrator (root).</source>
        <translation>Ils ne peuvent pas être demandés, car aucun service polkit ne fonctionne sur cet ordinateur. Lancez le programme en tant qu'administrateur (root).</translation>
    </message>
    <message id="T_main.RightsRefused">
        <source>Die Anforderung wurde abgelehnt oder abgebrochen.</source>
        <translation>La demande a été refusée ou annulée.</translation>
    </message>
    <message id="T_main.RightsFailed">
        <source>Das Programm konnte nicht mit Administratorrechten gestartet werden.</source>
        <translation>Le programme n'a pas pu être lancé avec les droits d'administrateur.</translation>
    </message>
</context>
</TS>
