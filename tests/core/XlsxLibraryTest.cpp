// SPDX-License-Identifier: MIT
// The .xlsx library and the libraries it needs (cryptography, zip) stay out of the process
// until a workbook is written: a program that only starts does not load them. This program
// holds this one test, so that nothing has written a workbook before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScopedCacheHome.h"
#include "support/TestPlatform.h"
#include "export/ExcelServer.h"

namespace {

using namespace zomir;
using test::kCryptoLibrary;
using test::kXlsxLibrary;
using test::LibraryLoaded;

class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

TEST(XlsxLibraryTest, LoadedByTheFirstWorkbookWritten)
{
    EXPECT_FALSE(LibraryLoaded(kXlsxLibrary));
    EXPECT_FALSE(LibraryLoaded(kCryptoLibrary));

    ScopedCacheHome cache;
    auto opener = std::make_shared<StubOpener>();
    const Variant app(MakeExcelServerClass({opener, [] { return true; }}).create());
    const Variant sheet = app.Get("WorkBooks").Call("Add").Get("WorkSheets", {1});
    sheet.Get("Cells", {1, 1}).Put("Value", "Зомир");
    sheet.Get("Cells", {1, 1}).Get("Font").Put("Bold", true);
    app.Put("Visible", true);

    ASSERT_EQ(opener->paths.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(test::PathOf(opener->paths[0])));
    EXPECT_TRUE(LibraryLoaded(kXlsxLibrary));
}

} // namespace
