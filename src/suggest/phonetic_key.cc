#include "phonetic_key.h"

namespace spellcheck {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// Whether `c` softens a c or g before it, as in `city` and `gem`.
bool softens(char c) { return c == 'e' || c == 'i' || c == 'y'; }

}  // namespace

std::string phoneticKey(std::string_view word) {
  // The word's letters in small letters; everything else left out.
  std::string letters;
  letters.reserve(word.size());
  for (char c : word) {
    c = lower(c);
    if (c >= 'a' && c <= 'z') letters.push_back(c);
  }
  const std::size_t n = letters.size();
  // The letter at `i`, or a zero byte past either end.
  const auto at = [&](std::size_t i) { return i < n ? letters[i] : '\0'; };

  std::string key;
  const auto emit = [&key](char code) {
    if (key.size() < MaxPhoneticKey && (key.empty() || key.back() != code)) key.push_back(code);
  };

  std::size_t i = 0;
  // Silent first letters: knee, gnome, pneumonia, wrong, psalm; x sounds as z in xylophone.
  if (n >= 2) {
    const char a = at(0), b = at(1);
    if ((b == 'n' && (a == 'k' || a == 'g' || a == 'p')) || (a == 'w' && b == 'r') ||
        (a == 'p' && b == 's')) {
      i = 1;
    } else if (a == 'w' && b == 'h') {
      emit('w');
      i = 2;
    }
  }
  if (at(i) == 'x') {
    emit('s');
    ++i;
  }
  if (i < n && isVowel(at(i)) && !(at(i) == 'y' && i + 1 < n && isVowel(at(i + 1)))) {
    emit('A');
    ++i;
  }

  for (; i < n; ++i) {
    const char c = at(i), next = at(i + 1), after = at(i + 2);
    const char before = i > 0 ? at(i - 1) : '\0';
    switch (c) {
      case 'a':
      case 'e':
      case 'i':
      case 'o':
      case 'u':
        // A vowel between two codes that are the same still separates them: `tt` in
        // `total` stays two sounds.
        if (!key.empty() && key.back() != '-') key.push_back('-');
        break;
      case 'y':
        if (isVowel(next) && next != 'y') {
          emit('y');
        } else if (!key.empty() && key.back() != '-') {
          key.push_back('-');
        }
        break;
      case 'b':
        if (!(before == 'm' && next == '\0')) emit('b');  // The b of `climb` is silent.
        break;
      case 'c':
        if (next == 'h') {
          emit('X');
          ++i;
        } else if (next == 'i' && (after == 'a' || after == 'o')) {
          emit('X');  // special, precious
        } else if (softens(next)) {
          emit('s');
        } else {
          emit('k');
          if (next == 'k' || next == 'q') ++i;
        }
        break;
      case 'd':
        if (next == 'g' && softens(after)) {
          emit('j');  // edge, judgment
          ++i;
        } else {
          emit('t');
        }
        break;
      case 'g':
        if (next == 'h') {
          if (i == 0 || isVowel(after)) {
            emit('g');  // ghost, spaghetti
          } else if (after == '\0' && (before == 'u' || before == 'o')) {
            emit('f');  // enough, cough
          }
          ++i;  // night, though: silent
        } else if (next == 'n' && (after == '\0' || (after == 'e' && at(i + 3) == 'd'))) {
          // The g of `sign` and `signed` is silent.
        } else if (softens(next)) {
          emit('j');
        } else {
          emit('g');
        }
        break;
      case 'h':
        // Heard only before a vowel; after c, g, p, s and t it was taken with them.
        if (isVowel(next)) emit('h');
        break;
      case 'j':
        emit('j');
        break;
      case 'k':
        emit('k');
        break;
      case 'q':
        emit('k');
        if (next == 'u') {
          emit('w');  // quick
          ++i;
        }
        break;
      case 'l':
      case 'm':
      case 'n':
      case 'r':
        emit(c);
        break;
      case 'p':
        if (next == 'h') {
          emit('f');
          ++i;
        } else {
          emit('p');
        }
        break;
      case 's':
        if (next == 'h') {
          emit('X');
          ++i;
        } else if (next == 'i' && (after == 'a' || after == 'o')) {
          emit('X');  // Asia, mansion
        } else if (next == 'c' && softens(after)) {
          emit('s');  // science: the c is the same sound
          ++i;
        } else {
          emit('s');
        }
        break;
      case 't':
        if (next == 'h') {
          emit('0');
          ++i;
        } else if (next == 'i' && (after == 'a' || after == 'o')) {
          emit('X');  // nation, partial
        } else if (next == 'c' && after == 'h') {
          emit('X');  // watch
          i += 2;
        } else {
          emit('t');
        }
        break;
      case 'f':
      case 'v':
        emit('f');
        break;
      case 'w':
        if (isVowel(next)) emit('w');
        break;
      case 'x':
        emit('k');
        emit('s');
        break;
      case 'z':
        emit('s');
        break;
      default:
        break;
    }
  }
  // The separators only kept equal codes apart; they are not part of the key.
  std::string out;
  out.reserve(key.size());
  for (char code : key) {
    if (code != '-') out.push_back(code);
  }
  return out;
}

}  // namespace spellcheck
