// SPDX-License-Identifier: MIT
// The Zomir project file: a table with and without point details written and read back, the
// files it refuses (empty, foreign, damaged, cut short, newer), the save and load flows with
// the choice of format, and names with Cyrillic letters and spaces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "ReportFileFixtures.h"
#include "TestCircuit.h"
#include "common/RecordingMessages.h"
#include "report/ProjectFile.h"
#include "report/ReportFile.h"

namespace zomir {
namespace {

using test::Breaker;
using test::Fuse;

// Points with and without details, a gap, Cyrillic names and texts.
ReportTable MixedTable()
{
    ReportTable t = TableOf(kThree, 16);
    t.SetRow(1, PointRow("Щит №2", FeederCircuit(), true, Breaker("16", "10 (\"C\")", "1.1")));
    t.SetRow(3, PointRow("ТП-5а", FeederCircuit("20"), true, Fuse("НПН", "6.3", "Тср < 5 с", "1.05")));
    t.SetRow(4, PointRow("Д 1", test::DefaultInput(), false, Breaker("25", "150", "1.2", true)));
    t.SetRow(6, PointRow("К-9", FeederCircuit("12.5"), false, {}));
    return t;
}

ReportTable Read(const std::string& bytes, const NumberFormat& format = {})
{
    ProjectContent content = ParseProjectFile(bytes, format);
    EXPECT_EQ(content.Status, ProjectStatus::Read);
    ReportModel model;
    ApplyReportFile(model, ReportFileContent{std::move(content.Rows), false, std::move(content.Particulars)});
    return model.Table();
}

// Particulars with every field given, texts a design office writes, and the plain sheets.
DocumentParticulars GivenParticulars()
{
    DocumentParticulars p;
    p.Designation = "12-2027-ЭМ.РР";
    p.Object = "Жилой дом №3 по ул. «Садовая»";
    p.Name = "Расчет токов КЗ \"ТП-5\"";
    p.Organisation = "ООО «Проект»";
    p.Stage = "Р";
    p.Signatures[0] = {"Разраб.", "Иванов", "01.27"};
    p.Signatures[2] = {"Т. контр.", "", ""};
    p.Signatures[4] = {"Утв.", "Петров", "02.01.2027"};
    p.Frame = false;
    return p;
}

TEST(ProjectFile, EveryRowAndInputComesBack)
{
    const ReportTable t = MixedTable();
    const std::string bytes = ProjectFileBytes(t);
    // The rows up to the last named one; the grid's other rows are empty and come back empty.
    ReportTable expected = t;
    expected.SetRowCount(kReportMinRows);
    EXPECT_EQ(Read(bytes), expected);
    EXPECT_EQ(ProjectFileBytes(Read(bytes)), bytes);
}

TEST(ProjectFile, PointsRecalculateWithTheSeparatorsOfTheLoad)
{
    const NumberFormat comma{",", "\u00A0"};
    const ReportTable t = MixedTable();
    const ReportTable back = Read(ProjectFileBytes(t), comma);
    // The cells stay as saved; the record follows the separators of today.
    EXPECT_EQ(back.Row(3).Cells, t.Row(3).Cells);
    EXPECT_EQ(back.Row(3).Details->Record.TokSRText, "Iср=57,75 А");
    EXPECT_EQ(t.Row(3).Details->Record.TokSRText, "Iср=57.75 А");
}

TEST(ProjectFile, FieldsAsDocumented)
{
    const nlohmann::json project = nlohmann::json::parse(ProjectFileBytes(MixedTable()));
    EXPECT_EQ(project["format"], "zomir-project");
    EXPECT_EQ(project["version"], 1);
    ASSERT_EQ(project["rows"].size(), 7u);
    const nlohmann::json& plain = project["rows"][0];
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain["cells"][0], "К-1");
    const nlohmann::json& fuse = project["rows"][3];
    EXPECT_EQ(fuse["cells"][0], "ТП-5а");
    EXPECT_EQ(fuse["circuit"]["transformerPower"], "400");
    EXPECT_EQ(fuse["circuit"]["windingScheme"], "T/Y-0");
    EXPECT_EQ(fuse["circuit"]["contactArcResistance"], "15");
    ASSERT_EQ(fuse["circuit"]["segments"].size(), 6u);
    EXPECT_EQ(fuse["circuit"]["segments"][0],
              (nlohmann::json{{"kind", "Кабель с бумажной изоляцией"}, {"material", "Алюминий"}, {"length", "20"},
                              {"parallel", "2"}, {"phaseSection", "120"}, {"neutralSection", "70"}}));
    EXPECT_EQ(fuse["deviceConfirmed"], true);
    EXPECT_EQ(fuse["device"]["circuitBreaker"], false);
    EXPECT_EQ(fuse["device"]["fuseType"], "НПН");
    EXPECT_EQ(fuse["device"]["fuseRating"], "6.3");
    EXPECT_EQ(fuse["device"]["fuseTime"], "Тср < 5 с");
    EXPECT_EQ(fuse["device"]["fuseSafetyFactor"], "1.05");
    EXPECT_FALSE(fuse.contains("record"));
}

// The particulars come back whole, and a second save writes the same bytes.
TEST(ProjectFile, ParticularsComeBack)
{
    ReportTable t = MixedTable();
    t.SetParticulars(GivenParticulars());
    const std::string bytes = ProjectFileBytes(t);
    const ReportTable back = Read(bytes);
    ASSERT_TRUE(back.Particulars().has_value());
    EXPECT_EQ(*back.Particulars(), GivenParticulars());
    EXPECT_EQ(ProjectFileBytes(back), bytes);
    // Particulars left as a new document has them (the default name, the usual roles) are
    // particulars all the same: the project keeps the user's choice of them.
    t.SetParticulars(DocumentParticulars{});
    EXPECT_EQ(Read(ProjectFileBytes(t)).Particulars(), DocumentParticulars{});
}

TEST(ProjectFile, ParticularsFieldsAsDocumented)
{
    ReportTable t = MixedTable();
    EXPECT_FALSE(nlohmann::json::parse(ProjectFileBytes(t)).contains("document"));
    t.SetParticulars(GivenParticulars());
    const nlohmann::json document = nlohmann::json::parse(ProjectFileBytes(t))["document"];
    EXPECT_EQ(document["designation"], "12-2027-ЭМ.РР");
    EXPECT_EQ(document["object"], "Жилой дом №3 по ул. «Садовая»");
    EXPECT_EQ(document["organisation"], "ООО «Проект»");
    EXPECT_EQ(document["stage"], "Р");
    ASSERT_EQ(document["signatures"].size(), 5u);
    EXPECT_EQ(document["signatures"][4], (nlohmann::json{{"role", "Утв."}, {"surname", "Петров"}, {"date", "02.01.2027"}}));
    EXPECT_EQ(document["frame"], false);
}

// A project written before the particulars existed reads as today: its report has none. So
// does one whose member was left out, and an okz load drops those the report had.
TEST(ProjectFileFlow, ReportWithoutParticularsHasNone)
{
    EXPECT_FALSE(Read(ProjectFileBytes(MixedTable())).Particulars().has_value());

    TempFolder dir;
    WriteBytes(dir / "old.zomir", ProjectFileBytes(MixedTable()));
    WriteBytes(dir / "a.okz", ReadBytes(Fixture("three.okz")));
    ReportModel model;
    model.EditTable().SetParticulars(GivenParticulars());
    RecordingMessages messages;
    ScriptedDialog openOld({dir / "old.zomir"});
    LoadReportFileInto(model, openOld, messages);
    EXPECT_FALSE(model.Table().Particulars().has_value());
    EXPECT_EQ(model.Table().Cell(0, 1), "Щит №2");

    model.EditTable().SetParticulars(GivenParticulars());
    ScriptedDialog openOkz({dir / "a.okz"});
    LoadReportFileInto(model, openOkz, messages);
    EXPECT_FALSE(model.Table().Particulars().has_value());
    EXPECT_TRUE(messages.entries.empty());
}

// Emptying the rows leaves the document as it was.
TEST(ProjectFileFlow, DeleteAllKeepsParticulars)
{
    ReportModel model;
    model.EditTable() = MixedTable();
    model.EditTable().SetParticulars(GivenParticulars());
    DeleteAllReportRows(model);
    EXPECT_EQ(model.Table().FilledRowCount(), 0);
    EXPECT_EQ(model.Table().Particulars(), GivenParticulars());
}

struct RefusedCase {
    const char* tag;
    std::string bytes;
    ProjectStatus status;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.tag; }

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, StatusAndMessage)
{
    const RefusedCase& c = GetParam();
    const ProjectContent content = ParseProjectFile(c.bytes, {});
    EXPECT_EQ(content.Status, c.status);
    EXPECT_TRUE(content.Rows.empty());
    EXPECT_FALSE(content.Particulars.has_value());
    EXPECT_EQ(ProjectStatusMessage(content), c.message);
}

