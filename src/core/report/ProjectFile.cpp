// SPDX-License-Identifier: MIT
#include "report/ProjectFile.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/CodePage.h"
#include "common/FileBytes.h"
#include "common/PlatformError.h"
#include "report/PointDetails.h"
#include "report/ReportPoint.h"
#include "system/System.h"

namespace zomir {

namespace {

// Read into a JSON whose objects find their keys by a search tree: a foreign file with a
// hundred thousand keys in one object reads in well under a second (the ordered object finds
// each key by a linear search, which makes the parse quadratic in the keys). Written from the
// ordered one, so that the file keeps its keys in the order the format lists them.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The mark that tells a Zomir project from any other JSON.
constexpr const char* kFormatMark = "zomir-project";
// Must stay in lower case: HasProjectExtension folds only the file name before it compares.
constexpr std::string_view kExtension = ".zomir";

// A project whose structure is not what its version promises.
class DamagedProject : public std::runtime_error {
public:
    // The text is not shown to the user: ParseProjectFile catches the exception and reports
    // ProjectStatus::Damaged instead.
    DamagedProject() : std::runtime_error("damaged project") {}
};

class SilentMessages : public MessageSink {
public:
    void Message(const std::string&) override {}
    bool WarningQuestion(const std::string&) override { return false; }
    Answer YesNoCancelQuestion(const std::string&) override { return Answer::Cancel; }
    void ErrorBox(const std::string&) override {}
};

// --- Writing -----------------------------------------------------------------------------

OrderedJson SegmentsJson(const CircuitInput& c)
{
    OrderedJson segments = OrderedJson::array();
    for (int i = 0; i < kSegmentCount; ++i) {
        segments.push_back({{"kind", c.KindPerformLineText[i]},
                            {"material", c.StuffLineText[i]},
                            {"length", c.LengthLineText[i]},
                            {"parallel", c.QuanParLineText[i]},
                            {"phaseSection", c.FfLineText[i]},
                            {"neutralSection", c.FnLineText[i]}});
    }
    return segments;
}

OrderedJson CircuitJson(const CircuitInput& c)
{
    return {{"transformerPower", c.TransPowerText},
            {"windingScheme", c.WindKindText},
            {"segments", SegmentsJson(c)},
            {"contactArcResistance", c.RArcText}};
}

OrderedJson DeviceJson(const DeviceInput& d)
{
    return {{"circuitBreaker", d.AVSelected},
            {"releaseCurrentGiven", d.TokNRTicked},
            {"breakerRating", d.TokAVnomText},
            {"release", d.TokNRText},
            {"breakerSafetyFactor", d.KZAVText},
            {"fuseType", d.TypePPText},
            {"fuseRating", d.TokPPText},
            {"fuseSafetyFactor", d.KZPPText},
            {"fuseTime", d.TimePPText}};
}

OrderedJson RowJson(const ReportRow& row)
{
    OrderedJson json = {{"cells", row.Cells}};
    if (!row.Details)
        return json;
    json["circuit"] = CircuitJson(row.Details->Circuit);
    if (row.Details->DeviceAsShown) {
        // The number itself, never a text in the saving user's separators.
        const CalcRecord& record = row.Details->Record;
        json["deviceAsShown"] = {
            {"tripCurrent", record.TokSR}, {"tripTime", record.TimeSRText}, {"verdict", record.StatusDDText}};
    } else {
        json["deviceConfirmed"] = row.Details->HasDevice;
        json["device"] = DeviceJson(row.Details->Device);
    }
    return json;
}

// The oldest format version that holds every row: a program that reads version 1 keeps
// reading what needs nothing newer.
int VersionFor(const ReportTable& table, int last)
{
    for (int r = 0; r <= last; ++r)
        if (table.Row(r).Details && table.Row(r).Details->DeviceAsShown)
            return 2;
    return 1;
}

OrderedJson ParticularsJson(const DocumentParticulars& p)
{
    OrderedJson signatures = OrderedJson::array();
    for (const SignatureRow& row : p.Signatures)
        signatures.push_back({{"role", row.Role}, {"surname", row.Surname}, {"date", row.Date}});
    return {{"designation", p.Designation}, {"object", p.Object},           {"name", p.Name},
            {"organisation", p.Organisation}, {"stage", p.Stage},         {"signatures", std::move(signatures)},
            {"frame", p.Frame}};
}

// --- Reading -----------------------------------------------------------------------------

const Json& Member(const Json& object, const char* key)
{
    // Gives a reference into the parsed document, which must therefore outlive the result. A
    // missing key and a value that is no object both count as damage.
    if (!object.is_object())
        throw DamagedProject();
    const auto it = object.find(key);
    if (it == object.end())
        throw DamagedProject();
    return *it;
}

std::string Text(const Json& object, const char* key)
{
    const Json& value = Member(object, key);
    // Nothing is converted: the number 630 in place of the string "630" is damage. An empty string
    // is accepted, since a field may have been left blank.
    if (!value.is_string())
        throw DamagedProject();
    return value.get<std::string>();
}

bool Flag(const Json& object, const char* key)
{
    const Json& value = Member(object, key);
    if (!value.is_boolean())
        throw DamagedProject();
    return value.get<bool>();
}

CircuitInput ReadCircuit(const Json& json)
{
    CircuitInput c;
    c.TransPowerText = Text(json, "transformerPower");
    c.WindKindText = Text(json, "windingScheme");
    const Json& segments = Member(json, "segments");
    // The size has to be checked before the loop, because indexing a const JSON array past its end
    // is undefined.
    if (!segments.is_array() || segments.size() != static_cast<std::size_t>(kSegmentCount))
        throw DamagedProject();
    for (int i = 0; i < kSegmentCount; ++i) {
        const Json& s = segments[static_cast<std::size_t>(i)];
        c.KindPerformLineText[i] = Text(s, "kind");
        c.StuffLineText[i] = Text(s, "material");
        c.LengthLineText[i] = Text(s, "length");
        c.QuanParLineText[i] = Text(s, "parallel");
        c.FfLineText[i] = Text(s, "phaseSection");
        c.FnLineText[i] = Text(s, "neutralSection");
    }
    c.RArcText = Text(json, "contactArcResistance");
    return c;
}

DeviceInput ReadDevice(const Json& json)
{
    DeviceInput d;
    d.AVSelected = Flag(json, "circuitBreaker");
    d.TokNRTicked = Flag(json, "releaseCurrentGiven");
    d.TokAVnomText = Text(json, "breakerRating");
    d.TokNRText = Text(json, "release");
    d.KZAVText = Text(json, "breakerSafetyFactor");
    d.TypePPText = Text(json, "fuseType");
    d.TokPPText = Text(json, "fuseRating");
    d.KZPPText = Text(json, "fuseSafetyFactor");
    d.TimePPText = Text(json, "fuseTime");
    return d;
}

DocumentParticulars ReadParticulars(const Json& json)
{
    DocumentParticulars p;
    p.Designation = Text(json, "designation");
    p.Object = Text(json, "object");
    p.Name = Text(json, "name");
    p.Organisation = Text(json, "organisation");
    p.Stage = Text(json, "stage");
    const Json& signatures = Member(json, "signatures");
    if (!signatures.is_array() || signatures.size() != static_cast<std::size_t>(kSignatureRows))
        throw DamagedProject();
    for (int i = 0; i < kSignatureRows; ++i) {
        const Json& row = signatures[static_cast<std::size_t>(i)];
        p.Signatures[i] = SignatureRow{Text(row, "role"), Text(row, "surname"), Text(row, "date")};
    }
    p.Frame = Flag(json, "frame");
    return p;
}

// A cell that the grid takes from a report: the okz file must be able to write it again.
bool CellFits(const std::string& cell)
{
    // "A|B" is refused, as is a text with a line break in it.
    return cell.find_first_of("|\r\n") == std::string::npos && IsCp1251Text(cell);
}

// A row with its cells as its inputs give them now, in `format`'s separators; `recalculated`
// tells whether they show other values than the stored cells did.
ReportRow ReadRow(const Json& json, const NumberFormat& format, bool& recalculated)
{
    ReportRow row;
    recalculated = false;
    const Json& cells = Member(json, "cells");
    if (!cells.is_array() || cells.size() != static_cast<std::size_t>(kReportCols))
        throw DamagedProject();
    for (int k = 0; k < kReportCols; ++k) {
        const Json& cell = cells[static_cast<std::size_t>(k)];
        if (!cell.is_string())
            throw DamagedProject();
        row.Cells[k] = cell.get<std::string>();
        if (!CellFits(row.Cells[k]))
            throw DamagedProject();
    }
    const bool hasCircuit = json.contains("circuit");
    const bool hasDevice = json.contains("device") || json.contains("deviceConfirmed");
    const bool asShown = json.contains("deviceAsShown");
    if (!hasCircuit) {
        // Inputs come whole or not at all.
        if (hasDevice || asShown)
            throw DamagedProject();
        return row;
    }
    // The device's part comes either as inputs or as shown, never both.
    if (hasDevice == asShown)
        throw DamagedProject();
    auto details = std::make_shared<PointDetails>();
    details->Circuit = ReadCircuit(json["circuit"]);
    double tokSR = 0;
    std::string timeSR;
    std::string verdict;
    if (asShown) {
        const Json& shown = json["deviceAsShown"];
        const Json& current = Member(shown, "tripCurrent");
        if (!current.is_number() || !std::isfinite(current.get<double>()))
            throw DamagedProject();
        tokSR = current.get<double>();
        timeSR = Text(shown, "tripTime");
        verdict = Text(shown, "verdict");
        if (!CellFits(timeSR) || !CellFits(verdict))
            throw DamagedProject();
        details->DeviceAsShown = true;
    } else {
        details->HasDevice = Flag(json, "deviceConfirmed");
        details->Device = ReadDevice(Member(json, "device"));
    }
    SilentMessages silent;
    try {
        if (!RecalculatePoint(details->Circuit, details->HasDevice, details->Device, format, silent, details->Record))
            throw DamagedProject();
        if (asShown)
            ApplyShownDevice(details->Record, tokSR, timeSR, verdict, format);
        // The inputs are what the project keeps: the cells follow them, the name stays.
        const CalcRecord& record = details->Record;
        ReportRow calculated = MakeReportRow(row.Cells[0], record, format, details);
        recalculated = !SameShownValues(calculated, row);
        return calculated;
    } catch (const FloatingPointError&) {
        throw DamagedProject();
    }
}

// --- The shape of a file, before it is built ---------------------------------------------

// Built, every JSON value costs tens of bytes beside its text: 120 MB of bare numbers would
// want gigabytes. And when memory runs out halfway, the library frees its half-built value
// with a destructor that itself wants memory, and the program ends there. So the file's values
// and nesting are first counted in one pass that stores nothing, and a file that no project can
// be is never built.
//
// A point row of the writer holds 72 values: the row object, its cells array and 12 texts;
// the circuit object, its 2 texts, the segments array of 6 objects of 6 texts each and the arc
// resistance; the confirmation flag; the device object and its 9 fields. A row without inputs
// holds 14. A project of 25,000 points (58 MB) thus holds 1.8 million values; eight million is
// over four times that, the margin the 256 MB bound on the file leaves over those 58 MB.
constexpr std::size_t kLargestValueCount = 8'000'000;
// The writer nests six deep: the project, its rows, a row, the circuit, its segments, a
// segment. Ten times that is more than any project needs. The library parses and frees a value
// without recursion, but compares, copies and writes one recursively: at this depth none of
// that comes near the end of the stack.
constexpr std::size_t kDeepestNesting = 64;

enum class JsonShape { Fits, TooManyValues, TooDeep };

// The pass looks at the structural characters outside strings, not through the parser, whose
// reading alone takes three quarters of the time of the whole parse. In JSON every value but the first of
// its array or object follows a comma, so the values are the top one, one for each comma, and
// one for each array or object that is not empty; the nesting is the brackets left open. A
// string ends at the first quote that no backslash escapes, as the parser reads it. On bytes
// that are no JSON the counts are never below the parser's up to where it stops (it builds no
// further), and may run high after that: such a file is refused either way.
JsonShape ShapeOf(std::string_view bytes)
{
    std::size_t values = 1;
    std::size_t depth = 0;
    char last = 0;  // the last byte other than a blank; a string leaves its quote
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
        const char c = *p++;
        switch (c) {
        case '"':
            while (p != end && *p != '"')
                p += (*p == '\\' && end - p > 1) ? 2 : 1;
            if (p != end)
                ++p;
            break;
        case '[':
        case '{':
            if (++depth > kDeepestNesting)
                return JsonShape::TooDeep;
            ++values;
            break;
        case ',':
            // Checked here, where the count is exact for JSON (every empty array or object opened
            // before has been closed), and at the end; in between, the bound on the nesting keeps
            // it from running far.
            if (++values > kLargestValueCount)
                return JsonShape::TooManyValues;
            break;
        case ']':
        case '}':
            if (last == '[' || last == '{')
                --values;  // empty: the first value counted for it is not there
            if (depth > 0)
                --depth;
            break;
        case ' ':
            // The writer's indentation, most of the bytes outside strings.
            while (p != end && *p == ' ')
                ++p;
            continue;
        case '\t':
        case '\r':
        case '\n':
            continue;
        default:
            break;
        }
        last = c;
    }
    return values > kLargestValueCount ? JsonShape::TooManyValues : JsonShape::Fits;
}

// The first byte after blanks and a UTF-8 byte order mark; 0 when there is none.
char FirstSignificantByte(std::string_view bytes)
{
    // substr clips to the length of the input, so fewer than three bytes are no problem here.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    for (const char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c;
    return 0;
}

} // namespace

