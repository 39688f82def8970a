/*
 * Finds the handler for a message by walking a class's message map and then those of its bases,
 * and routes commands and notifications through it. OnCmdMsg turns its arguments into an
 * AFX_MSGCALL, looks up an entry and runs its thunk. The maps are constant tables, each ended by
 * an entry with a null thunk.
 */
#include "AfxMsgMap.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr}};
// The null base function ends the walk; this is the root that maps chain to.
const AFX_MSGMAP kCmdTargetMap = {nullptr, &kNoEntries[0]};

// WM_COMMAND and WM_NOTIFY entries (plain and reflected) match by code and id; every other message by itself.
bool MatchesCodeAndId(UINT nMessage) {
    return nMessage == WM_COMMAND || nMessage == WM_NOTIFY || nMessage == WM_REFLECT_BASE + WM_COMMAND ||
           nMessage == WM_REFLECT_BASE + WM_NOTIFY;
}

bool IsReflected(UINT nMessage) {
    return nMessage >= WM_REFLECT_BASE;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    return &kCmdTargetMap;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP* AfxGetMessageMap(const CCmdTarget* pTarget) {
    return pTarget ? pTarget->GetMessageMap() : nullptr;
}

// The most derived map is searched first and the first match wins, so a derived class's entry
// hides its base's.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
    const bool byCode = MatchesCodeAndId(nMessage);
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e && e->pfnThunk; ++e) {
            if (e->nMessage != nMessage)
                continue;
            if (!byCode)
                return e;
            // A reflected entry belongs to the control itself and names no id.
            if (e->nCode == nCode && (IsReflected(nMessage) || (nID >= e->nID && nID <= e->nLastID)))
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    LRESULT lResult = 0;
    AFX_MSGCALL call{WM_COMMAND, MAKEWPARAM(WORD(nID), WORD(nCode)), 0, &lResult};
    // Only 16 bits are compared for commands, so a code of -1 is looked up as 0xFFFF.
    UINT code = static_cast<UINT>(nCode) & 0xFFFF;
    // A notification is marked by WM_NOTIFY in the high word of nCode, with pExtra pointing to an
    // AFX_NOTIFY.
    if (HIWORD(static_cast<DWORD>(nCode)) == WM_NOTIFY && pExtra) {
        // The full notification code comes from the header: WM_NOTIFY codes use all 32 bits.
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        call = {WM_NOTIFY, nID, reinterpret_cast<LPARAM>(pNotify->pNMHDR), pNotify->pResult};
        code = pNotify->pNMHDR->code;
    }
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), call.message, code, nID);
    if (!entry)
        return FALSE;
    // With pHandlerInfo the call is only a query: it names the target and runs no handler.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    return entry->pfnThunk(this, call);
}