const std::string kSaved = ProjectFileBytes(MixedTable());
const char* const kDamagedText = "Файл проекта Зомир поврежден. Отчет не изменен.";
const char* const kForeignText = "Этот файл не является проектом Зомир. Отчет не изменен.";

// The saved project with one text replaced.
std::string Edited(const std::string& from, const std::string& to)
{
    std::string bytes = kSaved;
    const std::size_t at = bytes.find(from);
    if (at == std::string::npos)
        throw std::logic_error("no " + from);
    return bytes.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTest,
    ::testing::Values(
        RefusedCase{"empty", "", ProjectStatus::Empty, "Файл проекта пуст. Отчет не изменен."},
        RefusedCase{"blanks_and_bom", "\xEF\xBB\xBF \r\n", ProjectStatus::Empty, "Файл проекта пуст. Отчет не изменен."},
        RefusedCase{"okz_file", ReadBytes(Fixture("three.okz")), ProjectStatus::Foreign, kForeignText},
        RefusedCase{"other_json", R"({"name": "К-1", "rows": []})", ProjectStatus::Foreign, kForeignText},
        RefusedCase{"json_array", R"([{"format": "zomir-project"}])", ProjectStatus::Foreign, kForeignText},
        RefusedCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), ProjectStatus::Foreign, kForeignText},
        RefusedCase{"cut_short", kSaved.substr(0, kSaved.size() / 2), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"invalid_utf8", Edited("\"Щит №2\"", "\"\xD9\xE8\xF2\""), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"no_version", Edited("\"version\": 1", "\"release\": 1"), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"version_zero", Edited("\"version\": 1", "\"version\": 0"), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"eleven_cells", Edited("\"К-1\",", ""), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"number_cell", Edited("\"К-1\"", "1"), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"bar_in_name", Edited("\"К-1\"", "\"К|1\""), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"outside_code_page", Edited("\"К-1\"", "\"К\u20B4\""), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"device_without_circuit", Edited("\"circuit\"", "\"scheme\""), ProjectStatus::Damaged,
                    kDamagedText},
        RefusedCase{"five_segments", Edited("\"segments\": [", "\"segments\": [1,"), ProjectStatus::Damaged,
                    kDamagedText},
        RefusedCase{"flag_as_text", Edited("\"deviceConfirmed\": true", "\"deviceConfirmed\": \"да\""),
                    ProjectStatus::Damaged, kDamagedText},
        // Inputs that no longer calculate: a length with a comma, a fuse rating not in the table.
        RefusedCase{"circuit_does_not_calculate", Edited("\"length\": \"80.5\"", "\"length\": \"80,5\""),
                    ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"device_does_not_calculate", Edited("\"fuseRating\": \"6.3\"", "\"fuseRating\": \"7\""),
                    ProjectStatus::Damaged, kDamagedText},
        // Particulars that do not read whole spoil the project as a row would.
        RefusedCase{"particulars_not_an_object", Edited("\"version\": 1,", "\"version\": 1, \"document\": \"Р\","),
                    ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"particulars_without_signatures",
                    Edited("\"version\": 1,", "\"version\": 1, \"document\": {\"designation\": \"1\", \"object\": \"\", "
                                            "\"name\": \"\", \"organisation\": \"\", \"stage\": \"\", \"frame\": true},"),
                    ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"particulars_four_signatures",
                    Edited("\"version\": 1,", "\"version\": 1, \"document\": {\"designation\": \"1\", \"object\": \"\", "
                                            "\"name\": \"\", \"organisation\": \"\", \"stage\": \"\", \"signatures\": "
                                            "[{\"role\": \"\", \"surname\": \"\", \"date\": \"\"}], \"frame\": true},"),
                    ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"newer_version", Edited("\"version\": 1", "\"version\": 2"), ProjectStatus::Newer,
                    "Проект записан более новой версией программы (версия формата 2). Эта версия читает проекты до "
                    "версии 1. Отчет не изменен."},
        RefusedCase{"far_newer_version", Edited("\"version\": 1", "\"version\": 18446744073709551615"),
                    ProjectStatus::Newer,
                    "Проект записан более новой версией программы (версия формата 2147483647). Эта версия читает "
                    "проекты до версии 1. Отчет не изменен."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.tag); });

