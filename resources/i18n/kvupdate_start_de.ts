<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_start.IDS_0">
        <source>Wollen Sie %s wirklich beenden?</source>
        <translation>Wollen Sie %s wirklich beenden?</translation>
    </message>
    <message id="T_start.IDS_1">
        <source>Ihr %s ist jetzt aktiviert.</source>
        <translation>Ihr %s ist jetzt aktiviert.</translation>
    </message>
    <message id="T_start.IDS_2">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: Es besteht keine Verbindung zum Internet.</translation>
    </message>
    <message id="T_start.IDS_3">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Stellen Sie die Verbindung her und versuchen Sie es erneut.</translation>
    </message>
    <message id="T_start.IDS_9">
        <source>Es ist ein Update verfügbar</source>
        <translation>Es ist ein Update verfügbar</translation>
    </message>
    <message id="T_start.IDS_10">
        <source>Klicken Sie hier um </source>
        <translation>Klicken Sie hier um </translation>
    </message>
    <message id="T_start.IDS_11">
        <source> zu starten.</source>
        <translation> zu starten.</translation>
    </message>
    <message id="T_start.IDS_13">
        <source> [Update verfügbar]</source>
        <translation> [Update verfügbar]</translation>
    </message>
    <message id="T_start.IDS_15">
        <source> [offline]</source>
        <translation> [offline]</translation>
    </message>
    <message id="T_start.IDS_22">
        <source>%s wird gestartet...</source>
        <translation>%s wird gestartet...</translation>
    </message>
    <message id="T_start.menuShow">
        <source>&amp;Öffnen</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message id="T_start.menuClose">
        <source>&amp;Beenden</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message id="T_start.BTN_Yes">
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="T_start.BTN_No">
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
    <message id="T_start.BTN_Retry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message id="T_start.BTN_Cancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
</TS>
