<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于本系统</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版权 </source>
        <translation>Copyright </translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd"&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name="qrichtext" content="1" /&gt;&lt;style type="text/css"&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=" font-family:'微软雅黑'; font-size:10pt; font-weight:400; font-style:normal;"&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;本系统受法律保护，未经授权，任何单位和个人不得复制、传播或修改本系统的全部或部分内容，违者必究。使用本系统存在包括但不限于以下技术风险：&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   1.互联网是全球公共网络，并不由任何一个机构所控制，数据传输的途径不完全确定，也不能完全保证安全；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   2.通过互联网传输的数据有可能被某些个人、团体或机构通过某种渠道获得，即便这些人不理解数据的内容；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   3.互联网上的传输可能因通信繁忙出现中断、停顿、延迟或数据错误，使交易指令出现中断、停顿、延迟或数据错误；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   4.互联网上发布的行情信息可能滞后于实际市场行情；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   5.互联网上的证券信息（包括板块数据、财务数据等）可能存在错误或误导；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   6.投资者的身份可能被仿冒；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   7.行情及其他证券信息可能存在错误或误导；&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   8.用户或分销商自行添加的公式、配置及修改，不保证其权利、有效性、准确性及安全性。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd"&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name="qrichtext" content="1" /&gt;&lt;style type="text/css"&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=" font-family:'微软雅黑'; font-size:10pt; font-weight:400; font-style:normal;"&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;This system is protected by law. No organisation or person may copy, distribute or modify any part of it without authorisation; offenders will be prosecuted. Using this system carries technical risks including, but not limited to, the following:&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   1. The Internet is a global public network controlled by no single organisation; the paths data take are not fully determined and cannot be fully secured;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   2. Data sent over the Internet may be obtained by individuals, groups or organisations through some channel, even if they do not understand its content;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   3. Transmission over the Internet may be interrupted, stalled, delayed or corrupted when traffic is heavy, and so may trading orders;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   4. Quotes published over the Internet may lag behind the real market;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   5. Securities information on the Internet (including sector and financial data) may be wrong or misleading;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   6. An investor's identity may be impersonated;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   7. Quotes and other securities information may be wrong or misleading;&lt;/p&gt;
&lt;p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;"&gt;   8. Formulas, configurations and changes added by users or distributors carry no guarantee of their rights, validity, accuracy or safety.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CArrangementBounds</name>
    <message>
        <source>一个方案最多%1个窗口，这样将有%2个。</source>
        <translation>A scheme holds at most %1 windows; this would make %2.</translation>
    </message>
    <message>
        <source>一个方案最多%1个视图，这样将有%2个。请先关闭一个视图。</source>
        <translation>A scheme holds at most %1 views; this would make %2. Close a view first.</translation>
    </message>
    <message>
        <source>一个方案最多%1个自定义页，这样将有%2个。请先关闭一个页。</source>
        <translation>A scheme holds at most %1 custom pages; this would make %2. Close a page first.</translation>
    </message>
    <message>
        <source>一个方案的页最多%1个面板，这样将有%2个。请先关闭一个面板。</source>
        <translation>The pages of a scheme hold at most %1 panels; this would make %2. Close a panel first.</translation>
    </message>
    <message>
        <source>一个页最多%1个面板，这样将有%2个。</source>
        <translation>A page holds at most %1 panels; this would make %2.</translation>
    </message>
    <message>
        <source>一个方案最多%1个浮动窗口，这样将有%2个。请先关闭一个浮动窗口。</source>
        <translation>A scheme holds at most %1 floating dialogs; this would make %2. Close a floating dialog first.</translation>
    </message>
    <message>
        <source>无法%1：%2</source>
        <translation>Cannot %1: %2</translation>
    </message>
    <message>
        <source>一个方案的视图和面板最多由%1个布局节点组成，这样将有%2个。请先关闭一个视图或面板。</source>
        <translation>The views and panels of a scheme are built of at most %1 layout nodes; this would make %2. Close a view or a panel first.</translation>
    </message>
</context>
<context>
    <name>CCaptionBar</name>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CClockWidget</name>
    <message>
        <source>小时钟</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>北京(CN)</source>
        <translation>Beijing (CN)</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
</context>
<context>
    <name>CCustomWidget</name>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>最近浏览</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>新建空白页面</source>
        <translation>New blank page</translation>
    </message>
    <message>
        <source>未定义</source>
        <translation>Undefined</translation>
    </message>
</context>
<context>
    <name>CGridItem</name>
    <message>
        <source>添加后展示为空白页面，可自定义编辑模板内容</source>
        <translation>Adds an empty page whose template you can edit</translation>
    </message>
    <message>
        <source>介绍介绍内容</source>
        <translation>Template description</translation>
    </message>
</context>
<context>
    <name>CHostGlobal</name>
    <message>
        <source>%1[副屏]</source>
        <translation>%1[Secondary screen]</translation>
    </message>
</context>
<context>
    <name>CInitializeDlg</name>
    <message>
        <source>无法连接行情服务器，是否重试？</source>
        <translation>Cannot connect to the quote server. Try again?</translation>
    </message>
</context>
<context>
    <name>CInputName</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CKeyGuyDialog</name>
    <message>
        <source>CKeyGuyDialog</source>
        <translation>Keyboard wizard</translation>
    </message>
