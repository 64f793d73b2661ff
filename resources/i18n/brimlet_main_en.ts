<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_main.menuOpen">
        <source>&amp;Statusanzeige</source>
        <translation>&amp;Status display</translation>
    </message>
    <message id="T_main.menuBrimlet">
        <source>&amp;Volumenzähler</source>
        <translation>&amp;Volume counter</translation>
    </message>
    <message id="T_main.menuStatistics">
        <source>Be&amp;richte</source>
        <translation>&amp;Reports</translation>
    </message>
    <message id="T_main.menuOptions">
        <source>&amp;Einstellungen</source>
        <translation>&amp;Settings</translation>
    </message>
    <message id="T_main.menuQuit">
        <source>&amp;Beenden</source>
        <translation>&amp;Close</translation>
    </message>
    <message id="T_main.IDS_0">
        <source>Wollen Sie den %s wirklich beenden?</source>
        <translation>Do you really want to exit the %s?</translation>
    </message>
    <message id="T_main.MsgDlgConfirm">
        <source>Bestätigung</source>
        <translation>Confirm</translation>
    </message>
    <message id="T_main.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="T_main.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
