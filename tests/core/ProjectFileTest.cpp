// SPDX-License-Identifier: MIT
// The Zomir project file: a table with and without point details written and read back, the
// files it refuses (empty, foreign, damaged, cut short, newer), the save and load flows with
// the choice of format, and names with Cyrillic letters and spaces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "ReportFileFixtures.h"
#include "TestCircuit.h"
#include "common/RecordingMessages.h"
#include "report/ProjectFile.h"
#include "report/ReportFile.h"
#include "support/RussianNumbers.h"

namespace zomir {
namespace {

using test::Breaker;
using test::Fuse;

// Points with and without details, a gap, Cyrillic names and texts.
ReportTable MixedTable()
{
    // Row 0 stays as TableOf fills it, "К-1" without details. The rows set below reach index 6,
    // which is why a saved MixedTable holds seven rows, 0 to 6. Edited looks for texts from these
    // points, such as "80.5" and "6.3", so changing one here means changing the refused cases too.
    ReportTable t = TableOf(kThree, 16);
    t.SetRow(1, PointRow("Щит №2", FeederCircuit(), true, Breaker("16", "10 (\"C\")", "1.1")));
    t.SetRow(3, PointRow("ТП-5а", FeederCircuit("20"), true, Fuse("НПН", "6.3", "Тср < 5 с", "1.05")));
    // A breaker's texts with hasDevice false: the point keeps device inputs that were not
    // confirmed, and they have to survive the file without counting as a device.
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
    // The loaded model has kReportMinRows rows, so the expected table takes that count before the
    // two are compared whole.
    expected.SetRowCount(kReportMinRows);
    EXPECT_EQ(Read(bytes), expected);
    // Writing the loaded table again has to give identical bytes, which also shows that the empty
    // rows added by the grid do not get into the file.
    EXPECT_EQ(ProjectFileBytes(Read(bytes)), bytes);
}

TEST(ProjectFile, PointsRecalculateWithTheSeparatorsOfTheLoad)
{
    const NumberFormat comma{",", "\u00A0"};
    const ReportTable t = MixedTable();
    const ProjectContent content = ParseProjectFile(ProjectFileBytes(t), comma);
    ASSERT_EQ(content.Status, ProjectStatus::Read);
    // The cells of the points with inputs follow the separators of today, as the record does;
    // the point read from an okz file keeps its cells. Only the separators differ: nothing
    // counts as recalculated.
    EXPECT_EQ(content.Rows[3].Cells, PointRow("ТП-5а", FeederCircuit("20"), true,
                                              Fuse("НПН", "6.3", "Тср < 5 с", "1.05"), comma)
                                         .Cells);
    EXPECT_EQ(content.Rows[3].Cells[10], "57,75");
    EXPECT_EQ(content.Rows[3].Details->Record.TokSRText, "Iср=57,75 А");
    EXPECT_EQ(t.Row(3).Details->Record.TokSRText, "Iср=57.75 А");
    EXPECT_EQ(content.Rows[0].Cells, t.Row(0).Cells);
    EXPECT_EQ(content.RecalculatedRows, 0);
}

// The window program's C numeric locale is "C", but a caller that left it Russian must not
// change a byte of either file, nor what a load recalculates from the project's texts.
TEST(ProjectFile, SameFilesAndRecordsUnderRussianNumbers)
{
    const ReportTable t = MixedTable();
    const std::string project = ProjectFileBytes(t);
    const std::string okz = ReportFileBytes(t);
    const ReportTable back = Read(project);
    const test::RussianNumbers russian;
    if (!russian.Active())
        GTEST_SKIP() << "the system has no Russian locale";
    EXPECT_EQ(ProjectFileBytes(t), project);
    EXPECT_EQ(ReportFileBytes(t), okz);
    const ReportTable backUnderRussian = Read(project);
    EXPECT_EQ(backUnderRussian, back);
    EXPECT_EQ(backUnderRussian.Row(3).Details->Record.TokSRText, "Iср=57.75 А");
}

TEST(ProjectFile, FieldsAsDocumented)
{
    // Parsed with the JSON library and not with ParseProjectFile: a key renamed in both writer and
    // reader would still pass the round trip, but it would fail here.
    const nlohmann::json project = nlohmann::json::parse(ProjectFileBytes(MixedTable()));
    EXPECT_EQ(project["format"], "zomir-project");
    EXPECT_EQ(project["version"], 1);
    // Fatal on purpose. The project is const, and the library's const operator[] does not check
    // for a missing index or key, so rows 0 and 3 may be read only once the size is known.
    ASSERT_EQ(project["rows"].size(), 7u);
    const nlohmann::json& plain = project["rows"][0];
    // A point without details is written with its cells and no other key.
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain["cells"][0], "К-1");
    const nlohmann::json& fuse = project["rows"][3];
    EXPECT_EQ(fuse["cells"][0], "ТП-5а");
    EXPECT_EQ(fuse["circuit"]["transformerPower"], "400");
    EXPECT_EQ(fuse["circuit"]["windingScheme"], "T/Y-0");
    EXPECT_EQ(fuse["circuit"]["contactArcResistance"], "15");
    // FeederCircuit fills three segments; the other three keep the default input's texts and are
    // written as well.
    ASSERT_EQ(fuse["circuit"]["segments"].size(), 6u);
    // The whole object is compared, so an extra or missing key fails too; the order of keys plays
    // no part. The length "20" is the argument MixedTable gives this point's FeederCircuit.
    EXPECT_EQ(fuse["circuit"]["segments"][0],
              (nlohmann::json{{"kind", "Кабель с бумажной изоляцией"}, {"material", "Алюминий"}, {"length", "20"},
                              {"parallel", "2"}, {"phaseSection", "120"}, {"neutralSection", "70"}}));
    EXPECT_EQ(fuse["deviceConfirmed"], true);
    EXPECT_EQ(fuse["device"]["circuitBreaker"], false);
    EXPECT_EQ(fuse["device"]["fuseType"], "НПН");
    EXPECT_EQ(fuse["device"]["fuseRating"], "6.3");
    EXPECT_EQ(fuse["device"]["fuseTime"], "Тср < 5 с");
    EXPECT_EQ(fuse["device"]["fuseSafetyFactor"], "1.05");
    // Results are not stored. The load calculates them again from the inputs, so a saved record
    // cannot disagree with its circuit.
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

// The tag becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique within the suite.
struct RefusedCase {
    const char* tag;
    std::string bytes;
    ProjectStatus status;
    std::string message;
};

// Without this GoogleTest has no printer for the struct and would show its raw bytes when a case
// fails.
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

// The starting point for the cut and edited cases. SaveAsProjectAndLoadBack checks that the save
// flow writes these same bytes.
const std::string kSaved = ProjectFileBytes(MixedTable());
const char* const kDamagedText = "Файл проекта Зомир поврежден. Отчет не изменен.";
const char* const kForeignText = "Этот файл не является проектом Зомир. Отчет не изменен.";

const char* const kTooManyValuesText =
    "В файле больше 8 миллионов значений JSON: проектов такого объема не бывает. Отчет не изменен.";
const char* const kTooDeepText =
    "В файле больше 64 уровней вложенности JSON: проектов такого строения не бывает. Отчет не изменен.";

// A project of 11 + `zeros` values whose rows hold, beside bare numbers, what a count of commas
// and brackets gets wrong when it is careless: empty arrays and objects, one with a blank
// inside, a string with commas, brackets and an escaped quote, and one that ends in an escaped
// backslash; `last` ends the rows.
std::string ManyValues(std::size_t zeros, const std::string& last = "")
{
    std::string bytes = R"({"format": "zomir-project", "version": 1, "rows": [[], {}, [ ], {"a": []}, "x,[{\"],", "\\")";
    bytes.reserve(bytes.size() + 2 * zeros + 2);
    for (std::size_t i = 0; i < zeros; ++i)
        bytes += ",0";
    return bytes + last + "]}";
}

// JSON nested `depth` deep: an object whose member opens the arrays, closed or cut short.
std::string Nested(std::size_t depth, bool closed = true)
{
    return "{\"a\": " + std::string(depth - 1, '[') + (closed ? std::string(depth - 1, ']') + "}" : "");
}

// The saved project with one text replaced.
std::string Edited(const std::string& from, const std::string& to)
{
    // Works on a copy, so kSaved stays whole for the other cases. Just the first match is
    // replaced: the "deviceConfirmed": true edit changes row 1 and leaves row 3. The match is by
    // bytes, so it depends on the writer's layout, such as the one space after a colon.
    std::string bytes = kSaved;
    const std::size_t at = bytes.find(from);
    // Stops while the cases are being built; otherwise an edit that found nothing would pass on a
    // valid project and fail later with a misleading status.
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
        // 8 million values in all are still parsed (and these rows are no rows); one more is not.
        RefusedCase{"values_at_bound", ManyValues(8'000'000 - 11), ProjectStatus::Damaged, kDamagedText},
        RefusedCase{"values_over_bound", ManyValues(8'000'000 - 10), ProjectStatus::TooManyValues, kTooManyValuesText},
        // The last value over the bound is nested in arrays after the last comma.
        RefusedCase{"values_over_bound_at_the_end", ManyValues(8'000'000 - 13, ",[[1]]"), ProjectStatus::TooManyValues,
                    kTooManyValuesText},
        // Refused before anything tells a project from other JSON.
        RefusedCase{"foreign_values_over_bound", "{\"points\"" + ManyValues(8'000'000 - 10).substr(9),
                    ProjectStatus::TooManyValues, kTooManyValuesText},
        RefusedCase{"nested_at_bound", Nested(64), ProjectStatus::Foreign, kForeignText},
        RefusedCase{"nested_over_bound", Nested(65), ProjectStatus::TooDeep, kTooDeepText},
        RefusedCase{"million_brackets", Nested(1'000'000, false), ProjectStatus::TooDeep, kTooDeepText},
        RefusedCase{"brackets_in_a_text", "{\"a\": \"\\\"" + std::string(100, '[') + "\"}", ProjectStatus::Foreign,
                    kForeignText},
        RefusedCase{"newer_version", Edited("\"version\": 1", "\"version\": 3"), ProjectStatus::Newer,
                    "Проект записан более новой версией программы (версия формата 3). Эта версия читает проекты до "
                    "версии 2. Отчет не изменен."},
        RefusedCase{"far_newer_version", Edited("\"version\": 1", "\"version\": 18446744073709551615"),
                    ProjectStatus::Newer,
                    "Проект записан более новой версией программы (версия формата 2147483647). Эта версия читает "
                    "проекты до версии 2. Отчет не изменен."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.tag); });

// A newer project is refused whatever else it holds: its rows may follow rules of their own.
TEST(ProjectFile, NewerVersionRefusedBeforeItsRows)
{
    // The rows are a text and not a list, so a reader that checked them before the version could
    // not arrive at Newer.
    const ProjectContent content =
        ParseProjectFile(R"({"format": "zomir-project", "version": 7, "rows": "elsewhere"})", {});
    EXPECT_EQ(content.Status, ProjectStatus::Newer);
    EXPECT_EQ(content.Version, 7);
}

// Commas and brackets in the texts are no values: a name of a few million commas and a hundred
// brackets, which is a project like any other, reads back.
TEST(ProjectFile, TextsAreNotCountedAsValues)
{
    const std::string name = std::string(8'000'001, ',') + std::string(100, '[') + "\"}";
    const ReportTable t = TableOf({Row({name, "1"}), PointRow("Щит №2", FeederCircuit(), false, {})});
    EXPECT_EQ(Read(ProjectFileBytes(t)), t);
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

// The cases go by number, since file names with dots are not valid test names. Case of letters
// does not matter in the extension, ".txt" decides nothing, and "zomir" without a dot is a plain
// name, so the chosen okz type stands.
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
    // No extension, so the type chosen in the dialog makes this a project.
    const std::string name = dir / "Мои проекты/Проект ТП-1";
    RecordingMessages messages;
    TypedDialog save(name, ReportFileFormat::Project);
    const ReportWriteResult written = WriteReportFile(MixedTable(), save, messages);
    EXPECT_TRUE(written.Saved);
    EXPECT_EQ(written.Format, ReportFileFormat::Project);
    EXPECT_FALSE(written.DetailsLeftOut);
    EXPECT_EQ(ReadBytes(name), kSaved);

    ReportModel model;
    // The model starts with another table of its own, so the load has to replace the rows and not
    // add to them.
    model.EditTable() = TableOf(kThree, 30);
    // The same name without an extension is opened, so the format has to be recognised from the
    // content.
    ScriptedDialog open({name});
    LoadReportFileInto(model, open, messages);
    // Covers the save as well, since both flows report to the same recorder.
    EXPECT_TRUE(messages.entries.empty());
    ReportTable expected = MixedTable();
    expected.SetRowCount(kReportMinRows);
    EXPECT_EQ(model.Table(), expected);
    // The file has exactly the typed name, with no extension added, and no temporary file is left
    // beside it.
    EXPECT_EQ(dir.Entries("Мои проекты"), std::vector<std::string>{"Проект ТП-1"});
}

// The okz file keeps the table alone and says so; without details nothing is left out.
TEST(ProjectFileFlow, OkzSaveOfPointsWithDetailsLeavesThemOut)
{
    TempFolder dir;
    RecordingMessages messages;
    // The typed ".okz" wins over the chosen project type, and that is what costs the points their
    // details.
    TypedDialog okz(dir / "a.okz", ReportFileFormat::Project);
    const ReportWriteResult written = WriteReportFile(MixedTable(), okz, messages);
    EXPECT_EQ(written.Format, ReportFileFormat::Okz);
    EXPECT_TRUE(written.DetailsLeftOut);
    EXPECT_EQ(ReadBytes(dir / "a.okz"), ReportFileBytes(MixedTable()));

    TypedDialog plain(dir / "b.okz", ReportFileFormat::Okz);
    EXPECT_FALSE(WriteReportFile(TableOf(kThree), plain, messages).DetailsLeftOut);
    // No name stands for a cancelled dialog: nothing is saved and, as the check below shows,
    // nothing is reported.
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
    // One showing means the flow ended with the refusal and did not ask for another file.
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
                        "проекты до версии 2. Отчет не изменен."}),
    [](const ::testing::TestParamInfo<LoadRefusedCase>& info) { return std::string(info.param.tag); });


