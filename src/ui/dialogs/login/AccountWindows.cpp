/*
 * Holds the one shared AccountWindows pointer, null until SetInstance gives one; nothing here
 * deletes it.
 */
#include "ui/dialogs/login/AccountWindows.h"

namespace {
AccountWindows *g_accountWindows = nullptr;
}

AccountWindows *AccountWindows::Instance() { return g_accountWindows; }

void AccountWindows::SetInstance(AccountWindows *windows) { g_accountWindows = windows; }
