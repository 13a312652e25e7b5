#include "core/ClientGlobals.h"

bool g_inGame = false;
bool g_saveOnCrash = true;
dlg_login *g_loginWindow = nullptr;
CustomStyle *g_customStyle = nullptr;
