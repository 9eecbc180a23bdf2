/*
 * Builds the jigsaw's scenes in code and supplies their sounds. RegisterPuzzleScenes hands the
 * builders to SceneManager, which opens a scene by its name. In the puzzle scene the picker holds
 * the puzzle being shown, PuzzleViewFollow passes that puzzle's board to the camera's view, and
 * GameControl receives the piece templates, the sounds and the completion panel. The completion
 * panel and the title scene both read the stored puzzle id, through Clamp, before they look up a
 * picture or a title.
 */
#include "scenes/PuzzleScene.h"

#include "content/PuzzleContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UITexture.h"
#include "puzzle/GameControl.h"
#include "puzzle/IntoPuzzleScene.h"
#include "puzzle/PazzleControl.h"
#include "puzzle/PuzzleKeys.h"
#include "puzzle/PuzzleSongsInfo.h"
#include "puzzle/PuzzleView.h"
#include "puzzle/Puzzle_UI_Manager.h"
#include "puzzle/TitleSceneControl.h"
#include "puzzle/pressRotBtn.h"
#include "scenes/PuzzleModels.h"

using namespace UIKit;

namespace PuzzleSounds {

// Looks among the registered clips first and synthesises on a miss, or when the registered entry
// yields no clip. The new clip is registered under the same name, so the next call finds it.
std::shared_ptr<AudioClip> Get(const std::string& name) {
  if (AudioClips::Has(name))
    if (auto clip = AudioClips::Get(name)) return clip;
  // This default stands for every name not tested below, so a misspelt name also gives the button
  // sound, registered under the name asked for.
  PuzzleContent::Sound sound = PuzzleContent::Sound::Button;
  if (name == "Puzzle/attach") sound = PuzzleContent::Sound::Attach;
  if (name == "Puzzle/complete") sound = PuzzleContent::Sound::Complete;
  if (name == "Puzzle/jingle") sound = PuzzleContent::Sound::Jingle;
  const std::vector<float> pcm = PuzzleContent::Render(sound);
  auto clip = AudioClip::Create(name, int64_t(pcm.size()), 1, PuzzleContent::kRate, pcm.data());
  AudioClips::Register(name, clip);
  return clip;
}

}  // namespace PuzzleSounds

namespace {

std::vector<std::string> Titles() {
  std::vector<std::string> t;
  // Puzzle ids start at 1 and the vector at 0: the title of puzzle 3 lands at index 2.
  for (int p = 1; p <= PuzzleContent::kPuzzles; ++p) t.push_back(PuzzleContent::Title(p));
  return t;
}

// Keeps the camera's fit on the shown puzzle's board.
class PuzzleViewFollow : public Component {
 public:
  PuzzleView* view = nullptr;
  Puzzle_UI_Manager* picker = nullptr;

 protected:
  void Update() override {
    // Checked every frame, so a change of puzzle needs no call to the camera. An id past
    // endPuzzleNum is skipped and the view keeps the board it had last.
    if (view && picker && picker->nowPuzzleID <= Puzzle_UI_Manager::endPuzzleNum)
      view->board = PuzzleModels::BoardRect(picker->nowPuzzleID);
  }
};

// The completion picture of the current puzzle, loaded when it is shown.
class CompletePicture : public Component {
 public:
  UITexture* picture = nullptr;
  UILabel* title = nullptr;

 protected:
  // Runs each time the panel is switched on, so it reads the id stored at that moment, not the one
  // at scene build.
  void OnEnable() override {
    const int p = PuzzleSongsInfo::Clamp(PuzzleKeys::nowPuzzleID.Get());
    if (picture) {
      picture->Load(PuzzleContent::PictureResource(p));
      const float aspect = float(PuzzleContent::PictureHeight(p)) / float(PuzzleContent::PictureWidth(p));
      // Fits the picture into a 250 square without distorting it: 800 by 600 has aspect 0.75 and
      // gives 250 by 187.5, while 600 by 800 gives 187.5 by 250.
      picture->SetDimensions(aspect <= 1 ? 250 : 250 / aspect, aspect <= 1 ? 250 * aspect : 250);
    }
    if (title) title->text = PuzzleContent::Title(p) + " complete!";
  }
};

// "GameScene0": straight back to the picker, which opens the puzzle just completed.
class BackToPicker : public Component {
 protected:
  void Start() override { SceneManager::LoadScene("puzzleScene"); }
};

}  // namespace

