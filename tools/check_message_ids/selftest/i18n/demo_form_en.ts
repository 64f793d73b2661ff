<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="T_form.title"><source>Titel</source><translation>Title</translation></message>
    <message id="T_form.hint"><source>Hinweis</source><translation type="unfinished">Hint</translation></message>
    <message id="T_form.obsolete"><source>Alt</source><translation>Old</translation></message>
    <message id="T_form.first"><source>Erste</source><translation>First</translation></message>
    <message id="T_form.second"><source>Zweite</source><translation></translation></message>
    <message id="T_form.gone"><source>Weg</source><translation>Gone</translation></message>
</context>
</TS>
