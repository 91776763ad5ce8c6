#include "bench/player_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bench/frame_rows.h"

const char* const kFrameValueColumns[4] = {"MsBetweenPresents", "FrameTime", "MsBetweenDisplayChange",
                                           "DisplayedTime"};
const char* const kFrameGenColumns[4] = {"Frame Gen Multiplier", "FrameGenMultiplier",
                                         "Frame Generation Multiplier", "FG Multiplier"};

namespace {

using capture_rows::RowReader;

// The room for intervals a reading starts with; it doubles as the rows come.
constexpr int32_t kFirstIntervalRoom = 65536;

// What a reading of a player's capture keeps beyond the program's reading.
struct PlayerRows {
    PlayerCaptureReading* reading;
    bool undisplayedGiveNoInterval;
    int needed;                   // the fields a row must have: up to the last column it needs
    int frameGenColumn;           // -1 when the header has none
    int firstRowCount;            // the fields of the first data row
    int laterWidth;               // the most fields of a later data row
    char header[kCsvLineBytes];   // the header line as it was read
    char firstRow[kCsvLineBytes]; // the first data row as it was read
};

PlayerRows& PlayerOf(const RowReader& rows) {
    return *static_cast<PlayerRows*>(rows.rules);
}

// A player's capture's rules. kFrameDetails: with a frame-generation column or
// the frames shown measured, which look at every row; a plain capture has an
// instance of the row loop without them.
template <bool kFrameDetails> struct PlayerRules {
    static constexpr bool kProgramLimits = false;
    static constexpr bool kKeepsFirstRow = true;

    // At most the header's fields and at least the ones the reading needs.
    static bool FieldCountFits(const RowReader& rows, int count) {
        return count == rows.headerCount || (count < rows.headerCount && count >= PlayerOf(rows).needed);
    }

    static void NoteRowWidth(RowReader& rows, int32_t row, int count) {
        if (kFrameDetails) {
            rows.count = count;
        }
        PlayerRows& player = PlayerOf(rows);
        if (row == 0) {
            player.firstRowCount = count;
        } else {
            player.laterWidth = std::max(player.laterWidth, count);
        }
    }

    static bool MayGiveNone(const RowReader& rows) {
        return kFrameDetails && PlayerOf(rows).undisplayedGiveNoInterval;
    }

    // The first data row as it was read, before the split changes it: its
    // fields past every later row's are metadata.
    static void KeepFirstRow(RowReader& rows, const char* text, size_t length) {
        PlayerRows& player = PlayerOf(rows);
        const size_t kept = std::min(length, sizeof player.firstRow - 1);
        std::memcpy(player.firstRow, text, kept);
        player.firstRow[kept] = '\0';
    }

    // The frame-generation multiplier of a selected row, where the row has the
    // column and a number in it.
    static void AfterRow(RowReader& rows) {
        if (!kFrameDetails) {
            return;
        }
        const PlayerRows& player = PlayerOf(rows);
        if (player.frameGenColumn < 0 || rows.count <= player.frameGenColumn) {
            return;
        }
        const char* text = CsvFieldText(rows.text, rows.seps, player.frameGenColumn);
        const char* end = nullptr;
        const double multiplier = ParseCsvNumber(text, &end);
        if (end != text && *end == '\0' && std::isfinite(multiplier) &&
            multiplier > player.reading->frameGenMultiplier && multiplier > 1.0) {
            player.reading->frameGenMultiplier = multiplier;
        }
    }
};

// A "//name=value" line before the header, after its "//", NUL-terminated
// where its LF was: the CR and the commas that pad it to the header's width
// are dropped. False when it has no name or no "=".
bool KeepMetadataLine(char* text, const PlayerCaptureReading& reading) {
    size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\r') {
        --length;
    }
    while (length > 0 && text[length - 1] == ',') {
        --length;
    }
    text[length] = '\0';
    char* equals = std::strchr(text, '=');
    if (equals == nullptr || equals == text) {
        return false;
    }
    *equals = '\0';
    if (reading.keepMetadata != nullptr) {
        reading.keepMetadata(reading.metadataContext, text, equals + 1);
    }
    return true;
}

// The fields of a first data row longer than every later row, past the later
// rows' width, as metadata under their header names.
void KeepFirstRowExtras(PlayerRows& player) {
    if (player.laterWidth == 0 || player.firstRowCount <= player.laterWidth ||
        player.reading->keepMetadata == nullptr) {
        return;
    }
    char* names[kCsvFieldCapacity];
    char* values[kCsvFieldCapacity];
    const int nameCount = SplitCsvLine(player.header, names);
    const int valueCount = SplitCsvLine(player.firstRow, values);
    for (int i = player.laterWidth; i < valueCount && i < nameCount; ++i) {
        player.reading->keepMetadata(player.reading->metadataContext, names[i], values[i]);
    }
}

} // namespace

FrameImportResult ReadPlayerCapture(ByteSource source, const FrameRowFilter* filter,
                                    PlayerCaptureReading* reading, FrameIntervals* intervals) {
    return ReadPlayerCaptureUpTo(source, filter, reading, kFrameRowsReadable, intervals);
}

FrameImportResult ReadPlayerCaptureUpTo(ByteSource source, const FrameRowFilter* filter,
                                        PlayerCaptureReading* reading, int32_t intervalLimit,
                                        FrameIntervals* intervals) {
    capture_rows::CaptureRead read;
    size_t length = 0;
    char* header = capture_rows::BeginCapture(read, source, intervals, &length);
    int metadataLines = 0;
    while (header != nullptr && header[0] == '/' && header[1] == '/') {
        if (length > kCsvLongestLine || ++metadataLines > kMetadataLineLimit ||
            !KeepMetadataLine(header + 2, *reading)) {
            return FrameImportResult::FormatRefused;
        }
        header = capture_rows::NextHeaderLine(read, &length);
    }
    if (header == nullptr) {
        return FrameImportResult::FormatRefused;
    }
    PlayerRows player;
    // The header's names are split again for the first row's extra fields.
    const size_t kept = std::min(std::strlen(header), sizeof player.header - 1);
    std::memcpy(player.header, header, kept);
    player.header[kept] = '\0';
    const bool displayed = reading->measureDisplayed;
    FrameImportResult result =
        capture_rows::TakeHeader(read, header, kFrameValueColumns + (displayed ? 2 : 0), 2,
                                 &reading->valueColumn, filter, std::min(kFirstIntervalRoom, intervalLimit));
    if (result != FrameImportResult::Accepted) {
        return result;
    }
    reading->frameGenColumn = nullptr;
    reading->frameGenMultiplier = 0.0;
    RowReader& rows = read.rows;
    player.reading = reading;
    player.undisplayedGiveNoInterval = displayed;
    player.needed = rows.recorded;
    player.frameGenColumn = capture_rows::FindFirstColumn(read.fields, read.headerCount, kFrameGenColumns, 4,
                                                          &reading->frameGenColumn);
    player.firstRowCount = 0;
    player.laterWidth = 0;
    player.firstRow[0] = '\0';
    rows.recorded = std::max(rows.recorded, player.frameGenColumn + 1);
    rows.rules = &player;
    rows.intervalLimit = intervalLimit;
    const bool frameDetails = displayed || player.frameGenColumn >= 0;
    result = frameDetails ? capture_rows::ReadDataRows<PlayerRules<true>>(rows)
                          : capture_rows::ReadDataRows<PlayerRules<false>>(rows);
    result = capture_rows::FinishCapture(read, result);
    if (result == FrameImportResult::Accepted) {
        KeepFirstRowExtras(player);
    }
    return result;
}