// Creates GameControl before the UI, since the picker and the retry button point to it; it gets
// its own pointers to the retry button and the completion panel once those exist further down.
void BuildPuzzleScene() {
  const UITheme& theme = UITheme::Current();
  RenderSettings::Current().fog = false;
  // The table, seen from above.
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  Camera* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 40;
  cam->backgroundColor = theme.sky;
  PuzzleView* view = camGo->AddComponent<PuzzleView>();
  view->Fit(cam->pixelWidth, cam->pixelHeight);

  GameObject* gcGo = GameObject::Create("GameController");
  gcGo->tag = "GameController";
  gcGo->AddComponent<AudioSource>();
  GameControl* gc = gcGo->AddComponent<GameControl>();
  // Templates go in by ascending id, puzzle 1 first, the same order as the titles given to the
  // picker.
  for (int p = 1; p <= PuzzleContent::kPuzzles; ++p) gc->pazzlePrefab.push_back(PuzzleModels::Template(p));
  gc->audio_clips[size_t(GameControl::SE::ATTACH)] = PuzzleSounds::Get("Puzzle/attach");
  gc->audio_clips[size_t(GameControl::SE::COMPLETE)] = PuzzleSounds::Get("Puzzle/complete");
  gc->audio_clips[size_t(GameControl::SE::BUTTON)] = PuzzleSounds::Get("Puzzle/button");

  GameObject* ui = UIRoot::Create("UI Root");
  // Off until the last line, so the components added below have their pointers and texts before
  // they are enabled.
  ui->SetActive(false);

  // The picker along the top: previous and next, the title, the songs, the progress.
  GameObject* pickerGo = Node(ui, "Puzzle_UI_Manager");
  Puzzle_UI_Manager* picker = pickerGo->AddComponent<Puzzle_UI_Manager>();
  picker->gameContr = gc;
  picker->puzzleName = Titles();
  Sprite(pickerGo, "Back", {0, 540}, {720, 220}, "white", {theme.dimmer.r, theme.dimmer.g, theme.dimmer.b, 0.85f}, 0);
  picker->puzzleNumName = Text(pickerGo, "puzzleNumName", {0, 600}, 42, "", theme.text);
  picker->songId = Text(pickerGo, "songId", {0, 554}, 26, "", theme.dim);
  Text(pickerGo, "collectedCaption", {-20, 512}, 26, "Pieces", theme.dim, UIPivot::Right);
  picker->puzzleGottenNum_Label = Text(pickerGo, "puzzleGottenNum_Label", {0, 512}, 30, "0", theme.gold, UIPivot::Left);
  picker->puzzleFullNum_Label = Text(pickerGo, "puzzleFullNum_Label", {36, 512}, 30, "/0", theme.text, UIPivot::Left);
  picker->completeSlider = Bar(pickerGo, "completeSlider", {0, 472}, {420, 16}, theme.green, false);
  Text(pickerGo, "placedCaption", {230, 472}, 22, "placed", theme.dim, UIPivot::Left);
  picker->completeNum_Label = Text(pickerGo, "completeNum_Label", {222, 472}, 24, "0", theme.text, UIPivot::Right);
  picker->reachNote = Text(pickerGo, "reachNote", {0, 438}, 22, "", theme.orange);
  Button(
      pickerGo, "last", {-305, 560}, {90, 120}, "\xE2\x97\x80", theme.buttonSecondary,
      [picker] { picker->ChangeLastPuzzle(); }, 44);
  Button(
      pickerGo, "next", {305, 560}, {90, 120}, "\xE2\x96\xB6", theme.buttonSecondary,
      [picker] { picker->ChangeNextPuzzle(); }, 44);
  GameObject* jqqd = Node(pickerGo, "jqqd", {0, 60});
  Sprite(jqqd, "Back", {0, 0}, {480, 200}, "rounded", theme.panelRow, 20);
  Text(jqqd, "Text", {0, 30}, 36, "More puzzles are coming", theme.gold, UIPivot::Center, 21);
  Text(jqqd, "Sub", {0, -30}, 26, "\xE2\x97\x80  back to the puzzles so far", theme.dim, UIPivot::Center, 21);
  jqqd->SetActive(false);

  // Turning the front piece: held, 1 degree a frame. Above the tray's line, so that turning a
  // piece left on the board does not send it back to the tray.
  GameObject* rotGo = Node(ui, "RotateButtons");
  pressRotBtn* rot = rotGo->AddComponent<pressRotBtn>();
  UIButton* left = Button(rotGo, "rotL", {300, 300}, {100, 100}, "\xE2\x86\xBA", theme.buttonSecondary, nullptr, 50);
  // The button has no click handler because turning follows the press and the release. Both must
  // be passed on: without the release call, pressRotBtn would not learn that the button is up.
  UIEventListener::Get(left->gameObject())->onPress = [rot](GameObject*, bool down) {
    down ? rot->PressRot_L() : rot->ReleaseRot_L();
  };
  UIButton* right = Button(rotGo, "rotR", {300, 185}, {100, 100}, "\xE2\x86\xBB", theme.buttonSecondary, nullptr, 50);
  UIEventListener::Get(right->gameObject())->onPress = [rot](GameObject*, bool down) {
    down ? rot->PressRot_R() : rot->ReleaseRot_R();
  };
  Text(rotGo, "hint", {300, 115}, 20, "Q / W", theme.dim);

  // Along the bottom, above the banner advertisement's strip: back to the menu, retry.
  Button(
      ui, "back", {-230, -490}, {220, 86}, "MENU", theme.buttonSecondary, [] { IntoPuzzleScene::ExitPuzzleScene(); },
      32);
  UIButton* retry = Button(
      ui, "retry", {230, -490}, {220, 86}, "RETRY", theme.buttonGo, [gc] { gc->OnRetryButtonPush(); }, 32);
  gc->retry_button = retry->gameObject();

  // The completion picture, over the empty tray.
  GameObject* done = Node(ui, "complete_image", {0, -285});
  done->AddComponent<UIPanel>()->depth = 5;
  PanelBack(done, {680, 290}, 0);
  CompletePicture* shown = done->AddComponent<CompletePicture>();
  shown->picture = Picture(done, "picture", {-190, 0}, {250, 250}, 2);
  shown->title = Text(done, "Title", {135, 70}, 28, "", theme.gold, UIPivot::Center, 3);
  Text(done, "Text", {135, 5}, 40, "COMPLETE!", theme.text, UIPivot::Center, 3);
  Text(done, "Tap", {135, -75}, 24, "Tap to continue", theme.dim, UIPivot::Center, 3);
  // Off before the UI is switched on, so CompletePicture's OnEnable, and with it the loading of
  // the picture, waits until the panel is first shown.
  done->SetActive(false);
  gc->complete_image = done;

  PuzzleViewFollow* follow = camGo->AddComponent<PuzzleViewFollow>();
  follow->view = view;
  follow->picker = picker;
  ui->SetActive(true);
}

