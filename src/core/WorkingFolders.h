#pragma once
// The folders the client writes into, below the working folder: data/ for
// the settings, hotkeys and marks, minimap/ for the explored map blocks.
// Made at start when missing, so nothing the player builds up is silently
// lost for want of a folder.

namespace WorkingFolders {

// Creates data/ and minimap/ where they are missing; false when either
// could not be made.
bool Ensure();

} // namespace WorkingFolders
