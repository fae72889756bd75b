// The music switch and the volume sliders of the hub's settings panel: the stored choices are
// what the mix follows, at start and whenever they change.
#include "menus/sound_settings.h"

#include "engine/audio/audio_mix.h"
#include "engine/audio/sound_source.h"
#include "engine/ui/slider.h"
#include "menu_fixture.h"
#include "menus/main_menu_vorn_kx.h"

namespace vorn::testing {
namespace {

constexpr const char* kOn = "MainMenuScreen/MusicOnBtn";    // shown while music is off
constexpr const char* kOff = "MainMenuScreen/MusicOffBtn";  // shown while music is on
constexpr const char* kVolumes = "MainMenuScreen/SettingsPanel/Volumes/";

class SoundSettingsTest : public MenuTest {
 protected:
  void TearDown() override { audioMix() = AudioMix(); }
};

TEST_F(SoundSettingsTest, MusicFollowsTheStoredSwitchAcrossRelaunches) {
  startIn("MainMenuVorn1");
  EXPECT_TRUE(audioMix().musicOn()) << "a new player hears music";
  EXPECT_TRUE(visible(kOff));
  EXPECT_FALSE(visible(kOn));
  EXPECT_EQ(live<MainMenu_Vorn_Kx>().bgaudio->soundGroup(), SoundGroup::Music);

  click(kOff);
  EXPECT_EQ(store().getInt("MusicOff"), 1);
  EXPECT_FALSE(live<MainMenu_Vorn_Kx>().bgaudio->isPlaying()) << "the menu's own pause still runs";
  session().frame();
  EXPECT_FALSE(audioMix().musicOn());
  EXPECT_EQ(audioMix().groupGain(SoundGroup::Music), 0);

  // Relaunch: the stored choice is read at start, and the switch shows it.
  audioMix() = AudioMix();
  open();
  EXPECT_FALSE(audioMix().musicOn()) << "read before the first scene starts";
  startIn("MainMenuVorn1");
  EXPECT_TRUE(visible(kOn));
  EXPECT_FALSE(visible(kOff));

  click(kOn);
  session().frame();
  EXPECT_EQ(store().getInt("MusicOff"), 0);
  EXPECT_TRUE(audioMix().musicOn());

  // An outside change to the store is followed on the next frame.
  store().setInt("MusicOff", 1);
  session().frame();
  EXPECT_FALSE(audioMix().musicOn());
}

TEST_F(SoundSettingsTest, SlidersStoreTheirGroupsVolumeUnderTheirOwnKeys) {
  open();
  store().setInt("VolumeEngine", 30);
  startIn("MainMenuVorn1");
  EXPECT_FLOAT_EQ(obj(std::string(kVolumes) + "EngineVolume").getComponent<Slider>()->value, 0.3f);
  EXPECT_EQ(text(std::string(kVolumes) + "EngineVolume/Value"), "30 %");
  EXPECT_FLOAT_EQ(audioMix().volume(SoundGroup::Engine), 0.3f);

  click("MainMenuScreen/TopBar/SettingsBtn");
  for (int i = 0; i < 3; ++i) click(std::string(kVolumes) + "MusicVolume/Minus");
  click(std::string(kVolumes) + "EngineVolume/Plus");
  for (int i = 0; i < 15; ++i) click(std::string(kVolumes) + "UiVolume/Minus");  // stops at 0
  session().frame();
  session().frame();
  EXPECT_EQ(store().getInt("VolumeMusic"), 70);
  EXPECT_EQ(store().getInt("VolumeEngine"), 40);
  EXPECT_EQ(store().getInt("VolumeUi"), 0);
  EXPECT_FALSE(store().hasKey("VolumeEffects")) << "an untouched slider writes nothing";
  EXPECT_FLOAT_EQ(audioMix().volume(SoundGroup::Music), 0.7f);
  EXPECT_FLOAT_EQ(audioMix().volume(SoundGroup::UI), 0);
  EXPECT_FLOAT_EQ(audioMix().volume(SoundGroup::Effects), 1);
}

TEST_F(SoundSettingsTest, OutOfRangeStoredVolumesAreClamped) {
  open();
  store().setInt("VolumeMusic", 250);
  store().setInt("VolumeEffects", -5);
  startIn("MainMenuVorn1");
  EXPECT_FLOAT_EQ(audioMix().volume(SoundGroup::Music), 1);
  EXPECT_FLOAT_EQ(audioMix().volume(SoundGroup::Effects), 0);
}

}  // namespace
}  // namespace vorn::testing
