// The save notice as the player sees it, over a real store in a small data folder of its own
// (a tmpfs in a child's own mount namespace) that fills up and is freed again.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/UILabel.h"
#include "scenes/SaveNoticePanel.h"
#include "tests/support/TestWorld.h"

TEST(SaveNotice, AFullDiskIsShownUntilSavingWorksAgainAndThatIsSaid) {
  char tmpl[] = "/tmp/sb-notice-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Log::SetEcho(false);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0)
      _exit(77);
    int failed = 0;
    {
      TestWorld tw;
      InstallPreferences(tw.world(), dir);
      GameObject* notice = BuildSaveNotice(GameObject::Create("UI Root"), {0, 0});
      GameObject* strip = notice->transform().Find("Strip")->gameObject();
      UILabel* label = strip->transform().Find("Label")->gameObject()->GetComponent<UILabel>();
      PlayerPrefs::SetInt("CoinNum", 5);
      tw.Step(2);
      failed |= strip->activeSelf() << 0;
      // The disk fills up; the next frames' writes cannot be saved.
      const std::string filler = dir + "/filler";
      std::FILE* f = std::fopen(filler.c_str(), "w");
      const std::string block(4096, 'f');
      while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
      }
      if (f) std::fclose(f);
      for (int frame = 0; frame < 10; ++frame) {
        PlayerPrefs::SetString("big" + std::to_string(frame), std::string(30000, 'x'));
        tw.Step();
      }
      failed |= (!strip->activeSelf() || label->text != "Progress cannot be saved: the disk is full") << 1;
      tw.StepSeconds(5);
      failed |= (label->text != "Progress cannot be saved: the disk is full") << 2;  // it stays
      // Space comes back: within a few seconds the writes are saved, and that is said.
      std::remove(filler.c_str());
      for (int frame = 0; frame < 600 && label->text != "Progress saved again"; ++frame) tw.Step();
      failed |= (!strip->activeSelf() || label->text != "Progress saved again") << 3;
      tw.StepSeconds(4.5);
      failed |= strip->activeSelf() << 4;
    }
    SqlitePreferenceStore after(dir + "/prefs.sqlite");
    failed |= (after.GetString("big9", "").size() != 30000) << 5;
    umount(dir.c_str());
    _exit(failed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  rmdir(dir.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no permission to mount a tmpfs here";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "bit mask of the failed checks";
}
