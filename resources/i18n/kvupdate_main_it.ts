<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_main.IDS_1">
        <source>Fehler in der Konfigurationsdatei (kein XML Format)</source>
        <translation>Errore nel file di configurazione (formato non XML)</translation>
    </message>
    <message id="T_main.IDS_2">
        <source>Die Konfigurationsdatei für das %s kann nicht</source>
        <translation>Il file di configurazione di %s non può</translation>
    </message>
    <message id="T_main.IDS_3">
        <source>über das Internet aktualisiert werden!</source>
        <translation>essere aggiornato tramite Internet!</translation>
    </message>
    <message id="T_main.IDS_4">
        <source>Überprüfen Sie Ihre Verbindung mit dem Internet,</source>
        <translation>Verifichi la connessione a Internet</translation>
    </message>
    <message id="T_main.IDS_5">
        <source>oder wenden Sie sich an %s</source>
        <translation>oppure si rivolga a %s.</translation>
    </message>
    <message id="T_main.IDS_6">
        <source>Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!</source>
        <translation>Errore di configurazione. Riprovi più tardi!</translation>
    </message>
    <message id="T_main.IDS_8">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: non è disponibile alcuna connessione a Internet.</translation>
    </message>
    <message id="T_main.IDS_9">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Si colleghi a Internet e riprovi.</translation>
    </message>
    <message id="T_main.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informazione</translation>
    </message>
    <message id="T_main.MsgDlgRetry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Riprova</translation>
    </message>
    <message id="T_main.MsgDlgCancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message id="T_main.IDS_7">
        <source>Info über %s ...</source>
        <translation>Informazioni su %s ...</translation>
    </message>
    <message id="T_main.MenuItem1">
        <source>Optionen</source>
        <translation>Opzioni</translation>
    </message>
    <message id="T_main.menuSprache">
        <source>Sprache</source>
        <translation>Lingua</translation>
    </message>
    <message id="T_main.bbtnContinue">
        <source>Weiter &gt;</source>
        <translation>Avanti &gt;</translation>
    </message>
    <message id="T_main.bbtnAbort">
        <source>Abbrechen</source>
        <translation>Annulla</translation>
    </message>
    <message id="T_main.MsgDlgError">
        <source>Fehler</source>
        <translation>Errore</translation>
    </message>
    <message id="T_main.MsgDlgOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="T_main.RightsNeeded">
        <source>Die Aktualisierung der installierten Programme erfordert Administratorrechte.</source>
        <translation>L'aggiornamento dei programmi installati richiede i diritti di amministratore.</translation>
    </message>
    <message id="T_main.RightsNoPkexec">
        <source>Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte wenden Sie sich an Ihren Administrator.</source>
        <translation>Non possono essere richiesti perché pkexec non è installato. Si rivolga all'amministratore di sistema.</translation>
    </message>
    <message id="T_main.RightsNoAuthority">
        <source>Sie können nicht angefordert werden, weil auf diesem Computer kein polkit-Dienst läuft. Starten Sie das Programm als Administrator (root).</source>
        <translation>Non possono essere richiesti perché su questo computer non è attivo alcun servizio polkit. Avvii il programma come amministratore (root).</translation>
    </message>
    <message id="T_main.RightsRefused">
        <source>Die Anforderung wurde abgelehnt oder abgebrochen.</source>
        <translation>La richiesta è stata rifiutata o annullata.</translation>
    </message>
    <message id="T_main.RightsFailed">
        <source>Das Programm konnte nicht mit Administratorrechten gestartet werden.</source>
        <translation>Non è stato possibile avviare il programma con i diritti di amministratore.</translation>
    </message>
</context>
</TS>
