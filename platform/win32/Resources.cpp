// Modules and resources: the resource modules a program registers and the handles that name them.
//
// The program's own module is the first one registered; before any is registered, GetModuleHandleW(nullptr)
// still names the program, a module without resources.
#include "internal/Internal.h"

#include <algorithm>
#include <cwchar>

namespace Win32::detail {

namespace {

constexpr std::uintptr_t kFirstModule = 0x400000;
constexpr std::uintptr_t kModuleStep = 0x10000;

HINSTANCE ModuleHandle(std::size_t index) {
    return HandleOf<HINSTANCE>(kFirstModule + index * kModuleStep);
}

}  // namespace

const ResourceModule* ModuleOf(HINSTANCE instance) {
    WindowSystem& ws = System();
    if (ws.modules.empty())
        return nullptr;
    if (instance == nullptr)
        return ws.modules.front();
    auto value = reinterpret_cast<std::uintptr_t>(instance);
    if (value < kFirstModule || (value - kFirstModule) % kModuleStep != 0)
        return nullptr;
    std::size_t index = (value - kFirstModule) / kModuleStep;
    return index < ws.modules.size() ? ws.modules[index] : nullptr;
}

UINT ResourceId(LPCWSTR name) {
    if (name == nullptr)
        return 0;
    if (IS_INTRESOURCE(name))
        return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    if (name[0] != L'#')
        return 0;
    wchar_t* end = nullptr;
    unsigned long id = std::wcstoul(name + 1, &end, 10);
    return end != nullptr && *end == L'\0' && id <= 0xFFFF ? static_cast<UINT>(id) : 0;
}

}  // namespace Win32::detail

using namespace Win32::detail;

HINSTANCE RegisterResourceModule(const ResourceModule* resources) {
    if (resources == nullptr) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WindowSystem& ws = System();
    auto known = std::find(ws.modules.begin(), ws.modules.end(), resources);
    if (known != ws.modules.end())
        return ModuleHandle(static_cast<std::size_t>(known - ws.modules.begin()));
    ws.modules.push_back(resources);
    return ModuleHandle(ws.modules.size() - 1);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    if (name != nullptr)
        return nullptr;  // modules have no names here
    return HandleOf<HMODULE>(kFirstModule);
}

const ResourceModule* FindResourceModule(HINSTANCE instance) {
    return ModuleOf(instance);
}