</context>
<context>
    <name>CLayoutEditView</name>
    <message>
        <source>自定义面板</source>
        <translation>Custom panel</translation>
    </message>
    <message>
        <source>保存为用户模板</source>
        <translation>Save as user template</translation>
    </message>
    <message>
        <source>新建面板页签</source>
        <translation>New panel tab</translation>
    </message>
    <message>
        <source>隐藏工具箱</source>
        <translation>Hide toolbox</translation>
    </message>
    <message>
        <source>显示工具箱</source>
        <translation>Show toolbox</translation>
    </message>
    <message>
        <source>新建页</source>
        <translation>New page</translation>
    </message>
    <message>
        <source>导入页</source>
        <translation>Import page</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>输入新的用户模板名称</source>
        <translation>Enter the new user template name</translation>
    </message>
    <message>
        <source>用户模板名不允许为空！</source>
        <translation>The user template name must not be empty!</translation>
    </message>
    <message>
        <source>用户模板名不允许包含特殊字符！</source>
        <translation>The user template name must not contain special characters!</translation>
    </message>
    <message>
        <source>用户模板名不能重复！</source>
        <translation>The user template name is already taken!</translation>
    </message>
    <message>
        <source>用户模板</source>
        <translation>User template</translation>
    </message>
    <message>
        <source>保存当前页</source>
        <translation>Save page</translation>
    </message>
    <message>
        <source>复制当前页</source>
        <translation>Copy page</translation>
    </message>
    <message>
        <source>重命名当前页</source>
        <translation>Rename page</translation>
    </message>
    <message>
        <source>导出到...</source>
        <translation>Export to...</translation>
    </message>
    <message>
        <source>关闭当前页</source>
        <translation>Close page</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>无法导入页面文件“%1”：%2</source>
        <translation>Cannot import the page file "%1": %2</translation>
    </message>
    <message>
        <source>文件无法打开。</source>
        <translation>the file cannot be opened.</translation>
    </message>
    <message>
        <source>文件太大（超过 %1 MB），不是页面描述。</source>
        <translation>the file is too large (over %1 MB) to be a page description.</translation>
    </message>
    <message>
        <source>文件内容不是页面描述。</source>
        <translation>the file does not hold a page description.</translation>
    </message>
    <message>
        <source>文件内容不是页面描述：%1。</source>
        <translation>the file does not hold a page description: %1.</translation>
    </message>
    <message>
        <source>没有“items”</source>
        <translation>it has no "items"</translation>
    </message>
    <message>
        <source>“items”既不是列表，也不是已存列表的名称</source>
        <translation>"items" is neither a list nor the name of a stored list</translation>
    </message>
    <message>
        <source>“items”不是列表</source>
        <translation>"items" is not a list</translation>
    </message>
    <message>
        <source>“items”的第%1项不是对象</source>
        <translation>item %1 of "items" is not an object</translation>
    </message>
    <message>
        <source>“%1”不是文本</source>
        <translation>"%1" is not text</translation>
    </message>
    <message>
        <source>“%1”不是 true 或 false</source>
        <translation>"%1" is neither true nor false</translation>
    </message>
    <message>
        <source>新建页</source>
        <comment>what was refused</comment>
        <translation>add a new page</translation>
    </message>
    <message>
        <source>添加页“%1”</source>
        <translation>add the page "%1"</translation>
    </message>
</context>
<context>
    <name>CLayoutEditWidget</name>
    <message>
        <source>程序只允许打开%1个工具！</source>
        <translation>Only %1 tools may be open in the program!</translation>
    </message>
    <message>
        <source>当前页签只允许打开%1个工具！</source>
        <translation>Only %1 tools may be open on this tab!</translation>
    </message>
    <message>
        <source>面板中只允许打开%1个%2！</source>
        <translation>Only %1 %2 may be open in the panels!</translation>
    </message>
    <message>
        <source>当前页签只允许打开%1个%2！</source>
        <translation>Only %1 %2 may be open on this tab!</translation>
    </message>
    <message>
        <source>面板</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>不允许保存空模板！</source>
        <translation>An empty template cannot be saved!</translation>
    </message>
    <message>
        <source>用户模板名称不允许为空！</source>
        <translation>The template name must not be empty!</translation>
    </message>
    <message>
        <source>用户模板名称不允许包含特殊字符！</source>
        <translation>The template name must not contain special characters!</translation>
    </message>
    <message>
        <source>用户模板名长度不正确，请限制在1-10个字符！</source>
        <translation>The template name must be 1-10 characters long!</translation>
    </message>
    <message>
        <source>方案名 %1 与系统方案重名!</source>
        <translation>The name %1 is already used by a system template!</translation>
    </message>
    <message>
        <source>方案 %1 已存在，确认覆盖吗？</source>
        <translation>%1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>不允许修改空自定义页签名称！</source>
        <translation>An empty custom tab cannot be renamed!</translation>
    </message>
    <message>
        <source>页签</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>输入新的页签名称</source>
        <translation>Enter the new tab name</translation>
    </message>
    <message>
        <source>页签名不允许为空！</source>
        <translation>The tab name must not be empty!</translation>
    </message>
    <message>
        <source>页签名不允许包含特殊字符！</source>
        <translation>The tab name must not contain special characters!</translation>
    </message>
    <message>
        <source>页签名长度不正确，请限制在1-10个字符！</source>
        <translation>The tab name must be 1-10 characters long!</translation>
    </message>
    <message>
        <source>页签:%1,已存在！</source>
        <translation>Tab %1 already exists!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>导出的内容不能为空！</source>
        <translation>There is nothing to export!</translation>
    </message>
    <message>
        <source>导出路径</source>
        <translation>Export folder</translation>
    </message>
    <message>
        <source>路径不能为空！</source>
        <translation>The folder must not be empty!</translation>
    </message>
    <message>
        <source>请选择导出路径...</source>
        <translation>Choose the export folder...</translation>
    </message>
    <message>
        <source>无法打开模板“%1”：%2</source>
        <translation>Cannot open the template "%1": %2</translation>
    </message>
    <message>
        <source>程序只允许打开%1个工具，加上这一页将有%2个。</source>
        <translation>only %1 tools may be open in the program, and with this page there would be %2.</translation>
    </message>
    <message>
        <source>一个页签只允许打开%1个工具，这一页有%2个。</source>
        <translation>only %1 tools may be open on one tab, and this page has %2.</translation>
    </message>
    <message>
        <source>程序只允许打开%1个%2，加上这一页将有%3个。</source>
        <translation>only %1 %2 may be open in the program, and with this page there would be %3.</translation>
    </message>
    <message>
        <source>一个页签只允许打开%1个%2，这一页有%3个。</source>
        <translation>only %1 %2 may be open on one tab, and this page has %3.</translation>
    </message>
    <message>
        <source>打开模板“%1”</source>
        <translation>open the template "%1"</translation>
    </message>
    <message>
        <source>添加面板“%1”</source>
        <translation>add the panel "%1"</translation>
    </message>
