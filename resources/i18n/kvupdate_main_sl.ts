<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_main.IDS_1">
        <source>Fehler in der Konfigurationsdatei (kein XML Format)</source>
        <translation>Napaka v konfiguracijski datoteki (ni v obliki XML)</translation>
    </message>
    <message id="T_main.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Konfiguracijske datoteke za %s ni mogoče</translation>
    </message>
    <message id="T_main.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>posodobiti prek interneta!</translation>
    </message>
    <message id="T_main.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Preverite svojo internetno povezavo</translation>
    </message>
    <message id="T_main.IDS_5">
        <source>oder wenden Sie sich an %s</source>
        <translation>ali se obrnite na %s.</translation>
    </message>
    <message id="T_main.IDS_6">
        <source>Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!</source>
        <translation>Napaka v konfiguraciji. Poskusite znova pozneje!</translation>
    </message>
    <message id="T_main.IDS_8">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: povezava z internetom ni vzpostavljena.</translation>
    </message>
    <message id="T_main.IDS_9">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Vzpostavite povezavo in poskusite znova.</translation>
    </message>
    <message id="T_main.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informacija</translation>
    </message>
    <message id="T_main.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Poskusi znova</translation>
    </message>
    <message id="T_main.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>P&amp;rekliči</translation>
    </message>
    <message id="T_main.IDS_7">
        <source>Info über %s ...</source>
        <translation>Informacije o %s ...</translation>
    </message>
    <message id="T_main.MenuItem1">
        <source>Optionen</source>
        <translation>Možnosti</translation>
    </message>
    <message id="T_main.menuSprache">
        <source>Sprache</source>
        <translation>Jezik</translation>
    </message>
    <message id="T_main.bbtnContinue">
        <source>Weiter &gt;</source>
        <translation>Naprej &gt;</translation>
    </message>
    <message id="T_main.bbtnAbort">
        <source>Abbrechen</source>
        <translation>Prekliči</translation>
    </message>
    <message id="T_main.MsgDlgError">
        <source>Fehler</source>
        <translation>Napaka</translation>
    </message>
    <message id="T_main.MsgDlgOK">
        <source>OK</source>
        <translation>V redu</translation>
    </message>
    <message id="T_main.RightsNeeded">
        <source>Die Aktualisierung der installierten Programme erfordert Administratorrechte.</source>
        <translation>Posodabljanje nameščenih programov zahteva skrbniške pravice.</translation>
    </message>
    <message id="T_main.RightsNoPkexec">
        <source>Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte wenden Sie sich an Ihren Administrator.</source>
        <translation>Ni jih mogoče zahtevati, ker pkexec ni nameščen. Obrnite se na skrbnika sistema.</translation>
    </message>
    <message id="T_main.RightsNoAuthority">
        <source>Sie können nicht angefordert werden, weil auf diesem Computer kein polkit-Dienst läuft. Starten Sie das Programm als Administrator (root).</source>
        <translation>Ni jih mogoče zahtevati, ker v tem računalniku ne teče nobena storitev polkit. Program zaženite kot skrbnik (root).</translation>
    </message>
    <message id="T_main.RightsRefused">
        <source>Die Anforderung wurde abgelehnt oder abgebrochen.</source>
        <translation>Zahteva je bila zavrnjena ali preklicana.</translation>
    </message>
    <message id="T_main.RightsFailed">
        <source>Das Programm konnte nicht mit Administratorrechten gestartet werden.</source>
        <translation>Programa ni bilo mogoče zagnati s skrbniškimi pravicami.</translation>
    </message>
</context>
</TS>
