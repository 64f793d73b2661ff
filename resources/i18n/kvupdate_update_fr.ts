<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name></name>
    <message id="T_frame_update.lblHeader">
        <source>Die ausgewählten Updates werden heruntergeladen und installiert.</source>
        <translation>Les mises à jour sélectionnées vont maintenant être téléchargées et installées.</translation>
    </message>
    <message id="T_frame_update.lblProgbar">
        <source>Fortschritt ...</source>
        <translation>Progression ...</translation>
    </message>
    <message id="T_frame_update.IDS_1">
        <source>Die Aktualisierung wurde abgebrochen und konnte nicht erfolgreich beendet werden:</source>
        <translation>La mise à jour a été annulée et n'a pas pu être menée à terme :</translation>
    </message>
    <message id="T_frame_update.IDS_2">
        <source>Die ausgewählten Updates wurden geladen und installiert:</source>
        <translation>Les mises à jour que vous avez sélectionnées ont été téléchargées et installées :</translation>
    </message>
    <message id="T_frame_update.IDS_3">
        <source>Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der Applikation führen.</source>
        <translation>Voulez-vous vraiment interrompre la mise à jour ? L'application risque de ne plus fonctionner correctement.</translation>
    </message>
    <message id="T_frame_update.IDS_4">
        <source>aktualisieren ...</source>
        <translation>mise à jour ...</translation>
    </message>
    <message id="T_frame_update.IDS_5">
        <source>abgebrochen</source>
        <translation>annulé</translation>
    </message>
    <message id="T_frame_update.IDS_6">
        <source> wurde abgebrochen.</source>
        <translation> a été annulé.</translation>
    </message>
    <message id="T_frame_update.IDS_7">
        <source>installiert</source>
        <translation>installé</translation>
    </message>
    <message id="T_frame_update.IDS_8">
        <source> wurde aktualisiert.</source>
        <translation> a été mis à jour.</translation>
    </message>
    <message id="T_frame_update.IDS_9">
        <source>*** Ein Neustart ist für die endgültige Aktualisierung notwendig. ***</source>
        <translation>*** Un redémarrage de l'ordinateur est nécessaire pour terminer la mise à jour. ***</translation>
    </message>
    <message id="T_frame_update.IDS_10">
        <source>!!! Bitte schliessen Sie dieses Fenster !!!</source>
        <translation>!!! Veuillez fermer cette fenêtre !!!</translation>
    </message>
    <message id="T_frame_update.IDS_11">
        <source>%s von %s wurden geladen.</source>
        <translation>%s sur %s ont été téléchargés.</translation>
    </message>
    <message id="T_frame_update.MsgDlgInformation">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="T_frame_update.MsgDlgYes">
        <source>&amp;Ja</source>
        <translation>&amp;Oui</translation>
    </message>
    <message id="T_frame_update.MsgDlgNo">
        <source>&amp;Nein</source>
        <translation>&amp;Non</translation>
    </message>
    <message id="T_frame_update.msgDownloadFailed">
        <source>Das Update für %s konnte nicht geladen werden (Datei "%s"). Bitte versuchen Sie es später noch einmal.</source>
        <translation>La mise à jour de %s n'a pas pu être téléchargée (fichier « %s »). Veuillez réessayer plus tard.</translation>
    </message>
    <message id="T_frame_update.msgSignatureNotVerified">
        <source>Das Update für %s wurde nicht installiert: Die Signatur der Datei "%s" konnte nicht bestätigt werden.</source>
        <translation>La mise à jour de %s n'a pas été installée : la signature du fichier « %s » n'a pas pu être vérifiée.</translation>
    </message>
    <message id="T_frame_update.msgPathRefused">
        <source>Das Update für %s wurde nicht installiert: Name oder Speicherort der Datei "%s" sind nicht zulässig.</source>
        <translation>La mise à jour de %s n'a pas été installée : le nom ou l'emplacement du fichier « %s » n'est pas autorisé.</translation>
    </message>
    <message id="T_frame_update.msgNoSpace">
        <source>Das Update für %s wurde nicht installiert: Die Datei "%s" braucht %s freien Speicherplatz, frei sind nur %s.</source>
        <translation>La mise à jour de %s n'a pas été installée : le fichier « %s » nécessite %s d'espace disque libre, mais seuls %s sont libres.</translation>
    </message>
    <message id="T_frame_update.msgBadUpdateInfo">
        <source>Die Update-Informationen für %s sind fehlerhaft. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Les informations de mise à jour de %s sont erronées. Veuillez réessayer plus tard.</translation>
    </message>
    <message id="T_frame_update.msgServerNotAnswering">
        <source>Der Update-Server antwortet nicht; die Updates für %s können jetzt nicht geladen werden. Bitte versuchen Sie es später noch einmal.</source>
        <translation>Le serveur de mise à jour ne répond pas ; les mises à jour de %s ne peuvent pas être téléchargées pour le moment. Veuillez réessayer plus tard.</translation>
    </message>
</context>
</TS>
