#include "write_refusals.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "cli_text.h"
#include "status_text.h"
#include "target_file_system.h"
#include "vekturo.h"

namespace vekbatch {
namespace {

// What the library tells of its last refusal: the property to blame (0 for
// none) and the rule. Its text is `property <n> "<value>": <rule>` where a
// property is to blame, and a rule never holds `": `, so the rule is what
// follows the last one; else the text is the whole reason. The status's own
// text stands in for a library that told nothing.
struct LibraryProblem {
  int16_t property;
  std::string rule;
};

LibraryProblem ReadProblem(int16_t status, StatusSource source, const WriteOptions& options) {
  LibraryProblem problem{static_cast<int16_t>(std::atoi(VekGetProperty(VEK_PROP_PROBLEM_PROPERTY))),
                         NamingTheTarget(VekGetProperty(VEK_PROP_PROBLEM), options)};
  if (problem.rule.empty()) {
    problem.rule = StatusText(status, {source, 0, false});
  } else if (problem.property != 0) {
    const std::string::size_type at = problem.rule.rfind("\": ");
    if (at != std::string::npos) problem.rule.erase(0, at + 3);
  }
  return problem;
}

// The option of vekbatch write that a property comes from, and its value as
// given ("" for a flag); null for none. Bank 38's payment texts 21-23 and 29
// are the batch's, from the same options.
struct OptionSource {
  const char* option;
  std::string value;
  bool flag;
};

OptionSource OptionOf(int16_t property, const WriteOptions& options) {
  auto given = [](const std::optional<std::string>& value) { return value.value_or(""); };
  switch (property) {
    case VEK_PROP_FILE_NAME:
      return {"--file", options.file, false};
    case VEK_PROP_OUTPUT_FOLDER:
      return {"--folder", options.folder, false};
    case VEK_PROP_BANK_OWN_LAYOUT:
      return {"--alternative-layout", "", true};
    case VEK_PROP_CREATE_NEW_FILE:
      return {"--append", "", true};
    case VEK_PROP_PROCESS_DATE:
      return {"--process-date", given(options.process_date), false};
    case VEK_PROP_DUE_DATE:
      return {"--due-date", given(options.due_date), false};
    case VEK_PROP_ORIGINATOR_NAME:
    case VEK_PROP_DETAIL_ORIGINATOR_NAME:
      return {"--name", given(options.name), false};
    case VEK_PROP_ORIGINATOR_PARTICULARS:
      return {"--particulars", given(options.particulars), false};
    case VEK_PROP_ORIGINATOR_CODE:
    case VEK_PROP_DETAIL_ORIGINATOR_CODE:
      return {"--code", given(options.code), false};
    case VEK_PROP_ORIGINATOR_REFERENCE:
    case VEK_PROP_DETAIL_ORIGINATOR_REFERENCE:
      return {"--reference", given(options.reference), false};
    case VEK_PROP_BATCH_DESCRIPTION:
      return {"--description", given(options.description), false};
    case VEK_PROP_CUSTOMER_NUMBER:
      return {"--customer-number", given(options.customer_number), false};
    case VEK_PROP_TRANSACTION_CODE:
    case VEK_PROP_DETAIL_TRANSACTION_CODE:
      return {"--transaction-code", given(options.transaction_code), false};
    case VEK_PROP_ORIGINATOR_ACCOUNT:
      return {"--from-account", given(options.from_account), false};
    default:
      return {nullptr, "", false};
  }
}

// The payments file's column a property comes from; kColumns.size() for
// none. Bank 38's payee name (25) is the name column's.
size_t ColumnOf(int16_t property) {
  if (property == VEK_PROP_DETAIL_OTHER_PARTY_NAME) return kName;
  for (size_t column = 0; column < kColumns.size(); ++column) {
    if (kColumns[column].property == property) return column;
  }
  return kColumns.size();
}

}  // namespace

std::string NamingTheTarget(std::string text, const std::string& shown) {
  const std::string staged =
      std::string(VekGetProperty(VEK_PROP_OUTPUT_FOLDER)) + VekGetProperty(VEK_PROP_FILE_NAME);
  for (std::string::size_type at = text.find(staged); !staged.empty() && at != std::string::npos;
       at = text.find(staged, at + shown.size()))
    text.replace(at, staged.size(), shown);
  return text;
}

std::string NamingTheTarget(std::string text, const WriteOptions& options) {
  const std::string name = VekGetProperty(VEK_PROP_FILE_NAME);
  return NamingTheTarget(
      std::move(text),
      options.folder.empty() ? name : TextOfPath(PathOfText(options.folder) / PathOfText(name)));
}

void ReportHeaderRefusal(int16_t status, const WriteOptions& options, std::ostream& err) {
  const LibraryProblem problem = ReadProblem(status, StatusSource::kAddHeader, options);
  const OptionSource source = OptionOf(problem.property, options);
  if (source.option == nullptr) {
    err << problem.rule << '\n';
  } else if (source.flag) {
    err << "option " << source.option << ": " << problem.rule << '\n';
  } else {
    err << "option " << source.option << ": " << Quoted(source.value) << ": " << problem.rule
        << '\n';
  }
}

void ReportDetailRefusal(int16_t status, const Payment& payment, const WriteOptions& options,
                         Report* report) {
  const LibraryProblem problem = ReadProblem(status, StatusSource::kAddDetail, options);
  const size_t column = ColumnOf(problem.property);
  const OptionSource source = OptionOf(problem.property, options);
  if (column < kColumns.size()) {
    report->Row(payment.line, kColumns[column].name, payment.values[column], problem.rule);
  } else if (source.option != nullptr && source.flag) {
    report->Flag(source.option, problem.rule);
  } else if (source.option != nullptr) {
    report->Option(source.option, source.value, problem.rule);
  } else {
    report->Line(payment.line, problem.rule);
  }
}

}  // namespace vekbatch
