#pragma once
// Records and enumerations the framework shares with its callers. The stock
// and view-command records are plain fixed-size values: callers copy them
// byte for byte, compare them and keep them in ordered maps.

#include <Quillon/QuillonGlobal.h>

#include <QByteArray>
#include <QHashFunctions>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace Quillon {

// One security. Byte 0 market code (signed), code text from byte 1 ending with
// a zero byte, the framework's key in bytes 40-47, the name (UTF-8) in 48-79.
// Two records are the same stock when their keys are equal.
struct tagCodeWithName
{
    std::int8_t setcode;
    char code[39];
    std::int64_t key;
    char name[32];

    // A new record is the empty stock: market 0xFF, everything else zero.
    tagCodeWithName() noexcept
        : setcode(-1)
        , code{}
        , key(0)
        , name{}
    {
    }

    static tagCodeWithName empty() noexcept { return tagCodeWithName(); }
    bool isEmpty() const noexcept { return key == 0; }

    bool operator==(const tagCodeWithName &other) const noexcept { return key == other.key; }
    bool operator!=(const tagCodeWithName &other) const noexcept { return key != other.key; }
};

static_assert(sizeof(tagCodeWithName) == 80, "tagCodeWithName is an 80-byte record");
static_assert(offsetof(tagCodeWithName, code) == 1, "code text starts at byte 1");
static_assert(offsetof(tagCodeWithName, key) == 40, "key lives in bytes 40-47");
static_assert(offsetof(tagCodeWithName, name) == 48, "name lives in bytes 48-79");
static_assert(std::is_trivially_copyable<tagCodeWithName>::value, "copied byte for byte");

// Market byte and code text only (the first 48 bytes of a stock record).
struct tagCode
{
    std::int8_t setcode;
    char code[47];

    tagCode() noexcept
        : setcode(-1)
        , code{}
    {
    }
};

static_assert(sizeof(tagCode) == 48, "tagCode is a 48-byte record");
static_assert(std::is_trivially_copyable<tagCode>::value, "copied byte for byte");

// Five 32-bit integers: the view type and four parameters.
struct ViewCommand
{
    std::int32_t type = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
    std::int32_t param3 = 0;
    std::int32_t param4 = 0;

    bool operator==(const ViewCommand &o) const noexcept
    {
        return type == o.type && param1 == o.param1 && param2 == o.param2 && param3 == o.param3 && param4 == o.param4;
    }
    bool operator!=(const ViewCommand &o) const noexcept { return !(*this == o); }
    // Ordered by the 20 bytes in memory order, compared as unsigned bytes.
    bool operator<(const ViewCommand &o) const noexcept { return std::memcmp(this, &o, sizeof(ViewCommand)) < 0; }
};

static_assert(sizeof(ViewCommand) == 20, "ViewCommand is five 32-bit integers");
static_assert(std::is_trivially_copyable<ViewCommand>::value, "copied byte for byte");

inline uint qHash(const ViewCommand &cmd, uint seed = 0) noexcept
{
    return ::qHashBits(&cmd, sizeof(ViewCommand), seed);
}

// Panel attribute identifiers. The range fixes the value type: 3001-3027
// booleans, 4001-4039 integers, 5001-5007 strings, 6001-6023 stocks and content.
enum PanelAttibute : int {
    PanelAttrNone = 0,
    PanelAttrBoolFirst = 3001,
    PanelAttr3005 = 3005,
    PanelAttr3009 = 3009,
    PanelAttr3023 = 3023,
    PanelAttrBoolLast = 3027,
    PanelAttrIntFirst = 4001,
    PanelAttrHistoryDate = 4001, // yyyymmdd of a history panel
    PanelAttrDayCount = 4002,
    PanelAttrPeriod = 4004, // chart period / mode
    PanelAttr4007 = 4007,
    PanelAttrGroup = 4008, // stock group number (gptype.json, user blocks)
    PanelAttr4009 = 4009,
    PanelAttr4022 = 4022,
    PanelAttr4024 = 4024,
    PanelAttr4028 = 4028,
    PanelAttr4029 = 4029,
    PanelAttrIntLast = 4039,
    PanelAttrStringFirst = 5001,
    PanelAttrStringLast = 5007,
    PanelAttrStock = 6001,     // {"setcode", "code"}
    PanelAttrStockList = 6003, // [{"setcode", "code"}, ...]
    PanelAttrStockList2 = 6004,
    PanelAttrContent = 6005, // {"set", "code", "region"}
    PanelAttrDrawLines = 6022,
    PanelAttrTradeDrawLines = 6023,
    PanelAttrLast = 6023
};