std::string ProjectFileBytes(const ReportTable& table)
{
    int last = table.RowCount() - 1;
    while (last >= 0 && table.Cell(0, last).empty())
        --last;
    OrderedJson rows = OrderedJson::array();
    for (int r = 0; r <= last; ++r)
        rows.push_back(RowJson(table.Row(r)));
    OrderedJson project = {{"format", kFormatMark}, {"version", VersionFor(table, last)}};
    if (table.Particulars())
        project["document"] = ParticularsJson(*table.Particulars());
    project["rows"] = std::move(rows);
    // The cells and inputs are UTF-8 throughout; a stray byte would not stop the save.
    return project.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

ProjectContent ParseProjectFile(std::string_view bytes, const NumberFormat& format)
{
    ProjectContent content;
    const char first = FirstSignificantByte(bytes);
    if (first == 0) {
        content.Status = ProjectStatus::Empty;
        return content;
    }
    if (first != '{') {
        content.Status = ProjectStatus::Foreign;
        return content;
    }
    switch (ShapeOf(bytes)) {
    case JsonShape::Fits:
        break;
    case JsonShape::TooManyValues:
        content.Status = ProjectStatus::TooManyValues;
        return content;
    case JsonShape::TooDeep:
        content.Status = ProjectStatus::TooDeep;
        return content;
    }
    // Cut short or not JSON after its first brace: it may have been a project.
    const Json project = Json::parse(bytes.begin(), bytes.end(), nullptr, false, false);
    if (project.is_discarded()) {
        content.Status = ProjectStatus::Damaged;
        return content;
    }
    const auto mark = project.find("format");
    if (!project.is_object() || mark == project.end() || *mark != kFormatMark) {
        content.Status = ProjectStatus::Foreign;
        return content;
    }
    const auto version = project.find("version");
    if (version == project.end() || !version->is_number_integer()) {
        content.Status = ProjectStatus::Damaged;
        return content;
    }
    // A version beyond int is newer all the same.
    const bool newer = version->is_number_unsigned()
                           ? version->get<std::uint64_t>() > static_cast<std::uint64_t>(kProjectFormatVersion)
                           : version->get<std::int64_t>() > kProjectFormatVersion;
    if (newer) {
        content.Status = ProjectStatus::Newer;
        content.Version = version->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX
                                                                                              : version->get<int>();
        return content;
    }
    content.Version = version->get<std::int64_t>() < 1 ? 0 : version->get<int>();
    if (content.Version < 1) {
        content.Status = ProjectStatus::Damaged;
        return content;
    }
    try {
        const Json& rows = Member(project, "rows");
        if (!rows.is_array())
            throw DamagedProject();
        content.Rows.reserve(rows.size());
        for (const Json& row : rows) {
            bool recalculated = false;
            content.Rows.push_back(ReadRow(row, format, recalculated));
            content.RecalculatedRows += recalculated ? 1 : 0;
        }
        if (const auto document = project.find("document"); document != project.end())
            content.Particulars = ReadParticulars(*document);
    } catch (const DamagedProject&) {
        content.Rows.clear();
        content.RecalculatedRows = 0;
        content.Particulars.reset();
        content.Status = ProjectStatus::Damaged;
        return content;
    }
    content.Status = ProjectStatus::Read;
    return content;
}

std::string ProjectStatusMessage(const ProjectContent& content)
{
    switch (content.Status) {
    case ProjectStatus::Read:
        return {};
    case ProjectStatus::Empty:
        return "Файл проекта пуст. Отчет не изменен.";
    case ProjectStatus::Foreign:
        return "Этот файл не является проектом Зомир. Отчет не изменен.";
    case ProjectStatus::Damaged:
        return "Файл проекта Зомир поврежден. Отчет не изменен.";
    case ProjectStatus::TooManyValues:
        static_assert(kLargestValueCount == 8'000'000, "the message names the bound");
        return "В файле больше 8 миллионов значений JSON: проектов такого объема не бывает. Отчет не изменен.";
    case ProjectStatus::TooDeep:
        return "В файле больше " + std::to_string(kDeepestNesting) +
               " уровней вложенности JSON: проектов такого строения не бывает. Отчет не изменен.";
    case ProjectStatus::Newer:
        return "Проект записан более новой версией программы (версия формата " + std::to_string(content.Version) +
               "). Эта версия читает проекты до версии " + std::to_string(kProjectFormatVersion) +
               ". Отчет не изменен.";
    }
    return {};
}

bool HasProjectExtension(const std::string& fileName)
{
    // Without this check the subtraction below would wrap for a short name such as "a.txt".
    if (fileName.size() < kExtension.size())
        return false;
    const std::string_view tail = std::string_view(fileName).substr(fileName.size() - kExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        // Folds ASCII letters by hand, so the result does not depend on the locale: "PLAN.ZOMIR"
        // matches.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}

bool IsProjectFile(const std::string& fileName, std::string_view bytes)
{
    // The name alone is enough, so an empty or broken .zomir file still reaches the project reader
    // and gets its message. The content test finds a project saved under another extension.
    return HasProjectExtension(fileName) || FirstSignificantByte(bytes) == '{';
}

void SaveProjectFile(const ReportTable& table, const std::string& fileName, const TemporaryFileOpener& openTemporary)
{
    // The bytes are complete before SaveFileBytes is called, so an exception while building them
    // leaves the existing file untouched.
    SaveFileBytes(fileName, ProjectFileBytes(table), openTemporary);
}

ProjectContent LoadProjectFile(const std::string& fileName, const NumberFormat& format)
{
    return ParseProjectFile(ReadReportFileBytes(fileName), format);
}

} // namespace zomir
