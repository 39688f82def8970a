// CTravikDlg: construction, data exchange, the message map, start-up of the controls and painting.

#include "TravikDlg.h"

#include <array>
#include <utility>

using Travik::TKN_THUMBPOSITION;

namespace {

// The texts of the position statics.
constexpr wchar_t kShortPosFormat[] = L"Slider thumb position is at %d";
// Two decimals whatever precision the slider has: 10.6 reads "10.60", and at precision 3 the third
// decimal is rounded off in the text.
constexpr wchar_t kDoublePosFormat[] = L"Slider thumb position is at %.2f";

// Faces of the buttons, as COLORREF values.
constexpr COLORREF kEnabledFace = RGB(152, 251, 152);
constexpr COLORREF kImageButtonFace = RGB(128, 128, 128);
constexpr COLORREF kOptionsFace = RGB(144, 238, 144);

}  // namespace

CTravikDlg::CTravikDlg() : CDialog(IDD, nullptr), clrPending(0xFF000000) {
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CTravikDlg::~CTravikDlg() = default;

// Runs first from CDialog::OnInitDialog, where DDX_Control attaches each member to its window; on
// later passes the member is already attached and is left alone. Every id here must exist in
// dialog template 103. "Bad Params" has no member, as nothing but its click is used.
void CTravikDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDER_SHORT, slShort);
    DDX_Control(pDX, IDC_SLIDER_DOUBLE, slDouble);
    DDX_Control(pDX, IDC_ENABLE_SLIDERS, btnEnable);
    DDX_Control(pDX, IDC_SHORT_POS, stShortPos);
    DDX_Control(pDX, IDC_DOUBLE_POS, stDoublePos);
    DDX_Control(pDX, IDC_SLIDER_TEST, slTest);
    DDX_Control(pDX, IDC_SLIDER_LONG, slLong);
    DDX_Control(pDX, IDC_NARROW, btnNarrow);
    DDX_Control(pDX, IDC_WIDEN, btnWiden);
    DDX_Control(pDX, IDC_MOVE_LEFT, btnLeft);
    DDX_Control(pDX, IDC_MOVE_RIGHT, btnRight);
    DDX_Control(pDX, IDC_SHORTER, btnShorter);
    DDX_Control(pDX, IDC_TALLER, btnTaller);
    DDX_Control(pDX, IDC_SLIDER_COLOR, btnColor);
    DDX_Control(pDX, IDC_TEST_OPTIONS, btnOptions);
    DDX_Control(pDX, IDC_PRECISION, btnPrecision);
}

// The Test and long sliders have no TKN_THUMBPOSITION entry, so their moves never reach
// OnThumbPosition, whose default case would answer them with a message box.
BEGIN_MESSAGE_MAP(CTravikDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_ENABLE_SLIDERS, &CTravikDlg::OnBnClickedEnableSliders)
ON_NOTIFY(TKN_THUMBPOSITION, IDC_SLIDER_SHORT, &CTravikDlg::OnThumbPosition)
ON_NOTIFY(TKN_THUMBPOSITION, IDC_SLIDER_DOUBLE, &CTravikDlg::OnThumbPosition)
ON_NOTIFY(NM_RCLICK, IDC_SLIDER_TEST, &CTravikDlg::OnNMRClickTest)
ON_BN_CLICKED(IDC_NARROW, &CTravikDlg::OnBnClickedNarrow)
ON_BN_CLICKED(IDC_WIDEN, &CTravikDlg::OnBnClickedWiden)
ON_BN_CLICKED(IDC_MOVE_LEFT, &CTravikDlg::OnBnClickedMoveLeft)
ON_BN_CLICKED(IDC_MOVE_RIGHT, &CTravikDlg::OnBnClickedMoveRight)
ON_BN_CLICKED(IDC_SHORTER, &CTravikDlg::OnBnClickedShorter)
ON_BN_CLICKED(IDC_TALLER, &CTravikDlg::OnBnClickedTaller)
ON_BN_CLICKED(IDC_SLIDER_COLOR, &CTravikDlg::OnBnClickedSliderColor)
ON_BN_CLICKED(IDC_TEST_OPTIONS, &CTravikDlg::OnBnClickedTestOptions)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_PRECISION, &CTravikDlg::OnBnClickedPrecision)
ON_BN_CLICKED(IDC_BAD_PARAMS, &CTravikDlg::OnBnClickedBadParams)
END_MESSAGE_MAP()

BOOL CTravikDlg::OnInitDialog() {
    CDialog::OnInitDialog();  // binds and subclasses the members

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // These calls need the windows that CDialog::OnInitDialog attached, and the texts come last
    // because they read back the positions set by InitSliders.
    InitSliders();
    InitButtons();
    ShowShortPos();
    ShowDoublePos();
    return TRUE;  // the dialog manager focuses the first tab stop, OK
}

