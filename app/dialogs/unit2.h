#pragma once

// The about box: names the program and what it is for, with a link to the
// maker's web site.

#include <QUrl>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;

namespace valdrix::app {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Opens a web address in the user's browser; its result is ignored.
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit TForm2(QWidget* parent = nullptr);

    // Tests replace the browser; an empty opener restores it.
    void setUrlOpener(UrlOpener opener);

    static QUrl webAddress();

    // Widgets, with the names of the form designer.
    QLabel* Label1;
    QFrame* Panel1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5; // the version and the licence

public slots:
    void Label4Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UrlOpener openUrl_;
};

} // namespace valdrix::app
