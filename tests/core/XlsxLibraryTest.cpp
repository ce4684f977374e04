// SPDX-License-Identifier: MIT
// The .xlsx library and the libraries it needs (cryptography, zip) stay out of the process
// until a workbook is written: a program that only starts does not load them. This program
// holds this one test, so that nothing has written a workbook before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <link.h>
#include <memory>
#include <string>
#include <vector>

#include "ScopedCacheHome.h"
#include "export/ExcelServer.h"

namespace {

using namespace zomir;

// Whether a shared library whose file name begins with `prefix` is loaded in this process.
bool Loaded(const std::string& prefix)
{
    struct Search {
        const std::string* prefix;
        bool found = false;
    } search{&prefix};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const std::string name = std::filesystem::path(info->dlpi_name).filename().string();
            if (name.rfind(*s->prefix, 0) == 0)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

TEST(XlsxLibraryTest, LoadedByTheFirstWorkbookWritten)
{
    EXPECT_FALSE(Loaded("libxlsxwriter.so"));
    EXPECT_FALSE(Loaded("libcrypto.so"));

    ScopedCacheHome cache;
    auto opener = std::make_shared<StubOpener>();
    const Variant app(MakeExcelServerClass({opener, [] { return true; }}).create());
    const Variant sheet = app.Get("WorkBooks").Call("Add").Get("WorkSheets", {1});
    sheet.Get("Cells", {1, 1}).Put("Value", "Зомир");
    sheet.Get("Cells", {1, 1}).Get("Font").Put("Bold", true);
    app.Put("Visible", true);

    ASSERT_EQ(opener->paths.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(opener->paths[0]));
    EXPECT_TRUE(Loaded("libxlsxwriter.so"));
}

} // namespace
