// Reads a whole batch file back: decides its layout from its content (the
// extension breaks ties), checks every record and the totals its trailer
// states, and serves the batch values and every payment afterwards.
//
// Memory stays flat in the file's size: the reader keeps the batch values,
// the totals, and where every 256th payment starts, how many bytes its block
// of payments takes and a digest of its lines. The first block's payments are
// kept as the file is read; any other payment asked for is read again from
// the file, 256 at a time, and kept until another block is asked for. A block
// whose lines no longer match their digest (the file was changed) gives no
// payments, the first block's included.
//
// Lines are taken apart where they were read: each record is a view into the
// read buffer, its fields views into the record, and the payment records are
// filled in place, so that a line costs no allocation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/layout_readers.h"
#include "formats/layout_table.h"
#include "formats/record_reading.h"
#include "output/file_system.h"

namespace vekturo {

class BatchFileReader {
 public:
  // Reads the file at `path`, named as the writer names its file (on POSIX
  // every backslash is a "/"), through the file layer: 0 for a complete batch
  // whose trailer (where it has one) agrees with its payments, 12 when it
  // cannot be opened or is no regular file (refused without waiting on it),
  // 13 when it is no batch file of any layout or damaged or unfinished, 24 when every
  // record reads but a trailer disagrees with the payments. What could be read
  // before a damaged record stays available.
  int16_t Read(const std::string& path);

  int32_t PaymentCount() const;
  // The text of a property of payment 0 (the batch: 5-14, 30-37) or of
  // payment 1 to PaymentCount() (15-29); "" for what the file does not hold.
  // A payment that can no longer be read as it was (the file changed since
  // Read) gives "" for every property, and the problem (37) becomes
  // kFileChanged until the next Read. The text is put in `text`, whose
  // storage is reused.
  void Property(int32_t payment, int16_t property, std::string& text);

  static const char* const kFileChanged;

 private:
  // Files are below 4 GiB, so offsets, sizes and line numbers fit 32 bits.
  struct Checkpoint {
    uint32_t offset;  // of the line of the payment
    uint32_t bytes;   // from there to the end of the block's last payment, its line end included
    uint32_t line;    // its line number
    uint64_t digest;  // of the block's lines, up to its last payment
  };
  // A read of the file from start to end with the chosen layout.
  int16_t ReadWith(const LayoutReading& layout, FileStream& file);
  // The file read, opened again; null when it does not open or its size has
  // changed since.
  std::unique_ptr<FileStream> OpenFile(FileSystem& file_system) const;
  // The layout the first record shows (the extension breaks ties); null when
  // none; `problem` says why.
  const LayoutRow* ChooseLayout(const std::string& first_record, const std::string& path,
                                std::string& problem) const;
  // Makes the payments of block `block` (payments 256 * block + 1 on) ready
  // to serve: the first block checked against the file, any other read into
  // the cache; false when the file no longer holds them.
  bool LoadBlock(std::size_t block);
  std::string BatchProperty(int16_t property) const;
  void Clear();

  std::string path_;
  uint64_t size_ = 0;
  const LayoutRow* layout_ = nullptr;
  ReadBatch batch_;
  bool has_trailer_ = false;
  ReadTotals written_;  // summed over the file's trailers
  int64_t count_ = 0;
  int64_t cents_ = 0;
  int64_t hash_ = 0;
  std::string problem_;
  std::vector<Checkpoint> checkpoints_;
  static constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);
  // A payment as a block keeps it, its texts copied out of the line.
  struct KeptPayment {
    std::string account;
    int64_t cents = 0;
    std::string texts[15];  // properties 15-29, by number - 15
    uint64_t line = 0;
    // Copies `payment` in, reusing the texts' storage.
    void Keep(const ReadPayment& payment);
  };
  std::vector<KeptPayment> first_block_;  // kept as the file was read
  bool first_block_checked_ = false;      // its bytes matched its digest once asked for
  std::size_t cached_block_ = kNoBlock;   // another block, read again
  std::vector<ReadPayment> cache_;        // its payments, their texts in block_bytes_
  std::string block_bytes_;               // its lines (or the first block's, to check them)
};

}  // namespace vekturo
