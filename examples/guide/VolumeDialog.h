#pragma once
// The guide's dialog: one Travik slider for a volume from 0 to 100 in tenths, with a text that follows it.

#include "Afx.h"
#include "TravikCtrl.h"

#include <vector>

// [guide:ids]
constexpr int IDC_VOLUME = 1001;
constexpr int IDC_VOLUME_TEXT = 1002;
// [/guide:ids]

// [guide:class]
class CVolumeDialog : public CDialog {
public:
    CVolumeDialog();

    // The dialog's template, for CreateIndirect or InitModalIndirect.
    static const DialogTemplate& Template();

    Travik::CTravikCtrlT<double> m_volume;
    CStatic m_volumeText;
    // The values the user let go of (TKN_THUMBPOSITION), in order.
    std::vector<double> m_committed;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnVolumeTrack(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnVolumePosition(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
// [/guide:class]
