#pragma once
// The look every widget tree made in code shares: colours, the styles of text, buttons, bars
// and panels. The widget kit (engine/ui/UIKit.h) builds with it; the builders in scenes/, the
// online panels, the desktop ad host's card and the developers' test panels pick their colours
// and styles from it by role, never by writing a colour of their own for a role the theme has.
//
// Where the values live: the theme is plain data. Its defaults below are the game's look (the
// neon palette), kept here, at the bottom of the UI, because hosts/ and bridges/ draw with it
// and sit below the game's screens; nothing in the engine reads a field for what it means to
// the game, the engine only hands the values to widgets. A test or another skin replaces the
// whole look with UITheme::Use before the widgets are built (built widgets keep their colours).
// Main thread only.
#include "engine/core/Math.h"
#include "engine/ui/UILabel.h"

// How a label is drawn: its effect and whether it reads colour codes in its text.
struct TextStyle {
  UILabelEffect effect = UILabelEffect::None;
  Color effectColor = Color::black();
  bool encoding = true;  // false: the text is shown as typed (names, codes)
};

// A rounded button: the fill sprite at `depth`, its caption one label above it.
struct ButtonStyle {
  Color fill{0.35f, 0.24f, 0.7f, 1};
  int depth = 20;
  int captionSize = 38;
  int captionDepth = 22;
  Color captionColor{0.97f, 0.96f, 1.0f, 1};
  TextStyle caption;
};

// A bar with a fill from 0 to 1: the track at `depth`, the fill one above it.
struct BarStyle {
  Color track{0.2f, 0.16f, 0.36f, 0.9f};
  int depth = 11;
  float startValue = 0;
};

struct UITheme {
  // ---- The menus' palette (the song list, the panels over it and over the play) -----------
  Color text{0.97f, 0.96f, 1.0f, 1};              // body text and icons on dark ground
  Color dim{0.72f, 0.7f, 0.85f, 1};               // captions, secondary read-outs
  Color gold{1.0f, 0.84f, 0.3f, 1};               // titles, stars, prices
  Color pink{1.0f, 0.42f, 0.75f, 1};              // endless mode, "new best"
  Color cyan{0.35f, 0.85f, 1.0f, 1};              // diamonds, sliders
  Color green{0.35f, 0.9f, 0.55f, 1};             // EASY, success
  Color orange{1.0f, 0.6f, 0.25f, 1};             // HARD
  Color red{1.0f, 0.32f, 0.38f, 1};               // EXPERT, warnings
  Color panel{0.09f, 0.06f, 0.19f, 1};            // a panel's back
  Color panelRow{0.16f, 0.11f, 0.33f, 1};         // a row or box inside a panel
  Color dimmer{0.02f, 0.01f, 0.06f, 1};           // full-screen shade under a panel (alpha by caller)
  Color resultShade{0.03f, 0.02f, 0.08f, 0.97f};  // behind the result chain
  Color starSlot{0.3f, 0.27f, 0.4f, 1};           // an unlit star
  Color tab{0.16f, 0.12f, 0.3f, 1};               // an unselected tab
  Color goldFrame{0.95f, 0.75f, 0.25f, 0.9f};     // the outline of a reward panel
  Color taskBox{0.2f, 0.14f, 0.36f, 1};           // the song-task box of the pre-play offers

  // Button fills by what the button does.
  Color buttonPrimary{0.35f, 0.24f, 0.7f, 1};     // close, menu, endless
  Color buttonSecondary{0.3f, 0.22f, 0.6f, 1};    // rank, settings, window sizes
  Color buttonGo{0.2f, 0.62f, 0.42f, 1};          // play, start, replay, continue
  Color buttonDone{0.2f, 0.6f, 0.4f, 1};          // "Done" on the settings
  Color buttonVideo{0.85f, 0.45f, 0.2f, 1};       // watch a video for it
  Color buttonCoin{0.25f, 0.5f, 0.8f, 1};         // pay with diamonds
  Color buttonQuiet{0.3f, 0.26f, 0.4f, 1};        // later, give up
  Color buttonDiamond{0.3f, 0.5f, 0.75f, 1};      // energy for diamonds, collect the diamonds won
  Color buttonTrial{0.72f, 0.25f, 0.55f, 1};      // play a locked song's trial
  Color buttonBuy{0.85f, 0.5f, 0.15f, 1};         // buy a song
  Color buttonTool{0.2f, 0.45f, 0.65f, 1};        // a tool inside a panel ("Calibrate")
  Color buttonLocked{0.16f, 0.12f, 0.3f, 0.95f};  // over a control that is locked
  Color tipBack{0.12f, 0.08f, 0.26f, 0.9f};       // a tip in place of buttons
  Color noticeBack{0.1f, 0.06f, 0.22f, 0.92f};    // a short notice over the menu
  Color unavailable{0.25f, 0.22f, 0.32f, 1};      // a choice not reached yet
  Color itemFrame{0.2f, 0.14f, 0.4f, 1};          // a song's frame in the list
  Color discBack{0.1f, 0.07f, 0.2f, 1};           // behind a song's number
  Color menuGlow{0.55f, 0.35f, 1.0f, 0.2f};       // the glow that breathes with the music
  Color reviveFrame{0.6f, 0.35f, 1.0f, 0.9f};     // the outline of the revive offer
  Color healthFrame{1.0f, 0.4f, 0.5f, 0.9f};      // the outline of the double-health offer

