// The browser build's flush of saved files to IndexedDB; nothing to do on the desktop.
#include "engine/store/durable_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vorn {

void syncSavedFiles() {
#ifdef __EMSCRIPTEN__
  // The page's script queues one IndexedDB write-back (FS.syncfs) for any number of calls that
  // come while one is running; a build without it (Node) keeps its files on the machine's disk.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module["vornSyncSaves"]) Module["vornSyncSaves"]();
  });
#endif
}

}  // namespace vorn