</context>
<context>
    <name>CLayoutImplement</name>
    <message>
        <source>文档视图</source>
        <translation>Document view</translation>
    </message>
    <message>
        <source>个股分析-%1</source>
        <translation>Stock analysis - %1</translation>
    </message>
    <message>
        <source>盘口-%1</source>
        <translation>Order book - %1</translation>
    </message>
    <message>
        <source>全速千档盘口-%1</source>
        <translation>Full-depth order book - %1</translation>
    </message>
    <message>
        <source>分笔明细-%1</source>
        <translation>Tick details - %1</translation>
    </message>
    <message>
        <source>逐笔明细-%1</source>
        <translation>Trade-by-trade details - %1</translation>
    </message>
    <message>
        <source>分时走势-%1</source>
        <translation>Intraday chart - %1</translation>
    </message>
    <message>
        <source>技术分析-%1</source>
        <translation>Technical analysis - %1</translation>
    </message>
    <message>
        <source>分价表-%1</source>
        <translation>Price table - %1</translation>
    </message>
    <message>
        <source>分时明细-%1</source>
        <translation>Minute details - %1</translation>
    </message>
    <message>
        <source>个股资料-%1</source>
        <translation>Company profile - %1</translation>
    </message>
    <message>
        <source>个股版面-%1</source>
        <translation>Stock page - %1</translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation>%2/%3/%1</translation>
    </message>
    <message>
        <source>%1-%2 PageUp/Down:前后日</source>
        <translation>%1-%2 PageUp/Down: previous/next day</translation>
    </message>
    <message>
        <source>沪深A股</source>
        <translation>SH/SZ A-shares</translation>
    </message>
    <message>
        <source>数据管理器</source>
        <translation>Data manager</translation>
    </message>
    <message>
        <source>条件选股</source>
        <translation>Condition screener</translation>
    </message>
    <message>
        <source>综合选股</source>
        <translation>Combined screener</translation>
    </message>
    <message>
        <source>画线选股</source>
        <translation>Drawing screener</translation>
    </message>
    <message>
        <source>数据下载</source>
        <translation>Data download</translation>
    </message>
    <message>
        <source>阶段统计</source>
        <translation>Period statistics</translation>
    </message>
    <message>
        <source>模拟行情</source>
        <translation>Simulated quotes</translation>
    </message>
    <message>
        <source>量化交易日志</source>
        <translation>Quant trading log</translation>
    </message>
    <message>
        <source>股票预警</source>
        <translation>Stock alerts</translation>
    </message>
    <message>
        <source>主力监控精灵</source>
        <translation>Main-force monitor</translation>
    </message>
    <message>
        <source>自定义板块管理器</source>
        <translation>Custom sector manager</translation>
    </message>
    <message>
        <source>条件预警[已关闭]</source>
        <translation>Condition alerts [off]</translation>
    </message>
    <message>
        <source>条件预警[运行中]总品种数:%d 条数%d &gt;&gt;</source>
        <translation>Condition alerts [running] securities: %d conditions: %d &gt;&gt;</translation>
    </message>
    <message>
        <source>最近浏览品种</source>
        <translation>Recently viewed</translation>
    </message>
    <message>
        <source>新增到价提醒</source>
        <translation>New price alert</translation>
    </message>
    <message>
        <source>自定义板块-%1</source>
        <translation>Custom group - %1</translation>
    </message>
    <message>
        <source>主力期货合约</source>
        <translation>Main futures contracts</translation>
    </message>
