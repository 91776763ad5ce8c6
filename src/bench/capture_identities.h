// A second look at a refused capture, so a refusal can say what the capture
// holds: its lines split as the reading splits them, and a mixed capture's data
// rows tallied by application, process and swap chain. framestats and the
// window's import both word their refusals from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/csv_lines.h"
#include "bench/csv_scan.h"
#include "core/scoped_memory.h"

// The lines of a capture from its start, each split into fields.
class CaptureLineReader {
  public:
    explicit CaptureLineReader(ByteSource source);

    // The next line's fields, terminated; -1 at the end, 0 for a malformed
    // line. *raw, when raw is not null, gets the line as read (after a
    // byte-order mark, up to its LF), valid until the next call.
    int Next(char** fields, const char** raw);

    // The header: the first line that is not "//" metadata.
    int Header(char** fields, const char** raw);

  private:
    LineReader lines_;
    char line_[kCsvLineBytes + kCsvReadAhead];
    char raw_[kCsvLineBytes];
    bool first_;
};

// One application, process and swap chain, and its data rows. The values are
// offsets into the tally's text, each NUL-terminated; a column the capture
// lacks is empty.
struct CaptureIdentity {
    size_t application;
    size_t processId;
    size_t swapChain;
    int64_t frames;
    int32_t applicationIndex; // into the tally's applications
};

// An application's identities together: its name and all their rows.
struct CaptureApplication {
    size_t name;
    int64_t frames;
    int32_t identityCount;
};

// The identities past this many are counted together in others.
constexpr int32_t kTalliedIdentities = 4096;

struct CaptureIdentityTally {
    ScopedMemory<char> text;
    size_t textUsed;
    size_t textCapacity;
    ScopedMemory<CaptureIdentity> identities; // in the order each first appears
    int32_t identityCount;
    ScopedMemory<CaptureApplication> applications; // in the order each first appears
    int32_t applicationCount;
    int64_t others; // rows of identities past kTalliedIdentities

    const char* Text(size_t offset) const { return text.get() + offset; }
};

// Tallies the data rows of the capture (blank lines left out); false when
// memory ran out, and then the tally holds nothing.
bool TallyCaptureIdentities(ByteSource source, CaptureIdentityTally* tally);
