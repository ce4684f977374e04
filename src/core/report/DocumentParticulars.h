// SPDX-License-Identifier: MIT
// The particulars of the calculation note as a document of a design project: what its title
// block says (designation, object, name, organisation, stage, the signature rows) and whether
// the sheets carry the frame at all. A project keeps them beside its table; an okz report has
// none. Every field may stay empty.
#pragma once
#include <array>
#include <string>

namespace zomir {

inline constexpr const char* kDefaultDocumentName = "Расчет токов однофазного короткого замыкания";

// One row of the title block's signature area: "Разраб.", the surname, the date as typed.
struct SignatureRow {
    std::string Role;
    std::string Surname;
    std::string Date;
    bool operator==(const SignatureRow&) const = default;
};

// The first sheet's title block has five signature rows.
inline constexpr int kSignatureRows = 5;

struct DocumentParticulars {
    std::string Designation;   // the document's designation (шифр), e.g. "12-2027-ЭМ.РР"
    std::string Object;        // the object of construction the document belongs to
    std::string Name = kDefaultDocumentName;
    std::string Organisation;
    std::string Stage;         // "П", "Р", ...
    std::array<SignatureRow, kSignatureRows> Signatures{
        SignatureRow{"Разраб.", {}, {}}, SignatureRow{"Пров.", {}, {}}, SignatureRow{},
        SignatureRow{"Н. контр.", {}, {}}, SignatureRow{"ГИП", {}, {}}};
    // False: "без рамки", the plain sheets of a quick print.
    bool Frame = true;

    bool operator==(const DocumentParticulars&) const = default;
};

} // namespace zomir
