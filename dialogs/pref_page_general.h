// The General page of the Options dialog (template 148): the user's name,
// company and e-mail, the preferred units, where spelling and find show
// their results, and whether the startup dialog shows.
#pragma once
#include "pref_page.h"
#include <array>
#include <string>

class PREF_PAGE_GENERAL : public PREF_PAGE {
    KV_DECLARE_DYNAMIC(PREF_PAGE_GENERAL)
public:
    static constexpr UINT IDD = 148;
    static constexpr int IDC_STARTUP = 2000, IDC_UNITS = 2001, IDC_USER = 2002, IDC_COMPANY = 2003,
                         IDC_EMAIL = 2004, IDC_ON_DIAGRAM = 2005, IDC_IN_OUTLINE = 2006;

    PREF_PAGE_GENERAL();
    void SetValues(const PREFERENCES &preferences) override;
    void GetValues(PREFERENCES &preferences) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

    std::string companyName;
    std::string eMail;
    std::string unitName; // the chosen name of unitNames
    std::string userName;
    int32_t scope = 0;    // 0 on the diagram, 1 in the outline
    int32_t showStartupDialog = 1;
    std::array<std::string, 3> unitNames; // inches, centimetres, points: index = units

protected:
    void OnOnDiagram();
    void OnInOutline();
    KV_DECLARE_MESSAGE_MAP()
};
