<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="T_form.title"><source>Titel</source><translation>Titel</translation></message>
    <message id="T_form.hint"><source>Hinweis</source><translation>Hinweis</translation></message>
    <message id="T_form.obsolete"><source>Alt</source><translation type="obsolete">Alt</translation></message>
    <message id="T_form.first"><source>Erste</source><translation>Erste</translation></message>
    <message id="T_form.second"><source>Zweite</source><translation>Zweite</translation></message>
    <message id="T_form.gone"><source>Weg</source><translation>Weg</translation></message>
    <message id="T_data.IDS_1"><source>Bereit</source><translation>Bereit</translation></message>
</context>
</TS>
