#pragma once
// The framework's whole interface: the window system, then the framework classes.

#include "Windows.h"

#include "AfxApp.h"
#include "AfxDC.h"
#include "AfxDialog.h"
#include "AfxGeometry.h"
#include "AfxMenu.h"
#include "AfxMsgMap.h"
#include "AfxObject.h"
#include "AfxString.h"
#include "AfxWnd.h"

// --- Standard controls' framework classes (CButton, CMFCButton, CMFCMenuButton, CStatic, CColorDialog) ---------
// BEGIN CONTROL CLASS HEADERS
#include "AfxButton.h"
#include "AfxColorDialog.h"
#include "AfxMFCButton.h"
#include "AfxStatic.h"
// END CONTROL CLASS HEADERS
