/*
 * Gives each class that uses the macros a constant record pointing to its base's record, so a
 * class can be identified or created at run time through data alone. The DECLARE_ macro goes in
 * the class and the matching IMPLEMENT_ macro in one source file.
 */
#pragma once

// CObject and its run-time class records: a class's name, size and base, and for a dynamically
// creatable class the function that makes one. The records are constant tables, one per class.

#include "win32/types.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    // The macros store 0xFFFF here for each class.
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    // The address of a static object is a constant, so the chain does not depend on the order in
    // which source files are initialised.
    const CRuntimeClass* m_pBaseClass;

    // Null for a class that is not dynamically creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
  public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& archive);

    BOOL IsKindOf(const CRuntimeClass* type) const;

  protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the class in its public section.
#define DECLARE_DYNAMIC(class_name)               \
  public:                                         \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

// The base must have a record of its own, or RUNTIME_CLASS does not compile.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, create)                               \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, \
                                                         create, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                    \
        return RUNTIME_CLASS(class_name);                                                         \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// Needs a default constructor; the new object belongs to the caller.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() {                \
        return new class_name;                           \
    }                                                    \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
