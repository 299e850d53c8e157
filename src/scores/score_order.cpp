// The four score orders. The file's order is defined by an exchange sort: for each position
// p in turn, every later record j that should precede the record at p is swapped with it.
// That sort is quadratic, and its ties do not stay in list order, so this computes the same
// permutation another way, in O(n log n).
//
// Why this gives the same order. Call a record "smaller" when it should precede. During
// the pass at p the record at p is swapped with each later record that is smaller than it,
// so the records that move are the successive strict minima of the rest of the list, each
// one moving into the place of the next; the last of them, the first smallest record, ends
// at p.
//   1. Restricted to the records not larger than some key K, the list changes exactly as
//      the exchange sort of that restricted list would: larger records never decide which
//      of them move, nor where to.
//   2. In such a list K is the largest key, and a record of key K moves only while it heads
//      the rest of the list: it then goes to the place of the first smaller record after
//      it, behind the records of key K between them, and that smaller record's place
//      becomes one of key K. Every other place keeps its kind.
//   3. So the records of key K, in list order b1 ... bm, with g_i smaller records between
//      b_i and the next (g_m after bm), end as follows: a run R = [b1]; for i = 1 .. m,
//      rotate R left by g_i (its first record to its end, g_i times), then append b_(i+1).
//      Once no smaller record is left, the records of key K leave in the order of R.
// Rotating and appending is kept as a cycle with a start: rotating moves the start, and
// appending inserts before the start. The insert positions are collected first and placed
// all at once, from the last to the first, into the free slots of the final run.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "scores/score_file.h"

namespace {

// Counts over positions 0 .. n-1: add one, count up to a position, find the k-th.
class Fenwick {
 public:
  explicit Fenwick(std::size_t n) : tree_(n + 1, 0) {}
  void Add(std::size_t position, int delta) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // How many are counted at positions 0 .. position - 1.
  std::size_t Before(std::size_t position) const {
    long long sum = 0;
    for (std::size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return static_cast<std::size_t>(sum);
  }
  // The position of the k-th counted one, k from 0.
  std::size_t Find(std::size_t k) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    auto remaining = static_cast<long long>(k);
    for (; step > 0; step /= 2) {
      if (position + step < tree_.size() && tree_[position + step] <= remaining) {
        position += step;
        remaining -= tree_[position];
      }
    }
    return position;
  }

 private:
  std::vector<long long> tree_;
};

// -1 when `a` should precede `b` in `order`, 1 when `b` should precede `a`, 0 for equal keys.
int Compare(const ScoreRecord& a, const ScoreRecord& b, int order) {
  int byScore = (a.score > b.score) - (a.score < b.score);
  int byName = std::strcmp(a.name, b.name);
  byName = (byName > 0) - (byName < 0);
  switch (order) {
    case ByScoreDescending:
      return -byScore;
    case ByScoreAscending:
      return byScore;
    case ByNameAscending:
      return byName;
    case ByNameDescending:
      return -byName;
    default:
      return 0;
  }
}

// The order in which the records at `members` (list positions, increasing) leave the
// exchange sort, given the gap after each: the number of smaller records between it and the
// next member, or the end of the list.
std::vector<std::size_t> TieOrder(const std::vector<std::size_t>& members,
                                  const std::vector<std::size_t>& gaps) {
  const std::size_t m = members.size();
  // insertAt[k]: where member k was inserted in the run of k members before it.
  std::vector<std::size_t> insertAt(m, 0);
  std::size_t start = 0;
  for (std::size_t size = 1; size < m; ++size) {
    const std::size_t at = (start + gaps[size - 1] % size) % size;
    insertAt[size] = at;
    start = at + 1;
  }
  start = (start + gaps[m - 1] % m) % m;

  std::vector<std::size_t> run(m);
  Fenwick free(m);
  for (std::size_t i = 0; i < m; ++i) free.Add(i, 1);
  for (std::size_t k = m; k-- > 0;) {
    const std::size_t slot = free.Find(insertAt[k]);
    run[slot] = members[k];
    free.Add(slot, -1);
  }
  std::rotate(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(start), run.end());
  return run;
}

}  // namespace

void SortScores(std::vector<ScoreRecord>& list, int order) {
  const std::size_t n = list.size();
  if (n < 2 || order < ByScoreDescending || order > ByNameDescending) return;
  // Positions by key, and by position within a key: each key's members in list order.
  std::vector<std::size_t> byKey(n);
  std::iota(byKey.begin(), byKey.end(), 0);
  std::sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) {
    const int c = Compare(list[a], list[b], order);
    return c != 0 ? c < 0 : a < b;
  });

  std::vector<ScoreRecord> sorted;
  sorted.reserve(n);
  Fenwick smaller(n);  // the positions of every key already placed
  std::vector<std::size_t> members;
  std::vector<std::size_t> gaps;
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first + 1;
    while (last < n && Compare(list[byKey[first]], list[byKey[last]], order) == 0) ++last;
    members.assign(byKey.begin() + static_cast<std::ptrdiff_t>(first),
                   byKey.begin() + static_cast<std::ptrdiff_t>(last));
    gaps.clear();
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::size_t end = i + 1 < members.size() ? members[i + 1] : n;
      gaps.push_back(smaller.Before(end) - smaller.Before(members[i] + 1));
    }
    for (const std::size_t position : TieOrder(members, gaps)) sorted.push_back(list[position]);
    for (const std::size_t position : members) smaller.Add(position, 1);
    first = last;
  }
  list = std::move(sorted);
}
