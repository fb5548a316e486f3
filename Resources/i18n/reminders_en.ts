<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Notifications</name>
    <message id="RemindersTitle"><source>RemindersTitle</source><translation>Meal reminders</translation></message>
    <message id="MealFirst"><source>MealFirst</source><translation>First meal</translation></message>
    <message id="MealSecond"><source>MealSecond</source><translation>Second meal</translation></message>
    <message id="MealThird"><source>MealThird</source><translation>Third meal</translation></message>
    <message id="MealFourth"><source>MealFourth</source><translation>Fourth meal</translation></message>
    <message id="MealFifth"><source>MealFifth</source><translation>Fifth meal</translation></message>
    <message id="MealFirstTime"><source>MealFirstTime</source><translation>First meal time</translation></message>
    <message id="MealSecondTime"><source>MealSecondTime</source><translation>Second meal time</translation></message>
    <message id="MealThirdTime"><source>MealThirdTime</source><translation>Third meal time</translation></message>
    <message id="MealFourthTime"><source>MealFourthTime</source><translation>Fourth meal time</translation></message>
    <message id="MealFifthTime"><source>MealFifthTime</source><translation>Fifth meal time</translation></message>
    <message id="ScheduleMeals"><source>ScheduleMeals</source><translation>Schedule reminders</translation></message>
    <message id="TitleNotif"><source>TitleNotif</source><translation>Meal time!</translation></message>
    <message id="BodyNotif"><source>BodyNotif</source><translation>It&apos;s time for your next meal.</translation></message>
    <message id="TrayShow"><source>TrayShow</source><translation>Show Vexor</translation></message>
    <message id="TrayQuit"><source>TrayQuit</source><translation>Quit</translation></message>
</context>
</TS>
