#pragma once
// CObject and run-time class information: every framework class knows its class name and its base class, so
// that IsKindOf can answer "is this object a CWnd?" without the language's RTTI.
//
// Sections: CRuntimeClass; CObject; the DECLARE_/IMPLEMENT_ macros and RUNTIME_CLASS; down-casts.

#include "TravikExport.h"
#include "WinTypes.h"

class CObject;

// One static record per class that declares itself dynamic. The records form a tree through m_pBaseClass;
// CObject's record is the root (its base is null).
struct TRAVIK_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                     // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();    // null unless the class is DECLARE_DYNCREATE
    const CRuntimeClass* m_pBaseClass;  // null for CObject

    // A new object of the class, or null when the class cannot be created dynamically.
    CObject* CreateObject() const;
    // Whether this class is pBaseClass or derives from it; false for a null argument.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class TRAVIK_API CObject {
public:
    static const CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

// Leaves the access at public, as the class's first lines expect.
#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                             \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, \
                                                         pfnNew, RUNTIME_CLASS(base_class_name)};                   \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                            \
        return RUNTIME_CLASS(class_name);                                                                           \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() {                \
        return new class_name;                           \
    }                                                    \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

// The object itself when it is of the class (or derives from it), null otherwise (also for a null object).
TRAVIK_API CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
