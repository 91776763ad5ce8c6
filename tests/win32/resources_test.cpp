// The resources of the built Quillmarsh.exe, read from the file beside this test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/version.h"
#include "gdi_pixels.h"
#include "os/win32/scoped.h"

namespace {

std::wstring ExecutablePath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path);
    return text.substr(0, text.find_last_of(L'\\') + 1) + L"Quillmarsh.exe";
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadLibraryExW(ExecutablePath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }

    std::string Resource(LPCWSTR type, int id) {
        HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (!found) {
            return {};
        }
        const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(data, SizeofResource(module_, found));
    }

    // The image of the icon group 1 that Windows picks for size x size pixels.
    std::string IconImage(int size) {
        std::string group = Resource(RT_GROUP_ICON, 1);
        if (group.empty()) {
            return {};
        }
        const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(group.data()), TRUE, size, size,
                                                   LR_DEFAULTCOLOR);
        return Resource(RT_ICON, id);
    }

    HMODULE module_ = nullptr;
};

struct DestroyIconHandle {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

// The icon made from image, drawn at size x size over an opaque magenta that
// the logo never uses; the pixels top-down as 0xRRGGBB. Empty when the icon
// could not be made or drawn.
std::vector<uint32_t> DrawIconImage(std::string image, int size) {
    std::unique_ptr<std::remove_pointer_t<HICON>, DestroyIconHandle> icon(
        CreateIconFromResourceEx(reinterpret_cast<BYTE*>(image.data()), static_cast<DWORD>(image.size()),
                                 TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
    if (!icon) {
        return {};
    }
    bool drawn = false;
    std::vector<uint32_t> pixels = gdi_pixels::Read(size, size, [&](HDC target) {
        const RECT all{0, 0, size, size};
        os::win32::ScopedGdiObject magenta(CreateSolidBrush(RGB(0xFF, 0x00, 0xFF)));
        FillRect(target, &all, static_cast<HBRUSH>(magenta.Get()));
        drawn = DrawIconEx(target, 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL) != FALSE;
    });
    return drawn ? pixels : std::vector<uint32_t>();
}

TEST_F(ResourcesTest, ManifestAsksForNoElevationAndNamesWindowsTenAndEleven) {
    const std::string manifest = Resource(RT_MANIFEST, 1);
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("name=\"Quillmarsh\" version=\"" QUILLMARSH_VERSION
                            ".0\" processorArchitecture=\"amd64\""),
              std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // DPI awareness is declared by a call at start-up, not here.
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAwareness"), std::string::npos);
}

TEST_F(ResourcesTest, VersionResourceCarriesNameDescriptionAndVersion) {
    const std::wstring path = ExecutablePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // major.minor.patch.0, 16 bits each
    constexpr DWORD kVersionMs = QUILLMARSH_VERSION_MAJOR << 16 | QUILLMARSH_VERSION_MINOR;
    constexpr DWORD kVersionLs = QUILLMARSH_VERSION_PATCH << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, kVersionMs);
    EXPECT_EQ(fixed->dwFileVersionLS, kVersionLs);
    EXPECT_EQ(fixed->dwProductVersionMS, kVersionMs);
    EXPECT_EQ(fixed->dwProductVersionLS, kVersionLs);

    auto text = [&](const wchar_t* name) {
        std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        UINT units = 0;
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &units)) {
            return std::wstring();
        }
        return std::wstring(value);
    };
    EXPECT_EQ(text(L"ProductName"), L"Quillmarsh");
    EXPECT_EQ(text(L"FileDescription"), L"Quillmarsh gaming setup");
    EXPECT_EQ(text(L"FileVersion"), L"" QUILLMARSH_VERSION);
    EXPECT_EQ(text(L"ProductVersion"), L"" QUILLMARSH_VERSION);
}

TEST_F(ResourcesTest, IconGroupOneHoldsSixThirtyTwoBitSizes) {
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader {
        WORD reserved, type, count;
    };
#pragma pack(pop)
    const std::string group = Resource(RT_GROUP_ICON, 1);
    ASSERT_GE(group.size(), sizeof(GroupHeader));
    const auto* header = reinterpret_cast<const GroupHeader*>(group.data());
    ASSERT_EQ(header->count, 6);
    ASSERT_EQ(group.size(), sizeof(GroupHeader) + 6 * sizeof(GroupEntry));
    const auto* entries = reinterpret_cast<const GroupEntry*>(group.data() + sizeof(GroupHeader));
    const int sizes[] = {16, 24, 32, 48, 64, 128};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[i].width, sizes[i]);
        EXPECT_EQ(entries[i].height, sizes[i]);
        EXPECT_EQ(entries[i].bitCount, 32);
        // The image itself is there and is as large as the entry says.
        EXPECT_EQ(Resource(RT_ICON, entries[i].id).size(), entries[i].bytes);
    }
}

TEST_F(ResourcesTest, TheLargestIconImageIsAPngAndTheSmallerOnesBitmaps) {
    const std::string large = IconImage(128);
    ASSERT_GE(large.size(), 8u);
    EXPECT_EQ(large.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    for (const int size : {16, 24, 32, 48, 64}) {
        const std::string image = IconImage(size);
        ASSERT_GE(image.size(), 4u) << size;
        EXPECT_EQ(image[0], 40) << size << " px: a BITMAPINFOHEADER"; // biSize
    }
}

// The logo at the PNG size and at a bitmap size, checked at points of the
// tile, of a light bar, of a blue bar and outside the rounded corner.
TEST_F(ResourcesTest, IconImagesShowTheLogoAtEverySizeWhateverTheirFormat) {
    struct Point {
        double x, y; // in parts of the image's side
        uint32_t colour;
        const char* what;
    };
    const Point points[] = {
        {14.5 / 128, 64.5 / 128, 0x3B62F3, "tile"},
        {64.5 / 128, 35.5 / 128, 0xF0F5FF, "light bar"},
        {64.5 / 128, 89.5 / 128, 0x99D3FF, "blue bar"},
        {1.0 / 128, 1.0 / 128, 0xFF00FF, "outside the corner"},
        {126.5 / 128, 126.5 / 128, 0xFF00FF, "outside the corner"},
    };
    for (const int size : {128, 64}) {
        const std::vector<uint32_t> pixels = DrawIconImage(IconImage(size), size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size))
            << size << " px: the icon could not be drawn";
        for (const Point& point : points) {
            const int x = static_cast<int>(point.x * size);
            const int y = static_cast<int>(point.y * size);
            EXPECT_EQ(pixels[static_cast<size_t>(y * size + x)], point.colour)
                << size << " px, " << point.what << " at (" << x << ", " << y << ")";
        }
    }
}

} // namespace
