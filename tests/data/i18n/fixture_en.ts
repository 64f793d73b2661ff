<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_main.IDS_0">
        <source>Do you really want to exit the %1?</source>
        <translation>Do you really want to exit the %1?</translation>
    </message>
    <message id="T_main.Caption">
        <source>Volume counter</source>
        <translation>Volume counter</translation>
    </message>
</context>
</TS>