// A newer project is refused whatever else it holds: its rows may follow rules of their own.
TEST(ProjectFile, NewerVersionRefusedBeforeItsRows)
{
    const ProjectContent content =
        ParseProjectFile(R"({"format": "zomir-project", "version": 7, "rows": "elsewhere"})", {});
    EXPECT_EQ(content.Status, ProjectStatus::Newer);
    EXPECT_EQ(content.Version, 7);
}

struct FormatCase {
    const char* name;
    ReportFileFormat chosen;
    ReportFileFormat written;
};

class SaveFormatTest : public ::testing::TestWithParam<FormatCase> {};

// The typed extension decides; a name without either takes the chosen type's.
TEST_P(SaveFormatTest, ExtensionThenChosenType)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatForSave(c.name, c.chosen), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveFormatTest,
    ::testing::Values(FormatCase{"отчет.zomir", ReportFileFormat::Okz, ReportFileFormat::Project},
                      FormatCase{"ОТЧЕТ.ZOMIR", ReportFileFormat::Okz, ReportFileFormat::Project},
                      FormatCase{"отчет.okz", ReportFileFormat::Project, ReportFileFormat::Okz},
                      FormatCase{"отчет.OKZ", ReportFileFormat::Project, ReportFileFormat::Okz},
                      FormatCase{"отчет.txt", ReportFileFormat::Project, ReportFileFormat::Project},
                      FormatCase{"отчет.txt", ReportFileFormat::Okz, ReportFileFormat::Okz},
                      FormatCase{"zomir", ReportFileFormat::Okz, ReportFileFormat::Okz}));

