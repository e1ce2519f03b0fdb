// One word of a WordTree, with the links to the words that sort before and after it.
#ifndef SPELLCHECK_WORDS_TREE_NODE_H_
#define SPELLCHECK_WORDS_TREE_NODE_H_

#include <string>
#include <string_view>

namespace spellcheck {

struct TreeNode {
  explicit TreeNode(std::string_view text) : word(text) {}

  std::string word;           // The node's own copy of its word.
  TreeNode* left = nullptr;   // Head of the words that sort before `word`; owned by the tree.
  TreeNode* right = nullptr;  // Head of the words that sort after `word`; owned by the tree.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_TREE_NODE_H_
