// The UI driver's commands on a small scene of their own, in this process: waiting for any of
// several objects until they have started, clicking when shown, typing into a field, the 3D
// scene's pressable objects in the dump, and a swipe that drags one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/UiScript.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "scenes/InputRoute.h"
#include "tests/support/TestWorld.h"

namespace {

// Shows its panel from an Update, after the frame's starts have run: the panel's own start
// comes a frame later, as it does for a panel a game component opens.
class Opener : public Component {
 public:
  GameObject* panel = nullptr;
  int atFrame = 3;

 protected:
  void Update() override {
    if (--atFrame == 0) panel->SetActive(true);
  }
};

// Fills its label when it starts, as a screen fills its counts.
class FillOnStart : public Component {
 public:
  UILabel* label = nullptr;

 protected:
  void Start() override { label->SetText("12 coins"); }
};

// Follows the pointer that pressed its collider, as a puzzle piece does.
class Piece : public Component, public PhysicsEvents {
 public:
  int downs = 0, drags = 0, ups = 0;
  void OnMouseDown() override { ++downs; }
  void OnMouseDrag() override { ++drags; }
  void OnMouseUp() override { ++ups; }
};

struct DriverScene {
  TestWorld tw;
  UISystem* ui;
  GameObject* root;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sb-driver-" + std::to_string(::getpid()));

  DriverScene() {
    ui = InstallInputRoute(tw.world());
    ui->SetScreenSize(720, 1280);
    root = UIRoot::Create();
    std::filesystem::create_directories(dir);
  }
  ~DriverScene() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A widget at canvas-centred UI position `pos`.
  GameObject* Widget(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : root);
    go->transform().localPosition = {pos.x, pos.y, 0};
    go->AddComponent<UISprite>()->SetDimensions(size.x, size.y);
    go->AddComponent<UICollider>();
    return go;
  }
  // Runs `text` to its end, a frame after each step; the state it ended in.
  UiScript::State Run(const std::string& text, std::string* error = nullptr, int maxFrames = 600) {
    std::string parseError;
    std::optional<UiScript> script = UiScript::Parse(text, parseError);
    EXPECT_TRUE(script) << parseError;
    if (!script) return UiScript::State::Failed;
    for (int i = 0; i < maxFrames && script->Step(tw.world()) == UiScript::State::Running; ++i) tw.Step();
    if (error) *error = script->error();
    return script->state();
  }
  nlohmann::json Dumped(const std::string& file) {
    std::ifstream in(dir / file);
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Path(const std::string& file) const { return (dir / file).string(); }
};

const nlohmann::json* Entry(const nlohmann::json& dump, const std::string& pathEnd) {
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
      return &w;
  }
  return nullptr;
}

TEST(UiDriver, WaitForAnyOfSeveralReturnsOnceTheShownObjectHasStarted) {
  DriverScene s;
  GameObject* panel = GameObject::Create("Shop", s.root);
  panel->SetActive(false);
  auto* label = GameObject::Create("count", panel)->AddComponent<UILabel>();
  label->SetText("0 coins");
  panel->AddComponent<FillOnStart>()->label = label;
  s.root->AddComponent<Opener>()->panel = panel;
  const std::string script = "wait-for SignIn|Shop/count|Lottery 2\ndump " + s.Path("shop.json") + "\nquit\n";
  ASSERT_EQ(s.Run(script), UiScript::State::Done);
  // The dump shows what a player sees: the count its panel filled in when it started.
  const nlohmann::json dump = s.Dumped("shop.json");
  const nlohmann::json* entry = Entry(dump, "Shop/count");
  ASSERT_TRUE(entry);
  EXPECT_EQ((*entry)["text"], "12 coins");

  std::string error;
  EXPECT_EQ(s.Run("\nwait-for SignIn|Lottery 0.2\n", &error), UiScript::State::Failed);
  EXPECT_EQ(error, "line 2: wait-for SignIn|Lottery: not shown within 0.2 s");
  std::string parseError;
  EXPECT_FALSE(UiScript::Parse("wait-for A||B\n", parseError));
  EXPECT_EQ(parseError, "line 1: wait-for 'A||B' has an empty name");
}

