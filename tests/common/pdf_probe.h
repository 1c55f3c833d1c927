// What poppler's tools read from a PDF file: its page count, a page's size
// in points and a page's text. For the tests of printing; header only, for
// test programs that link Qt.
#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>

namespace kvtest {

inline QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline int PdfPageCount(const std::string &path)
{
    const QString info = RunTool("pdfinfo", {QString::fromStdString(path)});
    const QRegularExpressionMatch m = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Width and height of page n (from 1), in points, rounded.
inline std::pair<int, int> PdfPageSize(const std::string &path, int page)
{
    const QString n = QString::number(page);
    const QString info = RunTool("pdfinfo", {"-f", n, "-l", n, QString::fromStdString(path)});
    const QRegularExpressionMatch m = QRegularExpression(R"(size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    if (!m.hasMatch())
        return {-1, -1};
    return {qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())};
}

inline std::string PdfPageText(const std::string &path, int page)
{
    const QString n = QString::number(page);
    return RunTool("pdftotext", {"-f", n, "-l", n, "-layout", QString::fromStdString(path), "-"}).toStdString();
}

} // namespace kvtest
