<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_frame_InfoUeber.Caption">
        <source>Info über</source>
        <translation>Info über</translation>
    </message>
    <message id="T_frame_InfoUeber.lblVersion">
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message id="T_frame_InfoUeber.IDS_1">
        <source>Edition: %s</source>
        <translation>Edition: %s</translation>
    </message>
    <message id="T_frame_InfoUeber.RzLabel4">
        <source>© Tervane. Alle Rechte vorbehalten.</source>
        <translation>© Tervane. Alle Rechte vorbehalten.</translation>
    </message>
    <message id="T_frame_InfoUeber.RzLabel6">
        <source>Internet:</source>
        <translation>Internet:</translation>
    </message>
    <message id="T_frame_InfoUeber.RzLabel8">
        <source>Lizenz:</source>
        <translation>Lizenz:</translation>
    </message>
    <message id="T_frame_InfoUeber.btnOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
