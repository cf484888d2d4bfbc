// vekbatch write, inspect and convert for the page: the tool's own commands, given
// their options as the command line names them, one word a line, and their
// output kept for the page to fetch.
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "convert_command.h"
#include "inspect_command.h"
#include "write_command.h"

namespace {

std::string output[2];  // what the last command printed: 0 its output, 1 its errors

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text == nullptr ? "" : text);
  for (std::string word; std::getline(in, word);) words.push_back(word);
  return words;
}

// The words of `vekbatch write` (those the page gives) into its options;
// false after naming on `err` a word it does not know.
bool WriteOptionsOf(const std::vector<std::string>& words, vekbatch::WriteOptions* options,
                    std::ostream& err) {
  const std::map<std::string, std::optional<std::string>*> texts = {
      {"--from-account", &options->from_account},
      {"--name", &options->name},
      {"--particulars", &options->particulars},
      {"--code", &options->code},
      {"--reference", &options->reference},
      {"--description", &options->description},
      {"--customer-number", &options->customer_number},
      {"--transaction-code", &options->transaction_code},
      {"--process-date", &options->process_date},
      {"--due-date", &options->due_date},
  };
  const std::map<std::string, bool*> flags = {
      {"--alternative-layout", &options->alternative_layout},
      {"--split", &options->split},
      {"--dry-run", &options->dry_run},
      {"--ignore-other-columns", &options->ignore_other_columns},
      {"--amounts-in-cents", &options->amounts_in_cents},
      {"--plain-letters", &options->plain_letters},
  };
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool has_value = i + 1 < words.size();
    if (flags.count(word)) {
      *flags.at(word) = true;
    } else if (texts.count(word) && has_value) {
      *texts.at(word) = words[++i];
    } else if (word == "--file" && has_value) {
      options->file = words[++i];
    } else if (word == "--folder" && has_value) {
      options->folder = words[++i];
    } else if (word == "--delimiter" && has_value) {
      options->delimiter = words[++i];
    } else if (word == "--column" && has_value) {
      options->column_names.push_back(words[++i]);
    } else if (word == "--ignore-column" && has_value) {
      options->ignored_columns.push_back(words[++i]);
    } else if (i + 1 == words.size() && word.rfind("--", 0) != 0) {
      options->payments_path = word;
    } else {
      err << "the page gave vekbatch write an unknown word: " << word << '\n';
      return false;
    }
  }
  return true;
}

// The words of `vekbatch convert` into its options, as WriteOptionsOf does.
bool ConvertOptionsOf(const std::vector<std::string>& words, vekbatch::ConvertOptions* options,
                      std::ostream& err) {
  const std::map<std::string, std::string*> texts = {
      {"--from-account", &options->from_account},
      {"--file", &options->file},
      {"--folder", &options->folder},
  };
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--alternative-layout") {
      options->alternative_layout = true;
    } else if (texts.count(word) && i + 1 < words.size()) {
      *texts.at(word) = words[++i];
    } else if (i + 1 == words.size() && word.rfind("--", 0) != 0) {
      options->path = word;
    } else {
      err << "the page gave vekbatch convert an unknown word: " << word << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace

// Runs `command` ("write", "inspect" or "convert") with `words` (one a line, as on the
// command line, the file last) and gives its exit status; VekWebOutput
// gives what it printed.
extern "C" int32_t VekWebRun(const char* command, const char* words) {
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string> given = Words(words);
  const std::string name = command == nullptr ? "" : command;
  int status = 2;
  if (name == "write") {
    vekbatch::WriteOptions options;
    if (WriteOptionsOf(given, &options, err)) status = vekbatch::RunWrite(options, out, err);
  } else if (name == "inspect") {
    vekbatch::InspectOptions options;
    for (const std::string& word : given) {
      if (word == "--json")
        options.json = true;
      else if (word == "--csv")
        options.csv = true;
      else
        options.files.push_back(word);
    }
    status = vekbatch::RunInspect(options, out, err);
  } else if (name == "convert") {
    vekbatch::ConvertOptions options;
    if (ConvertOptionsOf(given, &options, err)) status = vekbatch::RunConvert(options, out, err);
  } else {
    err << "the page asked for an unknown command: " << name << '\n';
  }
  output[0] = out.str();
  output[1] = err.str();
  return status;
}

// What the last VekWebRun printed: 0 its output, 1 its errors.
extern "C" const char* VekWebOutput(int32_t which) { return output[which == 1 ? 1 : 0].c_str(); }
