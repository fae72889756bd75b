// What the game asks of the operating system: open a link, quit, keep the screen awake.
// The windowed app opens links for real; headless runs only record them.
#pragma once

#include <string>
#include <vector>

namespace vorn {

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void openUrl(const std::string& url) = 0;
  virtual void keepScreenOn(bool on) { screenOn_ = on; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void cancelQuit() { quitRequested_ = false; }  // the browser page, which cannot quit
  bool screenKeptOn() const { return screenOn_; }
  const std::vector<std::string>& openedUrls() const { return opened_; }

 protected:
  std::vector<std::string> opened_;

 private:
  bool quitRequested_ = false;
  bool screenOn_ = false;
};

// Records links instead of opening them.
class HeadlessAppServices : public AppServices {
 public:
  void openUrl(const std::string& url) override;
};

// Opens links with xdg-open through fork and exec: the URL is one argument, never a shell line.
class DesktopAppServices : public AppServices {
 public:
  void openUrl(const std::string& url) override;
};

// Only http(s) and mailto links leave the game; anything else is refused with a log line.
bool isOpenableUrl(const std::string& url);

}  // namespace vorn
