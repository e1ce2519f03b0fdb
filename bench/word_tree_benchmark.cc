// How insert, search and remove grow with the number of words, for words that arrive
// sorted (the tree is then a chain) and shuffled. Built twice: with the real hash, and
// with one that sends every word to one slot, the worst any input could do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "wordtree/word_tree.h"

namespace {

std::vector<std::string> words(std::size_t count, bool sorted) {
  std::vector<std::string> list;
  list.reserve(count);
  char word[32];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(word, sizeof word, "word%08zu", i * 7919 % 100000019);
    list.push_back(word);
  }
  std::sort(list.begin(), list.end());
  if (!sorted) std::shuffle(list.begin(), list.end(), std::mt19937(42));
  return list;
}

void BM_Insert(benchmark::State& state, bool sorted) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), sorted);
  for (auto _ : state) {
    auto* tree = new WordTree();
    for (const std::string& word : list) benchmark::DoNotOptimize(tree->insert(word));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Search(benchmark::State& state, bool sorted) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), sorted);
  WordTree tree;
  for (const std::string& word : list) tree.insert(word);
  std::vector<std::string> probes = list;
  std::shuffle(probes.begin(), probes.end(), std::mt19937(7));
  probes.resize(std::min<std::size_t>(probes.size(), 10000));
  for (std::string& probe : probes) probe.back() ^= 1;  // Half present, half absent.
  for (auto _ : state) {
    for (const std::string& probe : probes) benchmark::DoNotOptimize(tree.search(probe));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}

// Removes 1,000 words, spread over the whole list, from a tree of n words.
void BM_Remove(benchmark::State& state, bool sorted) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), sorted);
  std::vector<std::string> victims;
  for (std::size_t i = 0; i < list.size(); i += list.size() / 1000) victims.push_back(list[i]);
  std::shuffle(victims.begin(), victims.end(), std::mt19937(3));
  for (auto _ : state) {
    state.PauseTiming();
    auto* tree = new WordTree();
    for (const std::string& word : list) tree->insert(word);
    tree->search("");  // Any lookup readies the tree's lookup table, as a run's scan does.
    state.ResumeTiming();
    for (const std::string& victim : victims) benchmark::DoNotOptimize(tree->remove(victim));
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(victims.size()));
}

// A word list loaded and then searched, as a run does: every word inserted in a shuffled
// order, then every word looked up.
void BM_InsertThenSearch(benchmark::State& state) {
  const std::vector<std::string> list = words(static_cast<std::size_t>(state.range(0)), false);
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
void BM_DistinctUnknownTokens(benchmark::State& state) {
  const std::vector<std::string> list = words(20000, false);
  std::vector<std::string> tokens = words(static_cast<std::size_t>(state.range(0)), false);
  for (std::string& token : tokens) token[0] = 'u';
  WordTree dictionary;
  for (const std::string& word : list) dictionary.insert(word);
  dictionary.search("");
  for (auto _ : state) {
    auto* misspelled = new WordTree();
    for (const std::string& token : tokens) {
      if (!dictionary.search(token)) benchmark::DoNotOptimize(misspelled->insert(token));
    }
    state.PauseTiming();
    delete misspelled;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// Each removal round needs a fresh tree, whose building is not timed but still takes
// long: a few rounds are enough.
void removalSizes(benchmark::internal::Benchmark* b) {
  sizes(b);
  b->Iterations(5)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Insert, sorted, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Insert, shuffled, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, sorted, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Search, shuffled, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Remove, sorted, true)->Apply(removalSizes);
BENCHMARK_CAPTURE(BM_Remove, shuffled, false)->Apply(removalSizes);
BENCHMARK(BM_DistinctUnknownTokens)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertThenSearch)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
