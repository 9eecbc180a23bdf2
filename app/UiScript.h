#pragma once
// The UI driver: runs a script of player actions against the running game, one command per
// line, each after the previous one has finished, in game time:
//   tap X Y                      press and release at canvas point (720 x 1280, 0,0 top left)
//   swipe X1 Y1 X2 Y2 SECONDS    press, move over SECONDS, release (a press no widget takes
//                                goes on to the 3D scene: this also drags its objects)
//   key NAME                     press and release a key ("Return", "LeftArrow", "Escape", ...)
//   click NAME                   click the one active, visible clickable object whose scene
//                                path ends with NAME ("award/get_btn_2")
//   wait SECONDS
//   click-if NAME                click it as click does when it is shown; go on when not
//   wait-for A|B|C [TIMEOUT]     until one of these objects is active and visible, and every
//                                component on it, above it and below it has started (so what
//                                the next line sees is what a player sees); default 10 s
//   type TEXT                    TEXT (spaces kept) into the selected input field, one
//                                character a frame, as typed keys
//   expect NAME TEXT             that label shows exactly TEXT
//   shot FILE.png                a picture of the last frame (of the next one right after a
//                                click); a run that does not draw every frame
//                                (Renderer::SetDrawEveryFrame) draws it for the shot
//   dump FILE.json               the active scene's visible widgets, and the objects of its 3D
//                                scene a player can press (kind "object"), as JSON
//   quit
// Blank lines and lines starting with '#' are skipped. A line that cannot run stops the
// script with its line number and the reason. Call Step once before every frame of the
// world. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class GameObject;
class World;

class UiScript {
 public:
  struct Line {
    int number = 0;
    std::vector<std::string> words;
    std::string rest;  // for expect: the text after the name; for type: after the command
  };
  enum class State { Running, Done, Failed };

  // Parses the script; a malformed line gives nullopt and "line N: reason" in `error`.
  static std::optional<UiScript> Parse(const std::string& text, std::string& error);

  // Runs what is due before the next frame of `world`.
  State Step(World& world);
  State state() const { return state_; }
  // "line N: reason" once failed.
  const std::string& error() const { return error_; }

  // The active scene's visible widgets and pressable 3D objects as the dump command writes them.
  static std::string Dump(World& world);
  // Whether every component of `object`, of its parents and of its active children has started.
  static bool Started(const GameObject* object);
  // Objects that are active and visible whose path ends with `name`.
  static std::vector<GameObject*> FindVisible(World& world, const std::string& name, bool clickableOnly);
  static std::string PathOf(const GameObject* object);
  static Vector2 CanvasToScreen(Vector2 canvas);

 private:
  std::vector<Line> lines_;
  size_t next_ = 0;
  State state_ = State::Running;
  std::string error_;
  // The command under way.
  bool busy_ = false;
  double startedAt_ = 0;
  int stage_ = 0;
  size_t typed_ = 0;  // bytes of a type command's text sent so far
  bool clickedThisStep_ = false;  // a click ran in this step (its effects are not drawn yet)
  bool Run(World& world, const Line& line);  // true when the command has finished
  void Fail(const Line& line, const std::string& reason);
  void Pointer(int phase, Vector2 canvas);
};
