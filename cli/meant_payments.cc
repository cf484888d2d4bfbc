#include "meant_payments.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "temporary_file.h"

namespace vekbatch {
namespace {

// The memory kept before the payments go to the temporary file, and the most
// one payment takes there (four texts of at most kMaxFieldBytes each).
constexpr size_t kBufferBytes = 16 * 1024;
constexpr size_t kMostPaymentBytes = 6 * (4 + kMaxFieldBytes);

// The texts a payment keeps: its account and amount as the library took
// them, then the payments file's name, particulars, code and reference.
constexpr size_t kGivenTexts[] = {kName, kName + 1, kName + 2, kName + 3};

void PutNumber(std::string* to, uint32_t number) {
  char bytes[4];
  std::memcpy(bytes, &number, sizeof bytes);
  to->append(bytes, sizeof bytes);
}

void PutText(std::string* to, const std::string& text) {
  PutNumber(to, static_cast<uint32_t>(text.size()));
  to->append(text);
}

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

MeantPayments::~MeantPayments() {
  if (file_ != nullptr) std::fclose(file_);
}

bool MeantPayments::Add(const std::string& account, const std::string& amount,
                        const Payment& payment, std::string* problem) {
  // Room for the buffer and one payment past it, made once: the buffer never
  // grows by doubling, nor when it is read back.
  if (buffer_.capacity() == 0) buffer_.reserve(kBufferBytes + 2 * kMostPaymentBytes);
  PutNumber(&buffer_, static_cast<uint32_t>(payment.line));
  PutText(&buffer_, account);
  PutText(&buffer_, amount);
  for (size_t column : kGivenTexts) PutText(&buffer_, payment.values[column]);
  return buffer_.size() < kBufferBytes || Spill(problem);
}

// Moves the buffer to the temporary file, made at the first use.
bool MeantPayments::Spill(std::string* problem) {
  errno = 0;
  if (file_ == nullptr && (file_ = TemporaryFile()) == nullptr) {
    *problem = Reason("cannot make a temporary file");
    return false;
  }
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    *problem = Reason("cannot write a temporary file");
    return false;
  }
  buffer_.clear();
  return true;
}

bool MeantPayments::Rewind(std::string* problem) {
  read_at_ = 0;
  file_ended_ = file_ == nullptr;
  if (file_ == nullptr) return true;  // every payment is in the buffer
  if (!reading_ && !buffer_.empty() && !Spill(problem)) return false;
  reading_ = true;
  buffer_.clear();
  errno = 0;
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
    *problem = Reason("cannot read a temporary file");
    return false;
  }
  return true;
}

// Reads on until the buffer holds a whole payment, or the file ends.
bool MeantPayments::Fill(std::string* problem) {
  if (file_ended_ || buffer_.size() - read_at_ >= kMostPaymentBytes) return true;
  buffer_.erase(0, read_at_);
  read_at_ = 0;
  while (!file_ended_ && buffer_.size() < kMostPaymentBytes) {
    const size_t kept = buffer_.size();
    buffer_.resize(kept + kBufferBytes);
    errno = 0;
    const size_t got = std::fread(&buffer_[kept], 1, kBufferBytes, file_);
    buffer_.resize(kept + got);
    if (std::ferror(file_)) {
      *problem = Reason("cannot read a temporary file");
      return false;
    }
    file_ended_ = std::feof(file_) != 0;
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
