<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_main.IDS_1">
        <source>Fehler in der Konfigurationsdatei (kein XML Format)</source>
        <translation>Fehler in der Konfigurationsdatei (kein XML Format)</translation>
    </message>
    <message id="T_main.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Die Konfigurationsdatei für das %s kann nicht</translation>
    </message>
    <message id="T_main.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>über das Internet aktualisiert werden!</translation>
    </message>
    <message id="T_main.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Überprüfen Sie Ihre Verbindung mit dem Internet,</translation>
    </message>
    <message id="T_main.IDS_5">
        <source>oder wenden Sie sich an %s</source>
        <translation>oder wenden Sie sich an %s</translation>
    </message>
    <message id="T_main.IDS_6">
        <source>Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!</source>
        <translation>Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!</translation>
    </message>
    <message id="T_main.IDS_8">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: Es besteht keine Verbindung zum Internet.</translation>
    </message>
    <message id="T_main.IDS_9">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Stellen Sie die Verbindung her und versuchen Sie es erneut.</translation>
    </message>
    <message id="T_main.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message id="T_main.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message id="T_main.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message id="T_main.IDS_7">
        <source>Info über %s ...</source>
        <translation>Info über %s ...</translation>
    </message>
    <message id="T_main.MenuItem1">
        <source>Optionen</source>
        <translation>Optionen</translation>
    </message>
    <message id="T_main.menuSprache">
        <source>Sprache</source>
        <translation>Sprache</translation>
    </message>
    <message id="T_main.bbtnContinue">
        <source>Weiter &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message id="T_main.bbtnAbort">
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="T_main.MsgDlgError">
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message id="T_main.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_main.RightsNeeded">
        <source>Die Aktualisierung der installierten Programme erfordert Administratorrechte.</source>
        <translation>Die Aktualisierung der installierten Programme erfordert Administratorrechte.</translation>
    </message>
    <message id="T_main.RightsNoPkexec">
        <source>Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte wenden Sie sich an Ihren Administrator.</source>
        <translation>Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message id="T_main.RightsNoAuthority">
        <source>Sie können nicht angefordert werden, weil auf diesem Computer kein polkit-Dienst läuft. Starten Sie das Programm als Administrator (root).</source>
        <translation>Sie können nicht angefordert werden, weil auf diesem Computer kein polkit-Dienst läuft. Starten Sie das Programm als Administrator (root).</translation>
    </message>
    <message id="T_main.RightsRefused">
        <source>Die Anforderung wurde abgelehnt oder abgebrochen.</source>
        <translation>Die Anforderung wurde abgelehnt oder abgebrochen.</translation>
    </message>
    <message id="T_main.RightsFailed">
        <source>Das Programm konnte nicht mit Administratorrechten gestartet werden.</source>
        <translation>Das Programm konnte nicht mit Administratorrechten gestartet werden.</translation>
    </message>
</context>
</TS>
