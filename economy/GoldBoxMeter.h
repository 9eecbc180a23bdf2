#pragma once
// The gold-box meter between plays: the gold notes hit in a play add boxes to "allBoxNum";
// 10 open the big box (boxes above 10 are not carried over). The meter is written when the
// result screen's gold-box step opens and cleared only when the big box is paid, so a game
// quit between the full meter and the payment opens the big box at the next step.
// Main thread only.
class GoldBoxMeter {
 public:
  static constexpr int maxBoxNum = 10;

  struct Fill {
    int old = 0;  // the meter before
    int now = 0;  // after adding the boxes won
    bool full() const { return now >= maxBoxNum; }
  };

  // Whether the step has anything to show: boxes won, or a full meter not paid yet.
  static bool HasWork(int won);
  // Adds `won` boxes to the stored meter.
  static Fill Add(int won);
  // The big box was paid: the meter starts again from 0.
  static void Paid();
  static int Stored();
};
