#pragma once

// The about box: names the program and what it is for, with a link to the
// maker's web site.

#include <QUrl>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace valdrix::app {

class AboutBox : public QWidget {
    Q_OBJECT
public:
    // Opens a web address in the user's browser; its result is ignored.
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit AboutBox(QWidget* parent = nullptr);

    // Tests replace the browser; an empty opener restores it.
    void setUrlOpener(UrlOpener opener);

    static QUrl webAddress();

    // Its widgets, top to bottom.
    QLabel* titleLabel;
    QFrame* barPanel;
    QLabel* purposeLabel;
    QLabel* creditLabel;
    QLabel* linkLabel;
    QLabel* versionLabel; // the version and the licence
    QPushButton* closeButton;

public slots:
    void onLinkClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UrlOpener openUrl_;
};

} // namespace valdrix::app
