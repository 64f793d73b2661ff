<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_frame_listupdates.IDS_38">
        <source> zum Laden.</source>
        <translation> to download.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_39">
        <source>Keine Daten zum Laden.</source>
        <translation>No items to download.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_40">
        <source>Im Moment sind keine Updates für die %s Programme verfügbar. Klicken Sie auf Beenden um das %s zu schließen.</source>
        <translation>There are no updates currently available for the installed %s programs. Please try %s again later.
</translation>
    </message>
    <message id="T_frame_listupdates.IDS_41">
        <source>Wählen Sie jene %sProgramme aus, die aktualisiert werden sollen. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Select the %sprograms you wish to update, or the optional upgrades you require, if available.</translation>
    </message>
    <message id="T_frame_listupdates.msgChoiceNotStored">
        <source>Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert.</source>
        <translation>Your selection cannot be saved; nothing has been installed.</translation>
    </message>
</context>
</TS>
