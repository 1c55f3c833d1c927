// The pages of the HTML wizard. Each keeps its own values, loaded from the
// wizard's options before the sheet opens; the wizard's CommitOptions takes
// them back on Finish. A page that does not apply to the document is
// passed over in both directions.
#pragma once
#include "platform/ui/property_sheet.h"
#include "platform/ui/image_list.h"
#include <cstdint>
#include <string>

class HTML_WIZARD;
struct HTML_OPTIONS;

class HTML_WIZARD_PAGE_BASE : public PropertyPage {
    KV_DECLARE_DYNAMIC(HTML_WIZARD_PAGE_BASE)
public:
    HTML_WIZARD_PAGE_BASE(UINT templateId, HTML_WIZARD *wizard, HTML_OPTIONS *options);

    // False for a page that the document does not need: it is skipped.
    virtual bool Applies() const { return true; }
    // What a skipped page sets before it is passed over.
    virtual void OnSkipped() {}
    // The wizard buttons while the page is shown.
    virtual DWORD WizardButtons() const { return PSWIZB_BACK | PSWIZB_NEXT; }

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;

protected:
    HTML_WIZARD *wizard;
    HTML_OPTIONS *options; // the wizard's copy
};

// Page 1 (209): the destination folder.
class HTML_WIZARD_PAGE1 : public HTML_WIZARD_PAGE_BASE {
    KV_DECLARE_DYNCREATE(HTML_WIZARD_PAGE1)
public:
    static constexpr UINT IDD = 209;
    static constexpr int IDC_FOLDER = 4000, IDC_BROWSE = 4001;
    HTML_WIZARD_PAGE1() : HTML_WIZARD_PAGE1(nullptr, nullptr) {}
    HTML_WIZARD_PAGE1(HTML_WIZARD *wizard, HTML_OPTIONS *options);

    DWORD WizardButtons() const override { return PSWIZB_NEXT; }
    void DoDataExchange(DataExchange *dx) override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    BOOL PreTranslateMessage(MSG *msg) override; // Enter is swallowed
    void OnBrowse();

    std::string destination; // the folder as typed
    std::string startFolder; // the folder the wizard started with

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    enum class CHECK { NEXT, STAY, CANCELLED };
    // Validates the folder, offers to create it; Next skips that for an
    // existing root.
    CHECK CheckFolder(bool forNext);
    // False when the text cannot name a folder here; says why.
    bool IsUsablePath();
};

// Page 2 (210): image maps and attachments.
class HTML_WIZARD_PAGE2 : public HTML_WIZARD_PAGE_BASE {
    KV_DECLARE_DYNCREATE(HTML_WIZARD_PAGE2)
public:
    static constexpr UINT IDD = 210;
    static constexpr int IDC_IMAGE_MAP = 240, IDC_ATTACHED = 241, IDC_UNDERLINE = 242;
    HTML_WIZARD_PAGE2() : HTML_WIZARD_PAGE2(nullptr, nullptr) {}
    HTML_WIZARD_PAGE2(HTML_WIZARD *wizard, HTML_OPTIONS *options);

    bool Applies() const override;
    void OnSkipped() override { exportAttachedDiagrams = 0; }
    BOOL OnSetActive() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnImageMap();

    int createImageMap = 1, exportAttachedDiagrams = 1, underlineAttachedBoxes = 1;

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    void EnableOptions();
};

// Page 3 (211): PNG or JPG and the JPEG quality.
class HTML_WIZARD_PAGE3 : public HTML_WIZARD_PAGE_BASE {
    KV_DECLARE_DYNCREATE(HTML_WIZARD_PAGE3)
public:
    static constexpr UINT IDD = 211;
    static constexpr int IDC_PNG = 200, IDC_JPG = 201, IDC_LOW = 206, IDC_MEDIUM = 207, IDC_HIGH = 208;
    HTML_WIZARD_PAGE3() : HTML_WIZARD_PAGE3(nullptr, nullptr) {}
    HTML_WIZARD_PAGE3(HTML_WIZARD *wizard, HTML_OPTIONS *options);

    BOOL OnSetActive() override;
    void OnFormat(UINT id);
    void OnQuality(UINT id);

    int usePng = 0;
    int jpegQuality = 100;

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    void EnableQuality();
};

// Page 4 (212): one file or one per page, and the page map.
class HTML_WIZARD_PAGE4 : public HTML_WIZARD_PAGE_BASE {
    KV_DECLARE_DYNCREATE(HTML_WIZARD_PAGE4)
public:
    static constexpr UINT IDD = 212;
    static constexpr int IDC_ONE_FILE = 202, IDC_FILE_PER_PAGE = 203, IDC_THUMBNAILS = 204, IDC_TEXT_LABELS = 205,
                         IDC_TEMPLATE = 310, IDC_PREVIEW = 160;
    static constexpr UINT IDB_TEMPLATES = 2058;
    HTML_WIZARD_PAGE4() : HTML_WIZARD_PAGE4(nullptr, nullptr) {}
    HTML_WIZARD_PAGE4(HTML_WIZARD *wizard, HTML_OPTIONS *options);

    bool Applies() const override;
    void OnSkipped() override { filePerPage = 0; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnLayout(UINT id);
    void OnMapStyle(UINT id);
    void OnTemplateChange();

    int filePerPage = 1, thumbnails = 1, pageMapTemplate = 1;
    const ImageList &GetPreviews() const { return previews; }

protected:
    void OnPaint();
    KV_DECLARE_MESSAGE_MAP()

private:
    void EnableMapChoices();
    ImageList previews;
};

// The worksheets page (214).
class HTML_WIZARD_PAGEDATA : public HTML_WIZARD_PAGE_BASE {
    KV_DECLARE_DYNCREATE(HTML_WIZARD_PAGEDATA)
public:
    static constexpr UINT IDD = 214;
    static constexpr int IDC_DATA = 240, IDC_ANALYSIS = 241, IDC_WORK = 242;
    HTML_WIZARD_PAGEDATA() : HTML_WIZARD_PAGEDATA(nullptr, nullptr) {}
    HTML_WIZARD_PAGEDATA(HTML_WIZARD *wizard, HTML_OPTIONS *options);

    bool Applies() const override;
    void DoDataExchange(DataExchange *dx) override;

    int includeDataSheet = 1, includeAnalysisSheet = 1, includeWorkSheet = 1;
};

// The summary page (213).
class HTML_WIZARD_PAGE5 : public HTML_WIZARD_PAGE_BASE {
    KV_DECLARE_DYNCREATE(HTML_WIZARD_PAGE5)
public:
    static constexpr UINT IDD = 213;
    static constexpr int IDC_SUMMARY = 700;
    HTML_WIZARD_PAGE5() : HTML_WIZARD_PAGE5(nullptr, nullptr) {}
    HTML_WIZARD_PAGE5(HTML_WIZARD *wizard, HTML_OPTIONS *options);

    DWORD WizardButtons() const override { return PSWIZB_BACK | PSWIZB_FINISH; }
    BOOL OnSetActive() override;
};
