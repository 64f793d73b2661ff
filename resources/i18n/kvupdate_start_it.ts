<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_start.IDS_0">
        <source>Wollen Sie %s wirklich beenden?</source>
        <translation>Vuole davvero chiudere %s?</translation>
    </message>
    <message id="T_start.IDS_1">
        <source>Ihr %s ist jetzt aktiviert.</source>
        <translation>Il Suo %s è ora attivo.</translation>
    </message>
    <message id="T_start.IDS_2">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: non c'è alcuna connessione a Internet.</translation>
    </message>
    <message id="T_start.IDS_3">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Stabilisca la connessione e riprovi.</translation>
    </message>
    <message id="T_start.IDS_9">
        <source>Es ist ein Update verfügbar</source>
        <translation>È disponibile un aggiornamento</translation>
    </message>
    <message id="T_start.IDS_10">
        <source>Klicken Sie hier um </source>
        <translation>Clicchi qui per avviare </translation>
    </message>
    <message id="T_start.IDS_11">
        <source> zu starten.</source>
        <translation>.</translation>
    </message>
    <message id="T_start.IDS_13">
        <source> [Update verfügbar]</source>
        <translation> [aggiornamento disponibile]</translation>
    </message>
    <message id="T_start.IDS_15">
        <source> [offline]</source>
        <translation> [non in linea]</translation>
    </message>
    <message id="T_start.IDS_22">
        <source>%s wird gestartet...</source>
        <translation>Avvio di %s...</translation>
    </message>
    <message id="T_start.menuShow">
        <source>&amp;Öffnen</source>
        <translation>&amp;Apri</translation>
    </message>
    <message id="T_start.menuClose">
        <source>&amp;Beenden</source>
        <translation>&amp;Esci</translation>
    </message>
    <message id="T_start.BTN_Yes">
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message id="T_start.BTN_No">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message id="T_start.BTN_Retry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Riprova</translation>
    </message>
    <message id="T_start.BTN_Cancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annulla</translation>
    </message>
</context>
</TS>
