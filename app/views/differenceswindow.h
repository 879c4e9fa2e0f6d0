#pragma once

// Voir > Différences: every word the last verification found different,
// one row each (adresse, attendu, lu), and the marks of the same words in
// the memory views. Rows copy (Ctrl+C) as text lines, the lines --verify
// prints: "0010 : lu 0000, attendu 0EF0".

#include "ops/verification.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

class QLabel;
class QTableView;

namespace valdrix::session {
class ChipSession;
}

namespace valdrix::app {

class DifferenceMarks;

// The differences as a table of three columns.
class DifferencesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setDifferences(std::vector<ops::WordDifference> differences);
    const std::vector<ops::WordDifference>& differences() const { return differences_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<ops::WordDifference> differences_;
};

class DifferencesWindow : public QWidget {
    Q_OBJECT
public:
    explicit DifferencesWindow(QWidget* parent = nullptr);

    void setDifferences(std::vector<ops::WordDifference> differences);
    QTableView* table() const { return table_; }
    // The text Ctrl+C puts on the clipboard: the selected rows, or all of
    // them when none is selected, a line each.
    QString copiedText() const;
    void copy() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();

    DifferencesModel model_;
    QLabel* count_;
    QTableView* table_;
};

// Shows the differences of `session` as they change: marks in the program
// and configuration views, and the window, made when first asked for.
class DifferencesDisplay : public QObject {
    Q_OBJECT
public:
    // The views show the session's program and configuration tables.
    DifferencesDisplay(session::ChipSession& session, QTableView* program, QTableView* config,
                       QWidget* window);

    void showWindow();
    DifferencesWindow* window() const { return window_; }

private:
    void update();

    session::ChipSession& session_;
    QWidget* mainWindow_;
    DifferenceMarks* programMarks_;
    DifferenceMarks* configMarks_;
    DifferencesWindow* window_ = nullptr;
};

} // namespace valdrix::app
