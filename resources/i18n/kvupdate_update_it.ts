<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_frame_update.lblHeader">
        <source>Die ausgewählten Updates werden heruntergeladen und installiert.</source>
        <translation>Gli aggiornamenti selezionati verranno ora scaricati e installati.</translation>
    </message>
    <message id="T_frame_update.lblProgbar">
        <source>Fortschritt ...</source>
        <translation>Avanzamento ...</translation>
    </message>
    <message id="T_frame_update.IDS_1">
        <source>Die Aktualisierung wurde abgebrochen und konnte nicht erfolgreich beendet werden:</source>
        <translation>L'aggiornamento è stato annullato e non è stato possibile completarlo:</translation>
    </message>
    <message id="T_frame_update.IDS_2">
        <source>Die ausgewählten Updates wurden geladen und installiert:</source>
        <translation>Gli aggiornamenti selezionati sono stati scaricati e installati:</translation>
    </message>
    <message id="T_frame_update.IDS_3">
        <source>Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der Applikation führen.</source>
        <translation>Vuole davvero interrompere l'aggiornamento? L'applicazione potrebbe non funzionare correttamente.</translation>
    </message>
    <message id="T_frame_update.IDS_4">
        <source>aktualisieren ...</source>
        <translation>aggiornamento ...</translation>
    </message>
    <message id="T_frame_update.IDS_5">
        <source>abgebrochen</source>
        <translation>annullato</translation>
    </message>
    <message id="T_frame_update.IDS_6">
        <source> wurde abgebrochen.</source>
        <translation> è stato annullato.</translation>
    </message>
    <message id="T_frame_update.IDS_7">
        <source>installiert</source>
        <translation>installato</translation>
    </message>
    <message id="T_frame_update.IDS_8">
        <source> wurde aktualisiert.</source>
        <translation> è stato aggiornato.</translation>
    </message>
    <message id="T_frame_update.IDS_9">
        <source>*** Ein Neustart ist für die endgültige Aktualisierung notwendig. ***</source>
        <translation>*** Per completare l'aggiornamento è necessario riavviare il computer. ***</translation>
    </message>
    <message id="T_frame_update.IDS_10">
        <source>!!! Bitte schliessen Sie dieses Fenster !!!</source>
        <translation>!!! Chiuda questa finestra !!!</translation>
    </message>
    <message id="T_frame_update.IDS_11">
        <source>%s von %s wurden geladen.</source>
        <translation>%s di %s sono stati scaricati.</translation>
    </message>
    <message id="T_frame_update.MsgDlgInformation">
        <source>Information</source>
        <translation>Informazione</translation>
    </message>
    <message id="T_frame_update.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Sì</translation>
    </message>
    <message id="T_frame_update.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message id="T_frame_update.msgDownloadFailed">
        <source>Das Update für %s konnte nicht geladen werden (Datei "%s"). Bitte versuchen Sie es später noch einmal.</source>
        <translation>Non è stato possibile scaricare l'aggiornamento di %s (file "%s"). Riprovare più tardi.</translation>
    </message>
    <message id="T_frame_update.msgSignatureNotVerified">
        <source>Das Update für %s wurde nicht installiert: Die Signatur der Datei "%s" konnte nicht bestätigt werden.</source>
        <translation>L'aggiornamento di %s non è stato installato: non è stato possibile verificare la firma del file "%s".</translation>
    </message>
    <message id="T_frame_update.msgPathRefused">
        <source>Das Update für %s wurde nicht installiert: Name oder Speicherort der Datei "%s" sind nicht zulässig.</source>
        <translation>L'aggiornamento di %s non è stato installato: il nome o la posizione del file "%s" non sono consentiti.</translation>
    </message>
    <message id="T_frame_update.msgNoSpace">
        <source>Das Update für %s wurde nicht installiert: Die Datei "%s" braucht %s freien Speicherplatz, frei sind nur %s.</source>
        <translation>L'aggiornamento di %s non è stato installato: il file "%s" richiede %s di spazio libero su disco, ma sono liberi solo %s.</translation>
    </message>
    <message id="T_frame_update.msgBadUpdateInfo">
        <source>Die Update-Informationen für %s sind fehlerhaft. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Le informazioni di aggiornamento di %s sono errate. Riprovare più tardi.</translation>
    </message>
    <message id="T_frame_update.msgServerNotAnswering">
        <source>Der Update-Server antwortet nicht; die Updates für %s können jetzt nicht geladen werden. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Il server degli aggiornamenti non risponde; al momento non è possibile scaricare gli aggiornamenti di %s. Riprovare più tardi.</translation>
    </message>
</context>
</TS>
