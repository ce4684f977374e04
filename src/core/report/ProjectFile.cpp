// SPDX-License-Identifier: MIT
#include "report/ProjectFile.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/CodePage.h"
#include "common/PlatformError.h"
#include "report/PointDetails.h"
#include "system/System.h"

namespace zomir {

namespace {

using Json = nlohmann::ordered_json;

// The mark that tells a Zomir project from any other JSON.
constexpr const char* kFormatMark = "zomir-project";
constexpr std::string_view kExtension = ".zomir";

// A project whose structure is not what its version promises.
class DamagedProject : public std::runtime_error {
public:
    DamagedProject() : std::runtime_error("damaged project") {}
};

class SilentMessages : public MessageSink {
public:
    void Message(const std::string&) override {}
    bool WarningQuestion(const std::string&) override { return false; }
    void ErrorBox(const std::string&) override {}
};

// --- Writing -----------------------------------------------------------------------------

Json SegmentsJson(const CircuitInput& c)
{
    Json segments = Json::array();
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

Json CircuitJson(const CircuitInput& c)
{
    return {{"transformerPower", c.TransPowerText},
            {"windingScheme", c.WindKindText},
            {"segments", SegmentsJson(c)},
            {"contactArcResistance", c.RArcText}};
}

Json DeviceJson(const DeviceInput& d)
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

Json RowJson(const ReportRow& row)
{
    Json json = {{"cells", row.Cells}};
    if (row.Details) {
        json["circuit"] = CircuitJson(row.Details->Circuit);
        json["deviceConfirmed"] = row.Details->HasDevice;
        json["device"] = DeviceJson(row.Details->Device);
    }
    return json;
}

Json ParticularsJson(const DocumentParticulars& p)
{
    Json signatures = Json::array();
    for (const SignatureRow& row : p.Signatures)
        signatures.push_back({{"role", row.Role}, {"surname", row.Surname}, {"date", row.Date}});
    return {{"designation", p.Designation}, {"object", p.Object},           {"name", p.Name},
            {"organisation", p.Organisation}, {"stage", p.Stage},         {"signatures", std::move(signatures)},
            {"frame", p.Frame}};
}

// --- Reading -----------------------------------------------------------------------------

const Json& Member(const Json& object, const char* key)
{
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
    return cell.find_first_of("|\r\n") == std::string::npos && IsCp1251Text(cell);
}

ReportRow ReadRow(const Json& json, const NumberFormat& format)
{
    ReportRow row;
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
    if (!hasCircuit) {
        // Inputs come whole or not at all.
        if (json.contains("device") || json.contains("deviceConfirmed"))
            throw DamagedProject();
        return row;
    }
    auto details = std::make_shared<PointDetails>();
    details->Circuit = ReadCircuit(json["circuit"]);
    details->HasDevice = Flag(json, "deviceConfirmed");
    details->Device = ReadDevice(Member(json, "device"));
    SilentMessages silent;
    try {
        if (!RecalculatePoint(details->Circuit, details->HasDevice, details->Device, format, silent, details->Record))
            throw DamagedProject();
    } catch (const FloatingPointError&) {
        throw DamagedProject();
    }
    row.Details = std::move(details);
    return row;
}

// The first byte after blanks and a UTF-8 byte order mark; 0 when there is none.
char FirstSignificantByte(std::string_view bytes)
{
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
    Json rows = Json::array();
    for (int r = 0; r <= last; ++r)
        rows.push_back(RowJson(table.Row(r)));
    Json project = {{"format", kFormatMark}, {"version", kProjectFormatVersion}};
    if (table.Particulars())
        project["document"] = ParticularsJson(*table.Particulars());
    project["rows"] = std::move(rows);
    // The cells and inputs are UTF-8 throughout; a stray byte would not stop the save.
    return project.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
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
        for (const Json& row : rows)
            content.Rows.push_back(ReadRow(row, format));
        if (const auto document = project.find("document"); document != project.end())
            content.Particulars = ReadParticulars(*document);
    } catch (const DamagedProject&) {
        content.Rows.clear();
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
    case ProjectStatus::Newer:
        return "Проект записан более новой версией программы (версия формата " + std::to_string(content.Version) +
               "). Эта версия читает проекты до версии " + std::to_string(kProjectFormatVersion) +
               ". Отчет не изменен.";
    }
    return {};
}

bool HasProjectExtension(const std::string& fileName)
{
    if (fileName.size() < kExtension.size())
        return false;
    const std::string_view tail = std::string_view(fileName).substr(fileName.size() - kExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}

bool IsProjectFile(const std::string& fileName, std::string_view bytes)
{
    return HasProjectExtension(fileName) || FirstSignificantByte(bytes) == '{';
}

void SaveProjectFile(const ReportTable& table, const std::string& fileName, const TemporaryFileOpener& openTemporary)
{
    SaveFileBytes(fileName, ProjectFileBytes(table), openTemporary);
}

ProjectContent LoadProjectFile(const std::string& fileName, const NumberFormat& format)
{
    std::string bytes;
    if (const sys::ErrorCode error = sys::ReadWholeFile(fileName, bytes); error != 0)
        ThrowInOutError(error);
    return ParseProjectFile(bytes, format);
}

} // namespace zomir
