<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name></name>
    <message id="T_frame_listupdates.IDS_38">
        <source> zum Laden.</source>
        <translation> da scaricare.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_39">
        <source>Keine Daten zum Laden.</source>
        <translation>Nessun elemento da scaricare.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_40">
        <source>Im Moment sind keine Updates für die %s Programme verfügbar. Klicken Sie auf Beenden um das %s zu schließen.</source>
        <translation>Al momento non sono disponibili aggiornamenti per i programmi %s installati. Faccia clic su Chiudi per chiudere %s.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_41">
        <source>Wählen Sie jene %sProgramme aus, die aktualisiert werden sollen. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Selezioni i %sprogrammi da aggiornare. Faccia clic su Avanti per proseguire con l'aggiornamento.</translation>
    </message>
    <message id="T_frame_listupdates.msgChoiceNotStored">
        <source>Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert.</source>
        <translation>Impossibile salvare la selezione; non è stato installato nulla.</translation>
    </message>
</context>
</TS>