</context>
<context>
    <name>CLeftOutWebViews</name>
    <message>
        <source>“%1”</source>
        <comment>a view's name in a list</comment>
        <translation>"%1"</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the names of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1等%2个视图</source>
        <translation>%1 and others (%2 views)</translation>
    </message>
    <message>
        <source>屏幕方案“%1”中保存的网页没有全部打开，文件中保存的内容不变。</source>
        <translation>Not every web page saved in the screen scheme "%1" was opened; the files still hold them all.</translation>
    </message>
    <message>
        <source>程序同时最多打开%1个网页视图：视图%2中的%3个网页视图未打开。请减少方案各窗口中含网页的视图。</source>
        <translation>The program keeps at most %1 web views open at once: %3 web view(s) of the view(s) %2 were not opened. Keep fewer views with web pages in the scheme's windows.</translation>
    </message>
    <message>
        <source>一个视图最多显示%1个网页视图：视图%2中的%3个网页视图未显示。请把多出的网页移到其他视图的版面中。</source>
        <translation>A view shows at most %1 web views: %3 web view(s) of the view(s) %2 were not shown. Move the extra web pages to the layouts of other views.</translation>
    </message>
    <message>
        <source>打开视图</source>
        <translation>Open view</translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>登录%1</source>
        <translation>Log in to %1</translation>
    </message>
    <message>
        <source>请输入用户名</source>
        <translation>Please enter the user name</translation>
    </message>
    <message>
        <source>用户名中不能有空白字符!</source>
        <translation>The user name must not contain spaces or tabs!</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>正在登录交易...</source>
        <translation>Logging in to trading...</translation>
    </message>
    <message>
        <source>正在登录推送服务...</source>
        <translation>Logging in to the push service...</translation>
    </message>
    <message>
        <source>登录交易服务失败，请重试...</source>
        <translation>Trade login failed, please try again...</translation>
    </message>
    <message>
        <source>登录交易服务失败</source>
        <translation>Trade login failed</translation>
    </message>
    <message>
        <source>登录推送服务失败，请重试...</source>
        <translation>Push service login failed, please try again...</translation>
    </message>
    <message>
        <source>登录推送服务失败</source>
        <translation>Push service login failed</translation>
    </message>
    <message>
        <source>获取菜单权限失败，请重试...</source>
        <translation>Could not get the menu rights, please try again...</translation>
    </message>
    <message>
        <source>正在获取资金账号...</source>
        <translation>Getting the capital accounts...</translation>
    </message>
    <message>
        <source>获取资金账号失败，请重试...</source>
        <translation>Could not get the capital accounts, please try again...</translation>
    </message>
    <message>
        <source>正在获取可交易品种...</source>
        <translation>Getting the tradeable instruments...</translation>
    </message>
    <message>
        <source>获取可交易列表品种，请重试...</source>
        <translation>Could not get the tradeable instruments, please try again...</translation>
    </message>
    <message>
        <source>交易/推送服务连接失败，请稍后再试...</source>
        <translation>Could not connect to the trade and push services, please try again later...</translation>
    </message>
    <message>
        <source>交易服务连接失败，请稍后再试...</source>
        <translation>Could not connect to the trade service, please try again later...</translation>
    </message>
    <message>
        <source>推送服务连接失败，请稍后再试...</source>
        <translation>Could not connect to the push service, please try again later...</translation>
    </message>
    <message>
        <source>正在获取菜单权限...</source>
        <translation>Getting the menu rights...</translation>
    </message>
    <message>
        <source>模拟交易 · 行情与交易终端</source>
        <translation>Simulated trading · Quotes and trading terminal</translation>
    </message>
    <message>
        <source>证券期货 · 行情与交易终端</source>
        <translation>Securities &amp; futures · Quotes and trading terminal</translation>
    </message>
    <message>
        <source>模拟</source>
        <translation>Simulated</translation>
    </message>
    <message>
        <source>最多保存%1个账号，已经存满。本次登录不受影响，下次登录需要重新输入这个账号。要保存它，请先从%2中删除一个不再使用的账号。</source>
        <translation>At most %1 accounts can be kept, and there are %1. This login goes on, but the account has to be typed in again at the next login. To keep it, first delete an account no longer used from %2.</translation>
    </message>
    <message>
        <source>账号“%1”</source>
        <translation>Account "%1"</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>行情未连接</source>
        <translation>Quotes not connected</translation>
    </message>
    <message>
        <source>个股公告</source>
        <translation>Company announcements</translation>
    </message>
    <message>
        <source>股票预警</source>
        <translation>Stock alerts</translation>
    </message>
    <message>
        <source>工具箱</source>
        <translation>Toolbox</translation>
    </message>
    <message>
        <source>历史页签</source>
        <translation>History</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>是否保存并退出？</source>
        <translation>Save and quit?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don't save</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>加载交易模块失败:%1</source>
        <translation>Loading the trade module failed: %1</translation>
    </message>
    <message>
        <source>屏幕方案 (%1): %2</source>
        <translation>Screen scheme (%1): %2</translation>
    </message>
    <message>
        <source>浮动工具窗口 (%1): %2</source>
        <translation>Floating tool windows (%1): %2</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>&lt;h4&gt;%1&lt;/h4&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;行情主站：&lt;/td&gt;&lt;td&gt;%2:%3&lt;/td&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;交易服务：&lt;/td&gt;&lt;td&gt;%5:%6&lt;/td&gt;&lt;td&gt;%7&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;交易推送服务：&lt;/td&gt;&lt;td&gt;%8:%9&lt;/td&gt;&lt;td&gt;%10&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;h4&gt;%1&lt;/h4&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Quote server:&lt;/td&gt;&lt;td&gt;%2:%3&lt;/td&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Trade service:&lt;/td&gt;&lt;td&gt;%5:%6&lt;/td&gt;&lt;td&gt;%7&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Trade push service:&lt;/td&gt;&lt;td&gt;%8:%9&lt;/td&gt;&lt;td&gt;%10&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
    <message>
        <source>Level 2极速行情已断开
已为你切换普通行情</source>
        <translation>Level 2 quotes disconnected
