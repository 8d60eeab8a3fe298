#pragma once

// The resources one module file carries, kept in the order the file holds them, with the
// lookups by kind and name that FindResource, LoadString, LoadMenu and LoadIcon make. A module
// table holds one of these for every module it can load.

#include <optional>
#include <string>
#include <vector>

#include "win32/resource_dialog.h"
#include "win32/resource_menu.h"
#include "win32/resource_name.h"
#include "win32/resource_picture.h"
#include "win32/resource_strings.h"
#include "win32/resource_version.h"
#include "win32/types.h"

// The standard resource types, by the numbers a module's resource directory uses.
inline constexpr WORD RT_BITMAP = 2;
inline constexpr WORD RT_MENU = 4;
inline constexpr WORD RT_DIALOG = 5;
inline constexpr WORD RT_STRING = 6;
inline constexpr WORD RT_RCDATA = 10;
inline constexpr WORD RT_GROUP_ICON = 14;
inline constexpr WORD RT_VERSION = 16;

namespace hvw::win32 {

template <typename T>
struct NamedResource {
    NameOrOrdinal name;
    T value;
};

// Bytes under a type of the module's own, such as a built-in data file.
struct RawResource {
    NameOrOrdinal type;
    NameOrOrdinal name;
    std::vector<BYTE> bytes;
};

class ResourceModule {
  public:
    explicit ResourceModule(std::string file_name) : file_name_(std::move(file_name)) {}

    const std::string& FileName() const { return file_name_; }

    void AddDialog(NameOrOrdinal name, DialogTemplate dialog) {
        dialogs_.push_back({std::move(name), std::move(dialog)});
    }
    void AddMenu(NameOrOrdinal name, MenuResource menu) {
        menus_.push_back({std::move(name), std::move(menu)});
    }
    void AddIcon(NameOrOrdinal name, IconGroup icon) {
        icons_.push_back({std::move(name), std::move(icon)});
    }
    void AddBitmap(NameOrOrdinal name, Picture bitmap) {
        bitmaps_.push_back({std::move(name), std::move(bitmap)});
    }
    void AddStrings(const StringTable& strings) {
        strings_.insert(strings_.end(), strings.begin(), strings.end());
    }
    void AddRaw(RawResource raw) { raw_.push_back(std::move(raw)); }
    void SetVersion(VersionInfo version) { version_ = std::move(version); }

    const DialogTemplate* FindDialog(const NameOrOrdinal& name) const {
        return Find(dialogs_, name);
    }
    const MenuResource* FindMenu(const NameOrOrdinal& name) const { return Find(menus_, name); }
    const IconGroup* FindIcon(const NameOrOrdinal& name) const { return Find(icons_, name); }
    const Picture* FindBitmap(const NameOrOrdinal& name) const { return Find(bitmaps_, name); }
    const std::string* FindString(UINT id) const {
        for (const StringEntry& entry : strings_) {
            if (entry.id == id) {
                return &entry.text;
            }
        }
        return nullptr;
    }
    const std::vector<BYTE>* FindRaw(const NameOrOrdinal& type, const NameOrOrdinal& name) const {
        for (const RawResource& raw : raw_) {
            if (SameName(raw.type, type) && SameName(raw.name, name)) {
                return &raw.bytes;
            }
        }
        return nullptr;
    }
    const std::optional<VersionInfo>& Version() const { return version_; }

    // A string is found by its own id here, not by the block of sixteen that holds it.
    bool Has(const NameOrOrdinal& type, const NameOrOrdinal& name) const {
        if (!type.IsOrdinal()) {
            return FindRaw(type, name) != nullptr;
        }
        switch (type.Ordinal()) {
            case RT_DIALOG:
                return FindDialog(name) != nullptr;
            case RT_MENU:
                return FindMenu(name) != nullptr;
            case RT_GROUP_ICON:
                return FindIcon(name) != nullptr;
            case RT_BITMAP:
                return FindBitmap(name) != nullptr;
            case RT_STRING:
                return name.IsOrdinal() && FindString(name.Ordinal()) != nullptr;
            case RT_VERSION:
                return version_.has_value();
            default:
                return FindRaw(type, name) != nullptr;
        }
    }

    // In the order of the file: the shell counts icon groups this way for an icon index.
    const std::vector<NamedResource<IconGroup>>& IconGroups() const { return icons_; }
    const std::vector<NamedResource<DialogTemplate>>& Dialogs() const { return dialogs_; }
    const std::vector<NamedResource<MenuResource>>& Menus() const { return menus_; }
    const StringTable& Strings() const { return strings_; }

  private:
    template <typename T>
    static const T* Find(const std::vector<NamedResource<T>>& list, const NameOrOrdinal& name) {
        for (const NamedResource<T>& entry : list) {
            if (SameName(entry.name, name)) {
                return &entry.value;
            }
        }
        return nullptr;
    }

    std::string file_name_;
    std::vector<NamedResource<DialogTemplate>> dialogs_;
    std::vector<NamedResource<MenuResource>> menus_;
    std::vector<NamedResource<IconGroup>> icons_;
    std::vector<NamedResource<Picture>> bitmaps_;
    StringTable strings_;
    std::vector<RawResource> raw_;
    std::optional<VersionInfo> version_;
};

}  // namespace hvw::win32
