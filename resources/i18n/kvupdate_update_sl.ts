<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_frame_update.lblHeader">
        <source>Die ausgewählten Updates werden heruntergeladen und installiert.</source>
        <translation>Izbrane posodobitve bodo zdaj prenesene in nameščene.</translation>
    </message>
    <message id="T_frame_update.lblProgbar">
        <source>Fortschritt ...</source>
        <translation>Napredek ...</translation>
    </message>
    <message id="T_frame_update.IDS_1">
        <source>Die Aktualisierung wurde abgebrochen und konnte nicht erfolgreich beendet werden:</source>
        <translation>Posodobitev je bila preklicana in je ni bilo mogoče dokončati:</translation>
    </message>
    <message id="T_frame_update.IDS_2">
        <source>Die ausgewählten Updates wurden geladen und installiert:</source>
        <translation>Izbrane posodobitve so bile prenesene in nameščene:</translation>
    </message>
    <message id="T_frame_update.IDS_3">
        <source>Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der Applikation führen.</source>
        <translation>Ali res želite prekiniti posodobitev? To lahko povzroči nepravilno delovanje aplikacije.</translation>
    </message>
    <message id="T_frame_update.IDS_4">
        <source>aktualisieren ...</source>
        <translation>posodabljanje ...</translation>
    </message>
    <message id="T_frame_update.IDS_5">
        <source>abgebrochen</source>
        <translation>preklicano</translation>
    </message>
    <message id="T_frame_update.IDS_6">
        <source> wurde abgebrochen.</source>
        <translation> je bil preklican.</translation>
    </message>
    <message id="T_frame_update.IDS_7">
        <source>installiert</source>
        <translation>nameščeno</translation>
    </message>
    <message id="T_frame_update.IDS_8">
        <source> wurde aktualisiert.</source>
        <translation> je bil posodobljen.</translation>
    </message>
    <message id="T_frame_update.IDS_9">
        <source>*** Ein Neustart ist für die endgültige Aktualisierung notwendig. ***</source>
        <translation>*** Za dokončanje posodobitve je potreben ponovni zagon računalnika. ***</translation>
    </message>
    <message id="T_frame_update.IDS_10">
        <source>!!! Bitte schliessen Sie dieses Fenster !!!</source>
        <translation>!!! Prosimo, zaprite to okno !!!</translation>
    </message>
    <message id="T_frame_update.IDS_11">
        <source>%s von %s wurden geladen.</source>
        <translation>Prenesenih je %s od %s.</translation>
    </message>
    <message id="T_frame_update.MsgDlgInformation">
        <source>Information</source>
        <translation>Informacija</translation>
    </message>
    <message id="T_frame_update.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Da</translation>
    </message>
    <message id="T_frame_update.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Ne</translation>
    </message>
    <message id="T_frame_update.msgDownloadFailed">
        <source>Das Update für %s konnte nicht geladen werden (Datei "%s"). Bitte versuchen Sie es später noch einmal.</source>
        <translation>Posodobitve za %s ni bilo mogoče prenesti (datoteka "%s"). Poskusite znova pozneje.</translation>
    </message>
    <message id="T_frame_update.msgSignatureNotVerified">
        <source>Das Update für %s wurde nicht installiert: Die Signatur der Datei "%s" konnte nicht bestätigt werden.</source>
        <translation>Posodobitev za %s ni bila nameščena: podpisa datoteke "%s" ni bilo mogoče preveriti.</translation>
    </message>
    <message id="T_frame_update.msgPathRefused">
        <source>Das Update für %s wurde nicht installiert: Name oder Speicherort der Datei "%s" sind nicht zulässig.</source>
        <translation>Posodobitev za %s ni bila nameščena: ime ali mesto datoteke "%s" ni dovoljeno.</translation>
    </message>
    <message id="T_frame_update.msgNoSpace">
        <source>Das Update für %s wurde nicht installiert: Die Datei "%s" braucht %s freien Speicherplatz, frei sind nur %s.</source>
        <translation>Posodobitev za %s ni bila nameščena: datoteka "%s" potrebuje %s prostega prostora na disku, prostih je le %s.</translation>
    </message>
    <message id="T_frame_update.msgBadUpdateInfo">
        <source>Die Update-Informationen für %s sind fehlerhaft. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Podatki o posodobitvi za %s so napačni. Poskusite znova pozneje.</translation>
    </message>
    <message id="T_frame_update.msgServerNotAnswering">
        <source>Der Update-Server antwortet nicht; die Updates für %s können jetzt nicht geladen werden. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Strežnik za posodobitve se ne odziva; posodobitev za %s trenutno ni mogoče prenesti. Poskusite znova pozneje.</translation>
    </message>
</context>
</TS>
