<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_frame_listupdates.IDS_38">
        <source> zum Laden.</source>
        <translation> za prenos.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_39">
        <source>Keine Daten zum Laden.</source>
        <translation>Ni podatkov za prenos.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_40">
        <source>Im Moment sind keine Updates für die %s Programme verfügbar. Klicken Sie auf Beenden um das %s zu schließen.</source>
        <translation>Trenutno ni na voljo nobenih posodobitev za nameščene programe %s. Kliknite Končaj, da zaprete %s.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_41">
        <source>Wählen Sie jene %sProgramme aus, die aktualisiert werden sollen. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Izberite %sprograme, ki jih želite posodobiti. Kliknite Naprej, da nadaljujete posodobitev.</translation>
    </message>
    <message id="T_frame_listupdates.msgChoiceNotStored">
        <source>Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert.</source>
        <translation>Izbire ni mogoče shraniti; nič ni bilo nameščeno.</translation>
    </message>
</context>
</TS>
