<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>CHostGlobal</name>
    <message>
        <source>%1[副屏]</source>
        <translation>%1[副螢幕]</translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>登录%1</source>
        <translation>登入%1</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>语言</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>versionText</name>
    <message>
        <source>V1.3.4 2025年9月17日</source>
        <translation>V1.3.4 2025年9月17日</translation>
    </message>
</context>
</TS>