// --- A point whose device part is kept as shown, and the cells that follow the inputs -------

using OrderedJson = nlohmann::ordered_json;

CircuitInput Substation(const char* power)
{
    CircuitInput in = FeederCircuit();
    in.TransPowerText = power;
    return in;
}

// A point with inputs at 630 kVA, a point whose device is as shown and a point without a device
// whose line is long enough for grouped values (above a thousand milliohms).
ReportTable Points(const NumberFormat& format, const char* power = "630", const char* length = "1500")
{
    ReportTable t;
    t.SetRow(0, PointRow("ТП-630", Substation(power), true, Breaker("16", "10 (\"C\")", "1.1"), format));
    t.SetRow(1, AsShownRow("Щит-7", ShortFeeder(), format));
    t.SetRow(2, PointRow("К-9", FeederCircuit(length), false, {}, format));
    return t;
}

ReportTable Rows(ProjectContent content)
{
    ReportModel model;
    ApplyReportFile(model, ReportFileContent{std::move(content.Rows), false});
    return model.Table();
}

TEST(ProjectFile, DeviceAsShownWrittenAndReadBack)
{
    const ReportTable t = Points({});
    const std::string bytes = ProjectFileBytes(t);
    const OrderedJson project = OrderedJson::parse(bytes);
    // Older programs refuse it as newer rather than read a device they do not know.
    EXPECT_EQ(project["version"], 2);
    const OrderedJson& shown = project["rows"][1];
    EXPECT_FALSE(shown.contains("device"));
    EXPECT_FALSE(shown.contains("deviceConfirmed"));
    EXPECT_EQ(shown["circuit"]["segments"][0]["length"], "30");
    ASSERT_TRUE(shown["deviceAsShown"]["tripCurrent"].is_number());
    EXPECT_EQ(shown["deviceAsShown"]["tripCurrent"].get<double>(), t.Row(1).Details->Record.TokSR);
    EXPECT_EQ(shown["deviceAsShown"]["tripTime"], "Тср < 5 с");
    EXPECT_EQ(shown["deviceAsShown"]["verdict"], t.Row(1).Details->Record.StatusDDText);

    const ProjectContent content = ParseProjectFile(bytes, {});
    ASSERT_EQ(content.Status, ProjectStatus::Read);
    EXPECT_EQ(content.RecalculatedRows, 0);
    const ReportTable back = Rows(content);
    EXPECT_EQ(back, t);
    // Not taken for a point from an okz file, and still what its row showed.
    ASSERT_NE(back.Row(1).Details, nullptr);
    EXPECT_TRUE(back.Row(1).Details->DeviceAsShown);
    EXPECT_EQ(back.Row(1).Cells[11], "Тср < 5 с");
    EXPECT_EQ(ProjectFileBytes(back), bytes);
}

