// How insert, search, remove and linking grow with the number of words, for words that
// arrive sorted (the tree is then a chain) and shuffled; and the same with a hash that
// sends every word to one slot (the "one_slot" rows), the worst any input could do; and
// the sort the suggestions' index is made with, against std::sort (the "BM_SortWords" rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "leading_bytes_sort.h"
#include "word_tree.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

namespace {

enum Order { Shuffled, Sorted };
enum Hash { RealHash, OneSlot };

WordTreeTuning tuningFor(Hash hash) {
  WordTreeTuning tuning;
  if (hash == OneSlot) tuning.hashMask = 0;
  return tuning;
}

std::vector<std::string> words(std::size_t count, Order order, const char* prefix = "word") {
  std::vector<std::string> list;
  list.reserve(count);
  char word[32];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(word, sizeof word, "%s%08zu", prefix, i * 7919 % 100000019);
    list.push_back(word);
  }
  std::sort(list.begin(), list.end());
  if (order == Shuffled) std::shuffle(list.begin(), list.end(), std::mt19937(42));
  return list;
}

// Words inserted into a tree that waits, as a word list's load does.
void BM_Insert(benchmark::State& state, Order order) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), order);
  for (auto _ : state) {
    auto* tree = new WordTree();
    for (const std::string& word : list) benchmark::DoNotOptimize(tree->insert(word));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Words inserted into a linked tree, one by one, after as many others: sorted, they are
// what a shortcut in the order index for words that arrive in order would be for.
void BM_InsertLinked(benchmark::State& state, Order order) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> first = words(count, order, "a");
  const std::vector<std::string> then = words(count, order, "b");
  for (auto _ : state) {
    state.PauseTiming();
    auto* tree = new WordTree();
    for (const std::string& word : first) tree->insert(word);
    tree->rootNode();
    state.ResumeTiming();
    for (const std::string& word : then) benchmark::DoNotOptimize(tree->insert(word));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The first call that needs the links: every waiting word gets its node and its links.
void BM_Link(benchmark::State& state, Order order) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), order);
  for (auto _ : state) {
    state.PauseTiming();
    auto* tree = new WordTree();
    for (const std::string& word : list) tree->add(word);
    tree->search("");  // Every added word checked.
    state.ResumeTiming();
    benchmark::DoNotOptimize(tree->rootNode());
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 10,000 searches, half of them for absent words, in a tree that waits or is linked.
void BM_Search(benchmark::State& state, Order order, Hash hash, bool linked) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), order);
  WordTree tree(tuningFor(hash));
  for (const std::string& word : list) tree.insert(word);
  if (linked) tree.rootNode();
  std::vector<std::string> probes = list;
  std::shuffle(probes.begin(), probes.end(), std::mt19937(7));
  probes.resize(std::min<std::size_t>(probes.size(), 10000));
  for (std::string& probe : probes) probe.back() ^= 1;  // Half present, half absent.
  tree.search("");
  for (auto _ : state) {
    for (const std::string& probe : probes) benchmark::DoNotOptimize(tree.search(probe));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}

// Removes 1,000 words, spread over the whole list, from a linked tree of n words: the
// removals alone are timed.
void BM_Remove(benchmark::State& state, Order order) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), order);
  std::vector<std::string> victims;
  for (std::size_t i = 0; i < list.size(); i += list.size() / 1000) victims.push_back(list[i]);
  std::shuffle(victims.begin(), victims.end(), std::mt19937(3));
  for (auto _ : state) {
    state.PauseTiming();
    auto* tree = new WordTree();
    for (const std::string& word : list) tree->insert(word);
    tree->rootNode();  // Linked, as the review's listing leaves the misspelled words.
    state.ResumeTiming();
    for (const std::string& victim : victims) benchmark::DoNotOptimize(tree->remove(victim));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(victims.size()));
}

