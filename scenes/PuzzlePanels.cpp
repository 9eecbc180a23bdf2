/*
 * Builds the panel that presents a song's puzzle piece and the button that opens the puzzle scene.
 * The panel is wired here but driven through PuzzleUI: its onShowPiece callback turns a song into
 * a puzzle and piece index, then crops the puzzle's picture to that piece's cell, and CONTINUE
 * calls SetNextStep.
 */
#include "scenes/PuzzlePanels.h"

#include "content/PuzzleContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "play/PlayRunHooks.h"
#include "puzzle/IntoPuzzleScene.h"
#include "puzzle/PuzzleSongsInfo.h"
#include "puzzle/PuzzleUI.h"
#include "scenes/PuzzleModels.h"

using namespace UIKit;

namespace PuzzlePanels {

GameObject* BuildPuzzleUI(GameObject* chain, GameObject* next) {
  const UITheme& theme = UITheme::Current();
  GameObject* root = Node(chain, "PuzzleUI");
  PuzzleUI* panel = root->AddComponent<PuzzleUI>();
  panel->JieSuanPanel = next;
  const PlayRunHooks* session = World::Current().GetService<PlayRunHooks>();
  // Without a PlayRunHooks service this stays false.
  panel->passOnUnattended = session && !session->panelsWait;
  Text(root, "Title", {0, 400}, 58, "NEW PUZZLE PIECE!", theme.gold, UIPivot::Center, 12);
  Sprite(root, "Frame", {0, 80}, {380, 380}, "rounded", theme.panelRow, 4);
  UITexture* piece = Picture(root, "piece", {0, 80}, {340, 340}, 5);
  panel->pieceLabel = Text(root, "pieceLabel", {0, -170}, 30, "", theme.text, UIPivot::Center, 12);
  Text(root, "hint", {0, -220}, 24, "Place it on the board: PUZZLE on the song list", theme.dim, UIPivot::Center, 12);
  panel->onShowPiece = [panel, piece](int song) {
    const int p = PuzzleSongsInfo::PuzzleOfSong(song);
    panel->pieceLabel->text = PuzzleUI::PieceText(song, PuzzleContent::Title(p));
    // The label is already set, so it changes even when there is no puzzle or picture to show.
    if (p == 0 || !piece->Load(PuzzleContent::PictureResource(p))) return;
    const std::vector<PuzzleModels::PieceShape> shapes = PuzzleModels::Pieces(p);
    const size_t i = size_t(song - PuzzleSongsInfo::FirstSong(p));
    // A song below the puzzle's first wraps to a huge index and is caught here too.
    if (i >= shapes.size()) return;
    const Vector4 board = PuzzleModels::BoardRect(p), cell = shapes[i].cell;
    const float w = board.z - board.x, d = board.w - board.y;
    // The y offset counts from the board's far edge: with two rows, the near one gets y 0.5 and
    // height 0.5, the far one y 0.
    piece->uvRect = {(cell.x - board.x) / w, 1 - (cell.w - board.y) / d, (cell.z - cell.x) / w, (cell.w - cell.y) / d};
    // Keep the cell's shape inside the frame.
    const float cw = cell.z - cell.x, cd = cell.w - cell.y, side = 340;
    // The longer side gets 340: a 2 by 1 cell becomes 340 by 170.
    piece->SetDimensions(cw >= cd ? side : side * cw / cd, cw >= cd ? side * cd / cw : side);
  };
  Button(root, "BtnOK", {0, -380}, {300, 100}, "CONTINUE", theme.buttonGo, [panel] { panel->SetNextStep(); });
  root->SetActive(false);
  return root;
}

GameObject* BuildPuzzleBtn(GameObject* parent, float x, float y) {
  const UITheme& theme = UITheme::Current();
  UIButton* btn = Button(
      parent, "PuzzleBtn", {x, y}, {110, 60}, "PUZZLE", theme.buttonVideo, [] { IntoPuzzleScene::EnterPuzzleScene(); },
      24);
  UISprite* dot = Sprite(btn->gameObject(), "redDot", {54, 24}, {22, 22}, "circle", theme.red, 30);
  // Callers get the dot, not the button, so they can show or hide it alone.
  return dot->gameObject();
}

}  // namespace PuzzlePanels