Switched to standard quotes for you</translation>
    </message>
    <message>
        <source>Level 2极速行情已连接</source>
        <translation>Level 2 quotes connected</translation>
    </message>
    <message>
        <source>未开启</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>&lt;h4&gt;%1&lt;/h4&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;行情主站：&lt;/td&gt;&lt;td&gt;%2:%3&lt;/td&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;推送服务：&lt;/td&gt;&lt;td&gt;%5:%6&lt;/td&gt;&lt;td&gt;%7&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;h4&gt;%1&lt;/h4&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Quote server:&lt;/td&gt;&lt;td&gt;%2:%3&lt;/td&gt;&lt;td&gt;%4&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Push service:&lt;/td&gt;&lt;td&gt;%5:%6&lt;/td&gt;&lt;td&gt;%7&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
    <message>
        <source>%1消息中心</source>
        <translation>%1 message center</translation>
    </message>
    <message>
        <source>条件预警没有启动，您是否启动？</source>
        <translation>Condition alerts are not running. Start them?</translation>
    </message>
    <message>
        <source>(模拟)</source>
        <translation>(simulated)</translation>
    </message>
    <message>
        <source>新建空白屏幕</source>
        <translation>New blank screen</translation>
    </message>
    <message>
        <source>复制当前屏幕</source>
        <translation>Copy current screen</translation>
    </message>
    <message>
        <source>新建空白方案</source>
        <translation>New blank scheme</translation>
    </message>
    <message>
        <source>复制当前方案</source>
        <translation>Copy current scheme</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>[当前]</source>
        <translation>[current]</translation>
    </message>
    <message>
        <source>主屏</source>
        <translation>Main screen</translation>
    </message>
    <message>
        <source>副屏-屏幕%1</source>
        <translation>Secondary - screen %1</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>是否在当前加载的方案中增加一个屏幕？</source>
        <translation>Add a screen to the scheme loaded now?</translation>
    </message>
    <message>
        <source>新建方案</source>
        <translation>New scheme</translation>
    </message>
    <message>
        <source>请输入方案名称</source>
        <translation>Enter the scheme name</translation>
    </message>
    <message>
        <source>复制方案</source>
        <translation>Copy scheme</translation>
    </message>
    <message>
        <source>-副本</source>
        <translation> - copy</translation>
    </message>
    <message>
        <source>另存方案</source>
        <translation>Save scheme as</translation>
    </message>
    <message>
        <source>方案名称不允许为空!</source>
        <translation>The scheme name must not be empty!</translation>
    </message>
    <message>
        <source>该方案名称已存在!</source>
        <translation>A scheme with this name already exists!</translation>
    </message>
    <message>
        <source>该方案名称已存在，是否覆盖？</source>
        <translation>A scheme with this name already exists. Replace it?</translation>
    </message>
    <message>
        <source>当前方案正在使用，不允许删除！</source>
        <translation>The current scheme is in use and cannot be deleted!</translation>
    </message>
    <message>
        <source>是否删除屏幕方案'%1'？</source>
        <translation>Delete the screen scheme '%1'?</translation>
    </message>
    <message>
        <source>多股同列</source>
        <translation>Several stocks side by side</translation>
    </message>
    <message>
        <source>多周期同列</source>
        <translation>Several periods side by side</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>切换账号</source>
        <translation>Switch account</translation>
    </message>
    <message>
        <source>安全退出</source>
        <translation>Log out safely</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>监控剪贴板</source>
        <translation>Watch the clipboard</translation>
    </message>
    <message>
        <source>关于本系统</source>
        <translation>About</translation>
    </message>
    <message>
        <source>常见快捷键</source>
        <translation>Common shortcuts</translation>
    </message>
    <message>
        <source>阶段统计</source>
        <translation>Period statistics</translation>
    </message>
    <message>
        <source>综合选股</source>
        <translation>Combined screener</translation>
    </message>
    <message>
        <source>自定义板块管理</source>
        <translation>Custom sectors</translation>
    </message>
    <message>
        <source>公式管理器</source>
        <translation>Formula manager</translation>
    </message>
    <message>
        <source>自定义数据管理</source>
        <translation>Custom data</translation>
    </message>
    <message>
        <source>数据下载</source>
        <translation>Data download</translation>
    </message>
    <message>
        <source>帮助手册</source>
        <translation>Help manual</translation>
    </message>
    <message>
        <source>[条件公式预警]</source>
        <translation>[Formula alerts]</translation>
    </message>
    <message>
        <source>本地日线等数据可能不全，建议先使用[数据下载]功能补充日线等数据，</source>
        <translation>Local daily and other data may be incomplete; we suggest completing it with [Data download] first,</translation>
    </message>
    <message>
        <source>否则可能会导致结果不准确，点击确定继续运行.</source>
        <translation>otherwise the results may be inaccurate. Click OK to go on.</translation>
    </message>
    <message>
        <source>(如果您已经针对需要的部分品种下载了数据，可以继续运行)</source>
        <translation>(If you have already downloaded the data of the instruments you need, you can go on.)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>屏幕方案“%1”</source>
        <translation>Screen scheme "%1"</translation>
    </message>
    <message>
        <source>无法打开网页“%1”：网址“%2”无效。</source>
        <translation>Cannot open the web page "%1": the address "%2" is not valid.</translation>
    </message>
    <message>
        <source>窗口没有关闭：腾出空间或排除原因后可再次关闭，也可以关闭时选择“不保存”。</source>
        <translation>The window stays open: make room or remove the cause and close it again, or choose "Don't save" when closing.</translation>
    </message>
    <message>
        <source>增加屏幕</source>
        <translation>Add a screen</translation>
    </message>
    <message>
        <source>增加屏幕</source>
        <comment>what was refused</comment>
        <translation>add a screen</translation>
    </message>
    <message>
        <source>复制当前屏幕</source>
        <comment>what was refused</comment>
        <translation>copy the current screen</translation>
    </message>
    <message>
        <source>无法复制当前屏幕：程序同时最多打开%1个网页视图，复制后将有%2个。请先关闭一个含网页的视图。</source>
        <translation>Cannot copy the current screen: the program keeps at most %1 web views open at once, and the copy would make %2. Close a view with web pages first.</translation>
    </message>
    <message>
        <source>没有切换账号：这个账号的自动登录未能取消，重启后会再次自动登录。</source>
        <translation>The account was not switched: its automatic login could not be turned off, and a restart would log it in again.</translation>
    </message>
</context>
<context>
    <name>CMenuStore</name>
    <message>
        <source>保存后将有%1项，超过下次启动能读取的%2项。请减少一些菜单项。</source>
        <translation>Saved, there would be %1 entries, more than the %2 the next start reads. Remove some entries first.</translation>
    </message>
    <message>
        <source>保存后文件将有%1字节，超过下次启动能读取的%2字节。请减少一些菜单项。</source>
        <translation>Saved, the file would take %1 bytes, more than the %2 bytes the next start reads. Remove some entries first.</translation>
    </message>
    <message>
        <source>有一项没有名称，下次启动读不到它。</source>
        <translation>An entry has no name: the next start would not read it.</translation>
    </message>
    <message>
        <source>菜单项“%1”含有分隔符“;”，下次启动会把它读成几项。</source>
        <translation>The entry "%1" holds the separator ";": the next start would read it as several entries.</translation>
    </message>
    <message>
        <source>菜单项“%1”含有下次启动读不回的字符。</source>
        <translation>The entry "%1" holds characters the next start would not read back.</translation>
    </message>
    <message>
        <source>常用菜单</source>
        <translation>Common menus</translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>全部保存</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>全是</source>
        <translation>Yes to all</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>全否</source>
        <translation>No to all</translation>
    </message>
    <message>
        <source>终止</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>忽略</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>还原默认值</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>确定(%1)</source>
        <translation>OK (%1)</translation>
    </message>
