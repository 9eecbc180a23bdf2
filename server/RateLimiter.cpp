/*
 * Refills a client's bucket by the time passed since its last call, then spends one token if there
 * is one.
 */
#include "server/RateLimiter.h"

#include <algorithm>

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  std::lock_guard lock(mutex_);
  // Forget clients whose buckets have filled up again, so the table stays small.
  if (buckets_.size() > 100000) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      // A forgotten client loses nothing, since a new bucket starts full as well.
      const double full = std::chrono::duration<double>(now - it->second.at).count() * perSecond_ + it->second.tokens;
      it = full >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - b.at).count();
    // At 2 per second, 3 tokens after 1.5 seconds become 6, capped at the burst. A `now` earlier
    // than the last call adds nothing.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
    b.at = now;
  }
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}
