// The player profile: avatar ids, the save rules, the save button's conditions and the labels.
#include <string>

#include "core/prefs.h"
#include "menu_fixture.h"
#include "menus/main_menu_vorn_kx.h"
#include "menus/profile_vorn_kx.h"

namespace vorn::testing {
namespace {

// Each id is both the button's object name under ProfileScreen/Avatars and the value stored under
// "pic". The order must match the menu's Profile_Pics, because tests use one index for both.
const char* const kAvatarIds[] = {"Girl1", "Girl2", "Girl3", "Boy1", "Boy2", "Boy3"};

// The helpers are public because the pick table further down calls them through a ProfileTest
// reference from lambdas that capture nothing.
class ProfileTest : public MenuTest {
 public:
  // Goes in by the button a new player gets, so it needs a save on which the menu has not started
  // before. Later starts hide that button and the click would fail. Keys stored in an already open
  // session are kept, since startIn reuses it.
  Profile_Vorn_Kx& showProfile() {
    startIn("MainMenuVorn1");
    click("MainMenuScreen/StartToProfileBtn");
    session().frame();
    return live<Profile_Vorn_Kx>();
  }
  // Active flags of the menu's six avatar pictures, as "010000".
  std::string pictures() {
    // Uses each picture's own flag, so the result is the same whichever screen is showing.
    std::string out;
    for (SceneObject* p : live<MainMenu_Vorn_Kx>().Profile_Pics) out += p->activeSelf() ? '1' : '0';
    return out;
  }
  // Active flags of the highlights on the profile's own six avatar buttons, as "010000".
  std::string highlights() {
    // Unlike pictures(), this asks for real visibility, so the profile screen must be open. With
    // it hidden, the answer is "000000" whatever is marked.
    std::string out;
    for (const char* id : kAvatarIds)
      out += visible(std::string("ProfileScreen/Avatars/") + id + "/Selected") ? '1' : '0';
    return out;
  }
  // Sets the flags directly, without storing an id. The text needs one character for each picture,
  // because it is indexed by picture.
  void setPictures(const std::string& flags) {
    auto& pics = live<MainMenu_Vorn_Kx>().Profile_Pics;
    for (size_t i = 0; i < pics.size(); ++i) pics[i]->setActive(flags[i] == '1');
  }
  void typeName(const std::string& name) {
    obj("ProfileScreen/NameEntry").getComponent<TextEntry>()->type(name);
  }
};

TEST_F(ProfileTest, FreshStoreShowsTheDefaultNameAndSwitchesNoPicture) {
  showProfile();
  EXPECT_EQ(text("MainMenuScreen/TopBar/PlayerName"), "Player Name");
  EXPECT_EQ(text("ProfileScreen/CurrentName"), "Player Name");
  EXPECT_EQ(pictures(), "000000");
  // The default name is display text: showing it must not write it to the store.
  EXPECT_FALSE(store().hasKey("name"));
  EXPECT_FALSE(store().hasKey("pic"));
}

TEST_F(ProfileTest, EachAvatarButtonStoresItsIdAndShowsOnlyItsPicture) {
  showProfile();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(kAvatarIds[i]);
    click(std::string("ProfileScreen/Avatars/") + kAvatarIds[i]);
    EXPECT_EQ(store().getString("pic"), kAvatarIds[i]);
    // For i = 3, Boy1, this becomes "000100". The loop stays on one profile, so each round also
    // proves that the previous picture and mark were switched off.
    std::string want = "000000";
    want[i] = '1';
    EXPECT_EQ(pictures(), want);
    EXPECT_EQ(highlights(), want) << "the picked picture is marked on the profile itself";
  }
}

// The pick stays marked when the player comes back to the profile: from the menu, and after the
// hub has loaded again.
TEST_F(ProfileTest, TheChosenAvatarStaysMarkedWhenTheProfileOpensAgain) {
  auto& profile = showProfile();
  EXPECT_EQ(highlights(), "000000");
  click("ProfileScreen/Avatars/Girl2");
  click("ProfileScreen/TopBar/BackBtn");
  session().frame();
  click("MainMenuScreen/TopBar/ProfileBtn");
  session().frame();
  EXPECT_EQ(highlights(), "010000");
  profile.setprofilepic("girl2");  // not an id: the mark stays where it was
  EXPECT_EQ(highlights(), "010000");
  // Writes the id straight to the store, so after the reload the mark can come from nowhere but
  // the saved value.
  store().setString("pic", "Boy3");
  rt().loadScene("MainMenuVorn1");
  session().frame();
  session().frame();
  obj("MainMenuScreen").setActive(false);
  obj("ProfileScreen").setActive(true);
  session().frame();
  EXPECT_EQ(highlights(), "000001");
}

// Any other text is kept as given and leaves the pictures exactly as they were.
TEST_F(ProfileTest, UnknownIdsAreStoredButSwitchNothing) {
  auto& profile = showProfile();
  for (const char* id : {"boy2", "BOY2", "Boy", "Boy 2", " Boy2", "Girl4", "", "Boy2\n"}) {
    SCOPED_TRACE(id);
    // Two pictures on at once is a state no valid pick leaves behind, so both clearing them and
    // switching to one would be noticed.
    setPictures("010010");
    // Cleared before each call so that the check at the end proves this call set it. An unknown id
    // still counts as a picked picture.
    profile.image = false;
    profile.setprofilepic(id);
    EXPECT_EQ(store().getString("pic"), id);
    // Matters for the empty id: it tells a stored empty text from a missing key.
    EXPECT_TRUE(store().hasKey("pic"));
    EXPECT_EQ(pictures(), "010010");
    EXPECT_TRUE(profile.image);
  }
}

TEST_F(ProfileTest, TheStoredAvatarShowsOnTheMenuWhenTheHubLoads) {
  open();
  // Stored after open and before startIn, so the menu finds the id on its very first start.
  store().setString("pic", "Boy1");
  startIn("MainMenuVorn1");
  EXPECT_EQ(pictures(), "000100");
  EXPECT_FALSE(visible("ProfileScreen")) << "without visiting the profile";
}

TEST_F(ProfileTest, SaveRules) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no "name" key
    std::string typed;
    std::string saved;
    // Expected value of the component's own field, which holds just what was typed. It stays empty
    // when the entry is empty, even though a name is stored.
    std::string savename;
  };
  // In the second row nothing is typed or stored, and saving writes "Player Name", so the default
  // becomes a real stored name at that point. Three blanks are not treated as an empty entry.
  const Case cases[] = {
      {"empty entry, stored name kept", "Ana", "", "Ana", ""},
      {"empty entry, nothing stored", nullptr, "", "Player Name", ""},
      {"typed name replaces", "Ana", "Bob", "Bob", "Bob"},
      {"blanks are a name", nullptr, "   ", "   ", "   "},
      {"leading and trailing blanks kept", "Ana", " Bo b ", " Bo b ", " Bo b "},
      {"markup and format text as typed", nullptr, "<b>%s{0}\\n</b>", "<b>%s{0}\\n</b>",
       "<b>%s{0}\\n</b>"},
      {"non-ASCII", nullptr, "Zoë Ødegård", "Zoë Ødegård", "Zoë Ødegård"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshInstall();
    open();
    if (c.stored) store().setString("name", c.stored);
    auto& profile = showProfile();
    if (!c.typed.empty()) typeName(c.typed);
    // Called directly, so the conditions for showing the save button play no part in these rules.
    profile.SetProfile();
    EXPECT_EQ(store().getString("name"), c.saved);
    EXPECT_EQ(profile.savename, c.savename);
    session().frame();
    EXPECT_EQ(text("MainMenuScreen/TopBar/PlayerName"), c.saved);
  }
}

