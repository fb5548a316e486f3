<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MealPlanCreation</name>
    <message id="PlanCreationTitle"><source>PlanCreationTitle</source><translation>Your 60-day plan</translation></message>
    <message id="PlanCreationExplanation"><source>PlanCreationExplanation</source><translation>Tell us who you are and what you weigh today. Your daily portions follow from it, for each of the next 60 days.</translation></message>
    <message id="PlanCreationGender"><source>PlanCreationGender</source><translation>Gender</translation></message>
    <message id="PlanCreationFemale"><source>PlanCreationFemale</source><translation>Female</translation></message>
    <message id="PlanCreationMale"><source>PlanCreationMale</source><translation>Male</translation></message>
    <message id="PlanCreationWeight"><source>PlanCreationWeight</source><translation>Body weight</translation></message>
    <message id="PlanCreationWeightPlaceholder"><source>PlanCreationWeightPlaceholder</source><translation>e.g. 72.5</translation></message>
    <message id="PlanCreationWeightPlaceholderPounds"><source>PlanCreationWeightPlaceholderPounds</source><translation>e.g. 160</translation></message>
    <message id="PlanCreationWeightHint"><source>PlanCreationWeightHint</source><translation>Up to 5 characters.</translation></message>
    <message id="PlanCreationUnit"><source>PlanCreationUnit</source><translation>Weight unit</translation></message>
    <message id="PlanCreationKg"><source>PlanCreationKg</source><translation>kg</translation></message>
    <message id="PlanCreationLb"><source>PlanCreationLb</source><translation>lb</translation></message>
    <message id="PlanCreationAccept"><source>PlanCreationAccept</source><translation>Show my plan</translation></message>
</context>
</TS>
