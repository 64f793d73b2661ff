<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl">
<context>
    <name></name>
    <message id="T_frame_InfoUeber.Caption">
        <source>Info über</source>
        <translation>Informacije o</translation>
    </message>
    <message id="T_frame_InfoUeber.lblVersion">
        <source>Version:</source>
        <translation>Različica:</translation>
    </message>
    <message id="T_frame_InfoUeber.IDS_1">
        <source>Edition: %s</source>
        <translation>Izdaja: %s</translation>
    </message>
    <message id="T_frame_InfoUeber.RzLabel4">
        <source>© Tervane. Alle Rechte vorbehalten.</source>
        <translation>© Tervane. Vse pravice pridržane.</translation>
    </message>
    <message id="T_frame_InfoUeber.RzLabel6">
        <source>Internet:</source>
        <translation>Internet:</translation>
    </message>
    <message id="T_frame_InfoUeber.RzLabel8">
        <source>Lizenz:</source>
        <translation>Licenca:</translation>
    </message>
    <message id="T_frame_InfoUeber.btnOK">
        <source>OK</source>
        <translation>V redu</translation>
    </message>
</context>
</TS>