void CTravikDlg::InitSliders() {
    // All four are valid; slLong keeps multiples of 100, so it starts at -500 within -10000000 ... 10000000.
    slShort.SetInitVals(0, 10, 0, 1);
    slShort.SetCaption(L"SHORT INT");
    slDouble.SetInitVals(0, 10000, 10, 10.6);
    slDouble.SetCaption(L"DOUBLE VALUES");
    // The arguments are minimum, maximum, precision and start value. This state also decides the
    // first timed tests: a minimum of -1 makes "Change Min & Max" go to -50.3 ... 345.6, and the
    // four letters of "Test" make "Change Caption" switch to the long caption.
    slTest.SetInitVals(-1, 1, 6, -0.567894);
    slTest.SetCaption(L"Test");
    slLong.SetInitVals(-10000015, 10000015, -2, -527);
    slLong.SetCaption(L"Min Height Slide");
}

void CTravikDlg::InitButtons() {
    btnEnable.SetImage(IDB_ENABLE_UNCHECKED);
    btnEnable.SetCheckedImage(IDB_ENABLE_CHECKED);
    btnEnable.SetFaceColor(kEnabledFace, FALSE);
    btnEnable.m_nFlatStyle = CMFCButton::BUTTONSTYLE_3D;
    // BM_SETCHECK sends no BN_CLICKED, so OnBnClickedEnableSliders does not run here; the face set
    // above and the slider, enabled by its template, already match the checked state.
    btnEnable.SendMessage(BM_SETCHECK, BST_CHECKED, 0);

    // The image buttons show no text: assistive technologies are told what each does.
    struct ImageButton {
        CMFCButton* button;
        UINT bitmap;
        const wchar_t* name;
        const wchar_t* description;
    };
    // The size must follow the number of rows: a row too few would leave a null button for the
    // loop to dereference, a row too many would not compile.
    const std::array<ImageButton, 7> imageButtons = {{
        {&btnNarrow, IDB_NARROW, L"Narrower", L"Makes the Test slider narrower on both sides"},
        {&btnWiden, IDB_WIDEN, L"Wider", L"Makes the Test slider wider on both sides"},
        {&btnLeft, IDB_MOVE_LEFT, L"Move Left", L"Moves the Test slider to the left"},
        {&btnRight, IDB_MOVE_RIGHT, L"Move Right", L"Moves the Test slider to the right"},
        {&btnShorter, IDB_SHORTER, L"Shorter", L"Lowers the top edge of the Test slider"},
        {&btnTaller, IDB_TALLER, L"Taller", L"Raises the top edge of the Test slider"},
        {&btnColor, IDB_SLIDER_COLOR, L"Slider Color", L"Chooses the bar colour of the Test slider"},
    }};
    for (const auto& [button, bitmap, name, description] : imageButtons) {
        ::SetAccessibleTextW(button->m_hWnd, name, description);
        button->SetImage(bitmap);
        button->SetFaceColor(kImageButtonFace, TRUE);
        // Fits the button to its image, so it has to come after SetImage; the size in the dialog
        // template gives way to it.
        button->SizeToContent();
        button->m_nFlatStyle = CMFCButton::BUTTONSTYLE_3D;
    }

    btnOptions.m_nAlignStyle = CMFCButton::ALIGN_CENTER;
    btnOptions.m_nFlatStyle = CMFCButton::BUTTONSTYLE_FLAT;
    btnOptions.SetFaceColor(kOptionsFace, FALSE);
    menuOptions.LoadMenu(IDR_MENU_OPTIONS);
    // The button keeps only a handle to the popup, which menuOptions owns; menuOptions is
    // therefore a member, and ToggleMenuCheck sets the check marks through it.
    btnOptions.m_hMenu = menuOptions.GetSubMenu(0)->GetSafeHmenu();
    btnOptions.m_bOSMenu = FALSE;
}

void CTravikDlg::ShowShortPos() {
    CString text;
    text.Format(kShortPosFormat, static_cast<int>(slShort.GetPos()));
    stShortPos.SetWindowText(text);
}

void CTravikDlg::ShowDoublePos() {
    CString text;
    text.Format(kDoublePosFormat, slDouble.GetPos());
    stDoublePos.SetWindowText(text);
}

void CTravikDlg::OnPaint() {
    if (!IsIconic()) {
        // The default painting validates the window itself, so the CPaintDC is made only on the
        // minimised path; a second one in the same WM_PAINT would find nothing left to paint.
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rect;
    GetClientRect(&rect);
    // Adding 1 before halving gives an odd spare pixel to the left and top: a width of 37 with a
    // 32-pixel icon puts x at 3.
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CTravikDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}
