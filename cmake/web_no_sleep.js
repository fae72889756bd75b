// The page's file system is in memory (IndexedDB is written back by the page after each change),
// so a file's fsync has nothing to wait for. Emscripten's own fd_sync waits for a whole IndexedDB
// write through Asyncify, which the page keeps to its frame loop alone.
mergeInto(LibraryManager.library, {
  fd_sync: function(fd) {
    return 0;
  },
});
