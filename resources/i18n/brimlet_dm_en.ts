<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>T_dm</name>
    <message id="T_dm.IDS_0">
        <source>The database is damaged and needs to be repaired.</source>
        <translation>The database is damaged and needs to be repaired.</translation>
    </message>
    <message id="T_dm.IDS_1">
        <source>The database could not be repaired. An empty database will be created.</source>
        <translation>The database could not be repaired. An empty database will be created.</translation>
    </message>
    <message id="T_dm.IDS_3">
        <source>The database is damaged and needs to be recreated.</source>
        <translation>The database is damaged and needs to be recreated.</translation>
    </message>
    <message id="T_dm.IDS_35">
        <source>Max Bandwidth: </source>
        <translation>Max Bandwidth: </translation>
    </message>
    <message id="T_dm.IDS_36">
        <source>Cur Bandwidth: </source>
        <translation>Cur Bandwidth: </translation>
    </message>
    <message id="T_dm.IDS_37">
        <source>Month total: </source>
        <translation>Month total: </translation>
    </message>
    <message id="T_dm.IDS_38">
        <source>Week total: </source>
        <translation>Week total: </translation>
    </message>
    <message id="T_dm.IDS_39">
        <source>unlimited</source>
        <translation>unlimited</translation>
    </message>
    <message id="T_dm.IDS_40">
        <source>exceeded</source>
        <translation>exceeded</translation>
    </message>
    <message id="T_dm.IDS_41">
        <source>Volume left: </source>
        <translation>Volume left: </translation>
    </message>
    <message id="T_dm.IDS_44">
        <source>Left this month: </source>
        <translation>Left this month: </translation>
    </message>
    <message id="T_dm.IDS_47">
        <source>Current session: </source>
        <translation>Current session: </translation>
    </message>
    <message id="T_dm.IDS_49">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="T_dm.IDS_50">
        <source>Bytes in current session:           </source>
        <translation>Bytes in current session:           </translation>
    </message>
    <message id="T_dm.IDS_51">
        <source>    Incoming bytes:                     </source>
        <translation>    Incoming bytes:                     </translation>
    </message>
    <message id="T_dm.IDS_52">
        <source>    Outgoing Bytes:                     </source>
        <translation>    Outgoing Bytes:                     </translation>
    </message>
    <message id="T_dm.IDS_53">
        <source>Bytes this month:                       </source>
        <translation>Bytes this month:                       </translation>
    </message>
    <message id="T_dm.IDS_55">
        <source>You have been online for </source>
        <translation>You have been online for </translation>
    </message>
    <message id="T_dm.IDS_56">
        <source> min.</source>
        <translation> min.</translation>
    </message>
    <message id="T_dm.IDS_57">
        <source>You have already used up your download volume.</source>
        <translation>You have already used up your download volume.</translation>
    </message>
    <message id="T_dm.IDS_58">
        <source>You have a volume of %s remaining.</source>
        <translation>You have a volume of %s remaining.</translation>
    </message>
</context>
</TS>
