#include "meant_payments.h"

#include <gtest/gtest.h>

#include <string>

namespace vekbatch {
namespace {

// A payment whose texts differ from every other's, some empty, some as long
// as a field may be (every one of them, now and then), so that a text read
// back against another's shows.
Payment Numbered(int n) {
  Payment payment;
  payment.line = n + 2;
  payment.values[kName] = "Payee " + std::to_string(n);
  payment.values[kName + 1] = n % 3 == 0 ? "" : "Particulars " + std::to_string(n);
  payment.values[kName + 2] = std::string(n % 7 == 0 ? kMaxFieldBytes : n % 5, 'c');
  payment.values[kName + 3] = "Ref\r\n" + std::to_string(n * 7);
  if (n % 1000 == 999)  // the most a payment holds: more than the buffer
    for (size_t column = kName; column < kColumns.size(); ++column)
      payment.values[column] = std::string(kMaxFieldBytes, static_cast<char>('a' + column));
  return payment;
}

// Every payment kept comes back whole and in order, whether it stayed in
// memory or went through the temporary file, and a second reading gives the
// same payments again.
TEST(MeantPaymentsTest, GivesBackEveryPaymentInOrder) {
  for (const int count : {0, 3, 20000}) {
    SCOPED_TRACE(count);
    MeantPayments kept;
    std::string problem;
    for (int n = 0; n < count; ++n)
      ASSERT_TRUE(kept.Add(std::to_string(1000000000000000 + n), std::to_string(n) + ".25",
                           Numbered(n), &problem))
          << problem;
    for (int reading = 0; reading < 2; ++reading) {
      ASSERT_TRUE(kept.Rewind(&problem)) << problem;
      MeantPayment meant;
      int n = 0;
      for (; kept.Next(&meant, &problem); ++n) {
        const Payment given = Numbered(n);
        ASSERT_EQ(std::to_string(1000000000000000 + n), meant.intended.account);
        ASSERT_EQ(std::to_string(n) + ".25", meant.intended.amount);
        ASSERT_EQ(given.values[kName], meant.intended.name);
        ASSERT_EQ(given.line, meant.given.line);
        for (size_t column = kName; column < kColumns.size(); ++column)
          ASSERT_EQ(given.values[column], meant.given.values[column]) << n << " " << column;
      }
      EXPECT_EQ("", problem);
      EXPECT_EQ(count, n);
    }
  }
}

}  // namespace
}  // namespace vekbatch
