/*
 * Builds the texts that explain a refused import, each written into the caller's buffer and
 * bounded by its size in wide units. The two frame-count messages are formatted in one go. The
 * mixed-capture message is started with a plain copy and then grown piece by piece from the tally.
 * Application names pass through a bounded local array, where UTF-8 becomes UTF-16, before they
 * enter a sentence. Nothing is kept between calls.
 */
#include "bench/import_refusal.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "bench/frame_csv.h"
#include "core/format.h"
#include "core/text.h"

namespace {

// The applications a mixed capture's refusal names; the rest are counted.
constexpr int32_t kNamedApplications = 6;
// A name in a refusal is cut to this many units.
constexpr size_t kRefusalNameUnits = 40;
// The different-game refusal shows as much of a name as the page's capture line.
constexpr size_t kGameNameUnits = 90;

// Formats onto the end of text.
void Append(wchar_t* text, size_t units, const wchar_t* format, ...) {
    // The end is found again on each call, so text must already hold a terminated string.
    const size_t used = std::wcslen(text);
    // At this point only the terminator fits, so the piece is dropped and the text stays as it
    // was.
    if (used + 1 >= units) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    FormatTextV(text + used, units - used, format, arguments);
    va_end(arguments);
}

// An empty name would leave a gap in the sentence, so a placeholder takes its place.
void ShownName(const char* name, wchar_t* output, size_t capacity) {
    if (name[0] == '\0') {
        CopyText(output, capacity, L"(no name)");
    } else {
        WideApplicationName(name, output, capacity);
    }
}

} // namespace

void FormatTooFewFrames(int32_t found, wchar_t* text, size_t units) {
    FormatText(text, units, L"Too few frames: %d found, at least %d needed. Record a longer capture.", found,
               kFrameIntervalMinimum);
}

void FormatTooManyFrames(wchar_t* text, size_t units) {
    // The limit is spelled out in the string, while the minimum above is passed in, so a new limit
    // means editing this text too.
    FormatText(text, units,
               L"Too many frames: more than 500,000 found, at most 500,000 can be imported. Export a shorter "
               L"part of the capture.");
}

void FormatMixedCapture(const CaptureIdentityTally& tally, wchar_t* text, size_t units) {
    if (tally.applicationCount == 0) {
        CopyText(text, units, kFrameMixedMessage);
        return;
    }
    CopyText(text, units, L"Mixed capture, frames by application: ");
    // With eight applications tallied, six are named and the tail after the loop adds ", and 2
    // more".
    for (int32_t i = 0; i < tally.applicationCount && i < kNamedApplications; ++i) {
        const CaptureApplication& application = tally.applications.get()[i];
        wchar_t name[kRefusalNameUnits + 1];
        ShownName(tally.Text(application.name), name, sizeof name / sizeof name[0]);
        Append(text, units, L"%ls%ls %lld", i == 0 ? L"" : L", ", name,
               static_cast<long long>(application.frames));
        // A single name does not show what was mixed, so the count of its identities is added.
        if (tally.applicationCount == 1) {
            Append(text, units, L" in %d processes or swap chains", application.identityCount);
        }
    }
    if (tally.applicationCount > kNamedApplications) {
        Append(text, units, L", and %d more", tally.applicationCount - kNamedApplications);
    }
    Append(text, units, L". Export one game and swap chain per file.");
}

void FormatDifferentGame(const char* beforeApplication, const char* afterApplication, wchar_t* text,
                         size_t units) {
    wchar_t before[kGameNameUnits + 1];
    wchar_t after[kGameNameUnits + 1];
    ShownName(beforeApplication, before, kGameNameUnits + 1);
    ShownName(afterApplication, after, kGameNameUnits + 1);
    FormatText(
        text, units,
        L"Different game: Before is %ls, this capture is %ls. Choose a capture from the same application "
        L"as the baseline.",
        before, after);
}

void WideApplicationName(const char* name, wchar_t* output, size_t capacity) {
    size_t written = 0;
    const size_t length = std::strlen(name);
    for (size_t at = 0; at < length && written + 1 < capacity;) {
        const unsigned char lead = static_cast<unsigned char>(name[at]);
        // The lead byte only proposes a length: 0xE2 gives 3, and a stray 0x80 gives 2. DecodeUtf8
        // decides whether the bytes are valid.
        const size_t sequence = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        wchar_t units[3];
        size_t count = 0;
        if (at + sequence <= length && DecodeUtf8(name + at, sequence, units, 3, &count)) {
            // With capacity 41 and 39 units written, a pair would need 39 + 2 + 1 = 42, so the
            // name ends here.
            if (written + count + 1 > capacity) {
                break; // never half a pair
            }
            for (size_t i = 0; i < count; ++i) {
                output[written++] = units[i];
            }
            at += sequence;
        } else {
            // Only one byte is passed over, so a good character right after a broken one is still
            // decoded.
            output[written++] = L'\uFFFD';
            ++at;
        }
    }
    output[written] = L'\0';
}
