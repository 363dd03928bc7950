#pragma once
// Everything the framework library offers.

#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonConnection.h>
#include <Quillon/SystemConfig.h>

#if __has_include(<Quillon/QuillonWidget.h>)
#include <Quillon/QuillonWidget.h>
#endif
#if __has_include(<Quillon/SwitchEx.h>)
#include <Quillon/SwitchEx.h>
#endif
#if __has_include(<Quillon/SwitchItem.h>)
#include <Quillon/SwitchItem.h>
#endif
#if __has_include(<Quillon/TabBarEX.h>)
#include <Quillon/TabBarEX.h>
#endif
#if __has_include(<Quillon/KeyGuy.h>)
#include <Quillon/KeyGuy.h>
#endif
