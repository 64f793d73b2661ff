<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_main.menuOpen">
        <source>&amp;Statusanzeige</source>
        <translation>&amp;Visualizzazione stato</translation>
    </message>
    <message id="T_main.menuBrimlet">
        <source>&amp;Volumenzähler</source>
        <translation>&amp;Quantificatore di volume</translation>
    </message>
    <message id="T_main.menuStatistics">
        <source>Be&amp;richte</source>
        <translation>&amp;Rapporti</translation>
    </message>
    <message id="T_main.menuOptions">
        <source>&amp;Einstellungen</source>
        <translation>&amp;Impostazioni</translation>
    </message>
    <message id="T_main.menuQuit">
        <source>&amp;Beenden</source>
        <translation>&amp;Esci</translation>
    </message>
    <message id="T_main.IDS_0">
        <source>Wollen Sie den %s wirklich beenden?</source>
        <translation>Vuole davvero chiudere il %s?</translation>
    </message>
    <message id="T_main.MsgDlgConfirm">
        <source>Bestätigung</source>
        <translation>Conferma</translation>
    </message>
    <message id="T_main.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message id="T_main.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
</TS>