// Shows the puzzle whose id is stored when the scene is built; picture, texts and layout are fixed
// from then on.
void BuildTitleScene() {
  const UITheme& theme = UITheme::Current();
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->AddComponent<Camera>()->backgroundColor = theme.sky;
  GameObject* ui = UIRoot::Create("UI Root");
  ui->SetActive(false);
  const int p = PuzzleSongsInfo::Clamp(PuzzleKeys::nowPuzzleID.Get());
  GameObject* title = Node(ui, "TitleSceneControl");
  AudioSource* jingle = title->AddComponent<AudioSource>();
  jingle->SetClip(PuzzleSounds::Get("Puzzle/jingle"));
  title->AddComponent<TitleSceneControl>();
  // The picture is 600 wide and centred at y 120, and the texts above and below sit 60 from its
  // edges. An 800 by 600 picture gives h = 450, so the title is at 120 + 225 + 60 = 405 and the
  // lower line at -165.
  const float h = 600.0f * float(PuzzleContent::PictureHeight(p)) / float(PuzzleContent::PictureWidth(p));
  UITexture* pic = Picture(title, "picture", {0, 120}, {600, h}, 2);
  pic->Load(PuzzleContent::PictureResource(p));
  Text(title, "Title", {0, 120 + h / 2 + 60}, 52, PuzzleContent::Title(p), theme.gold);
  Text(title, "Done", {0, 120 - h / 2 - 60}, 34, "Puzzle " + std::to_string(p) + " complete", theme.text);
  Text(title, "Tap", {0, -420}, 28, "Tap for the jingle", theme.dim);
  ui->SetActive(true);
}

// One object is enough, with no camera or UI, as BackToPicker's Start leaves for the picker.
void BuildGameScene0() { GameObject::Create("GameScene0")->AddComponent<BackToPicker>(); }

// The names are the keys LoadScene uses: "puzzleScene" must stay equal to the string in
// BackToPicker.
void RegisterPuzzleScenes() {
  SceneManager::Register("puzzleScene", BuildPuzzleScene);
  SceneManager::Register("TitleScene", BuildTitleScene);
  SceneManager::Register("GameScene0", BuildGameScene0);
}
