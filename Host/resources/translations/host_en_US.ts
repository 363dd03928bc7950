<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CHostGlobal</name>
    <message>
        <source>%1[副屏]</source>
        <translation>%1[Secondary screen]</translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>登录%1</source>
        <translation>Log in to %1</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>versionText</name>
    <message>
        <source>V1.3.4 2025年9月17日</source>
        <translation>V1.3.4 September 17, 2025</translation>
    </message>
</context>
</TS>
