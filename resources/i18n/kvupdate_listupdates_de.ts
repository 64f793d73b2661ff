<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_frame_listupdates.IDS_38">
        <source> zum Laden.</source>
        <translation> zum Laden.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_39">
        <source>Keine Daten zum Laden.</source>
        <translation>Keine Daten zum Laden.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_40">
        <source>Im Moment sind keine Updates für die %s Programme verfügbar. Klicken Sie auf Beenden um das %s zu schließen.</source>
        <translation>Im Moment sind keine Updates für die %s Programme verfügbar. Klicken Sie auf Beenden um das %s zu schließen.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_41">
        <source>Wählen Sie jene %sProgramme aus, die aktualisiert werden sollen. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Wählen Sie jene %sProgramme aus, die aktualisiert werden sollen. Klicken Sie auf Weiter um das Update fortzusetzen.</translation>
    </message>
    <message id="T_frame_listupdates.msgChoiceNotStored">
        <source>Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert.</source>
        <translation>Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert.</translation>
    </message>
</context>
</TS>
