#pragma once
// One entry of the chat model's fixed table of channel kinds: the text id of
// its caption, its channel type, and 0 for the default channel, 1 for the
// others.

#include <cstdint>

struct ChatChannelDef
{
    int32_t textId = 0;
    uint8_t type = 0;
    uint8_t flag = 0;
};
