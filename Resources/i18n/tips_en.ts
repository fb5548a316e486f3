<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Note</name>
    <message id="Note1"><source>Note1</source><translation>Keep water within reach and drink a glass with each meal. Water has no calories, and a sweet drink is easier to pass up when you are not thirsty.</translation></message>
    <message id="Note2"><source>Note2</source><translation>Go to bed at about the same time every night and aim for seven to nine hours of sleep. After a short night, snacks tend to call louder.</translation></message>
    <message id="Note3"><source>Note3</source><translation>Walk briskly every day, even ten minutes after a meal. Take the stairs and walk short trips: the steps add up.</translation></message>
    <message id="Note4"><source>Note4</source><translation>Fill half your plate with vegetables, a quarter with protein and a quarter with grains or potatoes. On a smaller plate a portion looks generous.</translation></message>
    <message id="Note5"><source>Note5</source><translation>Add vegetables to every meal. They bring colour, fibre and volume for very few calories.</translation></message>
    <message id="Note6"><source>Note6</source><translation>Have some protein with each meal: chicken, fish, eggs, beans or yogurt. It keeps a meal satisfying for longer.</translation></message>
    <message id="Note7"><source>Note7</source><translation>Swap sugary drinks for water, sparkling water or unsweetened tea. A can of soda can hold as much sugar as a dessert.</translation></message>
    <message id="Note8"><source>Note8</source><translation>Weigh yourself once a week, on the same day and at the same time. Your weight moves up and down from day to day; the weekly trend is what counts.</translation></message>
    <message id="Note9"><source>Note9</source><translation>Eat slowly, and away from screens. Put your fork down between bites and stop when you feel comfortably full.</translation></message>
    <message id="Note10"><source>Note10</source><translation>Cook at home when you can. You choose the ingredients, how much oil goes in and how big the portion is.</translation></message>
    <message id="Note11"><source>Note11</source><translation>Choose whole grains such as oats, brown rice and wholemeal bread. Their fibre keeps you full for longer than white flour does.</translation></message>
    <message id="Note12"><source>Note12</source><translation>Stretch for a few minutes in the morning or after a workout. It is a gentle way to keep moving on days without exercise.</translation></message>
    <message id="Note13"><source>Note13</source><translation>Be patient with yourself. Small changes you keep up beat quick fixes, and one off day does not undo your progress.</translation></message>
    <message id="NotePhrase"><source>NotePhrase</source><translation>Give me a diet tip</translation></message>
    <message id="NoteTitle"><source>NoteTitle</source><translation>Tips</translation></message>
    <message id="NoteClose"><source>NoteClose</source><translation>Close</translation></message>
    <message id="NoteCloseAccessible"><source>NoteCloseAccessible</source><translation>Close the tips</translation></message>
    <message id="NoteList"><source>NoteList</source><translation>Tips for your plan</translation></message>
</context>
</TS>
