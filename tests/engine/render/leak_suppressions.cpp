// The leak checker's suppressions for this test program: libdbus keeps a connection buffer that
// SDL (input method and screensaver calls) never frees before the process exits.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