// Panel types and styles travel as plain numbers; the names are the ones
// the host's titles use.
enum PanelType {
    PanelTypeNone = 0,
    PanelTypeStockList = 1,
    PanelTypeStockAnalysis = 2,
    PanelTypeOrderBook = 3,
    PanelTypeFullOrderBook = 4,
    PanelTypeTicks = 5,
    PanelTypeTransactions = 6,
    PanelTypeIntraday = 7,
    PanelTypeChart = 8,
    PanelTypePriceTable = 9,
    PanelTypeIntradayDetails = 10,
    PanelTypeProfile = 24,
    PanelTypeGroup = 26,
    PanelTypeHistory = 27,
    PanelTypeGroupFollower = 42
};

enum PanelStyle { PanelStyleNone = 0, PanelStyleMain = 2, PanelStyleMainFallback = 10 };

// A named URL of the configuration. An empty url means "not configured".
struct WebFuncInfo
{
    std::string name;   // UTF-8
    std::string url;    // UTF-8, as configured (may be relative to the program folder)
    QStringList params; // parameter names, in configured order
    int openMode = 0;   // 1 web dialog, 2 system browser, otherwise embedded view
};

// One node of the menu tree. Nodes are owned by the configuration and stay
// valid for the whole run.
struct MenuItemConfig
{
    int defaultChild = 0; // 1-based; <= 0 none
    std::string name;     // UTF-8
    std::string image1;   // skin image keys; empty image1 = text item
    std::string image2;
    std::string image3;
    std::string icon;    // skin image of sub-menu popups
    std::string command; // UTF-8: "cmd:..", "web", "trade", "custom..", "account:..", "help:.."
    std::vector<MenuItemConfig *> children;
    bool separator = false;
    bool switchFlag = false;
    int type = 0; // 0 navigation item; 1 default common-menu entry
    MenuItemConfig *parent = nullptr;
    std::string id;   // identifier for findMenuInfo (custom pages' view_id)
    std::string keys; // short codes offered by the keyboard wizard ("61"), may be empty
};

// A saved login account. Fields in this order; texts UTF-8.
struct QuoteUserInfo
{
    std::string user;
    std::string password;
    std::string reserved;
    bool savePassword = false;
    bool autoLogin = false;
    int reservedInt = 0;
    bool simulated = false;
};

struct QuoteServerInfo
{
    QString quoteAddress;
    QString pushAddress;
    QString serverName;
    int quotePort = 0;
    int pushPort = 0;
};

// A user-defined block (custom stock group).
struct UserBlock
{
    int block;
    char name[256]; // zero-ended UTF-8

    UserBlock() noexcept
        : block(0)
        , name{}
    {
    }
};

// Shortcut ids: 1-4 system, 1001-1008 trade, 3002-3011 views. Every int is a value: a file
// names ids as numbers, and the table is keyed by them before they are known.
enum ShortCut : int {
    ShortCutLinkGroup = 1,
    ShortCutWatchList = 2,
    ShortCutShowToolBoxDialogs = 3,
    ShortCutToolBox = 4,
    ShortCutTradeFirst = 1001,
    ShortCutTradeLast = 1008,
    ShortCutViewFirst = 3002,
    ShortCutViewLast = 3011
};

// Key texts use the host's key-event form: "Ctrl+", "Alt+", "Shift+" in this
// order, then the key name ("A", "D1", "NumPad1", "F5", "Space", ...).
struct ShortCutContent
{
    int id = 0;
    QByteArray key;         // UTF-8
    QByteArray description; // UTF-8
    QByteArray param;       // UTF-8
};

// Every int is a value: a file may hold any number as a notice's type.
enum TimeNoticeType : int { TimeNoticeCallAuction = 1, TimeNoticeOpen = 2, TimeNoticeNoonBreak = 3, TimeNoticeClose = 4 };

struct TimeNotice
{
    TimeNoticeType type = TimeNoticeCallAuction;
    QByteArray content; // UTF-8
    QByteArray time;    // "hh:mm:ss"
    bool enabled = false;
};

enum PriceNoticeCondition { PriceRisesTo = 1, PriceFallsTo = 2 };

struct PriceNotice
{
    QByteArray uID;        // unique, compared as bytes
    tagCodeWithName stock; // market, code and name
    int condition = PriceRisesTo;
    double price = 0.0;
    int decimals = 2;
    bool active = true;
    bool fired = false;   // set when the condition held
    bool noticed = false; // set when the user was told (the second fired flag)
    qint64 fireTime = 0;  // packed YYYYMMDDhhmmssmmm, 0 = never fired
};

} // namespace Quillon

// Where the keyboard wizard's list opens relative to its edit.
enum KEYGUY_DIRECTION { KEYGUY_DIRECTION_UP = 0, KEYGUY_DIRECTION_DOWN = 1 };
