<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_frame_update.lblHeader">
        <source>Die ausgewählten Updates werden heruntergeladen und installiert.</source>
        <translation>The selected updates will now be downloaded and installed.</translation>
    </message>
    <message id="T_frame_update.lblProgbar">
        <source>Fortschritt ...</source>
        <translation>Progress</translation>
    </message>
    <message id="T_frame_update.IDS_1">
        <source>Die Aktualisierung wurde abgebrochen und konnte nicht erfolgreich beendet werden:</source>
        <translation>The update was cancelled and could not be completed:</translation>
    </message>
    <message id="T_frame_update.IDS_2">
        <source>Die ausgewählten Updates wurden geladen und installiert:</source>
        <translation>The updates you selected have been downloaded and installed:</translation>
    </message>
    <message id="T_frame_update.IDS_3">
        <source>Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der Applikation führen.</source>
        <translation>Do you really want to cancel the update? This could lead to a program malfunction.</translation>
    </message>
    <message id="T_frame_update.IDS_4">
        <source>aktualisieren ...</source>
        <translation>update ...</translation>
    </message>
    <message id="T_frame_update.IDS_5">
        <source>abgebrochen</source>
        <translation>cancelled</translation>
    </message>
    <message id="T_frame_update.IDS_6">
        <source> wurde abgebrochen.</source>
        <translation> was cancelled.</translation>
    </message>
    <message id="T_frame_update.IDS_7">
        <source>installiert</source>
        <translation>installed</translation>
    </message>
    <message id="T_frame_update.IDS_8">
        <source> wurde aktualisiert.</source>
        <translation> has been installed.</translation>
    </message>
    <message id="T_frame_update.IDS_9">
        <source>*** Ein Neustart ist für die endgültige Aktualisierung notwendig. ***</source>
        <translation>*** You will need to restart your computer to complete the update process. ***</translation>
    </message>
    <message id="T_frame_update.IDS_10">
        <source>!!! Bitte schliessen Sie dieses Fenster !!!</source>
        <translation>!!! Please close this window !!!</translation>
    </message>
    <message id="T_frame_update.IDS_11">
        <source>%s von %s wurden geladen.</source>
        <translation>%s out of %s were loaded.</translation>
    </message>
    <message id="T_frame_update.MsgDlgInformation">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="T_frame_update.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message id="T_frame_update.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message id="T_frame_update.msgDownloadFailed">
        <source>Das Update für %s konnte nicht geladen werden (Datei "%s"). Bitte versuchen Sie es später noch einmal.</source>
        <translation>The update for %s could not be downloaded (file "%s"). Please try again later.</translation>
    </message>
    <message id="T_frame_update.msgSignatureNotVerified">
        <source>Das Update für %s wurde nicht installiert: Die Signatur der Datei "%s" konnte nicht bestätigt werden.</source>
        <translation>The update for %s was not installed: the signature of the file "%s" could not be verified.</translation>
    </message>
    <message id="T_frame_update.msgPathRefused">
        <source>Das Update für %s wurde nicht installiert: Name oder Speicherort der Datei "%s" sind nicht zulässig.</source>
        <translation>The update for %s was not installed: the name or location of the file "%s" is not allowed.</translation>
    </message>
    <message id="T_frame_update.msgNoSpace">
        <source>Das Update für %s wurde nicht installiert: Die Datei "%s" braucht %s freien Speicherplatz, frei sind nur %s.</source>
        <translation>The update for %s was not installed: the file "%s" needs %s of free disk space, but only %s is free.</translation>
    </message>
    <message id="T_frame_update.msgBadUpdateInfo">
        <source>Die Update-Informationen für %s sind fehlerhaft. Bitte versuchen Sie es später noch einmal.</source>
        <translation>The update information for %s is faulty. Please try again later.</translation>
    </message>
    <message id="T_frame_update.msgServerNotAnswering">
        <source>Der Update-Server antwortet nicht; die Updates für %s können jetzt nicht geladen werden. Bitte versuchen Sie es später noch einmal.</source>
        <translation>The update server is not answering; the updates for %s cannot be downloaded now. Please try again later.</translation>
    </message>
</context>
</TS>
