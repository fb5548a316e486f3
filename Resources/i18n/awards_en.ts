<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Awards</name>
    <message id="CompletedAwardDescription1"><source>CompletedAwardDescription1</source><translation>You weighed yourself for the third time. Keep tracking!</translation></message>
    <message id="CompletedAwardDescription2"><source>CompletedAwardDescription2</source><translation>You ate your first meal of the plan. Great start!</translation></message>
    <message id="CompletedAwardDescription3"><source>CompletedAwardDescription3</source><translation>You finished a full workout. Well done!</translation></message>
    <message id="CompletedAwardDescription4"><source>CompletedAwardDescription4</source><translation>You completed week 1 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription5"><source>CompletedAwardDescription5</source><translation>You completed week 2 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription6"><source>CompletedAwardDescription6</source><translation>You completed week 3 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription7"><source>CompletedAwardDescription7</source><translation>You completed week 4 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription8"><source>CompletedAwardDescription8</source><translation>You completed week 5 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription9"><source>CompletedAwardDescription9</source><translation>You completed week 6 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription10"><source>CompletedAwardDescription10</source><translation>You completed week 7 of your meal plan.</translation></message>
    <message id="CompletedAwardDescription11"><source>CompletedAwardDescription11</source><translation>You completed week 8 of your meal plan. That's the whole plan!</translation></message>
    <message id="CompletedAwardDescription12kg"><source>CompletedAwardDescription12kg</source><translation>You have lost 0.5 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription13kg"><source>CompletedAwardDescription13kg</source><translation>You have lost 1 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription14kg"><source>CompletedAwardDescription14kg</source><translation>You have lost 1.5 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription15kg"><source>CompletedAwardDescription15kg</source><translation>You have lost 2 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription16kg"><source>CompletedAwardDescription16kg</source><translation>You have lost 2.5 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription17kg"><source>CompletedAwardDescription17kg</source><translation>You have lost 3 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription18kg"><source>CompletedAwardDescription18kg</source><translation>You have lost 3.5 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription19kg"><source>CompletedAwardDescription19kg</source><translation>You have lost 4 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription20kg"><source>CompletedAwardDescription20kg</source><translation>You have lost 4.5 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription21kg"><source>CompletedAwardDescription21kg</source><translation>You have lost 5 kg since your plan began!</translation></message>
    <message id="CompletedAwardDescription12lb"><source>CompletedAwardDescription12lb</source><translation>You have lost 1.1 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription13lb"><source>CompletedAwardDescription13lb</source><translation>You have lost 2.2 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription14lb"><source>CompletedAwardDescription14lb</source><translation>You have lost 3.3 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription15lb"><source>CompletedAwardDescription15lb</source><translation>You have lost 4.4 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription16lb"><source>CompletedAwardDescription16lb</source><translation>You have lost 5.5 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription17lb"><source>CompletedAwardDescription17lb</source><translation>You have lost 6.6 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription18lb"><source>CompletedAwardDescription18lb</source><translation>You have lost 7.7 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription19lb"><source>CompletedAwardDescription19lb</source><translation>You have lost 8.8 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription20lb"><source>CompletedAwardDescription20lb</source><translation>You have lost 9.9 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription21lb"><source>CompletedAwardDescription21lb</source><translation>You have lost 11 lb since your plan began!</translation></message>
    <message id="CompletedAwardDescription22"><source>CompletedAwardDescription22</source><translation>You cleared away five finished to-dos. Nicely done!</translation></message>
    <message id="CompletedAwardDescription23"><source>CompletedAwardDescription23</source><translation>You read the tips. Knowledge is power!</translation></message>
    <message id="CompletedAwardDescription24"><source>CompletedAwardDescription24</source><translation>A special award for staying on track.</translation></message>
</context>
</TS>
