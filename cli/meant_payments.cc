#include "meant_payments.h"

#include <cstdint>
#include <cstring>

namespace vekbatch {
namespace {

// The memory kept before the payments go to the temporary file, and the most
// one payment takes there (four texts of at most kMaxFieldBytes each).
constexpr size_t kBufferBytes = 16 * 1024;
constexpr size_t kMostPaymentBytes = 6 * (4 + kMaxFieldBytes);

// The texts a payment keeps: its account and amount as the library took
// them, then the payments file's name, particulars, code and reference.
constexpr size_t kGivenTexts[] = {kName, kName + 1, kName + 2, kName + 3};

}  // namespace

MeantPayments::MeantPayments() : store_(kBufferBytes) {}

// Each piece goes into the store as it is, with no copy of the whole payment
// first.
bool MeantPayments::Add(const std::string& account, const std::string& amount,
                        const Payment& payment, std::string* problem) {
  const auto put_number = [this, problem](uint32_t number) {
    char bytes[4];
    std::memcpy(bytes, &number, sizeof bytes);
    return store_.Append(bytes, sizeof bytes, problem);
  };
  const auto put_text = [this, problem, &put_number](const std::string& text) {
    return put_number(static_cast<uint32_t>(text.size())) &&
           store_.Append(text.data(), text.size(), problem);
  };
  if (!put_number(static_cast<uint32_t>(payment.line)) || !put_text(account) || !put_text(amount))
    return false;
  for (size_t column : kGivenTexts)
    if (!put_text(payment.values[column])) return false;
  return true;
}

bool MeantPayments::Rewind(std::string* problem) {
  read_at_ = 0;
  store_ended_ = false;
  buffer_.clear();
  return store_.Rewind(problem);
}

// Reads on until the buffer holds a whole payment, or the store ends.
bool MeantPayments::Fill(std::string* problem) {
  if (store_ended_ || buffer_.size() - read_at_ >= kMostPaymentBytes) return true;
  // Room for the piece read and one payment before it, made once: the buffer
  // never grows by doubling.
  if (buffer_.capacity() == 0) buffer_.reserve(kBufferBytes + kMostPaymentBytes);
  buffer_.erase(0, read_at_);
  read_at_ = 0;
  while (!store_ended_ && buffer_.size() < kMostPaymentBytes) {
    const size_t kept = buffer_.size();
    buffer_.resize(kept + kBufferBytes);
    size_t got = 0;
    const bool read = store_.Read(&buffer_[kept], kBufferBytes, &got, problem);
    buffer_.resize(kept + got);
    if (!read) return false;
    store_ended_ = got < kBufferBytes;
  }
  return true;
}

bool MeantPayments::Next(MeantPayment* meant, std::string* problem) {
  if (!Fill(problem) || read_at_ == buffer_.size()) return false;
  const auto number = [this]() {
    uint32_t value = 0;
    std::memcpy(&value, buffer_.data() + read_at_, sizeof value);
    read_at_ += sizeof value;
    return value;
  };
  const auto text = [this, &number](std::string* to) {
    const uint32_t size = number();
    to->assign(buffer_, read_at_, size);
    read_at_ += size;
  };
  meant->given.line = static_cast<int>(number());
  text(&meant->intended.account);
  text(&meant->intended.amount);
  for (size_t column : kGivenTexts) text(&meant->given.values[column]);
  meant->intended.name = meant->given.values[kName];
  return true;
}

}  // namespace vekbatch