</context>
<context>
    <name>CModuleMessageRouter</name>
    <message>
        <source>自选股添加失败：</source>
        <translation>Could not add to the watch list:</translation>
    </message>
    <message>
        <source>自选股删除失败：</source>
        <translation>Could not delete from the watch list:</translation>
    </message>
    <message>
        <source>自选股信息</source>
        <translation>Watch list</translation>
    </message>
</context>
<context>
    <name>CNavWidget</name>
    <message>
        <source>常用菜单</source>
        <translation>Common menus</translation>
    </message>
</context>
<context>
    <name>CPanelCaptionBar</name>
    <message>
        <source>说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CPanelEditor</name>
    <message>
        <source>CPanelEditor</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>自选股信息</source>
        <translation>Watch list</translation>
    </message>
    <message>
        <source>自选股删除失败：</source>
        <translation>Could not delete from the watch list:</translation>
    </message>
    <message>
        <source>自选股添加失败：</source>
        <translation>Could not add to the watch list:</translation>
    </message>
</context>
<context>
    <name>CPanelToolBox</name>
    <message>
        <source>工具箱</source>
        <translation>Toolbox</translation>
    </message>
</context>
<context>
    <name>CPopMsgDlg</name>
    <message>
        <source>CPopMsgDlg</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>Button</translation>
    </message>
</context>
<context>
    <name>CRecentlyMenuDlg</name>
    <message>
        <source>常用菜单设置</source>
        <translation>Common menu settings</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新的常用菜单在本次运行中有效，下次启动不会保留。</source>
        <translation>The new common menu holds for this run; the next start will not have it.</translation>
    </message>
</context>
<context>
    <name>CRegisterDlg</name>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>旧密码</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>请输入旧密码</source>
        <translation>Enter the old password</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>请输入新密码</source>
        <translation>Enter the new password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>请再次输入新密码</source>
        <translation>Enter the new password again</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>密码长度须在6~20位</source>
        <translation>The password must be 6 to 20 characters long</translation>
    </message>
    <message>
        <source>输入新密码2次不一致</source>
        <translation>The two new passwords differ</translation>
    </message>
    <message>
        <source>新密码不可与旧密码相同</source>
        <translation>The new password must differ from the old one</translation>
    </message>
    <message>
        <source>修改密码成功</source>
        <translation>Password changed</translation>
    </message>
</context>
<context>
    <name>CSaveFailure</name>
    <message>
        <source>以下内容未能保存：
%1</source>
        <translation>These could not be saved:
%1</translation>
    </message>
</context>
<context>
    <name>CSchemeStore</name>
    <message>
        <source>选用屏幕方案“%1”</source>
        <translation>Choosing screen scheme "%1"</translation>
    </message>
    <message>
        <source>屏幕方案“%1”</source>
        <translation>Screen scheme "%1"</translation>
    </message>
    <message>
        <source>删除屏幕方案“%1”</source>
        <translation>Deleting screen scheme "%1"</translation>
    </message>
</context>
<context>
    <name>CScrollingWidget</name>
    <message>
        <source>CScrollingWidget</source>
        <translation>Service status</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>系统发生异常</source>
        <translation>Something is wrong</translation>
    </message>
    <message>
        <source>系统工作正常</source>
        <translation>All services are working</translation>
    </message>
    <message>
        <source>行情服务：正常</source>
        <translation>Quote service: working</translation>
    </message>
    <message>
        <source>交易服务：正常</source>
        <translation>Trade service: working</translation>
    </message>
    <message>
        <source>交易推送服务：正常</source>
        <translation>Trade push service: working</translation>
    </message>
    <message>
        <source>行情服务：已断开</source>
        <translation>Quote service: disconnected</translation>
    </message>
    <message>
        <source>交易服务：已断开</source>
        <translation>Trade service: disconnected</translation>
    </message>
    <message>
        <source>交易推送服务：已断开</source>
        <translation>Trade push service: disconnected</translation>
    </message>
    <message>
        <source>正在尝试重新连接</source>
        <translation>Trying to reconnect</translation>
    </message>
</context>
<context>
    <name>CSelectGroupDlg</name>
    <message>
        <source>分组设置</source>
        <translation>Link group</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>设置分组</source>
        <translation>Set link group</translation>
    </message>
</context>
<context>
    <name>CTemplateCaption</name>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>CToolBoxDlg</name>
    <message>
        <source>工具箱</source>
        <translation>Toolbox</translation>
    </message>
</context>
<context>
    <name>CToolBoxLayoutDlg</name>
    <message>
        <source>请输入名称/代码</source>
        <translation>Enter a name or code</translation>
    </message>
</context>
<context>
    <name>CViewContainer</name>
    <message>
        <source>打开视图</source>
        <translation>Open view</translation>
    </message>
    <message>
        <source>无法打开视图“%1”：程序同时最多打开%2个网页视图，打开它将有%3个。请先关闭一个含网页的视图。</source>
        <translation>Cannot open the view "%1": the program keeps at most %2 web views open at once, and opening it would make %3. Close a view with web pages first.</translation>
    </message>
    <message>
        <source>打开视图“%1”</source>
        <translation>open the view "%1"</translation>
    </message>
    <message>
        <source>浮动窗口</source>
        <translation>Floating dialog</translation>
    </message>
    <message>
        <source>打开浮动窗口“%1”</source>
        <translation>open the floating dialog "%1"</translation>
    </message>
