<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Progress</name>
    <message id="WeightInProgressKg"><source>WeightInProgressKg</source><translation>Weights in kilograms</translation></message>
    <message id="WeightInProgressLb"><source>WeightInProgressLb</source><translation>Weights in pounds</translation></message>
    <message id="MeasureKg"><source>MeasureKg</source><translation>kg</translation></message>
    <message id="MeasureLb"><source>MeasureLb</source><translation>lb</translation></message>
    <message id="ProgressTitle"><source>ProgressTitle</source><translation>Your progress</translation></message>
    <message id="ProgressStart"><source>ProgressStart</source><translation>Start</translation></message>
    <message id="ProgressCurrent"><source>ProgressCurrent</source><translation>Now</translation></message>
    <message id="ProgressDifference"><source>ProgressDifference</source><translation>Difference</translation></message>
    <message id="ProgressRecordWeight"><source>ProgressRecordWeight</source><translation>Record weight</translation></message>
    <message id="ProgressNewPlan"><source>ProgressNewPlan</source><translation>New plan</translation></message>
    <message id="ProgressShare"><source>ProgressShare</source><translation>Share</translation></message>
    <message id="ProgressAwards"><source>ProgressAwards</source><translation>Awards</translation></message>
    <message id="ProgressCloseHint"><source>ProgressCloseHint</source><translation>Click anywhere to close</translation></message>
    <message id="ProgressCloseAward"><source>ProgressCloseAward</source><translation>Close award</translation></message>
    <message id="AwardEarned"><source>AwardEarned</source><translation>Earned</translation></message>
    <message id="AwardNotEarned"><source>AwardNotEarned</source><translation>Not earned yet</translation></message>
    <message id="RecordWeightSwipeDown"><source>RecordWeightSwipeDown</source><translation>Drag down or press Escape to close</translation></message>
    <message id="RecordWeightClose"><source>RecordWeightClose</source><translation>Close</translation></message>
    <message id="RecordWeightTitle"><source>RecordWeightTitle</source><translation>Record your weight</translation></message>
    <message id="RecordWeightExplanation"><source>RecordWeightExplanation</source><translation>Weigh yourself and type what the scale says, in the unit of your plan. Only your latest weight is kept.</translation></message>
    <message id="RecordWeightField"><source>RecordWeightField</source><translation>Current weight</translation></message>
    <message id="RecordWeightPlaceholder"><source>RecordWeightPlaceholder</source><translation>e.g. 71.8</translation></message>
    <message id="RecordWeightButton"><source>RecordWeightButton</source><translation>Record</translation></message>
</context>
</TS>