struct ShownEditCase {
    const char* tag;
    std::function<void(OrderedJson& row)> edit;
};

void PrintTo(const ShownEditCase& c, std::ostream* os) { *os << c.tag; }

class DamagedShownTest : public ::testing::TestWithParam<ShownEditCase> {};

TEST_P(DamagedShownTest, RefusedAsDamaged)
{
    OrderedJson project = OrderedJson::parse(ProjectFileBytes(Points({})));
    GetParam().edit(project["rows"][1]);
    const ProjectContent content = ParseProjectFile(project.dump(), {});
    EXPECT_EQ(content.Status, ProjectStatus::Damaged);
    EXPECT_TRUE(content.Rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DamagedShownTest,
    ::testing::Values(
        ShownEditCase{"also_device_inputs",
                      [](OrderedJson& row) {
                          row["deviceConfirmed"] = true;
                          row["device"] = OrderedJson::parse(kSaved)["rows"][1]["device"];
                      }},
        ShownEditCase{"without_circuit", [](OrderedJson& row) { row.erase("circuit"); }},
        ShownEditCase{"without_device_part", [](OrderedJson& row) { row.erase("deviceAsShown"); }},
        ShownEditCase{"trip_current_as_text", [](OrderedJson& row) { row["deviceAsShown"]["tripCurrent"] = "693"; }},
        ShownEditCase{"no_verdict", [](OrderedJson& row) { row["deviceAsShown"].erase("verdict"); }},
        ShownEditCase{"bar_in_time", [](OrderedJson& row) { row["deviceAsShown"]["tripTime"] = "Тср | 5 с"; }},
        ShownEditCase{"not_an_object", [](OrderedJson& row) { row["deviceAsShown"] = OrderedJson::array(); }}),
    [](const ::testing::TestParamInfo<ShownEditCase>& info) { return std::string(info.param.tag); });

struct RecalculationCase {
    const char* tag;
    NumberFormat saved;
    std::function<void(OrderedJson& rows)> edit;
    NumberFormat loaded;
    int recalculated;
    std::function<ReportTable(const NumberFormat&)> expected;
};

void PrintTo(const RecalculationCase& c, std::ostream* os) { *os << c.tag; }

class LoadRecalculationTest : public ::testing::TestWithParam<RecalculationCase> {};

// A project whose inputs or cells were changed outside the program: the rows take the cells
// that their inputs give, in the separators of the load, and the count says how many showed
// other values.
TEST_P(LoadRecalculationTest, CellsFollowTheInputs)
{
    const RecalculationCase& c = GetParam();
    OrderedJson project = OrderedJson::parse(ProjectFileBytes(Points(c.saved)));
    c.edit(project["rows"]);
    const ProjectContent content = ParseProjectFile(project.dump(2), c.loaded);
    ASSERT_EQ(content.Status, ProjectStatus::Read);
    EXPECT_EQ(content.RecalculatedRows, c.recalculated);
    const ReportTable expected = c.expected(c.loaded);
    const ReportTable back = Rows(content);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(back.Row(r).Cells, expected.Row(r).Cells) << "row " << r;
        // What the note's point blocks show is what the grid shows.
        ASSERT_NE(back.Row(r).Details, nullptr);
        EXPECT_EQ(MakeReportRow(back.Row(r).Cells[0], back.Row(r).Details->Record, c.loaded).Cells,
                  back.Row(r).Cells);
    }
}

