<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Shell</name>
    <message id="BannerTitle"><source>BannerTitle</source><translation>New award unlocked!</translation></message>
    <message id="TabCalendar"><source>TabCalendar</source><translation>Meal Plan</translation></message>
    <message id="TabReminders"><source>TabReminders</source><translation>Reminders</translation></message>
    <message id="TabProgress"><source>TabProgress</source><translation>Progress</translation></message>
    <message id="TabToDo"><source>TabToDo</source><translation>To-Do</translation></message>
    <message id="TabTimer"><source>TabTimer</source><translation>Workout</translation></message>
    <message id="TabTips"><source>TabTips</source><translation>Tips</translation></message>
    <message id="TabMealTime"><source>TabMealTime</source><translation>Meal time</translation></message>
</context>
</TS>