</context>
<context>
    <name>CViewTemplateStore</name>
    <message>
        <source>确认永久删除模板 %1 吗？</source>
        <translation>Delete template %1 permanently?</translation>
    </message>
    <message>
        <source>模板 %1 已存在，确定要覆盖吗？</source>
        <translation>Template %1 already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>输入新的模板名称</source>
        <translation>Enter a new template name</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>模板名不允许为空！</source>
        <translation>The template name must not be empty!</translation>
    </message>
    <message>
        <source>模板名称不允许包含特殊字符！</source>
        <translation>The template name must not contain special characters!</translation>
    </message>
    <message>
        <source>模板名长度不正确，请限制在1-10个字符！</source>
        <translation>Invalid template name length: use 1 to 10 characters!</translation>
    </message>
    <message>
        <source>JSON FILES(*.json)</source>
        <translation>JSON files (*.json)</translation>
    </message>
    <message>
        <source>用户模板</source>
        <translation>User template</translation>
    </message>
    <message>
        <source>用户模板“%1”</source>
        <translation>User template "%1"</translation>
    </message>
    <message>
        <source>导出的模板“%1”</source>
        <translation>Exported template "%1"</translation>
    </message>
    <message>
        <source>导出的页面“%1”</source>
        <translation>Exported page "%1"</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>用户模板文件“%1”中的模板超过%2个：只显示前%2个，其后的%3个未显示。保存模板时，该文件会原样保留为“%4”。</source>
        <translation>The user template file "%1" holds more than %2 templates: only the first %2 are shown, and the %3 after them are not. When templates are saved, the file as it is now is kept whole as "%4".</translation>
    </message>
    <message>
        <source>用户模板最多%1个，已经存满，新模板不能保存。请先在模板库中删除一个模板，或用已有模板的名称保存（覆盖该模板）。</source>
        <translation>At most %1 user templates can be kept, and there are %1: a new template cannot be saved. Delete a template in the template gallery first, or save under the name of an existing template (which replaces it).</translation>
    </message>
</context>
<context>
    <name>CallCenterDlg</name>
    <message>
        <source>客服中心</source>
        <translation>Customer service</translation>
    </message>
    <message>
        <source>客服QQ:</source>
        <translation>Service QQ:</translation>
    </message>
    <message>
        <source>客服电话:</source>
        <translation>Service phone:</translation>
    </message>
</context>
<context>
    <name>CloseMessageBox</name>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>你确定退出本系统？</source>
        <translation>Do you really want to exit?</translation>
    </message>
    <message>
        <source>切换账号</source>
        <translation>Switch account</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>HQStatusTipDlg</name>
    <message>
        <source>HQStatusTipDlg</source>
        <translation>Quote status</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>行情已连接</source>
        <translation>Quotes connected</translation>
    </message>
    <message>
        <source>行情已断开</source>
        <translation>Quotes disconnected</translation>
    </message>
</context>
<context>
    <name>Initialize</name>
    <message>
        <source>记住密码</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Auto login</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>登录Korvex</source>
        <translation>Log in to Korvex</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Auto login</translation>
    </message>
    <message>
        <source>忘记密码</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>通讯设置/行情优选</source>
        <translation>Connections</translation>
    </message>
    <message>
        <source>请输入账号</source>
        <translation>Enter your account</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Enter your password</translation>
    </message>
    <message>
        <source>注册账号</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>实盘</source>
        <translation>Real</translation>
    </message>
    <message>
        <source>模拟</source>
        <translation>Simulated</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>验证码</source>
        <translation>Verification code</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>Mobile number</translation>
    </message>
    <message>
        <source>手机登录</source>
        <translation>Mobile login</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
</context>
<context>
    <name>PriceNoticeWidget</name>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>价格上涨到%1</source>
        <translation>Price rises to %1</translation>
    </message>
    <message>
        <source>价格下跌到%1</source>
        <translation>Price falls to %1</translation>
    </message>
</context>
<context>
    <name>RegisterUI</name>
    <message>
        <source>RegisterUI</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>Mobile number</translation>
    </message>
    <message>
        <source>验证码</source>
        <translation>Verification code</translation>
    </message>
    <message>
        <source>获取验证码</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>创建密码(请输入8-20位密码)</source>
        <translation>Create a password (8-20 characters)</translation>
    </message>
    <message>
        <source>确认密码(请确认登录密码)</source>
        <translation>Confirm the password</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>《%1用户服务协议》</source>
        <translation>%1 User Service Agreement</translation>
    </message>
    <message>
        <source>输入新密码</source>
        <translation>Enter a new password</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>同意以下协议并注册</source>
        <translation>Agree to the agreement below and sign up</translation>
    </message>
    <message>
        <source>请输入手机号</source>
        <translation>Enter your phone number</translation>
    </message>
    <message>
        <source>手机号错误，请输入正确的手机号</source>
        <translation>Wrong phone number, enter a valid one</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>验证码获取错误！</source>
        <translation>Could not get the verification code!</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>Enter the verification code</translation>
    </message>
    <message>
        <source>验证码错误！</source>
        <translation>Wrong verification code!</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>密码长度须在8~20位</source>
        <translation>The password must be 8 to 20 characters long</translation>
    </message>
    <message>
        <source>请输入确认密码</source>
        <translation>Confirm the password</translation>
    </message>
    <message>
        <source>密码与确认密码不一致！</source>
        <translation>The passwords differ!</translation>
    </message>
    <message>
        <source>密码修改成功</source>
        <translation>Password changed</translation>
    </message>
    <message>
        <source>注册成功</source>
        <translation>Signed up</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>SaveDialog</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>前往设置</source>
        <translation>Go to settings</translation>
    </message>
