<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_start.IDS_0">
        <source>Wollen Sie %s wirklich beenden?</source>
        <translation>Do you really want to quit %s?</translation>
    </message>
    <message id="T_start.IDS_1">
        <source>Ihr %s ist jetzt aktiviert.</source>
        <translation>Your %s is now active.</translation>
    </message>
    <message id="T_start.IDS_2">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: There is no connection to the Internet.</translation>
    </message>
    <message id="T_start.IDS_3">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Connect to the Internet and try again.</translation>
    </message>
    <message id="T_start.IDS_9">
        <source>Es ist ein Update verfügbar</source>
        <translation>An update is available</translation>
    </message>
    <message id="T_start.IDS_10">
        <source>Klicken Sie hier um </source>
        <translation>Click here to start </translation>
    </message>
    <message id="T_start.IDS_11">
        <source> zu starten.</source>
        <translation>.</translation>
    </message>
    <message id="T_start.IDS_13">
        <source> [Update verfügbar]</source>
        <translation> [update available]</translation>
    </message>
    <message id="T_start.IDS_15">
        <source> [offline]</source>
        <translation> [offline]</translation>
    </message>
    <message id="T_start.IDS_22">
        <source>%s wird gestartet...</source>
        <translation>Starting %s...</translation>
    </message>
    <message id="T_start.menuShow">
        <source>&amp;Öffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message id="T_start.menuClose">
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message id="T_start.BTN_Yes">
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="T_start.BTN_No">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message id="T_start.BTN_Retry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message id="T_start.BTN_Cancel">
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
</TS>
