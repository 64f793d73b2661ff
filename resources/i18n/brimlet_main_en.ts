<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_main.menuOpen">
        <source>&amp;Statusanzeige</source>
        <translation type="vanished">&amp;Status display</translation>
    </message>
    <message id="T_main.menuBrimlet">
        <source>&amp;Volumenzähler</source>
        <translation type="vanished">&amp;Volume counter</translation>
    </message>
    <message id="T_main.menuStatistics">
        <source>Be&amp;richte</source>
        <translation type="vanished">&amp;Reports</translation>
    </message>
    <message id="T_main.menuOptions">
        <source>&amp;Einstellungen</source>
        <translation type="vanished">&amp;Settings</translation>
    </message>
    <message id="T_main.menuQuit">
        <source>&amp;Beenden</source>
        <translation type="vanished">&amp;Close</translation>
    </message>
    <message id="T_main.IDS_0">
        <source>Wollen Sie den %s wirklich beenden?</source>
        <translation type="vanished">Do you really want to exit the %s?</translation>
    </message>
    <message id="T_main.MsgDlgConfirm">
        <source>Bestätigung</source>
        <translation type="vanished">Confirm</translation>
    </message>
    <message id="T_main.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation type="vanished">Yes</translation>
    </message>
    <message id="T_main.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation type="vanished">No</translation>
    </message>
</context>
</TS>
