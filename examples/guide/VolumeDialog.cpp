// The guide's dialog: its template, the slider's set-up and style, and the two notifications.
#include "VolumeDialog.h"

#include <cstdio>

// [guide:template]
namespace {

constexpr DialogItemTemplate kItems[] = {
    // A trackbar placeholder: the slider takes it over in DoDataExchange.
    {IDC_VOLUME, L"msctls_trackbar32", L"", 10, 10, 200, 30, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
    {IDC_VOLUME_TEXT, L"static", L"", 10, 46, 200, 10, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {IDOK, L"button", L"OK", 160, 62, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr DialogTemplate kTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT,
    0,
    0,
    0,
    220,
    84,
    L"Volume",
    L"MS Shell Dlg",
    8,
    0,
    0,
    1,
    kItems,
};

}  // namespace
// [/guide:template]

CVolumeDialog::CVolumeDialog() = default;

const DialogTemplate& CVolumeDialog::Template() {
    return kTemplate;
}

// [guide:bind]
void CVolumeDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOLUME, m_volume);
    DDX_Control(pDX, IDC_VOLUME_TEXT, m_volumeText);
}
// [/guide:bind]

// [guide:init]
BOOL CVolumeDialog::OnInitDialog() {
    CDialog::OnInitDialog();  // binds the controls
    m_volume.SetCaption(L"Volume");
    // From 0 to 100 in steps of 0.1 (one decimal), starting at 25. Refused, and nothing changed, when the
    // range is empty, the precision out of bounds or the value outside the range.
    if (!m_volume.SetInitVals(0.0, 100.0, 1, 25.0)) {
        std::fprintf(stderr, "volume: the slider refused its initial values\n");
    }
    m_volume.SetBarColor(0xFF2E7D32);  // 0xAARRGGBB
    m_volume.SetFontAttributes(Gdiplus::FontStyleBold, L"DejaVu Sans");
    m_volume.SetTextAlignment(Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentCenter);
    m_volumeText.SetWindowText(m_volume.m_strValue.c_str());
    return TRUE;
}
// [/guide:init]

// [guide:notify]
BEGIN_MESSAGE_MAP(CVolumeDialog, CDialog)
ON_NOTIFY(Travik::TKN_THUMBTRACK, IDC_VOLUME, &CVolumeDialog::OnVolumeTrack)
ON_NOTIFY(Travik::TKN_THUMBPOSITION, IDC_VOLUME, &CVolumeDialog::OnVolumePosition)
END_MESSAGE_MAP()

// While the user drags or presses keys: the value (or only the hover state) changed.
void CVolumeDialog::OnVolumeTrack(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    m_volumeText.SetWindowText(m_volume.m_strValue.c_str());
    *pResult = 0;
}

// The press has ended: the value the user chose.
void CVolumeDialog::OnVolumePosition(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    m_committed.push_back(m_volume.GetPos());
    *pResult = 0;
}
// [/guide:notify]
