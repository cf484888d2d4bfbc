/*
 * Small text helpers: quoting for messages, tidying and comparing what was typed, today's date,
 * and JSON strings. They share no state of their own. AppendJsonText and PutJsonText apply the
 * same escaping, one to a growing string and the other to memory the caller provides, so a change
 * to one must be made in both.
 */
#include "cli_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace vekbatch {

std::string Quoted(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    switch (c) {
      case '\r':
        quoted += "\\r";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '"':
        quoted += "\\\"";
        break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // escaped too. Byte 0x1b becomes \x1b.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          constexpr char kHex[] = "0123456789abcdef";
          quoted += "\\x";
          quoted += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
          quoted += kHex[c & 0xF];
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string Lower(std::string text) {
  // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 letters stay intact.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Joins groups of digits parted by blanks with single hyphens: " 12  3456 " becomes "12-3456". Any
// other character, a hyphen included, returns the text unchanged.
std::string AccountText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return text;
  const size_t last = text.find_last_not_of(" \t");
  std::string joined;
  bool in_blanks = false;
  for (size_t at = first; at <= last; ++at) {
    const char c = text[at];
    if (c == ' ' || c == '\t') {
      in_blanks = true;
      continue;
    }
    if (c < '0' || c > '9') return text;
    if (in_blanks) joined.push_back('-');
    in_blanks = false;
    joined.push_back(c);
  }
  // Without inner blanks there is nothing to join, and the text goes back as given, outer blanks
  // included.
  return joined.find('-') == std::string::npos ? text : joined;
}

// Counts single-character insertions, deletions and replacements, keeping one row of the table.
// Two swapped letters cost 2, as from "lyaout" to "layout".
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten: it is the diagonal for the next column.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string TodayOnLocalClock() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char text[16] = {};
  if (local != nullptr) std::strftime(text, sizeof text, "%Y%m%d", local);
  // Empty when the local time cannot be had.
  return text;
}

void AppendJsonText(std::string& json, std::string_view text) {
  json += '"';
  size_t plain = 0;  // the first byte not appended yet: a run of plain bytes goes in at once
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool quoted = c == '"' || c == '\\';
    if (!quoted && byte >= 0x20 && byte <= 0x7E) continue;
    // Flushes the plain run before the byte to be escaped; the next run starts after it.
    json.append(text.data() + plain, at - plain);
    plain = at + 1;
    if (quoted) {
      json += '\\';
      json += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    }
  }
  json.append(text.data() + plain, text.size() - plain);
  json += '"';
}

// Writes without a bounds check or a closing null: the caller provides up to six bytes per input
// byte plus two for the quotes, so 20 for three bytes. Returns the place after the closing quote.
char* PutJsonText(char* at, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  *at++ = '"';
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *at++ = '\\';
      *at++ = c;
    } else if (byte >= 0x20 && byte <= 0x7E) {
      *at++ = c;
    } else {
      std::memcpy(at, "\\u00", 4);
      at[4] = kHex[byte >> 4];
      at[5] = kHex[byte & 0xF];
      at += 6;
    }
  }
  *at++ = '"';
  return at;
}

std::string JsonText(const std::string& text) {
  std::string json;
  // Enough when nothing needs escaping; otherwise the string grows.
  json.reserve(text.size() + 2);
  AppendJsonText(json, text);
  return json;
}

}  // namespace vekbatch
