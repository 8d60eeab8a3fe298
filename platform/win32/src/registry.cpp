/*
 * Keeps an in-memory registry: a fixed set of root keys, each the top of a tree of nodes that hold
 * values and child keys. Handle calls turn a handle and a sub-key path into a node, check access
 * rights and answer with Win32 status codes; path calls start from a root's name and need neither
 * handle nor rights. Both end on the same nodes, so a change made one way shows in the other. An
 * open handle shares ownership of its node, so a deleted key stays in memory, marked as deleted,
 * while a handle still refers to it.
 */
#include "win32/registry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace hvw::win32 {
namespace {

struct RootEntry {
    HKEY handle;
    std::string_view name;
    std::string_view short_name;
};

// A root's position here is also its position in State::roots, which is what lets RootIndex lead
// from a handle to a node.
constexpr std::array<RootEntry, 5> kRoots{{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
    {HKEY_USERS, "HKEY_USERS", "HKU"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC"},
}};

// Handles are multiples of four, as Windows hands them out, and never reused, so that a stale
// handle fails instead of reaching another key.
constexpr HKEY kFirstHandle = 0x100;
// The first key opened gets 0x100, the next 0x104, and so on; closing a key does not give its
// number back.
constexpr HKEY kHandleStep = 4;

// Folds ASCII letters only, so bytes above 0x7F must match exactly when names are compared.
char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

std::optional<std::size_t> RootIndex(HKEY key) {
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        if (kRoots[i].handle == key) {
            return i;
        }
    }
    return std::nullopt;
}

// Adds the specific rights that the generic bits stand for, because Resolve compares specific bits
// only. A handle opened with GENERIC_READ, for instance, passes a check for KEY_QUERY_VALUE but
// not one for KEY_SET_VALUE.
REGSAM ExpandGenericAccess(REGSAM access) {
    if (access & (MAXIMUM_ALLOWED | GENERIC_ALL)) {
        access |= KEY_ALL_ACCESS;
    }
    if (access & GENERIC_READ) {
        access |= KEY_READ;
    }
    if (access & GENERIC_WRITE) {
        access |= KEY_WRITE;
    }
    return access;
}

// Splits "A\B\C" into its names; one trailing backslash is ignored, any other empty name fails.
LONG SplitSubKey(std::string_view sub_key, std::vector<std::string_view>& names) {
    names.clear();
    if (!sub_key.empty() && sub_key.back() == '\\') {
        sub_key.remove_suffix(1);
        // A lone backslash has no name in front of it, so it is not taken for the empty path.
        if (sub_key.empty()) {
            return ERROR_BAD_PATHNAME;
        }
    }
    while (!sub_key.empty()) {
        const std::size_t cut = sub_key.find('\\');
        const std::string_view name = sub_key.substr(0, cut);
        if (name.empty()) {
            return ERROR_BAD_PATHNAME;
        }
        if (!IsValidKeyName(name)) {
            return ERROR_INVALID_PARAMETER;
        }
        names.push_back(name);
        if (names.size() > kMaxKeyDepth) {
            return ERROR_INVALID_PARAMETER;
        }
        sub_key = cut == std::string_view::npos ? std::string_view{} : sub_key.substr(cut + 1);
        // Catches a second trailing backslash: "A\\" has lost one by now and is "A\", so nothing
        // is left after the cut. Without this test the loop would simply end and accept it.
        if (cut != std::string_view::npos && sub_key.empty()) {
            return ERROR_BAD_PATHNAME;
        }
    }
    return ERROR_SUCCESS;
}

// One key. Parents own their children through shared pointers and children point back with a raw
// pointer, so `parent` may only be followed on a key that is not deleted: a handle can keep a
// detached child alive after its parent is gone.
struct Node : std::enable_shared_from_this<Node> {
    std::string name;
    Node* parent = nullptr;
    // Roots are at depth 0. CreateKey uses this to limit the depth of the whole tree, not just the
    // length of one path.
    std::size_t depth = 0;
    bool deleted = false;
    std::vector<std::shared_ptr<Node>> children;
    std::vector<RegistryValue> values;

    // Compares without regard to ASCII case and returns null when there is no such child.
    Node* Child(std::string_view child_name) const {
        for (const auto& child : children) {
            if (SameName(child->name, child_name)) {
                return child.get();
            }
        }
        return nullptr;
    }

