// The Diagrammer's page of single boxes: the shape grid of the shape
// palette page with the choice between new flow steps and new Tree boxes.
// Choosing a shape (or clicking it again) arms a drag of one box of it,
// with a picture of the shape as the drag image.
#pragma once
#include "shape_palette_page.h"
#include "platform/ui/image_list.h"

class DIAGRAMMER_SHAPE_PAGE : public SHAPE_PALETTE_PAGE {
    KV_DECLARE_DYNAMIC(DIAGRAMMER_SHAPE_PAGE)
public:
    static constexpr UINT IDD = 135;
    static constexpr int IDC_FLOW = 200, IDC_TREE = 201;
    static constexpr UINT WMU_FLOW_OR_TREE = 2048; // to the Diagrammer: wParam 0 flow, 1 tree

    explicit DIAGRAMMER_SHAPE_PAGE(Window *parent);

    void InitPage() override;
    // The radios show the mode (0 flow, 1 tree).
    void SetFlowOrTree(int mode);
    int GetFlowOrTree() const { return flowOrTree; }

protected:
    LRESULT OnShapeChosenHere(WPARAM, LPARAM);
    LRESULT OnArmDrag(WPARAM, LPARAM);
    void OnFlowOrTree(UINT id);
    KV_DECLARE_MESSAGE_MAP()

private:
    void DrawDragImage();

    ImageList dragImage;
    int flowOrTree = 0;
};
