#include "engine/services/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/base/log.h"

extern char** environ;

namespace vorn {

bool isOpenableUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("https://") || starts("http://") || starts("mailto:"))) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

void HeadlessAppServices::openUrl(const std::string& url) {
  opened_.push_back(url);
  Log::info("open url: " + url);
}

void DesktopAppServices::openUrl(const std::string& url) {
  opened_.push_back(url);
  if (!isOpenableUrl(url)) {
    Log::warning("refused to open a link that is not http(s) or mailto: " + url);
    return;
  }
#ifdef __EMSCRIPTEN__
  // A page opens links in a new tab of the browser; under Node there is none to open.
  Log::info("open url: " + url);
#else
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    Log::warning("could not start xdg-open for " + url);
  else  // reap it so that a link never leaves a zombie behind
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
#endif
}

}  // namespace vorn