// A dialog that also says which type was chosen.
class TypedDialog : public ScriptedDialog {
public:
    TypedDialog(std::string name, ReportFileFormat chosen) : ScriptedDialog({std::move(name)}), chosen_(chosen) {}
    ReportFileFormat ChosenFormat() const override { return chosen_; }

private:
    ReportFileFormat chosen_;
};

// "Проект ТП-1" saved in a folder with Cyrillic letters and spaces under the project type,
// then loaded by the load flow: the same grid and the same inputs.
TEST(ProjectFileFlow, SaveAsProjectAndLoadBack)
{
    TempFolder dir;
    fs::create_directories(test::PathOf(dir / "Мои проекты"));
    const std::string name = dir / "Мои проекты/Проект ТП-1";
    RecordingMessages messages;
    TypedDialog save(name, ReportFileFormat::Project);
    const ReportWriteResult written = WriteReportFile(MixedTable(), save, messages);
    EXPECT_TRUE(written.Saved);
    EXPECT_EQ(written.Format, ReportFileFormat::Project);
    EXPECT_FALSE(written.DetailsLeftOut);
    EXPECT_EQ(ReadBytes(name), kSaved);

    ReportModel model;
    model.EditTable() = TableOf(kThree, 30);
    ScriptedDialog open({name});
    LoadReportFileInto(model, open, messages);
    EXPECT_TRUE(messages.entries.empty());
    ReportTable expected = MixedTable();
    expected.SetRowCount(kReportMinRows);
    EXPECT_EQ(model.Table(), expected);
    EXPECT_EQ(dir.Entries("Мои проекты"), std::vector<std::string>{"Проект ТП-1"});
}