    // Does not look for an existing child, so callers must try Child first or the key ends up with
    // two children of one name. The returned pointer stays valid when `children` grows, since only
    // the shared pointers move.
    Node* AddChild(std::string_view child_name) {
        auto child = std::make_shared<Node>();
        child->name = std::string(child_name);
        child->parent = this;
        child->depth = depth + 1;
        children.push_back(child);
        return child.get();
    }

    // The result points into `values`, so adding or removing a value makes it unusable.
    RegistryValue* Value(std::string_view value_name) {
        for (auto& value : values) {
            if (SameName(value.name, value_name)) {
                return &value;
            }
        }
        return nullptr;
    }

    // Replacing a value keeps its position and the spelling it was first stored under; only type
    // and data change.
    void Put(RegistryValue value) {
        if (RegistryValue* existing = Value(value.name)) {
            existing->type = value.type;
            existing->data = std::move(value.data);
        } else {
            values.push_back(std::move(value));
        }
    }

    // Later values move down one place, which shifts the indexes that EnumValue uses.
    bool Remove(std::string_view value_name) {
        const auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) {
            return SameName(v.name, value_name);
        });
        if (it == values.end()) {
            return false;
        }
        values.erase(it);
        return true;
    }

    // Marks the whole subtree, because handles may be open on keys below the deleted one and
    // Resolve looks only at the flag of the node it reaches.
    void MarkDeleted() {
        deleted = true;
        for (const auto& child : children) {
            child->MarkDeleted();
        }
    }

    // Unlinks this key from its parent; handles still open on it see it as deleted.
    void Detach() {
        // Marking comes first because the erase may drop the last reference to this node, after
        // which no member may be touched. Roots have no parent, so callers must not detach one.
        MarkDeleted();
        auto& siblings = parent->children;
        siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto& sibling) { return sibling.get() == this; }));
    }
};

// `capacity` counts the terminator on the way in but not on the way out: "Run" needs a capacity of
// 4 and leaves 3. If the name does not fit, buffer and capacity stay unchanged.
bool CopyName(std::string_view text, CHAR* buffer, DWORD* capacity) {
    if (text.size() + 1 > *capacity) {
        return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    *capacity = static_cast<DWORD>(text.size());
    return true;
}

// Splits "HKEY_LOCAL_MACHINE\A\B" into the root's index and the names below it.
bool SplitPath(std::string_view path, std::size_t& root, std::vector<std::string_view>& names) {
    const std::size_t cut = path.find('\\');
    const auto handle = RootByName(path.substr(0, cut));
    const std::string_view rest =
        cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    // "HKLM" alone is a valid path to the root, but "HKLM\" is refused: its rest is empty although
    // a backslash was there.
    if (!handle || SplitSubKey(rest, names) != ERROR_SUCCESS ||
        (cut != std::string_view::npos && rest.empty())) {
        return false;
    }
    // The optional cannot be empty here, since RootByName only returns handles taken from kRoots.
    root = *RootIndex(*handle);
    return true;
}

}  // namespace

// Accepts the long or the short name in any case, so "hklm" and "HKEY_LOCAL_MACHINE" give the same
// handle.
std::optional<HKEY> RootByName(std::string_view name) {
    for (const RootEntry& entry : kRoots) {
        if (SameName(name, entry.name) || SameName(name, entry.short_name)) {
            return entry.handle;
        }
    }
    return std::nullopt;
}

// Returns an empty view for a handle that is not a root, including one that OpenKey returned.
std::string_view RootName(HKEY root) {
    const auto index = RootIndex(root);
    return index ? kRoots[*index].name : std::string_view{};
}

bool IsValidKeyName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxKeyNameLength &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

