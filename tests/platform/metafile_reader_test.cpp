// Enhanced metafiles this layer writes open in another program that reads
// them: the converter of Debian's emf2svg package turns one into SVG with the
// drawing's shapes, text and bitmap. Skipped where the converter is absent.
#include "metafile_drawings.h"
#include "common/test_util.h"
#include "platform/metafile/enh_metafile_dc.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs program with the arguments; the SVG it wrote, or empty.
QString Convert(const QString &program, const QStringList &arguments, const std::string &svgPath)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QFile svg(QString::fromStdString(svgPath));
    return svg.open(QIODevice::ReadOnly) ? QString::fromUtf8(svg.readAll()) : QString();
}

void DrawAll(DeviceContext &dc)
{
    for (const auto &d : metafile_test::Drawings()) {
        dc.SaveDC();
        d.draw(dc);
        dc.RestoreDC(-1);
    }
}

} // namespace

TEST(MetafileReaders, EnhancedMetafileOpensInAnotherReader)
{
    const QString program = QStandardPaths::findExecutable("emf2svg-conv");
    if (program.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed";
    kvtest::TempFolder folder;
    const std::string path = folder.File("drawing.emf"), svgPath = folder.File("drawing.svg");
    EnhMetaFileDC recorder(nullptr, path.c_str(), nullptr, "Dorvin");
    DrawAll(recorder);
    std::unique_ptr<EnhMetaFile> picture(recorder.Close());
    ASSERT_TRUE(picture);
    const QString svg = Convert(program, {"-i", QString::fromStdString(path), "-o", QString::fromStdString(svgPath)}, svgPath);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("ellipse") || svg.contains("<path"));
    EXPECT_TRUE(svg.contains("Flowchart"));
    EXPECT_TRUE(svg.contains("<image")); // the bitmap
}
