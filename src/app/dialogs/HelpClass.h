// Opens the help pages (HTML in the Help folder beside the executable) in the user's browser.
#pragma once
#include <QString>
#include <functional>

class QWidget;

class HelpClass {
public:
    explicit HelpClass(QWidget* owner = nullptr);

    void showIndex_Click();  // F1 and Help > Index
    void showHelp_Click();   // Help > Contents and Help > Search

    // The page that a command opens, by its file name in the Help folder.
    static QString pagePath(const QString& page);

    // Shown when a page is missing or nothing could show it; a message box unless a test replaces it.
    std::function<void(const QString& text)> reportProblem;

    static constexpr const char* indexPage = "index.html";
    static constexpr const char* contentsPage = "contents.html";

    // Opens one page of the Help folder, or reports why it could not.
    void openPage(const QString& page);

private:
    QWidget* owner_;
};
