<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_frame_update.lblHeader">
        <source>Die ausgewählten Updates werden heruntergeladen und installiert.</source>
        <translation>Die ausgewählten Updates werden heruntergeladen und installiert.</translation>
    </message>
    <message id="T_frame_update.lblProgbar">
        <source>Fortschritt ...</source>
        <translation>Fortschritt ...</translation>
    </message>
    <message id="T_frame_update.IDS_1">
        <source>Die Aktualisierung wurde abgebrochen und konnte nicht erfolgreich beendet werden:</source>
        <translation>Die Aktualisierung wurde abgebrochen und konnte nicht erfolgreich beendet werden:</translation>
    </message>
    <message id="T_frame_update.IDS_2">
        <source>Die ausgewählten Updates wurden geladen und installiert:</source>
        <translation>Die ausgewählten Updates wurden geladen und installiert:</translation>
    </message>
    <message id="T_frame_update.IDS_3">
        <source>Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der Applikation führen.</source>
        <translation>Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der Applikation führen.</translation>
    </message>
    <message id="T_frame_update.IDS_4">
        <source>aktualisieren ...</source>
        <translation>aktualisieren ...</translation>
    </message>
    <message id="T_frame_update.IDS_5">
        <source>abgebrochen</source>
        <translation>abgebrochen</translation>
    </message>
    <message id="T_frame_update.IDS_6">
        <source> wurde abgebrochen.</source>
        <translation> wurde abgebrochen.</translation>
    </message>
    <message id="T_frame_update.IDS_7">
        <source>installiert</source>
        <translation>installiert</translation>
    </message>
    <message id="T_frame_update.IDS_8">
        <source> wurde aktualisiert.</source>
        <translation> wurde aktualisiert.</translation>
    </message>
    <message id="T_frame_update.IDS_9">
        <source>*** Ein Neustart ist für die endgültige Aktualisierung notwendig. ***</source>
        <translation>*** Ein Neustart ist für die endgültige Aktualisierung notwendig. ***</translation>
    </message>
    <message id="T_frame_update.IDS_10">
        <source>!!! Bitte schliessen Sie dieses Fenster !!!</source>
        <translation>!!! Bitte schliessen Sie dieses Fenster !!!</translation>
    </message>
    <message id="T_frame_update.IDS_11">
        <source>%s von %s wurden geladen.</source>
        <translation>%s von %s wurden geladen.</translation>
    </message>
    <message id="T_frame_update.MsgDlgInformation">
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message id="T_frame_update.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Ja</translation>
    </message>
    <message id="T_frame_update.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Nein</translation>
    </message>
    <message id="T_frame_update.msgDownloadFailed">
        <source>Das Update für %s konnte nicht geladen werden (Datei "%s"). Bitte versuchen Sie es später noch einmal.</source>
        <translation>Das Update für %s konnte nicht geladen werden (Datei "%s"). Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message id="T_frame_update.msgSignatureNotVerified">
        <source>Das Update für %s wurde nicht installiert: Die Signatur der Datei "%s" konnte nicht bestätigt werden.</source>
        <translation>Das Update für %s wurde nicht installiert: Die Signatur der Datei "%s" konnte nicht bestätigt werden.</translation>
    </message>
    <message id="T_frame_update.msgPathRefused">
        <source>Das Update für %s wurde nicht installiert: Name oder Speicherort der Datei "%s" sind nicht zulässig.</source>
        <translation>Das Update für %s wurde nicht installiert: Name oder Speicherort der Datei "%s" sind nicht zulässig.</translation>
    </message>
    <message id="T_frame_update.msgNoSpace">
        <source>Das Update für %s wurde nicht installiert: Die Datei "%s" braucht %s freien Speicherplatz, frei sind nur %s.</source>
        <translation>Das Update für %s wurde nicht installiert: Die Datei "%s" braucht %s freien Speicherplatz, frei sind nur %s.</translation>
    </message>
    <message id="T_frame_update.msgBadUpdateInfo">
        <source>Die Update-Informationen für %s sind fehlerhaft. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Die Update-Informationen für %s sind fehlerhaft. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
    <message id="T_frame_update.msgServerNotAnswering">
        <source>Der Update-Server antwortet nicht; die Updates für %s können jetzt nicht geladen werden. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Der Update-Server antwortet nicht; die Updates für %s können jetzt nicht geladen werden. Bitte versuchen Sie es später noch einmal.</translation>
    </message>
</context>
</TS>
