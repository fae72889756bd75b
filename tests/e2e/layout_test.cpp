// The screens' layouts at a desktop window, a full-HD window, a phone-like and a tablet-like
// screen: no banner a screen shows covers a button the player can press, no two labels of the
// layer in front overlap, every label's text fits its box (a long player name and a large
// balance, every level's best time and medal included), and what stands on a panel's framed box
// stays inside it.
#include <cmath>
#include <sstream>

#include "engine/render/ad_overlay.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_fit.h"
#include "engine/render/ui_layout.h"
#include "screen_states.h"

namespace vorn::testing {
namespace {

using render::UiRect;

// The window's UI font (from the fonts-dejavu-core package).
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The widest name the entry takes (20 characters) and a balance of ten digits.
constexpr const char* kLongName = "WWWWWWWWWWWWWWWWWWWW";
constexpr int kLargeBalance = 2000000000;

bool intersects(const UiRect& a, const UiRect& b) {
  constexpr float kSlack = 0.5f;  // edges that only touch
  return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
         b.y + kSlack < a.y + a.h;
}

bool inside(const UiRect& a, const UiRect& box) {
  constexpr float kSlack = 0.5f;
  return a.x + kSlack >= box.x && a.y + kSlack >= box.y && a.x + a.w <= box.x + box.w + kSlack &&
         a.y + a.h <= box.y + box.h + kSlack;
}

std::string describe(const UiRect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
  return s.str();
}

class LayoutTest : public ScreenStateTest {
 public:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(fonts_.open(kFont, &why)) << why;
  }
  void prepareStore(PrefStore& store) override {
    store.setInt("RewardCoins", 1);  // no starting grant over the balance below
    store.setInt("TotalCash", kLargeBalance);
    store.setInt("LevelCash", kLargeBalance);
    store.setString("name", kLongName);
    // Every level finished, in the widest best time and medal name the buttons show.
    for (int k = 0; k < 10; ++k) {
      store.setInt("Level" + std::to_string(k), 1);
      store.setInt("BestTime" + std::to_string(k), 599990);
      store.setInt("Medal" + std::to_string(k), 2);
    }
  }

  render::TextSize measure(const std::string& text, int px) {
    render::TextSize s;
    fonts_.measure(text, px, &s.width, &s.height);
    return s;
  }

  // Checks the layer in front at one screen size, with banners drawn `pixelsPerUnit` pixels per
  // ad unit.
  void checkScreen(float width, float height, float pixelsPerUnit) {
    SCOPED_TRACE(std::to_string(static_cast<int>(width)) + "x" +
                 std::to_string(static_cast<int>(height)) + " at " + std::to_string(pixelsPerUnit) +
                 " px per ad unit");
    const render::UiLayout ui = render::layoutUi(rt().scenes(), width, height);
    const render::AdOverlay ads = render::layoutAds(&session().ads(), width, height, pixelsPerUnit);
    std::unordered_map<const TextLabel*, const TextEntry*> entryOf;
    for (const render::UiNode& n : ui.nodes)
      if (n.entry && n.entry->label) entryOf[n.entry->label] = n.entry;

    struct Drawn {
      std::string path, text;
      UiRect box;
    };
    std::vector<Drawn> labels;
    // Once a panel's framed box is up, every button and text drawn over the dimmed screen
    // stands inside a framed box drawn before it.
    std::vector<const render::UiNode*> frames;
    auto checkFramed = [&frames](const std::string& path, const UiRect& r) {
      if (frames.empty()) return;
      bool framed = false;
      for (const render::UiNode* f : frames) framed = framed || inside(r, f->rect);
      EXPECT_TRUE(framed) << path << " " << describe(r) << " stands outside every framed box, "
                          << "the last being " << frames.back()->object->path() << " "
                          << describe(frames.back()->rect);
    };
    for (size_t i = render::firstReachable(ui); i < ui.nodes.size(); ++i) {
      const render::UiNode& n = ui.nodes[i];
      if (n.button) checkFramed(n.object->path(), n.rect);
      if (n.image && n.object->name() == "Box") frames.push_back(&n);
      if (n.button && n.button->interactable) {
        for (const render::BannerBox& b : ads.banners) {
          EXPECT_FALSE(intersects(n.rect, b.rect)) << n.object->path() << " " << describe(n.rect)
                                                   << " lies under the banner " << describe(b.rect);
        }
      }
      if (!n.label) continue;
      std::string shown = n.label->text;
      auto e = entryOf.find(n.label);
      if (e != entryOf.end() && shown.empty()) shown = e->second->placeholder;
      if (shown.empty()) continue;
      const int px = std::max(1, static_cast<int>(std::lround(n.label->fontSize * n.scale)));
      const render::FittedText f =
          render::fitText(shown, px, n.label->overflow, n.rect.w, n.rect.h,
                          [this](const std::string& t, int size) { return measure(t, size); });
      const render::TextSize s = measure(f.text, f.pixelSize);
      const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
      EXPECT_TRUE(w <= n.rect.w + 0.5f && h <= n.rect.h + 0.5f)
          << n.object->path() << ": \"" << f.text << "\" at " << f.pixelSize << " px needs " << w
          << "x" << h << ", its box is " << describe(n.rect);
      const std::string& align = n.label->align;
      const float x = align == "left"    ? n.rect.x
                      : align == "right" ? n.rect.x + n.rect.w - w
                                         : n.rect.x + (n.rect.w - w) * 0.5f;
      labels.push_back({n.object->path(), f.text, {x, n.rect.y + (n.rect.h - h) * 0.5f, w, h}});
      checkFramed(labels.back().path, labels.back().box);
    }
    for (size_t a = 0; a < labels.size(); ++a)
      for (size_t b = a + 1; b < labels.size(); ++b)
        EXPECT_FALSE(intersects(labels[a].box, labels[b].box))
            << "\"" << labels[a].text << "\" (" << labels[a].path << ") overlaps \""
            << labels[b].text << "\" (" << labels[b].path << ")";
  }

  render::TextCache fonts_;
};

TEST_F(LayoutTest, NoBannerCoversAButtonAndEveryLabelFitsItsBox) {
  struct Size {
    float width, height;
  };
  const Size sizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2048, 1536}};
  for (const State& state : states()) {
    SCOPED_TRACE(state.name);
    state.enter(*this);
    ASSERT_FALSE(HasFatalFailure());
    // A name typed to the entry's limit, wherever an entry shows.
    for (Scene* s : rt().scenes())
      s->forEachObject([](SceneObject& o) {
        if (auto* e = o.getComponent<TextEntry>(); e && o.activeInHierarchy()) e->type(kLongName);
      });
    session().frame();
    for (const Size& size : sizes) {
      // A desktop window draws an ad unit as one pixel; a phone or tablet scales its banners
      // about as much as the game scales its canvas.
      const float uiScale = std::min(size.width / 1280, size.height / 720);
      checkScreen(size.width, size.height, 1);
      if (uiScale != 1) checkScreen(size.width, size.height, uiScale);
    }
  }
}

}  // namespace
}  // namespace vorn::testing
