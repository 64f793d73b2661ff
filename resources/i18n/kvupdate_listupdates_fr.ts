<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_frame_listupdates.IDS_38">
        <source> zum Laden.</source>
        <translation> à télécharger.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_39">
        <source>Keine Daten zum Laden.</source>
        <translation>Aucun élément à télécharger.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_40">
        <source>Im Moment sind keine Updates für die %s Programme verfügbar. Klicken Sie auf Beenden um das %s zu schließen.</source>
        <translation>Aucune mise à jour n'est disponible pour le moment pour les programmes %s installés. Cliquez sur Fermer pour quitter %s.</translation>
    </message>
    <message id="T_frame_listupdates.IDS_41">
        <source>Wählen Sie jene %sProgramme aus, die aktualisiert werden sollen. Klicken Sie auf Weiter um das Update fortzusetzen.</source>
        <translation>Sélectionnez les %sprogrammes à mettre à jour. Cliquez sur Suivant pour poursuivre la mise à jour.</translation>
    </message>
    <message id="T_frame_listupdates.msgChoiceNotStored">
        <source>Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert.</source>
        <translation>Votre sélection ne peut pas être enregistrée ; rien n'a été installé.</translation>
    </message>
</context>
</TS>
