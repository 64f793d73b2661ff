<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_main.IDS_0">
        <source>Wollen Sie den %1 wirklich beenden?</source>
        <translation>Wollen Sie den %1 wirklich beenden?</translation>
    </message>
    <message id="T_main.Caption">
        <source>Volumenzähler</source>
        <translation>Volumenzähler</translation>
    </message>
</context>
</TS>
