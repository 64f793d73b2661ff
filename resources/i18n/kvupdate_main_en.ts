<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_main.IDS_1">
        <source>Fehler in der Konfigurationsdatei (kein XML Format)</source>
        <translation>Configuration file error (no XML format)</translation>
    </message>
    <message id="T_main.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>The configuration file for the %s cannot</translation>
    </message>
    <message id="T_main.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>be updated via the Internet!</translation>
    </message>
    <message id="T_main.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Check your Internet connection</translation>
    </message>
    <message id="T_main.IDS_5">
        <source>oder wenden Sie sich an %s</source>
        <translation>or contact %s.</translation>
    </message>
    <message id="T_main.IDS_6">
        <source>Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!</source>
        <translation>Configuration error. Please try again later!</translation>
    </message>
    <message id="T_main.IDS_8">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: There is not connection to the internet.</translation>
    </message>
    <message id="T_main.IDS_9">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Please connect to the internet and try again.</translation>
    </message>
    <message id="T_main.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message id="T_main.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message id="T_main.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message id="T_main.IDS_7">
        <source>Info über %s ...</source>
        <translation>Information on %s ...</translation>
    </message>
    <message id="T_main.MenuItem1">
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message id="T_main.menuSprache">
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message id="T_main.bbtnContinue">
        <source>Weiter &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message id="T_main.bbtnAbort">
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message id="T_main.MsgDlgError">
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message id="T_main.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_main.RightsNeeded">
        <source>Die Aktualisierung der installierten Programme erfordert Administratorrechte.</source>
        <translation>Updating the installed programs requires administrator rights.</translation>
    </message>
    <message id="T_main.RightsNoPkexec">
        <source>Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte wenden Sie sich an Ihren Administrator.</source>
        <translation>They cannot be requested because pkexec is not installed. Please contact your administrator.</translation>
    </message>
    <message id="T_main.RightsNoAuthority">
        <source>Sie können nicht angefordert werden, weil auf diesem Computer kein polkit-Dienst läuft. Starten Sie das Programm als Administrator (root).</source>
        <translation>They cannot be requested because no polkit service is running on this computer. Start the program as administrator (root).</translation>
    </message>
    <message id="T_main.RightsRefused">
        <source>Die Anforderung wurde abgelehnt oder abgebrochen.</source>
        <translation>The request was refused or cancelled.</translation>
    </message>
    <message id="T_main.RightsFailed">
        <source>Das Programm konnte nicht mit Administratorrechten gestartet werden.</source>
        <translation>The program could not be started with administrator rights.</translation>
    </message>
</context>
</TS>
