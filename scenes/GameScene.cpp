#include "scenes/GameScene.h"

#include <memory>
#include <vector>

#include "content/HitSounds.h"
#include "data/FixedData.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/RenderSettings.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITheme.h"
#include "play/AudioManager.h"
#include "play/AudioPeer.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "play/PlayRunHooks.h"
#include "play/RhythmGameController.h"
#include "play/SwordHit.h"
#include "scenes/art/ArtBasics.h"
#include "scenes/art/EffectArt.h"
#include "scenes/art/NoteArt.h"
#include "scenes/art/SceneryArt.h"
#include "scenes/art/TrackArt.h"
#include "scenes/parts/AudioTestPanel.h"
#include "scenes/parts/BuyTiLiPanel.h"
#include "scenes/parts/CameraRig.h"
#include "scenes/parts/LanePart.h"
#include "scenes/parts/PausePanel.h"
#include "scenes/parts/PlayHudPart.h"
#include "scenes/parts/PlayNotices.h"
#include "scenes/parts/PlayPanels.h"
#include "scenes/parts/PrePlayOffer.h"
#include "scenes/parts/RecoverPanel.h"
#include "scenes/parts/ResultChain.h"
#include "scenes/parts/TrialEndPanel.h"
#include "screens/BuyTiLi.h"
#include "screens/ReplayGame.h"
#include "screens/UseSword.h"

using namespace Art;

namespace {

// The three slash sounds, as the content generator wrote them; made in place when the
// resource folder does not have them (a test run without generated content).
std::shared_ptr<AudioClip> HitSound(int variant) {
  const std::string name = HitSounds::ResourceName(variant);
  if (AudioClips::Has(name) || Resources::FindFile(name, {".ogg", ".wav"}))
    if (auto clip = AudioClips::Get(name)) return clip;
  const std::vector<float> pcm = HitSounds::Render(variant);
  auto clip = AudioClip::Create(name, int64_t(pcm.size()), 1, HitSounds::kRate, pcm.data());
  AudioClips::Register(name, clip);
  return clip;
}

// The last Start of the scene: with the pre-play offer up and nobody to answer it, the play
// starts at once with nothing bought; in the tutorial (no offer) with the normal perfect
// bound and full health.
class GameSceneStart : public Component {
 public:
  RhythmGameController* controller = nullptr;
  GameCenter* center = nullptr;
  PrePlayOffer offer;
  bool offerWaits = true;

 protected:
  void Start() override {
    // Only the gold-sword panel sets the perfect bound; any other play has the normal one.
    if (!offer.isUp() || offer.carriesDoubleHP) FixedData::PerfectNum = 0.52f;
    if (offer.isUp()) {
      if (!offerWaits) offer.StartPlain();
      return;
    }
    controller->state().AllHP = FixedData::HP;
    controller->UpdateHP();
    center->StartGame();
  }
};

}  // namespace

