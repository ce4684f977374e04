// SPDX-License-Identifier: MIT
// Late-bound automation: objects whose members are called by name, values held as variants,
// and a registry of programmatic identifiers that attaches to a running server or starts a
// new one. Qt-free. Every failure is an AutomationError whose text reaches the error box.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/PlatformError.h"

namespace zomir {

class Dispatch;
class VariantArray;
using DispatchPtr = std::shared_ptr<Dispatch>;

enum class InvokeKind { Get, Put, Call };

// A value passed to or returned by a member: empty, Boolean, integer, UTF-8 text, an object
// or a two-dimensional array of variants. Arrays are immutable once built and shared, so
// handing one to a member passes it by reference.
class Variant {
public:
    enum class Type { Empty, Bool, Int, Text, Object, Array };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(static_cast<std::int32_t>(value)) {}
    Variant(const char* text) : value_(std::string(text)) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(DispatchPtr object);
    Variant(VariantArray array);

    Type GetType() const { return static_cast<Type>(value_.index()); }
    bool IsEmpty() const { return GetType() == Type::Empty; }

    // Conversions as a server coerces its arguments; a value of another type raises
    // "Type mismatch".
    bool ToBool() const;
    std::int32_t ToInt() const;
    const std::string& ToText() const;
    const DispatchPtr& ToObject() const;
    const VariantArray& ToArray() const;

    // Late-bound calls on the object this variant holds ("Variant does not reference an
    // automation object" otherwise).
    Variant Get(std::string_view member, std::initializer_list<Variant> args = {}) const;
    Variant Call(std::string_view member, std::initializer_list<Variant> args = {}) const;
    void Put(std::string_view member, const Variant& value) const;

    friend bool operator==(const Variant&, const Variant&);

private:
    std::variant<std::monostate, bool, std::int32_t, std::string, DispatchPtr,
                 std::shared_ptr<const VariantArray>>
        value_;
};

// A two-dimensional array of variants; both bounds start at 1.
class VariantArray {
public:
    VariantArray(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Element (row, col), 1-based; outside the bounds "Variant or safe array index out of bounds".
    const Variant& At(int row, int col) const { return items_[Index(row, col)]; }
    Variant& At(int row, int col) { return items_[Index(row, col)]; }

    bool operator==(const VariantArray&) const = default;

private:
    std::size_t Index(int row, int col) const;

    int rows_;
    int cols_;
    std::vector<Variant> items_;
};

// An automation object. Invoke resolves the member by name, ignoring case; for Put the last
// argument is the value to write.
class Dispatch : public std::enable_shared_from_this<Dispatch> {
public:
    virtual ~Dispatch() = default;
    virtual Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) = 0;
};

// The errors that a server raises for a failed call.
[[noreturn]] void ThrowUnknownMember(std::string_view member);  // "Method '%s' not supported ..."
[[noreturn]] void ThrowMemberNotFound();                         // a member called the wrong way
[[noreturn]] void ThrowBadParamCount();
[[noreturn]] void ThrowTypeMismatch();

// Member names compare without regard to ASCII case.
bool SameMemberName(std::string_view a, std::string_view b);

// Servers describe their members as a table; InvokeMember finds the member and calls its
// getter (for Get and Call) or its setter (for Put; index arguments, then the value).
template <class T>
struct MemberEntry {
    std::string_view name;
    Variant (T::*get)(std::span<const Variant> args);
    void (T::*put)(std::span<const Variant> index, const Variant& value);
};

template <class T, std::size_t N>
Variant InvokeMember(T& object, const MemberEntry<T> (&table)[N], std::string_view member,
                     InvokeKind kind, std::span<const Variant> args)
{
    for (const auto& entry : table) {
        if (!SameMemberName(entry.name, member))
            continue;
        if (kind == InvokeKind::Put) {
            if (entry.put == nullptr)
                ThrowMemberNotFound();
            if (args.empty())
                ThrowBadParamCount();
            (object.*entry.put)(args.first(args.size() - 1), args.back());
            return {};
        }
        if (entry.get == nullptr)
            ThrowMemberNotFound();
        return (object.*entry.get)(args);
    }
    ThrowUnknownMember(member);
}

// Checks the number of arguments a member received.
void ExpectArgCount(std::span<const Variant> args, std::size_t count);

// How one programmatic identifier is served.
struct ServerClass {
    // Whether the identifier resolves to a class on this desktop (a server is installed).
    std::function<bool()> installed;
    // The running instance, or nullptr when none runs.
    std::function<DispatchPtr()> activeObject;
    // Starts a new instance; raises AutomationError when it cannot.
    std::function<DispatchPtr()> create;
};

// Programmatic identifiers (compared without regard to case) and their servers.
class AutomationRegistry {
public:
    // Replaces any earlier registration of the identifier; returns it.
    std::optional<ServerClass> Register(const std::string& progId, ServerClass server);
    std::optional<ServerClass> Unregister(const std::string& progId);

    bool IsProgIdRegistered(const std::string& progId) const;
    // The running object of the class ("Operation unavailable" when none runs).
    DispatchPtr GetActiveObject(const std::string& progId) const;
    // A new instance of the class ("Invalid class string" for an unknown identifier).
    DispatchPtr CreateObject(const std::string& progId) const;

private:
    const ServerClass* Find(const std::string& progId) const;
    static std::string Key(const std::string& progId);

    std::map<std::string, ServerClass> classes_;
};

// The desktop's registry: created on first use with the servers this program ships
// (RegisterDesktopServers, defined beside those servers).
AutomationRegistry& SystemAutomationRegistry();
void RegisterDesktopServers(AutomationRegistry& registry);

// The class that the operating system itself serves under the identifier, when it has one:
// on Windows a class that COM knows by that programmatic identifier (AutomationWindows.cpp);
// elsewhere there is none (AutomationPosix.cpp).
std::optional<ServerClass> SystemServerClass(const std::string& progId);

// Puts a server in place for one scope and restores the earlier registration afterwards.
class ScopedServerRegistration {
public:
    ScopedServerRegistration(AutomationRegistry& registry, std::string progId, ServerClass server);
    ~ScopedServerRegistration();
    ScopedServerRegistration(const ScopedServerRegistration&) = delete;
    ScopedServerRegistration& operator=(const ScopedServerRegistration&) = delete;

private:
    AutomationRegistry& registry_;
    std::string progId_;
    std::optional<ServerClass> previous_;
};

} // namespace zomir
