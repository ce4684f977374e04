// SPDX-License-Identifier: MIT
#include "export/Automation.h"

#include <cctype>

namespace zomir {

// Implements late-bound calls on variants and the lookup of servers by identifier. A Get, Call or
// Put on a Variant first extracts the object, then hands the member name, kind and arguments to
// its Invoke; wrong types, bounds and counts end in an AutomationError. The registry folds the
// ASCII case of identifiers, and its queries go through Find, which also asks whether the server
// is installed. ScopedServerRegistration swaps an entry for one scope and puts the earlier one
// back.
Variant::Variant(DispatchPtr object)
{
    if (object)
        value_ = std::move(object);
}

// Shared and const, so copying the variant copies a pointer and not the elements.
Variant::Variant(VariantArray array) : value_(std::make_shared<const VariantArray>(std::move(array))) {}

bool Variant::ToBool() const
{
    switch (GetType()) {
    case Type::Bool: return std::get<bool>(value_);
    case Type::Int: return std::get<std::int32_t>(value_) != 0;
    default: ThrowTypeMismatch();
    }
}

std::int32_t Variant::ToInt() const
{
    switch (GetType()) {
    case Type::Int: return std::get<std::int32_t>(value_);
    // An automation Boolean true is -1.
    case Type::Bool: return std::get<bool>(value_) ? -1 : 0;
    default: ThrowTypeMismatch();
    }
}

const std::string& Variant::ToText() const
{
    if (GetType() != Type::Text)
        ThrowTypeMismatch();
    return std::get<std::string>(value_);
}

const DispatchPtr& Variant::ToObject() const
{
    if (GetType() != Type::Object)
        throw AutomationError("Variant does not reference an automation object");
    return std::get<DispatchPtr>(value_);
}

const VariantArray& Variant::ToArray() const
{
    if (GetType() != Type::Array)
        ThrowTypeMismatch();
    return *std::get<std::shared_ptr<const VariantArray>>(value_);
}

// The span only views the caller's argument list, which ends with the calling expression; a member
// that keeps an argument must copy it.
Variant Variant::Get(std::string_view member, std::initializer_list<Variant> args) const
{
    return ToObject()->Invoke(member, InvokeKind::Get, std::span<const Variant>(args.begin(), args.size()));
}

Variant Variant::Call(std::string_view member, std::initializer_list<Variant> args) const
{
    return ToObject()->Invoke(member, InvokeKind::Call, std::span<const Variant>(args.begin(), args.size()));
}

void Variant::Put(std::string_view member, const Variant& value) const
{
    ToObject()->Invoke(member, InvokeKind::Put, std::span<const Variant>(&value, 1));
}

bool operator==(const Variant& a, const Variant& b)
{
    if (a.GetType() != b.GetType())
        return false;
    // Without this case two arrays with equal elements would differ, because the last line would
    // compare their pointers. Objects are compared that way: they are equal only when they are the
    // same instance.
    if (a.GetType() == Variant::Type::Array)
        return a.ToArray() == b.ToArray();
    return a.value_ == b.value_;
}

// Negative sizes become 0 before the product is taken. items_ is sized from rows_ and cols_, so it
// must stay declared after them.
VariantArray::VariantArray(int rows, int cols)
    : rows_(rows < 0 ? 0 : rows), cols_(cols < 0 ? 0 : cols),
      items_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_))
{
}

std::size_t VariantArray::Index(int row, int col) const
{
    if (row < 1 || row > rows_ || col < 1 || col > cols_)
        throw AutomationError("Variant or safe array index out of bounds");
    // Elements lie row by row: with 3 columns, element (2, 3) is at 1 * 3 + 2 = 5.
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col - 1);
}

void ThrowUnknownMember(std::string_view member)
{
    throw AutomationError("Method '" + std::string(member) + "' not supported by automation object");
}

void ThrowMemberNotFound() { throw AutomationError("Member not found"); }
void ThrowBadParamCount() { throw AutomationError("Invalid number of parameters"); }
void ThrowTypeMismatch() { throw AutomationError("Type mismatch"); }

void ExpectArgCount(std::span<const Variant> args, std::size_t count)
{
    if (args.size() != count)
        ThrowBadParamCount();
}

bool SameMemberName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Bytes from 0x80 up must match exactly, so UTF-8 letters outside ASCII are not
        // case-folded.
        if (x != y && (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)))
            return false;
    }
    return true;
}

std::string AutomationRegistry::Key(const std::string& progId)
{
    std::string key = progId;
    for (char& ch : key)
        if (static_cast<unsigned char>(ch) < 0x80)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

std::optional<ServerClass> AutomationRegistry::Register(const std::string& progId, ServerClass server)
{
    // The old entry has to go first, since emplace does not overwrite an existing key.
    auto previous = Unregister(progId);
    classes_.emplace(Key(progId), std::move(server));
    return previous;
}

std::optional<ServerClass> AutomationRegistry::Unregister(const std::string& progId)
{
    const auto it = classes_.find(Key(progId));
    if (it == classes_.end())
        return std::nullopt;
    ServerClass previous = std::move(it->second);
    classes_.erase(it);
    return previous;
}

// The installed callback runs on every lookup of a known identifier, so the answer can change
// while the entry stays. The returned pointer refers into the map and is valid until that entry is
// removed or replaced.
const ServerClass* AutomationRegistry::Find(const std::string& progId) const
{
    const auto it = classes_.find(Key(progId));
    if (it == classes_.end() || !it->second.installed || !it->second.installed())
        return nullptr;
    return &it->second;
}

bool AutomationRegistry::IsProgIdRegistered(const std::string& progId) const
{
    return Find(progId) != nullptr;
}

DispatchPtr AutomationRegistry::GetActiveObject(const std::string& progId) const
{
    const ServerClass* server = Find(progId);
    if (server == nullptr)
        throw AutomationError("Invalid class string");
    DispatchPtr object = server->activeObject ? server->activeObject() : nullptr;
    if (!object)
        throw AutomationError("Operation unavailable");
    return object;
}

DispatchPtr AutomationRegistry::CreateObject(const std::string& progId) const
{
    const ServerClass* server = Find(progId);
    if (server == nullptr)
        throw AutomationError("Invalid class string");
    if (!server->create)
        throw AutomationError("Class not registered");
    DispatchPtr object = server->create();
    if (!object)
        throw AutomationError("Server execution failed");
    return object;
}

AutomationRegistry& SystemAutomationRegistry()
{
    // Built once, on the first call; the servers are registered in a local registry, so the static
    // one is complete before a caller sees it.
    static AutomationRegistry registry = [] {
        AutomationRegistry r;
        RegisterDesktopServers(r);
        return r;
    }();
    return registry;
}

// The registration happens in the initializer of previous_, which uses registry_ and progId_;
// those two must stay declared before it.
ScopedServerRegistration::ScopedServerRegistration(AutomationRegistry& registry, std::string progId,
                                                   ServerClass server)
    : registry_(registry), progId_(std::move(progId)), previous_(registry_.Register(progId_, std::move(server)))
{
}

// Nested scopes for the same identifier must end in reverse order to restore the right entry, and
// the registry must outlive them.
ScopedServerRegistration::~ScopedServerRegistration()
{
    if (previous_)
        registry_.Register(progId_, std::move(*previous_));
    else
        registry_.Unregister(progId_);
}

} // namespace zomir
