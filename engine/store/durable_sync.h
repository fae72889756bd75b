// After the game has written a save (a preference, a replay), the files must reach storage that
// outlives the process. On the desktop the writes' own fsync does it; in the browser the files
// live in memory over IndexedDB, and this hands them to IndexedDB.
#pragma once

namespace vorn {

// Asks the platform to make the saves written so far durable; returns at once.
void syncSavedFiles();

}  // namespace vorn
