#pragma once
// Everything the framework library offers.

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>
#include <Quillon/SystemConfig.h>

#include <Quillon/KeyGuy.h>
#include <Quillon/QuillonWidget.h>
#include <Quillon/SwitchEx.h>
#include <Quillon/SwitchItem.h>
#include <Quillon/TabBarEX.h>
