<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_extra.text"><source>Text</source><translation>Text</translation></message>
</context>
</TS>
