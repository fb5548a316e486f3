<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ToDo</name>
    <message id="ToDoTitle"><source>ToDoTitle</source><translation>To-do list</translation></message>
    <message id="ToDoNewItem"><source>ToDoNewItem</source><translation>New to-do</translation></message>
    <message id="ToDoAddPlaceholder"><source>ToDoAddPlaceholder</source><translation>Add a to-do</translation></message>
    <message id="ToDoAdd"><source>ToDoAdd</source><translation>Add</translation></message>
    <message id="ToDoAddAccessible"><source>ToDoAddAccessible</source><translation>Add to-do</translation></message>
    <message id="ToDoItems"><source>ToDoItems</source><translation>To-do items</translation></message>
    <message id="ToDoItemDone"><source>ToDoItemDone</source><translation>Finished</translation></message>
</context>
</TS>
