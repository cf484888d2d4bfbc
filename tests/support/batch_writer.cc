/*
 * Feeds payment batches, held as plain property lists, to the exported Vek functions in the order
 * one run takes them: reset, settings, header, payments, trailer. StartRun stops short of the
 * header so that a test can act in between; WriteBatch adds the rest, and the whole-batch and
 * two-run writers only choose its payment ranges. The functions work on one context for the whole
 * process, so each run first clears what the run before it set.
 */
#include "support/batch_writer.h"

#include <gtest/gtest.h>

#include "vekturo.h"

namespace vekturo {
namespace testing {

BatchSpec SmallBatch(const std::string& originator_account, const std::string& file_name) {
  BatchSpec batch;
  batch.originator_account = originator_account;
  batch.file_name = file_name;
  batch.header = {
      {VEK_PROP_PROCESS_DATE, "20900701"},
      {VEK_PROP_DUE_DATE, "20900702"},
      {VEK_PROP_ORIGINATOR_NAME, "  Acme Payroll Services Limited  "},
      {VEK_PROP_ORIGINATOR_PARTICULARS, "Wages June"},
      {VEK_PROP_ORIGINATOR_CODE, "  JUN90 "},
      {VEK_PROP_ORIGINATOR_REFERENCE, "Week 26, pay"},
      {VEK_PROP_CUSTOMER_NUMBER, "1234"},
      {VEK_PROP_TRANSACTION_CODE, "50"},
  };
  // The second and fourth payments give no code, particulars or reference, so they also show what
  // a layout writes after VekResetDetailProperties when nothing sets those texts.
  batch.payments = {
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "12-3140-0123452-00"},
       {VEK_PROP_AMOUNT, "1234.56"},
       {VEK_PROP_OTHER_PARTY_NAME, "  Smith, John  "},
       {VEK_PROP_OTHER_PARTY_CODE, "EMP001"},
       {VEK_PROP_OTHER_PARTY_PARTICULARS, "Wages"},
       {VEK_PROP_OTHER_PARTY_REFERENCE, "June week 26 pay"}},
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "01-0902-1234560-00"},
       {VEK_PROP_AMOUNT, "0.29"},
       {VEK_PROP_OTHER_PARTY_NAME, "A very long payee name that runs on"}},
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "08-6523-1954520-001"},
       {VEK_PROP_AMOUNT, "100.00"},
       {VEK_PROP_OTHER_PARTY_NAME, "Line\r\nBreak Ltd"},
       {VEK_PROP_OTHER_PARTY_CODE, "C3"},
       {VEK_PROP_OTHER_PARTY_PARTICULARS, "Inv 4471"},
       {VEK_PROP_OTHER_PARTY_REFERENCE, "PO-88"}},
      {{VEK_PROP_OTHER_PARTY_ACCOUNT, "25-2500-1234590-001"},
       {VEK_PROP_AMOUNT, "-0.00"},
       {VEK_PROP_OTHER_PARTY_NAME, "Zero Test"}},
  };
  return batch;
}

BatchSpec EmptyBatch(const std::string& originator_account, const std::string& file_name,
                     const std::string& own_layout) {
  BatchSpec batch;
  batch.originator_account = originator_account;
  batch.file_name = file_name;
  batch.own_layout = own_layout;
  return batch;
}

void SetAll(const PropertyList& properties) {
  for (const auto& property : properties) {
    // EXPECT rather than ASSERT: a refused property is reported and the rest of the list is still
    // set.
    EXPECT_EQ(VEK_OK, VekSetProperty(property.first, property.second.c_str()))
        << "property " << property.first << " = \"" << property.second << "\"";
  }
}

void StartRun(const BatchSpec& batch, const std::string& folder, bool continue_file) {
  VekResetAllProperties();
  SetAll({{VEK_PROP_OUTPUT_FOLDER, folder},
          {VEK_PROP_BANK_OWN_LAYOUT, batch.own_layout},
          {VEK_PROP_CREATE_NEW_FILE, continue_file ? "F" : "T"},
          {VEK_PROP_ORIGINATOR_ACCOUNT, batch.originator_account}});
  SetAll(batch.header);
  SetAll({{VEK_PROP_FILE_NAME, batch.file_name}});
}

void WriteBatch(const BatchSpec& batch, const std::string& folder, std::size_t first,
                std::size_t last, bool continue_file) {
  StartRun(batch, folder, continue_file);
  ASSERT_EQ(VEK_OK, VekAddHeader());
  // The range is half-open and clipped to the batch: with four payments, first = 4 adds none and
  // leaves a header and a trailer alone.
  for (std::size_t i = first; i < last && i < batch.payments.size(); ++i) {
    VekResetDetailProperties();
    SetAll(batch.payments[i]);
    ASSERT_EQ(VEK_OK, VekAddDetail()) << "payment " << i;
  }
  ASSERT_EQ(VEK_OK, VekAddTrailer());
}

void WriteWholeBatch(const BatchSpec& batch, const std::string& folder) {
  WriteBatch(batch, folder, 0, batch.payments.size(), false);
}

void WriteBatchInTwoRuns(const BatchSpec& batch, const std::string& folder, std::size_t split) {
  WriteBatch(batch, folder, 0, split, false);
  // Both runs name the same file, and only the first asks for a new one. A split of 2 over four
  // payments writes 0 and 1, then 2 and 3.
  WriteBatch(batch, folder, split, batch.payments.size(), true);
}

}  // namespace testing
}  // namespace vekturo
