// Tests of the guide's dialog with the test kit: a headless session, real input, the slider's notifications and
// what the screen shows.
#include "TravikTesting.h"
#include "VolumeDialog.h"

#include <gtest/gtest.h>

#include <cstdio>

// [guide:test]
class VolumeDialogTest : public ::testing::Test {
protected:
    // The session comes first: it starts GDI+, which the dialog's slider needs when it is constructed.
    Travik::Testing::Session session{{.screenWidth = 800, .screenHeight = 600}};
    CVolumeDialog dialog;

    void SetUp() override {
        ASSERT_TRUE(dialog.CreateIndirect(&CVolumeDialog::Template()));
        ASSERT_TRUE(session.runUntilIdle());
    }
    // A point of the slider's client area, at a fraction of its width, on its vertical middle.
    POINT At(double fraction) const {
        CRect rc;
        dialog.m_volume.GetClientRect(&rc);
        return {static_cast<LONG>(rc.Width() * fraction), rc.Height() / 2};
    }
};

TEST_F(VolumeDialogTest, KeysStepTheValueAndTheTextFollows) {
    dialog.m_volume.SetFocus();
    session.key(VK_RIGHT);  // one step of the precision: 0.1
    EXPECT_DOUBLE_EQ(dialog.m_volume.GetPos(), 25.1);
    session.key(VK_END);
    EXPECT_DOUBLE_EQ(dialog.m_volume.GetPos(), 100.0);
    // Each key's release ends its press: the dialog heard two positions.
    EXPECT_EQ(dialog.m_committed, (std::vector<double>{25.1, 100.0}));
    CString text;
    dialog.m_volumeText.GetWindowText(text);
    EXPECT_EQ(std::wstring(text), dialog.m_volume.m_strValue);
}

TEST_F(VolumeDialogTest, DraggingTheThumbToTheLeftEndCommitsTheMinimum) {
    HWND slider = dialog.m_volume.m_hWnd;
    session.moveTo(slider, At(0.5));  // hovering first, as a person's pointer does
    session.press();
    session.moveTo(slider, At(0.0));
    session.release();
    ASSERT_EQ(dialog.m_committed.size(), 1u);
    EXPECT_DOUBLE_EQ(dialog.m_committed.back(), 0.0);
    EXPECT_DOUBLE_EQ(dialog.m_volume.GetPos(), 0.0);
}

TEST_F(VolumeDialogTest, TheBarHasTheDialogsColour) {
    // The bar (the track left of the thumb) is drawn in the colour set in OnInitDialog, shaded by its gradient:
    // green is the strongest channel there.
    dialog.m_volume.SetPos(100.0);
    ASSERT_TRUE(session.runUntilIdle());
    const std::uint32_t argb = session.pixel(dialog.m_volume.m_hWnd, At(0.3));
    const int red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
    EXPECT_GT(green, red);
    EXPECT_GT(green, blue);
    EXPECT_TRUE(session.savePng("volume-dialog.png"));
}
// [/guide:test]