  TextStyle menuText{UILabelEffect::Outline, {0, 0, 0, 0.75f}};
  int menuLabelDepth = 10;
  ButtonStyle menuButton;  // fill given per button
  BarStyle menuBar;

  // ---- The play: lanes, notes and the HUD over the 3D scene --------------------------------
  Color sky{0.05f, 0.03f, 0.11f, 1};  // clear colour and fog
  // Note and lane colours, as the chart names them.
  Color noteRed{1.0f, 0.26f, 0.34f, 1};
  Color noteBlue{0.22f, 0.58f, 1.0f, 1};
  Color notePink{1.0f, 0.45f, 0.82f, 1};
  Color noteGreen{0.3f, 0.95f, 0.52f, 1};
  Color notePurple{0.66f, 0.42f, 1.0f, 1};
  Color noteYellow{1.0f, 0.86f, 0.26f, 1};
  Color noteGold{1.0f, 0.76f, 0.18f, 1};
  Color noteGray{0.42f, 0.42f, 0.48f, 0.6f};  // a long note's tail once missed
  Color pauseButton{0.2f, 0.15f, 0.4f, 0.8f};
  Color hudText{0.96f, 0.95f, 1.0f, 1};
  Color hudCaption{0.8f, 0.8f, 0.9f, 1};
  Color hudMiss{0.7f, 0.7f, 0.75f, 1};         // the "MISS" grade popup
  Color hudPlate{0.04f, 0.02f, 0.1f, 0.55f};   // under a group of read-outs
  Color hudPanel{0.08f, 0.05f, 0.16f, 0.94f};  // the play's own panels (error, summary)
  Color hudComboPlate{0.04f, 0.02f, 0.1f, 0.4f};
  Color hudProgress{0.6f, 0.5f, 1.0f, 1};  // the song's progress bar
  Color hudWarningPlate{0.25f, 0.02f, 0.06f, 0.85f};
  Color hudWarningText{1, 0.85f, 0.85f, 1};
  Color hudWarningFlash{1, 0.1f, 0.15f, 0};                         // its alpha set as the flash fades
  TextStyle hudTextStyle{UILabelEffect::Outline, {0, 0, 0, 0.8f}};  // heavier: over any scenery
  ButtonStyle hudButton{
      {0.35f, 0.22f, 0.7f, 1}, 20, 36, 21, {0.96f, 0.95f, 1.0f, 1}, {UILabelEffect::Outline, {0, 0, 0, 0.8f}}};
  BarStyle hudBar{{0.1f, 0.08f, 0.2f, 0.75f}, 1, 1};

  // ---- The online panels (rank board, gift codes) -----------------------------------------
  Color boardBack{0.09f, 0.06f, 0.18f, 0.96f};
  Color boardRow{0.20f, 0.16f, 0.34f, 1};
  Color boardRowMine{0.80f, 0.38f, 0.10f, 1};
  Color boardText{0.96f, 0.95f, 1.0f, 1};
  Color boardGold{1.0f, 0.84f, 0.35f, 1};
  Color boardField{0.2f, 0.16f, 0.34f, 1};                               // a text field
  Color boardClaim{0.2f, 0.6f, 0.35f, 1};                                // the gift code's claim button
  TextStyle boardTextStyle{UILabelEffect::None, Color::black(), false};  // names as typed
  ButtonStyle boardButton{
      {0.35f, 0.22f, 0.7f, 1}, 20, 34, 21, {0.96f, 0.95f, 1.0f, 1}, {UILabelEffect::None, Color::black(), false}};

  // ---- The advertisement card and banner of the desktop ad host ----------------------------
  Color adInk{0.97f, 0.96f, 1.0f, 1};
  Color adDimInk{0.75f, 0.72f, 0.88f, 1};
  Color adCard{0.13f, 0.07f, 0.27f, 1};
  Color adDimmer{0.01f, 0.0f, 0.04f, 0.8f};
  Color adControl{0.0f, 0.0f, 0.0f, 0.55f};  // the skip or close control
  Color adBanner{0.06f, 0.03f, 0.13f, 0.82f};
  Color adMint{0.3f, 0.95f, 0.75f, 1};
  Color adCoral{1.0f, 0.45f, 0.5f, 1};
  Color adSun{1.0f, 0.82f, 0.3f, 1};
  Color adSky{0.35f, 0.75f, 1.0f, 1};
  TextStyle adTextStyle{UILabelEffect::Outline, {0, 0, 0, 0.6f}};

  // ---- Developers' test panels (the ad test, the low-latency audio bench) --------------------------------
  Color devInk{0.95f, 0.97f, 1.0f, 1};
  Color devBack{0.02f, 0.05f, 0.08f, 0.85f};
  Color benchBack{0.05f, 0.03f, 0.12f, 0.88f};  // the low-latency audio bench's panel
  Color benchKey{0.28f, 0.18f, 0.55f, 1};
  ButtonStyle devButton{{0.15f, 0.45f, 0.4f, 1}, 3, 22, 4, {0.95f, 0.97f, 1.0f, 1}, {}};

  // ---- Type sizes (virtual pixels) of the kit's own pieces ---------------------------------
  // A button's caption is its style's (menuButton: 38); a panel's titles and lines are sized
  // by its builder.
  int noticeSize = 30;  // a notice (UIKit::Notice)
  int noticeDepth = 30;

  // The theme in effect: the defaults above unless Use replaced them.
  static const UITheme& Current();
  // Replaces the theme for every widget built after.
  static void Use(const UITheme& theme);
};
