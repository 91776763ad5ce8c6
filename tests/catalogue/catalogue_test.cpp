#include "catalogue/catalogue.h"

#include <string>

#include "support/system_test.h"

namespace {

const wchar_t kNews[] = L"Microsoft.BingNews";
const wchar_t kPublisher[] = L"8wekyb3d8bbwe";

TEST(Catalogue, OnlyTheAppItemsNameAPackageOfThePublisher) {
    for (int item = 0; item < kCatalogueItemCount; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(IsAppItem(item), item >= 3);
        if (IsAppItem(item)) {
            ASSERT_NE(catalogue[item].packageName, nullptr);
            EXPECT_EQ(std::wstring(catalogue[item].publisherId), kPublisher);
        } else {
            EXPECT_EQ(catalogue[item].packageName, nullptr);
            EXPECT_EQ(catalogue[item].publisherId, nullptr);
        }
    }
    EXPECT_EQ(std::wstring(catalogue[3].packageName), kNews);
}

TEST(Catalogue, ClearingForgetsTheInstalledFullNames) {
    CopyText(catalogue[5].installedFullName, kPackageNameUnits,
             L"Microsoft.MicrosoftSolitaireCollection_1_x_8wekyb3d8bbwe");
    ClearInstalledFullNames();
    EXPECT_EQ(catalogue[5].installedFullName[0], L'\0');
}

struct FullNameCase {
    const char* name;
    std::wstring fullName;
    bool valid;
};

class PackageFullNameTest : public ::testing::TestWithParam<FullNameCase> {};

TEST_P(PackageFullNameTest, AcceptsOnlyTheItemsOwnPlainFullNames) {
    const FullNameCase& c = GetParam();
    EXPECT_EQ(IsValidPackageFullName(c.fullName.c_str(), kNews, kPublisher), c.valid);
}

std::wstring Named(const std::wstring& middle) {
    return std::wstring(kNews) + L"_" + middle + L"_" + kPublisher;
}

// Pads the middle part so that the whole name has exactly length units.
std::wstring OfLength(size_t length) {
    const size_t fixed = Named(L"").size();
    return Named(L"1.0.0.0_x64_" + std::wstring(length - fixed - 12, L'a'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageFullNameTest,
    ::testing::Values(
        FullNameCase{"Typical", Named(L"1.0.0.0_x64_"), true},
        FullNameCase{"Real", L"Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe", true},
        FullNameCase{"ShortestAllowed", Named(L"1_x"), true}, // N + P + 5 units
        FullNameCase{"OneUnitTooShort", Named(L"1_"), false}, // N + P + 4 units
        FullNameCase{"TwoUnderscoresOnly", std::wstring(kNews) + L"__" + kPublisher, false},
        FullNameCase{"Length239", OfLength(239), true}, FullNameCase{"Length240", OfLength(240), false},
        FullNameCase{"Space", Named(L"1.0.0.0 _x64_"), false},
        FullNameCase{"SingleQuote", Named(L"1.0.0.0_x64'_"), false},
        FullNameCase{"EndsTheQuotedString",
                     Named(L"1.0.0.0_x64_';Remove-AppxPackage -Package 'Other_1.0.0.0_x64_"), false},
        FullNameCase{"NonAsciiLetter", Named(L"1.0.0.0_x\u00E964_"), false},
        FullNameCase{"AnotherLetterAfterThePackageName", L"Microsoft.BingNewsX_1.0.0.0_x64__8wekyb3d8bbwe",
                     false},
        FullNameCase{"PackageNameInOtherCase", L"microsoft.bingnews_1.0.0.0_x64__8wekyb3d8bbwe", false},
        FullNameCase{"AnotherPublisher", L"Microsoft.BingNews_1.0.0.0_x64__8wekyb3d8bbwf", false},
        FullNameCase{"NoUnderscoreBeforeThePublisher", L"Microsoft.BingNews_1.0.0.0_x64-8wekyb3d8bbwe",
                     false},
        FullNameCase{"Empty", L"", false}),
    [](const ::testing::TestParamInfo<FullNameCase>& test) { return std::string(test.param.name); });

TEST(PackageFullName, ItemsWithoutAPackageAcceptNothing) {
    EXPECT_FALSE(IsValidPackageFullName(Named(L"1.0.0.0_x64_").c_str(), catalogue[0].packageName,
                                        catalogue[0].publisherId));
}

} // namespace