TEST(UiDriver, ClickIfClicksWhatIsShownAndGoesOnOtherwise) {
  DriverScene s;
  int clicks = 0;
  s.Widget("award", {0, 0}, {200, 80})->AddComponent<UIButton>()->onClick.push_back([&] { ++clicks; });
  GameObject* hidden = s.Widget("later", {0, 200}, {200, 80});
  hidden->AddComponent<UIButton>()->onClick.push_back([&] { clicks += 100; });
  hidden->SetActive(false);
  s.tw.Step();
  EXPECT_EQ(s.Run("click-if later\nclick-if award\nclick-if noSuchThing\nquit\n"), UiScript::State::Done);
  EXPECT_EQ(clicks, 1);

  // Two that match are as much a mistake as for click.
  s.Widget("award", {0, -200}, {200, 80})->AddComponent<UIButton>();
  s.tw.Step();
  std::string error;
  EXPECT_EQ(s.Run("# two awards\nclick-if award\n", &error), UiScript::State::Failed);
  EXPECT_EQ(error.rfind("line 2: click-if award: several objects match: ", 0), 0u) << error;
}

TEST(UiDriver, TypeSendsTheTextToTheSelectedFieldOneCharacterAFrame) {
  DriverScene s;
  GameObject* field = s.Widget("codeInput", {0, 0}, {400, 60});
  auto* input = field->AddComponent<UIInput>();
  input->label = field->AddComponent<UILabel>();
  int changes = 0;
  input->onChange.push_back([&] { ++changes; });
  s.tw.Step();

  std::string error;
  EXPECT_EQ(s.Run("wait 0.1\ntype GIFT\n", &error), UiScript::State::Failed);
  EXPECT_EQ(error, "line 2: type: no input field is selected");
  EXPECT_EQ(input->value(), "");

  // Tapped at the canvas centre, where the field is; spaces inside the text are kept.
  EXPECT_EQ(s.Run("tap 360 640\ntype  ab 码\nexpect codeInput ab 码\nquit\n", &error), UiScript::State::Done) << error;
  EXPECT_EQ(input->value(), "ab 码");
  EXPECT_EQ(changes, 4);
}

struct Scene3D : DriverScene {
  Piece* piece;
  Scene3D() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    Camera* c = cam->AddComponent<Camera>();
    c->pixelWidth = 720;
    c->pixelHeight = 1280;
    GameObject* go = GameObject::Create("Piece3");
    go->transform().localPosition = {0, 0, 0};
    go->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    piece = go->AddComponent<Piece>();
    // A collider nobody listens to is no button.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().localPosition = {4, 0, 0};
    wall->AddComponent<BoxCollider>()->size = {1, 1, 1};
    tw.Step();
  }
};

TEST(UiDriver, DumpListsThePressableObjectsOfTheSceneByTheirScreenRectangle) {
  Scene3D s;
  ASSERT_EQ(s.Run("dump " + s.Path("scene.json") + "\nquit\n"), UiScript::State::Done);
  const nlohmann::json dump = s.Dumped("scene.json");
  const nlohmann::json* piece = Entry(dump, "Piece3");
  ASSERT_TRUE(piece);
  EXPECT_EQ((*piece)["kind"], "object");
  EXPECT_EQ((*piece)["name"], "Piece3");
  EXPECT_EQ((*piece)["clickable"], true);
  // A 2-unit square 10 units ahead at a 60-degree view of 1280 pixels: about 2 / (2 tan 30°
  // · 9.9) of the height on each side, centred on the canvas.
  const auto& r = (*piece)["rect"];
  const float x = r[0], y = r[1], w = r[2], h = r[3];
  EXPECT_NEAR(x + w / 2, 360, 1);
  EXPECT_NEAR(y + h / 2, 640, 1);
  EXPECT_NEAR(w, 1280 * 2 / (2 * std::tan(glm::radians(30.0f)) * 9.9f), 6);
  EXPECT_NEAR(w, h, 1);
  EXPECT_EQ(Entry(dump, "Wall"), nullptr);
}

TEST(UiDriver, ASwipeFromAnObjectDragsIt) {
  Scene3D s;
  ASSERT_EQ(s.Run("swipe 360 640 600 1000 0.25\nwait 0.1\nquit\n"), UiScript::State::Done);
  EXPECT_EQ(s.piece->downs, 1);
  EXPECT_GE(s.piece->drags, 10);  // a move every frame of the quarter second
  EXPECT_EQ(s.piece->ups, 1);
}

}  // namespace
