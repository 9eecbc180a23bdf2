// The rank board panel against the real score server, seeded with boards.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "online/RankPanel.h"
#include "online/UIRankItem.h"
#include "online/rank.h"
#include "server/ScoreServer.h"
#include "tests/online/OnlineWorld.h"

namespace {

// Fills a real score server with a known board, shows the rank panel against it and compares the
// rows, positions and icons it builds. Seed writes the players straight into the database and only
// then starts the server on it; Show sets the song and the player's name, activates the panel,
// which sends its requests, and waits for the answers. The world has to be gone before the server
// stops, hence the inner scopes in the tests that loop over several boards.
class RankBoard : public ::testing::Test {
 protected:
  void TearDown() override {
    // Also reached when a test has stopped the server already or never started it.
    server_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // `players` players on level3 with falling scores; the device's own player at `place`
  // (0: none), under its old name "Old".
  void Seed(int players, int place, int head = 4) {
    char tmpl[] = "/tmp/sb-rank-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::string error;
    {
      // The store lives only in this block: it is closed before the server opens the same file.
      auto store = ScoreStore::Open("sqlite:" + dir_ + "/scores.sqlite", error);
      ASSERT_TRUE(store) << error;
      for (int i = 1; i <= players; ++i) {
        const bool mine = i == place;
        store->Upload("level3", mine ? "device-1" : "p" + std::to_string(i), mine ? "Old" : "P" + std::to_string(i),
                      100000 - i, head);
      }
    }
    ScoreServerOptions o;
    o.port = 0;
    o.db = "sqlite:" + dir_ + "/scores.sqlite";
    o.log = [](const std::string&) {};
    ASSERT_TRUE(server_.Start(o, error)) << error;
  }
  // Builds the panel and shows it for song 3, "Third Song".
  rank* Show(OnlineWorld& w) {
    CSV::GetInstance()->LoadFromText("id,name\n1,First\n2,Second\n3,Third Song");
    LevelData::SetNowMusicID(3);
    UserData::userName("Me");
    rank* board = BuildRankPanel(GameObject::Create("UI"));
    board->gameObject()->SetActive(true);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
    // return the panel.
    EXPECT_TRUE(w.Settle());
    return board;
  }
  // Leaves out children that are destroyed but still listed by their parent, so the counts cover
  // only rows that remain.
  static std::vector<GameObject*> Live(GameObject* parent) {
    std::vector<GameObject*> out;
    for (GameObject* c : parent->children())
      if (!c->destroyed()) out.push_back(c);
    return out;
  }

  ScoreServer server_;
  // Empty means there is no directory to delete.
  std::string dir_;
};

TEST_F(RankBoard, ShowsTheTopTenAndThePlayersOwnRowByPlace) {
  // The three boards of 60 cover the player inside the top ten (place 3, index 2), directly after
  // it (place 11) and far below (place 57). The small ones cover fewer than ten rows, a player
  // without a score and an empty board.
  const struct {
    int players, place;
    size_t rows;       // rows in the top list
    int highlighted;   // index in the top list, -1: none
    bool ownRowAt800;  // the player's row right below the top ten
    bool gapAndRowAt880;
  } cases[] = {
      {60, 3, 10, 2, false, false}, {60, 11, 10, -1, true, false}, {60, 57, 10, -1, false, true},
      {4, 2, 4, 1, false, false},   {4, 0, 4, -1, false, false},   {0, 0, 0, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("players " + std::to_string(c.players) + ", place " + std::to_string(c.place));
    Seed(c.players, c.place);
    {
      OnlineWorld w(server_.url());
      rank* board = Show(w);
      EXPECT_EQ("Third Song", board->nameLabel->text);
      ASSERT_EQ(c.rows, board->itemList.size());
      for (size_t i = 0; i < board->itemList.size(); ++i) {
        UIRankItem* row = board->itemList[i];
        // Rows are 80 apart going down, so the tenth is at -720 and the next free position is
        // -800.
        EXPECT_EQ(-80.0f * float(i), row->transform().localPosition.y);
        EXPECT_EQ(std::to_string(i + 1), row->lbNum->text);
        EXPECT_EQ(std::to_string(100000 - int(i) - 1), row->lbScore->text);
        const bool mine = int(i) == c.highlighted;
        EXPECT_EQ(mine, row->bgMy->activeSelf());
        EXPECT_EQ(!mine, row->bg->activeSelf());
        EXPECT_EQ(mine ? std::string("Me") : "P" + std::to_string(i + 1), row->lbName->text);
      }
      const std::vector<GameObject*> children = Live(board->rankItemParent);
      // Place 11 adds just the player's row, at -800. Place 57 adds a separator at -800 and the
      // row at -880.
      const size_t extra = c.ownRowAt800 ? 1 : c.gapAndRowAt880 ? 2 : 0;
      ASSERT_EQ(c.rows + extra, children.size());
      if (extra) {
        // The player's row is added last, so it is the final child and the separator is the one
        // before it.
        UIRankItem* own = children.back()->GetComponent<UIRankItem>();
        ASSERT_TRUE(own);
        EXPECT_EQ(c.ownRowAt800 ? -800.0f : -880.0f, own->transform().localPosition.y);
        EXPECT_EQ(std::to_string(c.place), own->lbNum->text);
        EXPECT_EQ("Me", own->lbName->text);
        EXPECT_TRUE(own->bgMy->activeSelf());
      }
      if (c.gapAndRowAt880) {
        GameObject* gap = children[children.size() - 2];
        EXPECT_EQ("Point", gap->name());
        EXPECT_EQ(-800.0f, gap->transform().localPosition.y);
      }
    }
    server_.Stop();
    std::filesystem::remove_all(dir_);
    // Tells TearDown that this directory is gone already; the next case makes its own.
    dir_.clear();
  }
}

TEST_F(RankBoard, IconsOutsideTheFifteenPicturesShowTheFirst) {
  // The valid numbers are 1 to 15. 0 lies just below, 16 just above and 40 far outside; 15 shows
  // that the upper end is still included.
  const struct {
    int head;
    const char* picture;
  } cases[] = {{0, "icon/01"}, {40, "icon/01"}, {16, "icon/01"}, {7, "icon/07"}, {15, "icon/15"}};
  for (const auto& c : cases) {
    // Place 0 keeps the device's own player off the board, so the icon checked comes from the
    // stored number.
    Seed(2, 0, c.head);
    {
      OnlineWorld w(server_.url());
      rank* board = Show(w);
      ASSERT_EQ(2u, board->itemList.size());
      // Without this check a missing picture could compare as equal to a row that has no texture
      // either.
      ASSERT_TRUE(UITexture::LoadTexture(c.picture)) << "the generated icons are missing";
      EXPECT_EQ(UITexture::LoadTexture(c.picture), board->itemList[0]->texIcon->texture()) << c.head;
    }
    server_.Stop();
    std::filesystem::remove_all(dir_);
    dir_.clear();
  }
}

TEST_F(RankBoard, AnswersThatArriveAfterThePanelWasHiddenAreDropped) {
  Seed(5, 2);
  OnlineWorld w(server_.url());
  CSV::GetInstance()->LoadFromText("id,name\n1,First\n2,Second\n3,Third Song");
  LevelData::SetNowMusicID(3);
  rank* board = BuildRankPanel(GameObject::Create("UI"));
  board->gameObject()->SetActive(true);
  // Hidden again before a single frame has run, so the answers find the panel inactive.
  board->gameObject()->SetActive(false);
  ASSERT_TRUE(w.Settle());
  EXPECT_TRUE(board->itemList.empty());
  EXPECT_TRUE(Live(board->rankItemParent).empty());
  EXPECT_FALSE(board->myRank);

  // Shown again, it fills as usual.
  board->gameObject()->SetActive(true);
  ASSERT_TRUE(w.Settle());
  EXPECT_EQ(5u, board->itemList.size());
  // Place 2 is index 1. The row is highlighted, so the player's own entry was asked for again as
  // well.
  EXPECT_TRUE(board->itemList[1]->bgMy->activeSelf());
}

TEST_F(RankBoard, WithoutAServerTheBoardShowsOnlyTheSongsName) {
  // A server that does not answer, and none at all (the builtin server not running): only the
  // second is known to be offline before asking.
  for (const auto& [address, offline] : {std::pair{"http://127.0.0.1:9", false}, std::pair{"builtin", true}}) {
    SCOPED_TRACE(address);
    OnlineWorld w(address);
    // Show still settles here: a failed connection also ends the request, so nothing stays in
    // flight.
    rank* board = Show(w);
    EXPECT_EQ("Third Song", board->nameLabel->text);
    EXPECT_TRUE(board->itemList.empty());
    EXPECT_TRUE(Live(board->rankItemParent).empty());
    ASSERT_TRUE(board->offlineLabel);
    // A failed request alone does not bring up the label; it appears only where the client knew
    // beforehand that there is no server.
    EXPECT_EQ(offline, board->offlineLabel->activeSelf());
  }
}

}  // namespace