void BuildGameScene() {
  World& world = World::Current();
  PlayRunHooks* session = world.GetService<PlayRunHooks>();
  std::vector<GameObject*> order;  // switched on in this order at the end

  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = UITheme::Current().sky;
  RenderSettings::Current().fogStartDistance = 60;
  RenderSettings::Current().fogEndDistance = 150;
  CurvedTrack::Current().Reset();
  CurvedTrack::Current().scale = 0.0004f;  // the drivers' bends, gentle enough to keep two seconds of notes on screen

  // The play manager first, so that its instance is there for everyone's Awake.
  GameObject* centerGo = MakeRoot("GameCenter");
  GameCenter* center = centerGo->AddComponent<GameCenter>();
  order.push_back(centerGo);

  // The controller, its music player and the second source.
  GameObject* controllerGo = MakeRoot("GameController");
  controllerGo->tag = "GameController";
  AudioSource* music = controllerGo->AddComponent<AudioSource>();
  MusicPlayer* player = controllerGo->AddComponent<MusicPlayer>();
  player->SetAudioSource(music);
  RhythmGameController* controller = controllerGo->AddComponent<RhythmGameController>();
  GameObject* second = MakeObject("SecondSource", controllerGo);
  AudioSource* source2 = second->AddComponent<AudioSource>();
  source2->SetMute(true);  // the clock source is the one heard
  controller->musicPlayer = player;
  controller->audioCom = music;
  controller->audioSource2 = source2;
  controller->fixedTimeSetInUI = 3.0f;
  center->rhythmGameController = controller;
  controller->flow = center;
  order.push_back(controllerGo);

  // What presses the lanes in place of a player (the app's bot or script) plays between the
  // controller's clock and the lanes.
  if (session && session->addPresser)
    if (GameObject* presser = session->addPresser(*controller)) order.push_back(presser);
  if (session) {
    controller->judgementLog = session->judgements;
    center->onPlayEnded = session->onPlayEnded;
  }

  const CameraRig rig = BuildCameraRig();
  order.push_back(rig.root);
  order.push_back(BuildGround(controller));
  for (GameObject* set : {BuildCity("SenceOBJ1", rig.camera), BuildArches("SenceOBJ2", rig.camera),
                          BuildStarfield("SenceOBJ3", rig.camera)})
    controller->SenceOBJ.push_back(set);
  // The analyser listens to the song.
  controllerGo->AddComponent<AudioPeer>()->audioSource = music;
  controller->effect.push_back(BuildAmbientEffect("effect1", {1.0f, 0.8f, 0.3f, 0.9f}, {0, 1, 0}, 60));
  controller->effect.push_back(BuildAmbientEffect("effect2", {0.8f, 0.9f, 1.0f, 0.9f}, {0, -1, -0.3f}, 80));
  controller->effect.push_back(BuildAmbientEffect("effect3", {1.0f, 0.4f, 0.6f, 0.9f}, {0, 0.6f, -1}, 50));
  SetNoteTemplate(controller);
  SetHitEffectTemplates(controller);

  // The UI.
  GameObject* ui = UIRoot::Create("UI Root");
  ui->SetActive(false);
  PlayHud* hud = BuildPlayHud(ui, controller);
  BuildPlayNotices(ui, controller);
  BuildPlayErrorPanel(ui, hud, controller);
  BuildCountdown(ui, center);
  BuildSummaryPanel(ui, center);
  BuildPausePanel(ui, controller);
  controller->gameOverUI = BuildRecoverPanel(ui, center, controller);
  center->tryEndUI = BuildTrialEndPanel(ui, center);
  center->tryEndUI->SetActive(false);
  GameObject* chain = BuildResultChain(ui, center, controller);
  // A replay without the energy for it opens the buy panel.
  GameObject* buyPanel = BuildBuyTiLiPanel(ui, 20)->gameObject();
  if (GameObject* replay = chain->FindChild("returnBTN/replay"))
    if (ReplayGame* r = replay->GetComponent<ReplayGame>()) r->buyTiLi = buyPanel;
  if (AudioTestPanelWanted()) BuildAudioTestPanel(ui, HitSound(0));
  order.push_back(ui);

  // One hit-sound player for both lanes, on its own object.
  GameObject* soundGo = MakeRoot("AudioManager");
  AudioManager* nad = soundGo->AddComponent<AudioManager>();
  nad->audioSource = soundGo->AddComponent<AudioSource>();
  nad->audioClip1 = HitSound(0);
  nad->audioClip2 = HitSound(1);
  nad->audioClip3 = HitSound(2);
  order.push_back(soundGo);

  const LaneShared lanes{controller, ui, rig.kicks, nad, MakeTargetBar()};
  for (int lane = 1; lane <= 2; ++lane) order.push_back(BuildLane(lane, lanes)->gameObject());

  // Last: the start step, so that it runs after every other Start.
  GameObject* startGo = MakeRoot("GameStart");
  GameSceneStart* start = startGo->AddComponent<GameSceneStart>();
  start->controller = controller;
  start->center = center;
  start->offer = BuildPrePlay(ui, center, controller);
  start->offerWaits = !session || session->offersWait;
  for (LaneController* lc : controller->noteLanes) {
    GameObject* hand = lc->swordHit->gameObject();
    std::vector<GameObject*>& swords = lc->laneID == 1 ? start->offer.sword->sword_L : start->offer.sword->sword_R;
    swords.clear();
    // "Sword1", the gold look, is the permanent gold sword's and the offer's (UseSword).
    swords.push_back(hand->FindChild("Sword0"));
    swords.push_back(hand->FindChild("Sword1"));
  }
  // The tutorial has no offer.
  if (PrefKeys::isFirstPlayed.Get() != 1) start->offer.root->SetActive(false);
  order.push_back(startGo);

  for (GameObject* go : order) go->SetActive(true);
  for (GameObject* set : controller->SenceOBJ) set->SetActive(false);
  for (GameObject* fx : controller->effect) fx->SetActive(false);
}