// Unlike a key name, a value name may be empty, which means the default value, and may contain
// backslashes. The explicit length of 3 is needed because the set starts with a zero byte, where a
// plain literal would end.
bool IsValidValueName(std::string_view name) {
    return name.size() <= kMaxValueNameLength &&
           name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

// The trees and the table of open handles. Roots are reached by index and do not appear in
// `handles`.
struct Registry::State {
    struct OpenKey {
        std::shared_ptr<Node> node;
        REGSAM access;
    };

    std::array<std::shared_ptr<Node>, kRoots.size()> roots;
    std::unordered_map<HKEY, OpenKey> handles;
    HKEY next_handle = kFirstHandle;

    State() {
        for (std::size_t i = 0; i < kRoots.size(); ++i) {
            roots[i] = std::make_shared<Node>();
            roots[i]->name = std::string(kRoots[i].name);
        }
    }

    // The key behind a handle, when the handle allows `needed`.
    LONG Resolve(HKEY key, REGSAM needed, Node** node) const {
        // Roots are open to every right. For other handles the rights are those stored when the
        // key was opened. The checks run in a fixed order: unknown handle, deleted key, then
        // missing rights.
        REGSAM access = KEY_ALL_ACCESS;
        if (const auto root = RootIndex(key)) {
            *node = roots[*root].get();
        } else if (const auto it = handles.find(key); it != handles.end()) {
            *node = it->second.node.get();
            access = it->second.access;
        } else {
            return ERROR_INVALID_HANDLE;
        }
        if ((*node)->deleted) {
            return ERROR_KEY_DELETED;
        }
        return (access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }

    // The key a Win32 call names by parent handle and sub-key path, and that path's names.
    LONG ResolveSubKey(HKEY parent, std::string_view sub_key, Node** node,
                       std::vector<std::string_view>& names) const {
        // Asks for no rights, so a handle with any access can serve as a starting point; callers
        // that change something check the right they need themselves.
        if (const LONG status = Resolve(parent, 0, node); status != ERROR_SUCCESS) {
            return status;
        }
        return SplitSubKey(sub_key, names);
    }

    // Does not look for an earlier handle, so opening a key twice gives two independent handles,
    // each with its own rights and each to be closed. shared_from_this requires a node owned by a
    // shared pointer, as roots and AddChild's nodes are.
    HKEY NewHandle(Node* node, REGSAM access) {
        const HKEY handle = next_handle;
        next_handle += kHandleStep;
        handles.emplace(handle, OpenKey{node->shared_from_this(), ExpandGenericAccess(access)});
        return handle;
    }

    // With no names it returns the starting node, so an empty sub-key path finds the key itself.
    Node* Find(Node* from, const std::vector<std::string_view>& names) const {
        for (const std::string_view name : names) {
            from = from->Child(name);
            if (!from) {
                return nullptr;
            }
        }
        return from;
    }

    Node* FindPath(std::string_view path) const {
        std::size_t root = 0;
        std::vector<std::string_view> names;
        return SplitPath(path, root, names) ? Find(roots[root].get(), names) : nullptr;
    }

    // Adds whatever keys are missing on the way down. The path starts at depth 0, so SplitSubKey's
    // limit on the number of names also limits the depth of the tree.
    Node* CreatePath(std::string_view path) {
        std::size_t root = 0;
        std::vector<std::string_view> names;
        if (!SplitPath(path, root, names)) {
            throw std::invalid_argument("not a registry key path: " + std::string(path));
        }
        Node* node = roots[root].get();
        for (const std::string_view name : names) {
            Node* child = node->Child(name);
            node = child ? child : node->AddChild(name);
        }
        return node;
    }
};

Registry::Registry() : state_(std::make_unique<State>()) {}
Registry::~Registry() = default;

// `result` is set to 0 before the lookup, so a failed call leaves no old handle there. The
// requested rights are granted as asked; the parent handle's own rights do not limit them.
LONG Registry::OpenKey(HKEY parent, std::string_view sub_key, HKEY* result, REGSAM access) {
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = 0;
    Node* node = nullptr;
    std::vector<std::string_view> names;
    if (const LONG status = state_->ResolveSubKey(parent, sub_key, &node, names);
        status != ERROR_SUCCESS) {
        return status;
    }
    node = state_->Find(node, names);
    if (!node) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = state_->NewHandle(node, access);
    return ERROR_SUCCESS;
}

LONG Registry::CreateKey(HKEY parent, std::string_view sub_key, HKEY* result, bool* created,
                         REGSAM access) {
    if (!result) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = 0;
    Node* node = nullptr;
    std::vector<std::string_view> names;
    if (const LONG status = state_->ResolveSubKey(parent, sub_key, &node, names);
        status != ERROR_SUCCESS) {
        return status;
    }
    // SplitSubKey limits only the names in this call; the parent's depth has to be added. A parent
    // at depth 10 and a path of 3 names would give a key at depth 13.
    if (node->depth + names.size() > kMaxKeyDepth) {
        return ERROR_INVALID_PARAMETER;
    }
    Node* existing = state_->Find(node, names);
    if (!existing) {
        // The right to create is needed only when a key is missing; an existing one opens without
        // it. The check comes before the first AddChild, so a refused call leaves no partial path
        // behind.
        if (const LONG status = state_->Resolve(parent, KEY_CREATE_SUB_KEY, &node);
            status != ERROR_SUCCESS) {
            return status;
        }
        for (const std::string_view name : names) {
            Node* child = node->Child(name);
            node = child ? child : node->AddChild(name);
        }
    }
    if (created) {
        *created = existing == nullptr;
    }
    *result = state_->NewHandle(existing ? existing : node, access);
    return ERROR_SUCCESS;
}

LONG Registry::CloseKey(HKEY key) {
    // Roots hold no entry in the table, so closing one succeeds and changes nothing. Any other
    // handle can be closed once; a second try finds no entry and fails.
    if (RootIndex(key)) {
        return ERROR_SUCCESS;
    }
    return state_->handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Null `data` makes this a size query that succeeds and stores the length in `size`. If the buffer
// is too small, as with 4 bytes for 10, `size` becomes 10, nothing is copied and the result is
// ERROR_MORE_DATA; `type` is filled in even then.
LONG Registry::QueryValue(HKEY key, std::string_view name, DWORD* type, BYTE* data, DWORD* size) {
    Node* node = nullptr;
    if (const LONG status = state_->Resolve(key, KEY_QUERY_VALUE, &node); status != ERROR_SUCCESS) {
        return status;
    }
    if (data && !size) {
        return ERROR_INVALID_PARAMETER;
    }
    const RegistryValue* value = node->Value(name);
    if (!value) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type) {
        *type = value->type;
    }
    const auto needed = static_cast<DWORD>(value->data.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) {
        std::copy(value->data.begin(), value->data.end(), data);
    }
    if (size) {
        *size = needed;
    }
    return ERROR_SUCCESS;
}

LONG Registry::SetValue(HKEY key, std::string_view name, DWORD type, const BYTE* data, DWORD size) {
    Node* node = nullptr;
    if (const LONG status = state_->Resolve(key, KEY_SET_VALUE, &node); status != ERROR_SUCCESS) {
        return status;
    }
    // Null data is allowed with size 0 and stores an empty value. The bytes are kept as given:
    // they are not checked against the type, and no terminator is added to strings.
    if ((!data && size != 0) || !IsValidValueName(name)) {
        return ERROR_INVALID_PARAMETER;
    }
    node->Put(RegistryValue{std::string(name), type, std::vector<BYTE>(data, data + size)});
    return ERROR_SUCCESS;
}

// Children are listed in the order they were added. Deleting a key moves later ones down, so a
// caller that deletes while counting upwards would skip some.
LONG Registry::EnumKey(HKEY key, DWORD index, CHAR* name, DWORD* name_size) {
    Node* node = nullptr;
    if (const LONG status = state_->Resolve(key, KEY_ENUMERATE_SUB_KEYS, &node);
        status != ERROR_SUCCESS) {
        return status;
    }
    if (!name || !name_size) {
        return ERROR_INVALID_PARAMETER;
    }
    if (index >= node->children.size()) {
        return ERROR_NO_MORE_ITEMS;
    }
    return CopyName(node->children[index]->name, name, name_size) ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

LONG Registry::EnumValue(HKEY key, DWORD index, CHAR* name, DWORD* name_size, DWORD* type,
                         BYTE* data, DWORD* data_size) {
    Node* node = nullptr;
    if (const LONG status = state_->Resolve(key, KEY_QUERY_VALUE, &node); status != ERROR_SUCCESS) {
        return status;
    }
    if (!name || !name_size || (data && !data_size)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (index >= node->values.size()) {
        return ERROR_NO_MORE_ITEMS;
    }
    const RegistryValue& value = node->values[index];
    // The name is copied before the data is checked, so a call that then fails for lack of data
    // space has already replaced `name_size` with the name's length. A caller that retries must
    // set it back to the buffer's capacity.
    if (!CopyName(value.name, name, name_size)) {
        return ERROR_MORE_DATA;
    }
    if (type) {
        *type = value.type;
    }
    const auto needed = static_cast<DWORD>(value.data.size());
    if (data && *data_size < needed) {
        *data_size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) {
        std::copy(value.data.begin(), value.data.end(), data);
    }
    if (data_size) {
        *data_size = needed;
    }
    return ERROR_SUCCESS;
}

LONG Registry::DeleteKey(HKEY parent, std::string_view sub_key) {
    Node* node = nullptr;
    std::vector<std::string_view> names;
    if (const LONG status = state_->ResolveSubKey(parent, sub_key, &node, names);
        status != ERROR_SUCCESS) {
        return status;
    }
    // An empty path would name the handle's own key, possibly a root, which Detach cannot unlink.
    // With at least one name the node found always has a parent.
    if (names.empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    node = state_->Find(node, names);
    if (!node) {
        return ERROR_FILE_NOT_FOUND;
    }
    // A key that still has children is not deleted here; DeleteTree removes a key together with
    // everything below it.
    if (!node->children.empty()) {
        return ERROR_ACCESS_DENIED;
    }
    node->Detach();
    return ERROR_SUCCESS;
}

LONG Registry::DeleteValue(HKEY key, std::string_view name) {
    Node* node = nullptr;
    if (const LONG status = state_->Resolve(key, KEY_SET_VALUE, &node); status != ERROR_SUCCESS) {
        return status;
    }
    return node->Remove(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

bool Registry::KeyExists(std::string_view path) const {
    return state_->FindPath(path) != nullptr;
}

// Rebuilds the path from the stored names, walking up from the key to its root. With a key created
// as "Software", "hkcu\SOFTWARE" gives "HKEY_CURRENT_USER\Software".
std::optional<std::string> Registry::CanonicalPath(std::string_view path) const {
    const Node* node = state_->FindPath(path);
    if (!node) {
        return std::nullopt;
    }
    std::string canonical = node->name;
    for (node = node->parent; node; node = node->parent) {
        canonical = node->name + '\\' + canonical;
    }
    return canonical;
}

// Returns a copy, so later changes to the registry do not affect it.
std::optional<RegistryValue> Registry::GetValue(std::string_view path,
                                                std::string_view name) const {
    Node* node = state_->FindPath(path);
    const RegistryValue* value = node ? node->Value(name) : nullptr;
    return value ? std::optional<RegistryValue>(*value) : std::nullopt;
}

void Registry::CreatePath(std::string_view path) {
    state_->CreatePath(path);
}

void Registry::PutValue(std::string_view path, RegistryValue value) {
    // Checked before CreatePath, so a bad name throws without creating any keys.
    if (!IsValidValueName(value.name)) {
        throw std::invalid_argument("not a registry value name: " + value.name);
    }
    state_->CreatePath(path)->Put(std::move(value));
}

void Registry::PutString(std::string_view path, std::string_view name, std::string_view text) {
    std::vector<BYTE> data(text.begin(), text.end());
    // The terminating zero is part of the stored data, so "abc" takes 4 bytes.
    data.push_back(0);
    PutValue(path, RegistryValue{std::string(name), REG_SZ, std::move(data)});
}

void Registry::PutDword(std::string_view path, std::string_view name, DWORD value) {
    std::vector<BYTE> data(4);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Lowest byte first, whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
        data[i] = static_cast<BYTE>(value >> (8 * i));
    }
    PutValue(path, RegistryValue{std::string(name), REG_DWORD, std::move(data)});
}

bool Registry::RemoveValue(std::string_view path, std::string_view name) {
    Node* node = state_->FindPath(path);
    return node && node->Remove(name);
}

// An empty list can mean either a key without children or no such key; KeyExists tells them apart.
std::vector<std::string> Registry::SubKeyNames(std::string_view path) const {
    std::vector<std::string> names;
    if (const Node* node = state_->FindPath(path)) {
        for (const auto& child : node->children) {
            names.push_back(child->name);
        }
    }
    return names;
}

std::vector<RegistryValue> Registry::Values(std::string_view path) const {
    const Node* node = state_->FindPath(path);
    return node ? node->values : std::vector<RegistryValue>{};
}

bool Registry::DeleteTree(std::string_view path) {
    Node* node = state_->FindPath(path);
    // Roots have no parent and cannot be removed, so they give false just like a missing key.
    if (!node || !node->parent) {
        return false;
    }
    node->Detach();
    return true;
}

// Counts handles on deleted keys too, until they are closed, but never the roots.
std::size_t Registry::OpenHandleCount() const {
    return state_->handles.size();
}

}  // namespace hvw::win32
