/*
 * Defines the shared globals; both pointers are null until start-up assigns them.
 */
#include "core/ClientGlobals.h"

bool g_inGame = false;
dlg_login *g_loginWindow = nullptr;
CustomStyle *g_customStyle = nullptr;
