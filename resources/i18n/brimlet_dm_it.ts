<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>T_dm</name>
    <message id="T_dm.IDS_0">
        <source>The database is damaged and needs to be repaired.</source>
        <translation>Il database è danneggiato e deve essere riparato.</translation>
    </message>
    <message id="T_dm.IDS_1">
        <source>The database could not be repaired. An empty database will be created.</source>
        <translation>Non è stato possibile riparare il database. Verrà creato un database vuoto.</translation>
    </message>
    <message id="T_dm.IDS_3">
        <source>The database is damaged and needs to be recreated.</source>
        <translation>Il database è danneggiato e deve essere ricreato.</translation>
    </message>
    <message id="T_dm.IDS_35">
        <source>Max Bandwidth: </source>
        <translation>Banda max: </translation>
    </message>
    <message id="T_dm.IDS_36">
        <source>Cur Bandwidth: </source>
        <translation>Banda att.: </translation>
    </message>
    <message id="T_dm.IDS_37">
        <source>Month total: </source>
        <translation>Totale mese: </translation>
    </message>
    <message id="T_dm.IDS_38">
        <source>Week total: </source>
        <translation>Totale settimana: </translation>
    </message>
    <message id="T_dm.IDS_39">
        <source>unlimited</source>
        <translation>illimitato</translation>
    </message>
    <message id="T_dm.IDS_40">
        <source>exceeded</source>
        <translation>esaurito</translation>
    </message>
    <message id="T_dm.IDS_41">
        <source>Volume left: </source>
        <translation>Volume residuo: </translation>
    </message>
    <message id="T_dm.IDS_44">
        <source>Left this month: </source>
        <translation>Rimanente questo mese: </translation>
    </message>
    <message id="T_dm.IDS_47">
        <source>Current session: </source>
        <translation>Sessione attuale: </translation>
    </message>
    <message id="T_dm.IDS_49">
        <source>Offline</source>
        <translation>Non in linea</translation>
    </message>
    <message id="T_dm.IDS_50">
        <source>Bytes in current session:           </source>
        <translation>Byte della sessione attuale:          </translation>
    </message>
    <message id="T_dm.IDS_51">
        <source>    Incoming bytes:                     </source>
        <translation>    Byte in entrata:                     </translation>
    </message>
    <message id="T_dm.IDS_52">
        <source>    Outgoing Bytes:                     </source>
        <translation>    Byte in uscita:                      </translation>
    </message>
    <message id="T_dm.IDS_53">
        <source>Bytes this month:                       </source>
        <translation>Volume di questo mese:               </translation>
    </message>
    <message id="T_dm.IDS_55">
        <source>You have been online for </source>
        <translation>È online da </translation>
    </message>
    <message id="T_dm.IDS_56">
        <source> min.</source>
        <translation> min.</translation>
    </message>
    <message id="T_dm.IDS_57">
        <source>You have already used up your download volume.</source>
        <translation>Ha già esaurito il Suo volume di download.</translation>
    </message>
    <message id="T_dm.IDS_58">
        <source>You have a volume of %s remaining.</source>
        <translation>Le rimane un volume di %s.</translation>
    </message>
</context>
</TS>