TEST_F(ProfileTest, NameEntryIsLimitedToTwentyCharacters) {
  struct Case {
    std::string typed, kept;
  };
  // In the last row the twenty kept letters take forty bytes. A limit counted in bytes would stop
  // after ten of them.
  const Case cases[] = {
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      // Counted in characters: twenty two-byte letters are kept whole.
      {"ääääääääääöööööööööööüü", "ääääääääääöööööööööö"},
  };
  showProfile();
  for (const Case& c : cases) {
    // The entry is not cleared between rows, so the expected values also rely on typing replacing
    // the earlier text.
    typeName(c.typed);
    callHandler("Profile_Vorn_Kx", "SetProfile");
    EXPECT_EQ(store().getString("name"), c.kept);
  }
}

// The save button needs a picture, a name and a gender on this visit, in any order; edit mode
// shows it at once.
TEST_F(ProfileTest, SaveButtonNeedsAllThreePicksOrEditMode) {
  struct Pick {
    char code;
    void (*run)(ProfileTest&);
  };
  const Pick picks[] = {
      {'p', [](ProfileTest& t) { t.click("ProfileScreen/Avatars/Girl2"); }},
      {'n', [](ProfileTest& t) { t.typeName("Mia"); }},
      {'g', [](ProfileTest& t) { t.click("ProfileScreen/GirlBtn"); }},
  };
  // Covers no pick, each single pick, each pair, and all three in two orders. No order repeats a
  // letter, which the length check below depends on.
  for (const std::string order : {"", "p", "n", "g", "pn", "ng", "pg", "png", "gnp"}) {
    SCOPED_TRACE("picks: " + order);
    freshInstall();
    showProfile();
    for (char code : order)
      for (const Pick& p : picks)
        if (p.code == code) p.run(*this);
    // The button is checked after a frame here, while edit mode below must show it with no frame
    // in between.
    session().frame();
    EXPECT_EQ(visible("ProfileScreen/SaveBtn"), order.size() == 3);
    // Picks alone must not write this key; pressing EditBtn stores 1 in it.
    EXPECT_FALSE(store().hasKey("Zorvik"));
  }
  freshInstall();
  showProfile();
  click("ProfileScreen/EditBtn");
  EXPECT_TRUE(visible("ProfileScreen/SaveBtn"));
  EXPECT_EQ(store().getInt("Zorvik"), 1);
}

