<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MealPlanCalendar</name>
    <message id="CalendarTitle"><source>CalendarTitle</source><translation>Meal plan</translation></message>
    <message id="CalendarTipsButton"><source>CalendarTipsButton</source><translation>Tips</translation></message>
    <message id="CalendarSettingsButton"><source>CalendarSettingsButton</source><translation>Settings</translation></message>
    <message id="CalendarAccessibleName"><source>CalendarAccessibleName</source><translation>Meal plan calendar</translation></message>
    <message id="SweetPotato"><source>SweetPotato</source><translation>Sweet potato</translation></message>
    <message id="Groats"><source>Groats</source><translation>Buckwheat groats</translation></message>
    <message id="BrownRice"><source>BrownRice</source><translation>Brown rice</translation></message>
    <message id="ChickenBreasts"><source>ChickenBreasts</source><translation>Chicken breast</translation></message>
    <message id="FishMeal"><source>FishMeal</source><translation>White fish</translation></message>
    <message id="Vegetables"><source>Vegetables</source><translation>Vegetables</translation></message>
    <message id="MealDescription"><source>MealDescription</source><translation>Grams for the whole day, weighed raw. Spread them over your five meals.</translation></message>
    <message id="MealPictureAccessibleName"><source>MealPictureAccessibleName</source><translation>Meal of the day</translation></message>
    <message id="CalendarSettingsTitle"><source>CalendarSettingsTitle</source><translation>Calendar settings</translation></message>
    <message id="WeekStartsOn"><source>WeekStartsOn</source><translation>Week starts on</translation></message>
    <message id="WeekStartsMonday"><source>WeekStartsMonday</source><translation>Monday</translation></message>
    <message id="WeekStartsSunday"><source>WeekStartsSunday</source><translation>Sunday</translation></message>
    <message id="DeleteMealPlan"><source>DeleteMealPlan</source><translation>Delete meal plan</translation></message>
    <message id="CloseSettings"><source>CloseSettings</source><translation>Done</translation></message>
    <message id="CalendarPlanDay"><source>CalendarPlanDay</source><translation>Plan day</translation></message>
</context>
</TS>