// The worst removal: a word with two children whose in-order predecessor ends a chain of
// n - 2 words (the words before it inserted in order after it, then one word after it),
// so that remove() walks the whole chain to the predecessor. Only the removal is timed.
void BM_RemoveAboveChain(benchmark::State& state) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), Sorted);
  for (auto _ : state) {
    state.PauseTiming();
    auto* tree = new WordTree();
    tree->insert(list[list.size() - 2]);
    for (std::size_t i = 0; i + 2 < list.size(); ++i) tree->insert(list[i]);
    tree->insert(list.back());
    tree->rootNode();
    state.ResumeTiming();
    benchmark::DoNotOptimize(tree->remove(list[list.size() - 2]));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
}

// A word list loaded and then searched, as a run does: every word inserted in a shuffled
// order, then every word looked up.
void BM_InsertThenSearch(benchmark::State& state) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), Shuffled);
  for (auto _ : state) {
    auto* tree = new WordTree();
    for (const std::string& word : list) benchmark::DoNotOptimize(tree->insert(word));
    for (const std::string& word : list) benchmark::DoNotOptimize(tree->search(word));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A run's scan of a document of distinct unknown tokens: each is looked up in a word
// list of 20,000 words and then added to the misspelled words.
void BM_DistinctUnknownTokens(benchmark::State& state, Hash hash) {
  const std::vector<std::string> list = words(20000, Shuffled);
  std::vector<std::string> tokens = words(static_cast<std::size_t>(state.range(0)), Shuffled);
  for (std::string& token : tokens) token[0] = 'u';
  WordTree dictionary(tuningFor(hash));
  for (const std::string& word : list) dictionary.insert(word);
  dictionary.search("");
  for (auto _ : state) {
    auto* misspelled = new WordTree(tuningFor(hash));
    for (const std::string& token : tokens) {
      if (!dictionary.search(token)) benchmark::DoNotOptimize(misspelled->insert(token));
    }
    state.PauseTiming();
    delete misspelled;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The sort of the words of Debian's american-english in the order of the file, as the
// suggestions' index sorts the words it reads from the tree: by their first eight bytes,
// then by all bytes where those are equal (`leading`), or with std::sort.
void BM_SortWords(benchmark::State& state, bool leading) {
  std::ifstream file("/usr/share/dict/american-english");
  std::vector<std::string> list;
  for (std::string line; std::getline(file, line);) list.push_back(line);
  if (list.empty()) {
    state.SkipWithError("no /usr/share/dict/american-english");
    return;
  }
  const std::vector<std::string_view> views(list.begin(), list.end());
  for (auto _ : state) {
    std::vector<std::string_view> sorted = views;
    if (leading) {
      sortByLeadingBytes(sorted, leadingBytes, std::less<std::string_view>());
    } else {
      std::sort(sorted.begin(), sorted.end());
    }
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(views.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// Each round needs a fresh tree, whose building is not timed but still takes long: a
// few rounds are enough.
void freshTreeSizes(benchmark::internal::Benchmark* b) {
  sizes(b);
  b->Iterations(5)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Insert, sorted, Sorted)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Insert, shuffled, Shuffled)->Apply(sizes);
BENCHMARK_CAPTURE(BM_InsertLinked, sorted, Sorted)->Apply(freshTreeSizes);
BENCHMARK_CAPTURE(BM_InsertLinked, shuffled, Shuffled)->Apply(freshTreeSizes);
BENCHMARK_CAPTURE(BM_Link, sorted, Sorted)->Apply(freshTreeSizes);
BENCHMARK_CAPTURE(BM_Link, shuffled, Shuffled)->Apply(freshTreeSizes);
BENCHMARK_CAPTURE(BM_Search, sorted, Sorted, RealHash, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, shuffled, Shuffled, RealHash, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, linked_sorted, Sorted, RealHash, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, linked_shuffled, Shuffled, RealHash, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, one_slot_sorted, Sorted, OneSlot, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, one_slot_shuffled, Shuffled, OneSlot, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Remove, sorted, Sorted)->Apply(freshTreeSizes);
BENCHMARK_CAPTURE(BM_Remove, shuffled, Shuffled)->Apply(freshTreeSizes);
BENCHMARK_CAPTURE(BM_DistinctUnknownTokens, real_hash, RealHash)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DistinctUnknownTokens, one_slot, OneSlot)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAboveChain)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortWords, leading_bytes, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortWords, std_sort, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertThenSearch)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
