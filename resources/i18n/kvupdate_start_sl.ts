<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_start.IDS_0">
        <source>Wollen Sie %s wirklich beenden?</source>
        <translation>Ali res želite končati %s?</translation>
    </message>
    <message id="T_start.IDS_1">
        <source>Ihr %s ist jetzt aktiviert.</source>
        <translation>Vaš %s je sedaj aktiviran.</translation>
    </message>
    <message id="T_start.IDS_2">
        <source>: Es besteht keine Verbindung zum Internet.</source>
        <translation>: Ni povezave z internetom.</translation>
    </message>
    <message id="T_start.IDS_3">
        <source>Stellen Sie die Verbindung her und versuchen Sie es erneut.</source>
        <translation>Vzpostavite povezavo z internetom in poskusite znova.</translation>
    </message>
    <message id="T_start.IDS_9">
        <source>Es ist ein Update verfügbar</source>
        <translation>Posodobitev je na voljo</translation>
    </message>
    <message id="T_start.IDS_10">
        <source>Klicken Sie hier um </source>
        <translation>Kliknite tukaj </translation>
    </message>
    <message id="T_start.IDS_11">
        <source> zu starten.</source>
        <translation> za zagon.</translation>
    </message>
    <message id="T_start.IDS_13">
        <source> [Update verfügbar]</source>
        <translation> [Posodobitev je na voljo]</translation>
    </message>
    <message id="T_start.IDS_15">
        <source> [offline]</source>
        <translation> [brez omrežne povezave]</translation>
    </message>
    <message id="T_start.IDS_22">
        <source>%s wird gestartet...</source>
        <translation>%s se zaganja...</translation>
    </message>
    <message id="T_start.menuShow">
        <source>&amp;Öffnen</source>
        <translation>&amp;Odpri</translation>
    </message>
    <message id="T_start.menuClose">
        <source>&amp;Beenden</source>
        <translation>Končaj</translation>
    </message>
    <message id="T_start.BTN_Yes">
        <source>&amp;Ja</source>
        <translation>&amp;Da</translation>
    </message>
    <message id="T_start.BTN_No">
        <source>&amp;Nein</source>
        <translation>&amp;Ne</translation>
    </message>
    <message id="T_start.BTN_Retry">
        <source>&amp;Wiederholen</source>
        <translation>&amp;Poskusi znova</translation>
    </message>
    <message id="T_start.BTN_Cancel">
        <source>&amp;Abbrechen</source>
        <translation>P&amp;rekliči</translation>
    </message>
</context>
</TS>
