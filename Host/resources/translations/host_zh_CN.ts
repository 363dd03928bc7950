<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于本系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版权 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;微软雅黑&apos;; font-size:10pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;本系统受法律保护，未经授权，任何单位和个人不得复制、传播或修改本系统的全部或部分内容，违者必究。使用本系统存在包括但不限于以下技术风险：&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   1.互联网是全球公共网络，并不由任何一个机构所控制，数据传输的途径不完全确定，也不能完全保证安全；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   2.通过互联网传输的数据有可能被某些个人、团体或机构通过某种渠道获得，即便这些人不理解数据的内容；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   3.互联网上的传输可能因通信繁忙出现中断、停顿、延迟或数据错误，使交易指令出现中断、停顿、延迟或数据错误；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   4.互联网上发布的行情信息可能滞后于实际市场行情；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   5.互联网上的证券信息（包括板块数据、财务数据等）可能存在错误或误导；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   6.投资者的身份可能被仿冒；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   7.行情及其他证券信息可能存在错误或误导；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;   8.用户或分销商自行添加的公式、配置及修改，不保证其权利、有效性、准确性及安全性。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CArrangementBounds</name>
    <message>
        <source>一个方案最多%1个窗口，这样将有%2个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个方案最多%1个视图，这样将有%2个。请先关闭一个视图。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个方案最多%1个自定义页，这样将有%2个。请先关闭一个页。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个方案的页最多%1个面板，这样将有%2个。请先关闭一个面板。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个页最多%1个面板，这样将有%2个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个方案最多%1个浮动窗口，这样将有%2个。请先关闭一个浮动窗口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个方案的视图和面板最多由%1个布局节点组成，这样将有%2个。请先关闭一个视图或面板。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCaptionBar</name>
    <message>
        <source>最小化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还原</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CClockWidget</name>
    <message>
        <source>小时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>北京(CN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期四</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期五</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期六</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期日</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCustomWidget</name>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建空白页面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未定义</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGridItem</name>
    <message>
        <source>添加后展示为空白页面，可自定义编辑模板内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>介绍介绍内容</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHostGlobal</name>
    <message>
        <source>%1[副屏]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CInitializeDlg</name>
    <message>
        <source>无法连接行情服务器，是否重试？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CInputName</name>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CKeyGuyDialog</name>
    <message>
        <source>CKeyGuyDialog</source>
        <translation>键盘精灵</translation>
    </message>
</context>
<context>
    <name>CLayoutEditView</name>
    <message>
        <source>自定义面板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存为用户模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建面板页签</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏工具箱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示工具箱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入新的用户模板名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板名不允许为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板名不允许包含特殊字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板名不能重复！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存当前页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制当前页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重命名当前页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出到...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭当前页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法导入页面文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件无法打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件太大（超过 %1 MB），不是页面描述。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件内容不是页面描述。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件内容不是页面描述：%1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有“items”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“items”既不是列表，也不是已存列表的名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“items”不是列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“items”的第%1项不是对象</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不是文本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不是 true 或 false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建页</source>
        <comment>what was refused</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加页“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLayoutEditWidget</name>
    <message>
        <source>程序只允许打开%1个工具！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前页签只允许打开%1个工具！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>面板中只允许打开%1个%2！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前页签只允许打开%1个%2！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>面板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不允许保存空模板！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板名称不允许为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板名称不允许包含特殊字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板名长度不正确，请限制在1-10个字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方案名 %1 与系统方案重名!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方案 %1 已存在，确认覆盖吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不允许修改空自定义页签名称！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页签</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入新的页签名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页签名不允许为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页签名不允许包含特殊字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页签名长度不正确，请限制在1-10个字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页签:%1,已存在！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出的内容不能为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出路径</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路径不能为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择导出路径...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开模板“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序只允许打开%1个工具，加上这一页将有%2个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个页签只允许打开%1个工具，这一页有%2个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序只允许打开%1个%2，加上这一页将有%3个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个页签只允许打开%1个%2，这一页有%3个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开模板“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加面板“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLayoutImplement</name>
    <message>
        <source>文档视图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个股分析-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>盘口-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全速千档盘口-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分笔明细-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>逐笔明细-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分时走势-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>技术分析-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分价表-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分时明细-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个股资料-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个股版面-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1-%2 PageUp/Down:前后日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沪深A股</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据管理器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条件选股</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>综合选股</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画线选股</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阶段统计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模拟行情</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>量化交易日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>股票预警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主力监控精灵</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义板块管理器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条件预警[已关闭]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条件预警[运行中]总品种数:%d 条数%d &gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近浏览品种</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新增到价提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义板块-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主力期货合约</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLeftOutWebViews</name>
    <message>
        <source>“%1”</source>
        <comment>a view&apos;s name in a list</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the names of a list</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1等%2个视图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏幕方案“%1”中保存的网页没有全部打开，文件中保存的内容不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序同时最多打开%1个网页视图：视图%2中的%3个网页视图未打开。请减少方案各窗口中含网页的视图。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一个视图最多显示%1个网页视图：视图%2中的%3个网页视图未显示。请把多出的网页移到其他视图的版面中。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开视图</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>登录%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入用户名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户名中不能有空白字符!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在登录交易...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在登录推送服务...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录交易服务失败，请重试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录交易服务失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录推送服务失败，请重试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录推送服务失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取菜单权限失败，请重试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在获取资金账号...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取资金账号失败，请重试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在获取可交易品种...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取可交易列表品种，请重试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易/推送服务连接失败，请稍后再试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易服务连接失败，请稍后再试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>推送服务连接失败，请稍后再试...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在获取菜单权限...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模拟交易 · 行情与交易终端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>证券期货 · 行情与交易终端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模拟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最多保存%1个账号，已经存满。本次登录不受影响，下次登录需要重新输入这个账号。要保存它，请先从%2中删除一个不再使用的账号。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>账号“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>语言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行情未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个股公告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>股票预警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具箱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>历史页签</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否保存并退出？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加载交易模块失败:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏幕方案 (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浮动工具窗口 (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h4&gt;%1&lt;/h4&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;行情主站：&lt;/td&gt;&lt;td&gt;%2:%3&lt;/td&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;交易服务：&lt;/td&gt;&lt;td&gt;%5:%6&lt;/td&gt;&lt;td&gt;%7&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;交易推送服务：&lt;/td&gt;&lt;td&gt;%8:%9&lt;/td&gt;&lt;td&gt;%10&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 2极速行情已断开
已为你切换普通行情</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 2极速行情已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未开启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h4&gt;%1&lt;/h4&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;行情主站：&lt;/td&gt;&lt;td&gt;%2:%3&lt;/td&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;推送服务：&lt;/td&gt;&lt;td&gt;%5:%6&lt;/td&gt;&lt;td&gt;%7&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1消息中心</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条件预警没有启动，您是否启动？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(模拟)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建空白屏幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制当前屏幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建空白方案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制当前方案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[当前]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主屏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>副屏-屏幕%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否在当前加载的方案中增加一个屏幕？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新建方案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入方案名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制方案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-副本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另存方案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方案名称不允许为空!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该方案名称已存在!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该方案名称已存在，是否覆盖？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前方案正在使用，不允许删除！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否删除屏幕方案&apos;%1&apos;？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多股同列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多周期同列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切换账号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>安全退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监控剪贴板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于本系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常见快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阶段统计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>综合选股</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义板块管理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>公式管理器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义数据管理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据下载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助手册</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[条件公式预警]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本地日线等数据可能不全，建议先使用[数据下载]功能补充日线等数据，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否则可能会导致结果不准确，点击确定继续运行.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(如果您已经针对需要的部分品种下载了数据，可以继续运行)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏幕方案“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开网页“%1”：网址“%2”无效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>窗口没有关闭：腾出空间或排除原因后可再次关闭，也可以关闭时选择“不保存”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>增加屏幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>增加屏幕</source>
        <comment>what was refused</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制当前屏幕</source>
        <comment>what was refused</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法复制当前屏幕：程序同时最多打开%1个网页视图，复制后将有%2个。请先关闭一个含网页的视图。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有切换账号：这个账号的自动登录未能取消，重启后会再次自动登录。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMenuStore</name>
    <message>
        <source>保存后将有%1项，超过下次启动能读取的%2项。请减少一些菜单项。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存后文件将有%1字节，超过下次启动能读取的%2字节。请减少一些菜单项。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有一项没有名称，下次启动读不到它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>菜单项“%1”含有分隔符“;”，下次启动会把它读成几项。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>菜单项“%1”含有下次启动读不回的字符。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常用菜单</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全是</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全否</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>终止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>忽略</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>放弃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还原默认值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定(%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CModuleMessageRouter</name>
    <message>
        <source>自选股添加失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自选股删除失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自选股信息</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CNavWidget</name>
    <message>
        <source>常用菜单</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPanelCaptionBar</name>
    <message>
        <source>说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分组</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPanelEditor</name>
    <message>
        <source>CPanelEditor</source>
        <translation>面板</translation>
    </message>
    <message>
        <source>自选股信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自选股删除失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自选股添加失败：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPanelToolBox</name>
    <message>
        <source>工具箱</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPopMsgDlg</name>
    <message>
        <source>CPopMsgDlg</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>按钮</translation>
    </message>
</context>
<context>
    <name>CRecentlyMenuDlg</name>
    <message>
        <source>常用菜单设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新的常用菜单在本次运行中有效，下次启动不会保留。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRegisterDlg</name>
    <message>
        <source>修改密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>旧密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入旧密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入新密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请再次输入新密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码长度须在6~20位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入新密码2次不一致</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新密码不可与旧密码相同</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改密码成功</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSaveFailure</name>
    <message>
        <source>以下内容未能保存：
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSchemeStore</name>
    <message>
        <source>选用屏幕方案“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>屏幕方案“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除屏幕方案“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CScrollingWidget</name>
    <message>
        <source>CScrollingWidget</source>
        <translation>服务状态</translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统发生异常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统工作正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行情服务：正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易服务：正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易推送服务：正常</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行情服务：已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易服务：已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易推送服务：已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在尝试重新连接</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSelectGroupDlg</name>
    <message>
        <source>分组设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation></translation>
    </message>
    <message>
        <source>设置分组</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTemplateCaption</name>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CToolBoxDlg</name>
    <message>
        <source>工具箱</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CToolBoxLayoutDlg</name>
    <message>
        <source>请输入名称/代码</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CViewContainer</name>
    <message>
        <source>打开视图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开视图“%1”：程序同时最多打开%2个网页视图，打开它将有%3个。请先关闭一个含网页的视图。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开视图“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浮动窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开浮动窗口“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CViewTemplateStore</name>
    <message>
        <source>确认永久删除模板 %1 吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板 %1 已存在，确定要覆盖吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入新的模板名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板名不允许为空！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板名称不允许包含特殊字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模板名长度不正确，请限制在1-10个字符！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON FILES(*.json)</source>
        <translation>JSON文件(*.json)</translation>
    </message>
    <message>
        <source>用户模板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出的模板“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出的页面“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板文件“%1”中的模板超过%2个：只显示前%2个，其后的%3个未显示。保存模板时，该文件会原样保留为“%4”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户模板最多%1个，已经存满，新模板不能保存。请先在模板库中删除一个模板，或用已有模板的名称保存（覆盖该模板）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallCenterDlg</name>
    <message>
        <source>客服中心</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>客服QQ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>客服电话:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloseMessageBox</name>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你确定退出本系统？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切换账号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HQStatusTipDlg</name>
    <message>
        <source>HQStatusTipDlg</source>
        <translation>行情状态</translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行情已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行情已断开</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Initialize</name>
    <message>
        <source>记住密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>登录Korvex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>忘记密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯设置/行情优选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入账号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注册账号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实盘</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模拟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>验证码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手机号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手机登录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PriceNoticeWidget</name>
    <message>
        <source>消息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>价格上涨到%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>价格下跌到%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegisterUI</name>
    <message>
        <source>RegisterUI</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>验证码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>创建密码(请输入8-20位密码)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认密码(请确认登录密码)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注册</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>《%1用户服务协议》</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入新密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同意以下协议并注册</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入手机号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手机号错误，请输入正确的手机号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>验证码获取错误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>验证码错误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码长度须在8~20位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入确认密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码与确认密码不一致！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码修改成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注册成功</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>SaveDialog</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前往设置</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeNoticeModifyDlg</name>
    <message>
        <source>修改时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提醒内容：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提醒时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolboxSet</name>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>交易快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>到价提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认常见快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入代码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提醒价格条件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提醒内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提醒时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>股票代码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否覆盖当前快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检测到以下快捷键冲突：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常见快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>您是否确认删除该提醒?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间提醒“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>价格提醒 %1 %2</source>
        <translation></translation>
    </message>
    <message>
        <source>价格上涨到%1元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>价格下跌到%1元</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1元</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpgradeNotes</name>
    <message>
        <source>软件升级说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新日期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件更新记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>欢迎使用%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&apos;color: %1;font-size:12pt&apos; href = 网址&gt; 常用快捷键&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&apos;color: %1;font-size:12pt&apos; href = 网址&gt; 帮助手册&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未配置帮助文件“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开帮助文件“%1”：
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常用快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助手册</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1V%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V%1 更新内容：
1. 自定义工作区：在页签上选中面板后直接输入代码或简拼，即可打开键盘精灵。
2. 导入页、复制当前页与添加面板一样计入工具数量上限；超出上限时整页不添加，并提示文件名和原因。
3. 新添加的面板放在页面的空白处，页面没有空位时才层叠摆放。
4. 锁定交易后，交易面板模糊显示并加锁；锁只画在该面板上，不会盖住叠放在它上面的面板。
5. 页面画布铺满整个工作区。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UploadLogDlg</name>
    <message>
        <source>交易日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>综合日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>崩溃日志</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日志日期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日志类型：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(备注：建议上传出问题那天的日志)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择dump文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File (*.dmp *.dump)</source>
        <translation>转储文件 (*.dmp *.dump)</translation>
    </message>
    <message>
        <source>上传日志失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上传日志成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上传日志</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>client</name>
    <message>
        <source>client</source>
        <translation>客户端</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序已运行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>初始化皮肤库失败!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行情分析系统启动失败:%1!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>versionText</name>
    <message>
        <source>yyyy年M月d日</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
