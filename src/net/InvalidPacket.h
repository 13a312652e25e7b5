#pragma once
// The two ways a parser gives up on a received message. Only the receive pump
// catches them: it drops the rest of the frame and keeps what the messages
// before had already changed.

// A count or required field is missing, or a count is larger than the bytes
// left can hold.
struct InvalidPacketCount
{
};

// An item record names an item type the item type database does not hold.
struct InvalidItemIdPacket
{
};
