<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>T_dm</name>
    <message id="T_dm.IDS_0">
        <source>The database is damaged and needs to be repaired.</source>
        <translation>La base de données est endommagée et doit être réparée.</translation>
    </message>
    <message id="T_dm.IDS_1">
        <source>The database could not be repaired. An empty database will be created.</source>
        <translation>La base de données n'a pas pu être réparée. Une base de données vide va être créée.</translation>
    </message>
    <message id="T_dm.IDS_3">
        <source>The database is damaged and needs to be recreated.</source>
        <translation>La base de données est endommagée et doit être recréée.</translation>
    </message>
    <message id="T_dm.IDS_35">
        <source>Max Bandwidth: </source>
        <translation>Débit max : </translation>
    </message>
    <message id="T_dm.IDS_36">
        <source>Cur Bandwidth: </source>
        <translation>Débit act. : </translation>
    </message>
    <message id="T_dm.IDS_37">
        <source>Month total: </source>
        <translation>Total du mois : </translation>
    </message>
    <message id="T_dm.IDS_38">
        <source>Week total: </source>
        <translation>Total semaine : </translation>
    </message>
    <message id="T_dm.IDS_39">
        <source>unlimited</source>
        <translation>illimité</translation>
    </message>
    <message id="T_dm.IDS_40">
        <source>exceeded</source>
        <translation>épuisé</translation>
    </message>
    <message id="T_dm.IDS_41">
        <source>Volume left: </source>
        <translation>Volume restant : </translation>
    </message>
    <message id="T_dm.IDS_44">
        <source>Left this month: </source>
        <translation>Restant ce mois-ci : </translation>
    </message>
    <message id="T_dm.IDS_47">
        <source>Current session: </source>
        <translation>Session actuelle : </translation>
    </message>
    <message id="T_dm.IDS_49">
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message id="T_dm.IDS_50">
        <source>Bytes in current session:           </source>
        <translation>Octets de la session actuelle :       </translation>
    </message>
    <message id="T_dm.IDS_51">
        <source>    Incoming bytes:                     </source>
        <translation>    Octets reçus :                      </translation>
    </message>
    <message id="T_dm.IDS_52">
        <source>    Outgoing Bytes:                     </source>
        <translation>    Octets envoyés :                    </translation>
    </message>
    <message id="T_dm.IDS_53">
        <source>Bytes this month:                       </source>
        <translation>Volume de ce mois :                  </translation>
    </message>
    <message id="T_dm.IDS_55">
        <source>You have been online for </source>
        <translation>Vous êtes en ligne depuis </translation>
    </message>
    <message id="T_dm.IDS_56">
        <source> min.</source>
        <translation> min.</translation>
    </message>
    <message id="T_dm.IDS_57">
        <source>You have already used up your download volume.</source>
        <translation>Vous avez déjà épuisé votre volume de téléchargement.</translation>
    </message>
    <message id="T_dm.IDS_58">
        <source>You have a volume of %s remaining.</source>
        <translation>Il vous reste un volume de %s.</translation>
    </message>
</context>
</TS>
