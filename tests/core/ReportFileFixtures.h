// SPDX-License-Identifier: MIT
// What the okz file tests share: the fixture files, the three points of three.okz, a folder
// of the test's own and a scripted file dialog.
#pragma once
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "report/ReportFile.h"
#include "report/ReportModel.h"
#include "support/TestPlatform.h"

namespace fs = std::filesystem;

namespace zomir {
namespace {

const char* const kOverwrite = "Такой файл уже существует. Переписать файл?";
const char* const kDamaged = "Формат файла поврежден. Продолжить загрузку данных?";

inline std::string Fixture(const std::string& name)
{
    return std::string(ZOMIR_TEST_DATA) + "/report/" + name;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(test::PathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(test::PathOf(path), std::ios::binary) << bytes;
}

inline ReportRow Row(std::vector<std::string> cells)
{
    ReportRow row;
    for (std::size_t i = 0; i < cells.size(); ++i)
        row.Cells[i] = cells[i];
    return row;
}

// The three points of three.okz, as the table holds them (UTF-8).
const std::vector<ReportRow> kThree = {
    Row({"К-1", "12.11", "41.02", "0.00", "0.00", "40", "52.11", "41.02", "66.32", "3483", "---", "---"}),
    Row({"Щит №2", "12.11", "41.02", "1,234.57", "3.40", "0", "1,246.68", "44.42", "1,247.47", "185", "176",
         "Тср < 0,4 с"}),
    Row({"ТП-5а", "1.60", "4.30", "0.50", "0.10", "15", "17.10", "4.40", "17.66", "13081", "660", "Тср < 5 с"}),
};

inline ReportTable TableOf(const std::vector<ReportRow>& rows, int rowCount = kReportMinRows)
{
    ReportTable t;
    t.SetRowCount(rowCount);
    for (std::size_t r = 0; r < rows.size(); ++r)
        t.SetRow(static_cast<int>(r), rows[r]);
    return t;
}

inline ReportTable Loaded(const std::string& bytes)
{
    ReportModel model;
    ApplyReportFile(model, ParseReportFile(bytes));
    return model.Table();
}

// A folder of its own for each test, removed afterwards; names in it are UTF-8.
class TempFolder {
public:
    TempFolder() : path_(test::MakeScratchFolder("zomir-report-")) {}
    ~TempFolder() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return test::Utf8Of(path_) + "/" + name; }
    std::vector<std::string> Entries(const std::string& folder = {}) const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.empty() ? path_ : test::PathOf(*this / folder)))
            out.push_back(test::Utf8Of(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

// A file dialog that answers from a script: a name, or cancel (nullopt).
class ScriptedDialog : public FileDialog {
public:
    explicit ScriptedDialog(std::deque<std::optional<std::string>> script) : script_(std::move(script)) {}
    bool Execute(std::string& fileName) override
    {
        ++shown;
        if (script_.empty() || !script_.front()) {
            if (!script_.empty())
                script_.pop_front();
            return false;
        }
        fileName = *script_.front();
        script_.pop_front();
        return true;
    }
    int shown = 0;

private:
    std::deque<std::optional<std::string>> script_;
};

} // namespace
} // namespace zomir
