<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Meals</name>
    <message id="EatTitle"><source>EatTitle</source><translation>Time for your meal</translation></message>
    <message id="EatExplanation"><source>EatExplanation</source><translation>Enjoy your portion from today&apos;s plan, then mark the meal as eaten.</translation></message>
    <message id="EatFoodPicture"><source>EatFoodPicture</source><translation>A meal idea</translation></message>
    <message id="EatMealDone"><source>EatMealDone</source><translation>I ate my meal</translation></message>
    <message id="EatMealDoneAccessible"><source>EatMealDoneAccessible</source><translation>Mark this meal as eaten</translation></message>
    <message id="EatHomeLook"><source>EatHomeLook</source><translation>Go to my meal plan</translation></message>
    <message id="EatHomeLookAccessible"><source>EatHomeLookAccessible</source><translation>Open the meal plan</translation></message>
</context>
</TS>
