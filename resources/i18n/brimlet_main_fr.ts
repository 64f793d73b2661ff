<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_main.menuOpen">
        <source>&amp;Statusanzeige</source>
        <translation type="vanished">&amp;Affichage de l&apos;état</translation>
    </message>
    <message id="T_main.menuBrimlet">
        <source>&amp;Volumenzähler</source>
        <translation type="vanished">&amp;Compteur de volume</translation>
    </message>
    <message id="T_main.menuStatistics">
        <source>Be&amp;richte</source>
        <translation type="vanished">&amp;Rapports</translation>
    </message>
    <message id="T_main.menuOptions">
        <source>&amp;Einstellungen</source>
        <translation type="vanished">&amp;Paramètres</translation>
    </message>
    <message id="T_main.menuQuit">
        <source>&amp;Beenden</source>
        <translation type="vanished">&amp;Quitter</translation>
    </message>
    <message id="T_main.IDS_0">
        <source>Wollen Sie den %s wirklich beenden?</source>
        <translation type="vanished">Voulez-vous vraiment quitter le %s ?</translation>
    </message>
    <message id="T_main.MsgDlgConfirm">
        <source>Bestätigung</source>
        <translation type="vanished">Confirmation</translation>
    </message>
    <message id="T_main.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation type="vanished">&amp;Oui</translation>
    </message>
    <message id="T_main.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation type="vanished">&amp;Non</translation>
    </message>
</context>
</TS>