// The okz file keeps the table alone and says so; without details nothing is left out.
TEST(ProjectFileFlow, OkzSaveOfPointsWithDetailsLeavesThemOut)
{
    TempFolder dir;
    RecordingMessages messages;
    TypedDialog okz(dir / "a.okz", ReportFileFormat::Project);
    const ReportWriteResult written = WriteReportFile(MixedTable(), okz, messages);
    EXPECT_EQ(written.Format, ReportFileFormat::Okz);
    EXPECT_TRUE(written.DetailsLeftOut);
    EXPECT_EQ(ReadBytes(dir / "a.okz"), ReportFileBytes(MixedTable()));

    TypedDialog plain(dir / "b.okz", ReportFileFormat::Okz);
    EXPECT_FALSE(WriteReportFile(TableOf(kThree), plain, messages).DetailsLeftOut);
    ScriptedDialog cancel({std::nullopt});
    EXPECT_FALSE(WriteReportFile(MixedTable(), cancel, messages).Saved);
    EXPECT_TRUE(messages.entries.empty());
}

struct LoadRefusedCase {
    const char* tag;
    const char* name;
    std::string bytes;
    std::string message;
};

void PrintTo(const LoadRefusedCase& c, std::ostream* os) { *os << c.tag; }

class LoadRefusedTest : public ::testing::TestWithParam<LoadRefusedCase> {};

// A project that does not read says why and leaves the report as it was; the dialog does not
// come back.
TEST_P(LoadRefusedTest, MessageAndTableUnchanged)
{
    const LoadRefusedCase& c = GetParam();
    TempFolder dir;
    WriteBytes(dir / c.name, c.bytes);
    ReportModel model;
    const ReportTable before = MixedTable();
    model.EditTable() = before;
    RecordingMessages messages;
    ScriptedDialog open({dir / c.name});
    LoadReportFileInto(model, open, messages);
    EXPECT_EQ(open.shown, 1);
    EXPECT_EQ(model.Table(), before);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.entries.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRefusedTest,
    ::testing::Values(
        LoadRefusedCase{"empty_project", "пустой.zomir", "", "Файл проекта пуст. Отчет не изменен."},
        LoadRefusedCase{"okz_named_as_project", "отчет.zomir", ReadBytes(Fixture("three.okz")), kForeignText},
        LoadRefusedCase{"json_named_as_okz", "данные.okz", R"({"points": 3})", kForeignText},
        LoadRefusedCase{"cut_short_project", "проект.zomir", kSaved.substr(0, 100), kDamagedText},
        LoadRefusedCase{"newer_project_named_as_okz", "проект.okz", Edited("\"version\": 1", "\"version\": 3"),
                        "Проект записан более новой версией программы (версия формата 3). Эта версия читает "
                        "проекты до версии 1. Отчет не изменен."}),
    [](const ::testing::TestParamInfo<LoadRefusedCase>& info) { return std::string(info.param.tag); });

} // namespace
} // namespace zomir
