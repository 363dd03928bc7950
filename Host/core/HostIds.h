#pragma once
// Numbers the host shares with the framework's configuration, named: the
// view-command types it treats specially, the parameters of the views it opens
// itself, and the toolbox dialog ids ("viewtype") with a fixed meaning.

namespace ViewCommandType {
enum : int {
    LayoutDialog = 0, // param1 names the layout dialog to open
    StockGroupList = 1,
    Chart = 2,
    WebView = 4,        // a new embedded web view configured by the message itself
    SeveralPeriods = 5, // "多周期同列"
    F10 = 6,
    MarketBoard = 16,
    SeveralStocks = 18, // "多股同列"
    Transient = 37,     // never kept in a screen scheme
    TradePage = 53,     // the trade page of a stock, bought or sold
};
} // namespace ViewCommandType

// The first parameter of a chart command: the index or table it shows.
namespace ChartView {
enum : int {
    ShanghaiIndex = 102, // "上证指数"
    ShenzhenIndex = 108, // "深证成指"
    TickDetails = 502,   // "分笔明细"
    PriceTable = 503,    // "分价表"
};
} // namespace ChartView

// The first parameter of a market-board command.
namespace MarketBoardView {
enum : int {
    Quotes = 9002, // "行情报价"
};
} // namespace MarketBoardView

// The parameters of a stock-group list command: param1 the group, param2 its columns.
namespace StockGroup {
enum : int {
    AShares = 6,   // "沪深A股"
    HongKong = 58, // "港股", the stocks of market 2
};
} // namespace StockGroup

namespace StockGroupColumns {
enum : int {
    Fixed = 14, // the list view's fixed columns and sort
};
} // namespace StockGroupColumns

// Market codes ("setcode") the host tells apart.
namespace MarketCode {
enum : int {
    HongKong = 2,
};
} // namespace MarketCode

// The "type" of a node of the framework's menu tree.
namespace MenuItemType {
enum : int {
    Navigation = 0, // the only type the navigation's bars show
};
} // namespace MenuItemType

namespace ViewType {
enum : int {
    AShareList = 46, // "沪深A股"; a command naming it is never kept in a screen scheme
};
} // namespace ViewType

namespace LayoutDialogType {
enum : int {
    Formula = 900,          // the framework's own formula dialog
    StockAlertSwitch = 939, // not a dialog: asks to start the condition alerts
    SingleAttribute = 940,  // opened with one panel attribute, not modal
    BlockManager = 941,     // custom stock groups ("自定义板块管理器")
    StockAlert = 942,       // the stocks the condition alerts picked
    RecentStocks = 943,     // run at its own size
    AddPriceNotice = 945,   // the framework's form that adds a price notice
};
} // namespace LayoutDialogType

namespace ToolBoxDialogId {
enum : int {
    KeyGuyTool = 900, // the only dialog that can carry the keyboard wizard
    DataManager = 901,
    AccountAsset = 904,           // the palette's account asset widget; never placed beside the others
    WatchListToggle = 906,        // a tool button that adds the dialog's stock to the watch list or drops it
    Settings = 907,               // the settings dialog of a main window, not a floating panel
    KeyGuyToolOtherMarket = 1104, // the keyboard-wizard tool for a stock outside market 2
};
} // namespace ToolBoxDialogId

namespace KeyGuyContentType {
enum : int {
    Command = 1,     // a view command
    FreeContent = 2, // handed to the intraday and chart widgets
    Stock = 3,
    ViewType = 4, // "whichType" names a stock list
};
} // namespace KeyGuyContentType

// The "type" of a watch-list failure report ("ZXGData").
namespace WatchListError {
enum : int {
    AddFailed = 49,
    DeleteFailed = 50,
};
} // namespace WatchListError