</context>
<context>
    <name>TimeNoticeModifyDlg</name>
    <message>
        <source>修改时间</source>
        <translation>Change time</translation>
    </message>
    <message>
        <source>提醒内容：</source>
        <translation>Notice text:</translation>
    </message>
    <message>
        <source>提醒时间：</source>
        <translation>Notice time:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ToolboxSet</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>系统快捷键</source>
        <translation>System shortcuts</translation>
    </message>
    <message>
        <source>交易快捷键</source>
        <translation>Trade shortcuts</translation>
    </message>
    <message>
        <source>时间提醒</source>
        <translation>Time notices</translation>
    </message>
    <message>
        <source>到价提醒</source>
        <translation>Price notices</translation>
    </message>
    <message>
        <source>默认常见快捷键</source>
        <translation>Default shortcuts</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>请输入代码</source>
        <translation>Enter a code</translation>
    </message>
    <message>
        <source>提醒价格条件</source>
        <translation>Price condition</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>功能说明</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>参数说明</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>提醒内容</source>
        <translation>Notice text</translation>
    </message>
    <message>
        <source>提醒时间</source>
        <translation>Notice time</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>股票代码</source>
        <translation>Stock code</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>是否覆盖当前快捷键</source>
        <translation>Replace the current shortcuts?</translation>
    </message>
    <message>
        <source>检测到以下快捷键冲突：</source>
        <translation>These shortcuts conflict:</translation>
    </message>
    <message>
        <source>常见快捷键</source>
        <translation>Common shortcuts</translation>
    </message>
    <message>
        <source>您是否确认删除该提醒?</source>
        <translation>Delete this notice?</translation>
    </message>
    <message>
        <source>默认快捷键</source>
        <translation>Default shortcuts</translation>
    </message>
    <message>
        <source>时间提醒“%1”</source>
        <translation>Time notice "%1"</translation>
    </message>
    <message>
        <source>价格提醒 %1 %2</source>
        <translation>Price notice %1 %2</translation>
    </message>
    <message>
        <source>价格上涨到%1元</source>
        <translation>Price rises to %1 CNY</translation>
    </message>
    <message>
        <source>价格下跌到%1元</source>
        <translation>Price falls to %1 CNY</translation>
    </message>
    <message>
        <source>%1元</source>
        <translation>%1 CNY</translation>
    </message>
</context>
<context>
    <name>UpgradeNotes</name>
    <message>
        <source>软件升级说明</source>
        <translation>Upgrade notes</translation>
    </message>
    <message>
        <source>更新日期：</source>
        <translation>Updated: </translation>
    </message>
    <message>
        <source>软件更新记录</source>
        <translation>Update history</translation>
    </message>
    <message>
        <source>欢迎使用%1</source>
        <translation>Welcome to %1</translation>
    </message>
    <message>
        <source>&lt;a style='color: %1;font-size:12pt' href = 网址&gt; 常用快捷键&lt;/a&gt;</source>
        <translation>&lt;a style='color: %1;font-size:12pt' href = 网址&gt; Common shortcuts&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style='color: %1;font-size:12pt' href = 网址&gt; 帮助手册&lt;/a&gt;</source>
        <translation>&lt;a style='color: %1;font-size:12pt' href = 网址&gt; Help manual&lt;/a&gt;</translation>
    </message>
    <message>
        <source>未配置帮助文件“%1”。</source>
        <translation>The help file "%1" is not configured.</translation>
    </message>
    <message>
        <source>无法打开帮助文件“%1”：
%2</source>
        <translation>Cannot open the help file "%1":
%2</translation>
    </message>
    <message>
        <source>常用快捷键</source>
        <translation>Common shortcuts</translation>
    </message>
    <message>
        <source>帮助手册</source>
        <translation>Help manual</translation>
    </message>
    <message>
        <source>%1V%2</source>
        <translation>%1 V%2</translation>
    </message>
    <message>
        <source>V%1 更新内容：
1. 自定义工作区：在页签上选中面板后直接输入代码或简拼，即可打开键盘精灵。
2. 导入页、复制当前页与添加面板一样计入工具数量上限；超出上限时整页不添加，并提示文件名和原因。
3. 新添加的面板放在页面的空白处，页面没有空位时才层叠摆放。
4. 锁定交易后，交易面板模糊显示并加锁；锁只画在该面板上，不会盖住叠放在它上面的面板。
5. 页面画布铺满整个工作区。</source>
        <translation>What's new in V%1:
1. Custom workspace: select a panel on a tab and type a code or its initials to open the keyboard wizard.
2. Importing a page and copying the current page count against the tool limit, as adding a panel does; a page that would pass the limit is not added, and a message names the file and the reason.
3. New panels go to free space on the page; they are stacked only when the page has no room left.
4. With trading locked, trade panels are blurred under a padlock; the padlock is drawn on that panel only and never over a panel placed on top of it.
5. A page's canvas fills the whole workspace.</translation>
    </message>
</context>
<context>
    <name>UploadLogDlg</name>
    <message>
        <source>交易日志</source>
        <translation>Trade log</translation>
    </message>
    <message>
        <source>综合日志</source>
        <translation>General log</translation>
    </message>
    <message>
        <source>崩溃日志</source>
        <translation>Crash log</translation>
    </message>
    <message>
        <source>日志日期：</source>
        <translation>Log date:</translation>
    </message>
    <message>
        <source>日志类型：</source>
        <translation>Log type:</translation>
    </message>
    <message>
        <source>(备注：建议上传出问题那天的日志)</source>
        <translation>(Tip: upload the log of the day the problem happened)</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择dump文件</source>
        <translation>Choose a dump file</translation>
    </message>
    <message>
        <source>File (*.dmp *.dump)</source>
        <translation>Files (*.dmp *.dump)</translation>
    </message>
    <message>
        <source>上传日志失败!</source>
        <translation>Log upload failed!</translation>
    </message>
    <message>
        <source>上传日志成功</source>
        <translation>Log uploaded</translation>
    </message>
    <message>
        <source>上传日志</source>
        <translation>Upload logs</translation>
    </message>
</context>
<context>
    <name>client</name>
    <message>
        <source>client</source>
        <translation>Client</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>程序已运行</source>
        <translation>The program is already running</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>初始化皮肤库失败!</source>
        <translation>The skin library could not be initialised!</translation>
    </message>
    <message>
        <source>行情分析系统启动失败:%1!</source>
        <translation>The quote system could not start: %1!</translation>
    </message>
</context>
<context>
    <name>versionText</name>
    <message>
        <source>yyyy年M月d日</source>
        <translation>MMMM d, yyyy</translation>
    </message>
</context>
</TS>