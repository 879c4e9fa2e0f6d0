#include "app/configwindow.h"

#include "app/desktopkeys.h"

#include "chip/pic16f88.h"
#include "chip/textmark.h"
#include "common/error.h"
#include "ops/deviceid.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace valdrix::app {

namespace {

QString addressText(std::uint32_t address) {
    return image::hex4(address);
}

} // namespace

ConfigWindow::ConfigWindow(const image::ImageTable& config, QWidget* parent)
    : QWidget(parent, Qt::Window), config_(config) {
    setObjectName(QStringLiteral("ConfigWindow"));
    setWindowTitle(tr("Valdrix configuration du circuit"));
    closeOnEscape(this);
    auto* layout = new QVBoxLayout(this);

    auto* word1 = new QGroupBox(tr("Mot de configuration 1"));
    auto* word2 = new QGroupBox(tr("Mot de configuration 2"));
    auto* identity = new QGroupBox(tr("Identification"));
    auto* form1 = new QFormLayout(word1);
    auto* form2 = new QFormLayout(word2);
    auto* formId = new QFormLayout(identity);
    for (QGroupBox* box : {word1, word2, identity})
        layout->addWidget(box);

    config1_ =
        addRow(form1, QStringLiteral("CONFIG1 (%1)").arg(addressText(chip::kConfig1Address)));
    config2_ =
        addRow(form2, QStringLiteral("CONFIG2 (%1)").arg(addressText(chip::kConfig2Address)));
    for (const chip::ConfigField& field : chip::configFields()) {
        QFormLayout* form = field.address == chip::kConfig1Address ? form1 : form2;
        fields_.push_back(
            addRow(form, QStringLiteral("%1 (%2)").arg(
                             QCoreApplication::translate(chip::kTextContext, field.name),
                             QString::fromLatin1(field.bits))));
    }
    const std::uint32_t lastId = chip::kIdLocationsAddress + chip::kIdLocationCount - 1;
    idLocations_ =
        addRow(formId, tr("Emplacements ID (%1-%2)")
                           .arg(addressText(chip::kIdLocationsAddress), addressText(lastId)));
    deviceId_ =
        addRow(formId, tr("Identifiant du circuit (%1)").arg(addressText(chip::kDeviceIdAddress)));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Fermer"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(buttons);

    // Every change of the configuration table, one cell or all of them.
    connect(&config_, &QAbstractItemModel::dataChanged, this, &ConfigWindow::refresh);
    connect(&config_, &QAbstractItemModel::modelReset, this, &ConfigWindow::refresh);
    refresh();
}

ConfigWindow::Row ConfigWindow::addRow(QFormLayout* form, const QString& name) {
    auto* label = new QLabel(tr("%1 :").arg(name)); // French puts a space before the colon
    auto* value = new QLabel;
    // Reached with Tab and read out with the field's name as description.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setFocusPolicy(Qt::StrongFocus);
    value->setAccessibleDescription(name);
    value->installEventFilter(this);
    label->setBuddy(value);
    form->addRow(label, value);
    return {form, value};
}

bool ConfigWindow::eventFilter(QObject* watched, QEvent* event) {
    // Left unaccepted, the Escape goes to the window's own shortcut.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    return QWidget::eventFilter(watched, event);
}

void ConfigWindow::setValue(const Row& row, const QString& text) {
    row.value->setText(text);
}

// The word as four digits, or its text as it stands when it is not a number.
QString ConfigWindow::wordText(std::uint32_t address) const {
    try {
        return image::hex4(config_.wordValue(address));
    } catch (const ConversionError&) {
        return tr("« %1 » illisible").arg(config_.word(address));
    }
}

void ConfigWindow::setReadBack(bool readBack) {
    readBack_ = readBack;
    refresh();
}

void ConfigWindow::refresh() {
    std::optional<std::uint32_t> words[2];
    const std::uint16_t addresses[2] = {chip::kConfig1Address, chip::kConfig2Address};
    for (int i = 0; i < 2; ++i) {
        try {
            words[i] = config_.wordValue(addresses[i]);
        } catch (const ConversionError&) {
        }
    }
    setValue(config1_, wordText(chip::kConfig1Address));
    setValue(config2_, wordText(chip::kConfig2Address));
    std::size_t index = 0;
    for (const chip::ConfigField& field : chip::configFields()) {
        const auto& word = words[field.address == chip::kConfig1Address ? 0 : 1];
        setValue(fields_[index++],
                 word ? QCoreApplication::translate(chip::kTextContext,
                                                    chip::settingOf(field, *word).text)
                      : QStringLiteral("?"));
    }
    QStringList ids;
    for (int i = 0; i < chip::kIdLocationCount; ++i)
        ids << wordText(chip::kIdLocationsAddress + i);
    setValue(idLocations_, ids.join(u' '));

    deviceId_.form->setRowVisible(deviceId_.value, readBack_);
    try {
        setValue(deviceId_, ops::deviceIdText(config_.wordValue(chip::kDeviceIdAddress)));
    } catch (const ConversionError&) {
        setValue(deviceId_, wordText(chip::kDeviceIdAddress));
    }
}

} // namespace valdrix::app
