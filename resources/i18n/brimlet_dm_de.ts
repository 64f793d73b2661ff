<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>T_dm</name>
    <message id="T_dm.IDS_0">
        <source>The database is damaged and needs to be repaired.</source>
        <translation>Die Datenbank ist beschädigt und muss repariert werden.</translation>
    </message>
    <message id="T_dm.IDS_1">
        <source>The database could not be repaired. An empty database will be created.</source>
        <translation>Die Reparatur der Datenbank konnte nicht durchgeführt werden. Eine leere Datenbank wird angelegt.</translation>
    </message>
    <message id="T_dm.IDS_3">
        <source>The database is damaged and needs to be recreated.</source>
        <translation>Die Datenbank ist beschädigt und muss neu angelegt werden.</translation>
    </message>
    <message id="T_dm.IDS_35">
        <source>Max Bandwidth: </source>
        <translation>Max Bandbreite:</translation>
    </message>
    <message id="T_dm.IDS_36">
        <source>Cur Bandwidth: </source>
        <translation>Akt Bandbreite:</translation>
    </message>
    <message id="T_dm.IDS_37">
        <source>Month total: </source>
        <translation>Monatssumme: </translation>
    </message>
    <message id="T_dm.IDS_38">
        <source>Week total: </source>
        <translation>Wochensumme: </translation>
    </message>
    <message id="T_dm.IDS_39">
        <source>unlimited</source>
        <translation>Kein Limit</translation>
    </message>
    <message id="T_dm.IDS_40">
        <source>exceeded</source>
        <translation>verbraucht</translation>
    </message>
    <message id="T_dm.IDS_41">
        <source>Volume left: </source>
        <translation>Restvolumen: </translation>
    </message>
    <message id="T_dm.IDS_44">
        <source>Left this month: </source>
        <translation>Verbleibend dieses Monat: </translation>
    </message>
    <message id="T_dm.IDS_47">
        <source>Current session: </source>
        <translation>Aktuelle Session: </translation>
    </message>
    <message id="T_dm.IDS_49">
        <source>Offline</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message id="T_dm.IDS_50">
        <source>Bytes in current session:           </source>
        <translation>Bytes in aktueller Session:           </translation>
    </message>
    <message id="T_dm.IDS_51">
        <source>    Incoming bytes:                     </source>
        <translation>    Eingegangene Bytes:               </translation>
    </message>
    <message id="T_dm.IDS_52">
        <source>    Outgoing Bytes:                     </source>
        <translation>    Ausgehende Bytes:                  </translation>
    </message>
    <message id="T_dm.IDS_53">
        <source>Bytes this month:                       </source>
        <translation>Volumen dieses Monats:               </translation>
    </message>
    <message id="T_dm.IDS_55">
        <source>You have been online for </source>
        <translation>Sie sind bereits </translation>
    </message>
    <message id="T_dm.IDS_56">
        <source> min.</source>
        <translation> Min. online</translation>
    </message>
    <message id="T_dm.IDS_57">
        <source>You have already used up your download volume.</source>
        <translation>Sie haben Ihr Downloadvolumen bereits aufgebraucht.</translation>
    </message>
    <message id="T_dm.IDS_58">
        <source>You have a volume of %s remaining.</source>
        <translation>Sie haben noch ein Restvolumen von %s</translation>
    </message>
</context>
</TS>