const NumberFormat kDots{".", ","};
const NumberFormat kCommas{",", "\u00A0"};

void NoEdit(OrderedJson&) {}
ReportTable At630(const NumberFormat& f) { return Points(f); }
ReportTable At400(const NumberFormat& f) { return Points(f, "400"); }

INSTANTIATE_TEST_SUITE_P(
    Projects, LoadRecalculationTest,
    ::testing::Values(
        RecalculationCase{"unchanged", kDots, NoEdit, kDots, 0, At630},
        RecalculationCase{"power_630_to_400", kDots,
                          [](OrderedJson& rows) { rows[0]["circuit"]["transformerPower"] = "400"; }, kDots, 1, At400},
        RecalculationCase{"two_rows_edited", kDots,
                          [](OrderedJson& rows) {
                              rows[0]["circuit"]["transformerPower"] = "400";
                              rows[2]["circuit"]["segments"][0]["length"] = "300";
                          },
                          kDots, 2, [](const NumberFormat& f) { return Points(f, "400", "300"); }},
        // A cell typed over by hand shows what the inputs give again.
        RecalculationCase{"current_cell_edited", kDots, [](OrderedJson& rows) { rows[0]["cells"][9] = "9999"; },
                          kDots, 1, At630},
        RecalculationCase{"shown_time_cell_edited", kDots,
                          [](OrderedJson& rows) { rows[1]["cells"][11] = "Тср < 0,4 с"; }, kDots, 1, At630},
        RecalculationCase{"shown_trip_current_edited", kDots,
                          [](OrderedJson& rows) { rows[1]["deviceAsShown"]["tripCurrent"] = 100.5; }, kDots, 1,
                          [](const NumberFormat& f) {
                              ReportTable t = Points(f);
                              t.SetCell(10, 1, f.DecimalSeparator == "." ? "100.5" : "100,5");
                              return t;
                          }},
        // Only the saving user's separators differ: the cells take today's, nothing counts.
        RecalculationCase{"saved_with_commas_loaded_with_dots", kCommas, NoEdit, kDots, 0, At630},
        RecalculationCase{"saved_with_dots_loaded_with_commas", kDots, NoEdit, kCommas, 0, At630},
        RecalculationCase{"saved_with_commas_and_edited", kCommas,
                          [](OrderedJson& rows) { rows[0]["circuit"]["transformerPower"] = "400"; }, kDots, 1,
                          At400}),
    [](const ::testing::TestParamInfo<RecalculationCase>& info) { return std::string(info.param.tag); });

// The load flow hands the count on; an okz file has none.
TEST(ProjectFileFlow, LoadSaysHowManyRowsWereRecalculated)
{
    TempFolder dir;
    OrderedJson project = OrderedJson::parse(ProjectFileBytes(Points({})));
    project["rows"][0]["circuit"]["transformerPower"] = "400";
    WriteBytes(dir / "правка.zomir", project.dump(2));
    WriteBytes(dir / "отчет.okz", ReportFileBytes(Points({})));
    ReportModel model;
    RecordingMessages messages;
    ScriptedDialog open({dir / "правка.zomir", dir / "отчет.okz"});
    EXPECT_EQ(LoadReportFileInto(model, open, messages), 1);
    EXPECT_EQ(model.Table().Row(0).Cells, Points({}, "400").Row(0).Cells);
    EXPECT_EQ(LoadReportFileInto(model, open, messages), 0);
    EXPECT_TRUE(messages.entries.empty());
}

} // namespace
} // namespace zomir