TEST_F(ProfileTest, SavedNameShowsOnBothLabelsFromTheNextFrame) {
  showProfile();
  // Edit mode brings up the save button without a picture or a gender, so the name alone can be
  // saved.
  click("ProfileScreen/EditBtn");
  typeName("Kai");
  click("ProfileScreen/SaveBtn");
  EXPECT_EQ(store().getString("name"), "Kai");
  // The store already has the new name, but the label keeps the old one until a frame has run.
  EXPECT_EQ(text("MainMenuScreen/TopBar/PlayerName"), "Player Name");
  session().frame();
  EXPECT_EQ(text("MainMenuScreen/TopBar/PlayerName"), "Kai");
  EXPECT_EQ(text("ProfileScreen/CurrentName"), "Kai");
  // Saving leads back to the menu, now offering the way on to the vehicles.
  EXPECT_TRUE(visible("MainMenuScreen"));
  EXPECT_FALSE(visible("ProfileScreen"));
  EXPECT_TRUE(visible("MainMenuScreen/StartToVehicleSelectionBtn"));
  EXPECT_FALSE(visible("MainMenuScreen/StartToProfileBtn"));
}

TEST_F(ProfileTest, PicksAreForgottenWithTheScene) {
  // Held as a pointer because the reload replaces the component. It is fetched again afterwards,
  // and the old address must not be used past the load.
  auto* profile = &showProfile();
  click("ProfileScreen/Avatars/Boy3");
  typeName("Lee");
  click("ProfileScreen/BoyBtn");
  EXPECT_TRUE(profile->image && profile->Name && profile->gender);
  rt().loadScene("MainMenuVorn1");
  session().frame();
  session().frame();
  profile = &live<Profile_Vorn_Kx>();
  // The three pick flags live in the component and start out false again, so the save button is
  // hidden although a picture is still stored.
  EXPECT_FALSE(profile->image || profile->Name || profile->gender);
  EXPECT_FALSE(visible("ProfileScreen/SaveBtn"));
  EXPECT_EQ(pictures(), "000001") << "the stored avatar is shown again";
}

}  // namespace
}  // namespace vorn::testing
