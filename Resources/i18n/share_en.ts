<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Share</name>
    <message id="ShareProgress1"><source>ShareProgress1</source><translation>I have lost</translation></message>
    <message id="ShareProgress2"><source>ShareProgress2</source><translation>on my 60-day meal plan with Vexor!</translation></message>
    <message id="ShareBadProgress1"><source>ShareBadProgress1</source><translation>I have gained</translation></message>
    <message id="ShareBadProgress2"><source>ShareBadProgress2</source><translation>so far, but I am sticking to my 60-day meal plan with Vexor!</translation></message>
    <message id="ShareNothingInProgress"><source>ShareNothingInProgress</source><translation>I have started my 60-day weight-loss meal plan with Vexor!</translation></message>
    <message id="ShareSheetTitle"><source>ShareSheetTitle</source><translation>Share</translation></message>
    <message id="ShareSheetCopy"><source>ShareSheetCopy</source><translation>Copy</translation></message>
    <message id="ShareSheetCopyAccessible"><source>ShareSheetCopyAccessible</source><translation>Copy to the clipboard</translation></message>
    <message id="ShareSheetMail"><source>ShareSheetMail</source><translation>E-mail</translation></message>
    <message id="ShareSheetMailAccessible"><source>ShareSheetMailAccessible</source><translation>Send by e-mail</translation></message>
    <message id="ShareSheetSave"><source>ShareSheetSave</source><translation>Save as File…</translation></message>
    <message id="ShareSheetSaveAccessible"><source>ShareSheetSaveAccessible</source><translation>Save as a text file</translation></message>
    <message id="ShareSheetCancel"><source>ShareSheetCancel</source><translation>Cancel</translation></message>
    <message id="ShareSheetCancelAccessible"><source>ShareSheetCancelAccessible</source><translation>Close without sharing</translation></message>
    <message id="ShareSheetSaveTitle"><source>ShareSheetSaveTitle</source><translation>Save as Text File</translation></message>
    <message id="ShareSheetFileName"><source>ShareSheetFileName</source><translation>Shared text.txt</translation></message>
    <message id="ShareSheetFileFilter"><source>ShareSheetFileFilter</source><translation>Text files (*.txt)</translation></message>
    <message id="ShareSheetMailFailed"><source>ShareSheetMailFailed</source><translation>No e-mail program could be opened. Copy the text instead.</translation></message>
    <message id="ShareSheetSaveFailed"><source>ShareSheetSaveFailed</source><translation>The file could not be saved there. Choose another place.</translation></message>
    <message id="ReviewPromptTitle"><source>ReviewPromptTitle</source><translation>Enjoying %1?</translation></message>
    <message id="ReviewPromptAsk"><source>ReviewPromptAsk</source><translation>If you like %1, would you rate it? It only takes a moment.</translation></message>
    <message id="ReviewPromptThanks"><source>ReviewPromptThanks</source><translation>Thank you for using %1!</translation></message>
    <message id="ReviewPromptRate"><source>ReviewPromptRate</source><translation>Rate %1</translation></message>
    <message id="ReviewPromptNotNow"><source>ReviewPromptNotNow</source><translation>Not Now</translation></message>
    <message id="ReviewPromptClose"><source>ReviewPromptClose</source><translation>Close</translation></message>
</context>
</TS>
