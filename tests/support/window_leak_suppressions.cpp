// The leak checker's suppressions for test programs that open a window: libdbus keeps a
// connection buffer that SDL (input method and screensaver calls) never frees before exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
