#pragma once
// When the result screen shows an interstitial: on every direct coin collection (without the
// double-coins video) after the first two ever, unless interstitials were bought away. The
// count is stored under "ad_gameOverCount" and survives restarts. Main thread only.
class GameOverAdCounter {
 public:
  static GameOverAdCounter& Instance();
  void OnGameOver();
};
