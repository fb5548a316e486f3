<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Timers</name>
    <message id="TimerTitle"><source>TimerTitle</source><translation>Workout timer</translation></message>
    <message id="TimerSettings"><source>TimerSettings</source><translation>Settings</translation></message>
    <message id="TimerSettingsTitle"><source>TimerSettingsTitle</source><translation>Workout settings</translation></message>
    <message id="TimerWork"><source>TimerWork</source><translation>Work</translation></message>
    <message id="TimerRest"><source>TimerRest</source><translation>Rest</translation></message>
    <message id="TimerCycles"><source>TimerCycles</source><translation>Cycles</translation></message>
    <message id="TimerWorkMinutes"><source>TimerWorkMinutes</source><translation>Work minutes</translation></message>
    <message id="TimerWorkSeconds"><source>TimerWorkSeconds</source><translation>Work seconds</translation></message>
    <message id="TimerRestMinutes"><source>TimerRestMinutes</source><translation>Rest minutes</translation></message>
    <message id="TimerRestSeconds"><source>TimerRestSeconds</source><translation>Rest seconds</translation></message>
    <message id="TimerWorkMinutesShort"><source>TimerWorkMinutesShort</source><translation>Work min</translation></message>
    <message id="TimerWorkSecondsShort"><source>TimerWorkSecondsShort</source><translation>Work sec</translation></message>
    <message id="TimerRestMinutesShort"><source>TimerRestMinutesShort</source><translation>Rest min</translation></message>
    <message id="TimerRestSecondsShort"><source>TimerRestSecondsShort</source><translation>Rest sec</translation></message>
    <message id="TimerStart"><source>TimerStart</source><translation>Start workout</translation></message>
    <message id="TimerStop"><source>TimerStop</source><translation>Stop workout</translation></message>
    <message id="TimerClose"><source>TimerClose</source><translation>Close</translation></message>
    <message id="TimerSave"><source>TimerSave</source><translation>Save</translation></message>
    <message id="TitleWorkoutDone"><source>TitleWorkoutDone</source><translation>Workout done!</translation></message>
</context>
</TS>
