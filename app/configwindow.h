#pragma once

// Voir > Configuration: a small window that decodes the configuration area
// of the image on show (CONFIG1, CONFIG2, the ID locations and, for a
// read-back, the device ID) and follows it as it changes. Every value is a
// label that the keyboard reaches and the accessibility tree exposes, its
// description naming the field.

#include "image/imagetables.h"

#include <QWidget>

#include <vector>

class QFormLayout;
class QLabel;

namespace valdrix::app {

class ConfigWindow : public QWidget {
    Q_OBJECT
public:
    // Decodes `config`, which outlives the window.
    explicit ConfigWindow(const image::ImageTable& config, QWidget* parent = nullptr);

    // The device ID line is shown for a read-back only: a HEX file has none.
    void setReadBack(bool readBack);
    bool isReadBack() const { return readBack_; }

    // Reads the table again (done by itself whenever the table changes).
    void refresh();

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
    void setValue(const Row& row, const QString& text);
    QString wordText(std::uint32_t address) const;

    const image::ImageTable& config_;
    bool readBack_ = false;
    Row config1_{};
    Row config2_{};
    std::vector<Row> fields_; // in the order of chip::configFields()
    Row idLocations_{};
    Row deviceId_{};
};

} // namespace valdrix::app
