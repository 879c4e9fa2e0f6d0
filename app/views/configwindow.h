#pragma once

// Voir > Configuration: a small window that decodes the configuration area
// of the image on show (CONFIG1, CONFIG2, the ID locations and, for a
// read-back, the device ID) and follows it as it changes. Every value is a
// widget that the keyboard reaches and the accessibility tree exposes, its
// description naming the field: a label for the words, a combo box of its
// settings for each field, a hexadecimal line for each ID location. Once
// editable, a choice is only told (settingChosen, idWordEdited): the window
// writes nothing, it shows the table as the change left it.

#include "app/views/areatablemodel.h"

#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QPushButton;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace valdrix::app {

class ConfigWindow : public QWidget {
    Q_OBJECT
public:
    // Decodes `config`, which outlives the window.
    explicit ConfigWindow(const AreaTableModel& config, QWidget* parent = nullptr);

    // The device ID line is shown for a read-back only: a HEX file has none.
    void setReadBack(bool readBack);
    bool isReadBack() const { return readBack_; }

    // The fields and ID locations may be changed (an image on show, no
    // programmer command running); else they only show the table.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }

    // What the edits' history allows (Défaire, Refaire, Revenir au
    // fichier): each button and key works only while editable.
    void setHistory(bool canUndo, bool canRedo, bool canRevert);

    // Reads the table again (done by itself whenever the table changes).
    void refresh();

    // The combo box of each field (in the order of chip::configFields())
    // and the lines of the ID locations.
    const std::vector<QComboBox*>& fieldBoxes() const { return fieldBoxes_; }
    const std::vector<QLineEdit*>& idLines() const { return idLines_; }

    // Défaire (Ctrl+Z), Refaire (Ctrl+Maj+Z) and Revenir au fichier.
    QPushButton* undoButton;
    QPushButton* redoButton;
    QPushButton* revertButton;
    QAction* undoAction;
    QAction* redoAction;

signals:
    // The user chose setting `settingIndex` of field `fieldIndex`.
    void settingChosen(int fieldIndex, int settingIndex);
    // The user typed `word` into ID location `index`.
    void idWordEdited(int index, int word);
    // The user asked to undo the last edit, redo the last undone, or drop them all.
    void undoRequested();
    void redoRequested();
    void revertRequested();

protected:
    // A selectable value label would keep Escape for itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A value label and the row it stands in.
    struct Row {
        QFormLayout* form;
        QLabel* value;
    };
    Row addRow(QFormLayout* form, const QString& name);
    QLabel* addLabel(QFormLayout* form, const QString& name, QWidget* value);
    QComboBox* addFieldBox(QFormLayout* form, const chip::ConfigField& field, int fieldIndex);
    void addIdRow(QFormLayout* form);
    // The user left ID line `index` or pressed Enter in it.
    void idLineFinished(QLineEdit* line, int index);
    void alignValueColumns();
    void setValue(const Row& row, const QString& text);
    QString wordText(std::uint32_t address) const;

    const AreaTableModel& config_;
    bool readBack_ = false;
    bool editable_ = false;
    Row config1_{};
    Row config2_{};
    std::vector<QComboBox*> fieldBoxes_;
    std::vector<QLineEdit*> idLines_;
    std::vector<QLabel*> names_; // every label before a value
    Row deviceId_{};
    bool canUndo_ = false;
    bool canRedo_ = false;
    bool canRevert_ = false;
    void enableHistory();
};

} // namespace valdrix::app
