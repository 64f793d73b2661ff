<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_main.menuOpen">
        <source>&amp;Statusanzeige</source>
        <translation>&amp;Statusanzeige</translation>
    </message>
    <message id="T_main.menuBrimlet">
        <source>&amp;Volumenzähler</source>
        <translation>&amp;Volumenzähler</translation>
    </message>
    <message id="T_main.menuStatistics">
        <source>Be&amp;richte</source>
        <translation>Be&amp;richte</translation>
    </message>
    <message id="T_main.menuOptions">
        <source>&amp;Einstellungen</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message id="T_main.menuQuit">
        <source>&amp;Beenden</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message id="T_main.IDS_0">
        <source>Wollen Sie den %s wirklich beenden?</source>
        <translation>Wollen Sie den %s wirklich beenden?</translation>
    </message>
    <message id="T_main.MsgDlgConfirm">
        <source>Bestätigung</source>
        <translation>Bestätigung</translation>
    </message>
    <message id="T_main.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="T_main.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
</TS>
