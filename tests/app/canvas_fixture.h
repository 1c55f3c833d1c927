// Dorvin started offscreen in a large main window, with a flowchart saved
// as a main document file for the tests to open.
#pragma once
#include "app_fixture.h"
#include "views/diagram_view.h"
#include "app/doc_window.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/message_loop.h"

class CanvasTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        samplePath = config.File("orders.kvm");
        VANTO_DOC sample;
        ASSERT_TRUE(sample.OnNewDocument());
        kvtest::TypeDiagram(sample);
        ASSERT_TRUE(sample.OnSaveDocument(samplePath.c_str()));
    }
    void TearDown() override
    {
        if (app)
            Exit(app);
        AppTest::TearDown();
    }

    // Starts the program with the command line; without a file the start's
    // new diagram is left to the test.
    void StartLarge(const std::vector<std::string> &arguments = {})
    {
        app = Start(arguments);
        ASSERT_NE(app->GetMainWnd(), nullptr);
        app->GetMainWnd()->MoveWindow(0, 0, 1300, 1300);
    }
    // Starts the program on the sample file, as "dorvin orders.kvm" does.
    void OpenSample()
    {
        StartLarge({samplePath});
        const auto &documents = app->GetDocTemplates().front()->GetDocuments();
        ASSERT_EQ(documents.size(), 1u);
        document = dynamic_cast<VANTO_DOC *>(documents.front());
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetPathName(), samplePath);
        PumpWaitingMessages();
        canvas = dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS));
        ASSERT_NE(canvas, nullptr);
        window = dynamic_cast<DOC_WINDOW *>(document->docWindow);
        ASSERT_NE(window, nullptr);
    }
    DIAGRAM_MODEL &Model() { return document->model; }

    std::unique_ptr<DIAGRAM_APP> app;
    std::string samplePath;
    VANTO_DOC *document = nullptr;
    DIAGRAM_VIEW *canvas = nullptr;
    DOC_WINDOW *window = nullptr;
};
