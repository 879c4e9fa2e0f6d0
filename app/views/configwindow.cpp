#include "app/views/configwindow.h"

#include "app/desktop/desktopkeys.h"
#include "app/dialogs/messages.h"

#include "chip/pic16f88.h"
#include "chip/textmark.h"
#include "common/error.h"
#include "ops/deviceid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace valdrix::app {

namespace {

// The characters a combo box of settings shows at least.
constexpr int kSettingColumns = 44;

QString addressText(std::uint32_t address) {
    return image::hex4(address);
}

} // namespace

ConfigWindow::ConfigWindow(const AreaTableModel& config, QWidget* parent)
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
    int fieldIndex = 0;
    for (const chip::ConfigField& field : chip::configFields()) {
        QFormLayout* form = field.address == chip::kConfig1Address ? form1 : form2;
        fieldBoxes_.push_back(addFieldBox(form, field, fieldIndex++));
    }
    addIdRow(formId);
    deviceId_ =
        addRow(formId, tr("Identifiant du circuit (%1)").arg(addressText(chip::kDeviceIdAddress)));

    auto* buttons = new QDialogButtonBox(this);
    undoButton = buttons->addButton(tr("Défaire"), QDialogButtonBox::ActionRole);
    redoButton = buttons->addButton(tr("Refaire"), QDialogButtonBox::ActionRole);
    revertButton = buttons->addButton(tr("Revenir au fichier"), QDialogButtonBox::ResetRole);
    undoAction = new QAction(this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = new QAction(this);
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (auto [action, button] : {std::pair{undoAction, undoButton}, {redoAction, redoButton}}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
    connect(undoAction, &QAction::triggered, this, &ConfigWindow::undoRequested);
    connect(redoAction, &QAction::triggered, this, &ConfigWindow::redoRequested);
    connect(revertButton, &QPushButton::clicked, this, &ConfigWindow::revertRequested);
    QPushButton* close = buttons->addButton(tr("Fermer"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(buttons);

    // Every change of the configuration table, one cell or all of them.
    connect(&config_, &QAbstractItemModel::dataChanged, this, &ConfigWindow::refresh);
    connect(&config_, &QAbstractItemModel::modelReset, this, &ConfigWindow::refresh);
    alignValueColumns();
    setEditable(false);
    refresh();
}

QLabel* ConfigWindow::addLabel(QFormLayout* form, const QString& name, QWidget* value) {
    auto* label = new QLabel(tr("%1 :").arg(name)); // French puts a space before the colon
    value->setAccessibleDescription(name);
    value->installEventFilter(this);
    label->setBuddy(value);
    form->addRow(label, value);
    names_.push_back(label);
    return label;
}

// "HS, quartz ou résonateur haute vitesse (FOSC = HS)": each setting in
// French, with the name gpasm's CONFIG directive gives it.
QComboBox* ConfigWindow::addFieldBox(QFormLayout* form, const chip::ConfigField& field,
                                     int fieldIndex) {
    auto* box = new QComboBox;
    for (const chip::FieldSetting& setting : field.settings)
        box->addItem(QStringLiteral("%1 (%2 = %3)")
                         .arg(QCoreApplication::translate(chip::kTextContext, setting.text),
                              QString::fromLatin1(field.gpasmName),
                              QString::fromLatin1(setting.gpasmName)));
    box->setPlaceholderText(QStringLiteral("?"));
    // Wide enough for its longest setting in the language shown, so that the
    // setting chosen is never cut; the list opens as wide as the longest.
    qsizetype longest = kSettingColumns;
    for (int item = 0; item < box->count(); ++item)
        longest = std::max(longest, box->itemText(item).size());
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(int(longest));
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + box->view()->frameWidth() * 2);
    addLabel(
        form,
        QStringLiteral("%1 (%2)").arg(QCoreApplication::translate(chip::kTextContext, field.name),
                                      QString::fromLatin1(field.bits)),
        box);
    connect(box, &QComboBox::activated, this,
            [this, fieldIndex](int settingIndex) { emit settingChosen(fieldIndex, settingIndex); });
    return box;
}

// The four ID locations on one row, each a line of hexadecimal digits, at
// most 3FFF (the chip keeps 14 bits), told when the user leaves the line or
// presses Enter.
void ConfigWindow::addIdRow(QFormLayout* form) {
    auto* row = new QWidget;
    auto* lines = new QHBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < chip::kIdLocationCount; ++index) {
        auto* line = new QLineEdit;
        // Hexadecimal digits only, as many as typed: a value the chip cannot
        // keep is refused whole, with a message, never cut to fit.
        line->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Fa-f]+")), line));
        line->setMaximumWidth(line->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                              2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
        const std::uint32_t address = chip::kIdLocationsAddress + std::uint32_t(index);
        line->setAccessibleDescription(
            QCoreApplication::translate("valdrix::app::ConfigWindow", "Emplacement ID (%1)")
                .arg(addressText(address)));
        line->installEventFilter(this);
        connect(line, &QLineEdit::editingFinished, this,
                [this, line, index] { idLineFinished(line, index); });
        lines->addWidget(line);
        idLines_.push_back(line);
    }
    lines->addStretch();
    const std::uint32_t lastId = chip::kIdLocationsAddress + chip::kIdLocationCount - 1;
    auto* label = new QLabel(tr("Emplacements ID (%1-%2) :")
                                 .arg(addressText(chip::kIdLocationsAddress), addressText(lastId)));
    label->setBuddy(idLines_.front());
    form->addRow(label, row);
    names_.push_back(label);
}

void ConfigWindow::idLineFinished(QLineEdit* line, int index) {
    if (!editable_ || !line->hasAcceptableInput())
        return;
    const QString typed = line->text();
    bool isNumber = false;
    const uint word = typed.toUInt(&isNumber, 16);
    refresh(); // "a" shows as the table writes it, 000A; a refused value as it was
    if (!isNumber || word > chip::kWordMask) {
        const std::uint32_t address = chip::kIdLocationsAddress + std::uint32_t(index);
        showMessage(MessageKind::Warning,
                    tr("%1 ne tient pas dans l'emplacement ID %2 : le circuit en garde 14 bits, "
                       "de 0000 à 3FFF. L'emplacement n'est pas changé.")
                        .arg(typed.toUpper(), addressText(address)));
        return;
    }
    emit idWordEdited(index, int(word));
    refresh();
}

// The value columns of the three groups start at one place: every label
// column as wide as the widest label.
void ConfigWindow::alignValueColumns() {
    int widest = 0;
    for (QLabel* label : names_)
        widest = std::max(widest, label->sizeHint().width());
    for (QLabel* label : names_)
        label->setMinimumWidth(widest);
}

void ConfigWindow::setHistory(bool canUndo, bool canRedo, bool canRevert) {
    canUndo_ = canUndo;
    canRedo_ = canRedo;
    canRevert_ = canRevert;
    enableHistory();
}

void ConfigWindow::enableHistory() {
    undoAction->setEnabled(editable_ && canUndo_);
    undoButton->setEnabled(editable_ && canUndo_);
    redoAction->setEnabled(editable_ && canRedo_);
    redoButton->setEnabled(editable_ && canRedo_);
    revertButton->setEnabled(editable_ && canRevert_);
}

void ConfigWindow::setEditable(bool editable) {
    editable_ = editable;
    enableHistory();
    for (QComboBox* box : fieldBoxes_)
        box->setEnabled(editable);
    for (QLineEdit* line : idLines_)
        line->setReadOnly(!editable);
}

ConfigWindow::Row ConfigWindow::addRow(QFormLayout* form, const QString& name) {
    auto* value = new QLabel;
    // Reached with Tab and read out with the field's name as description.
    // Selectable with the mouse only: a keyboard selection would draw a text
    // cursor in a value nobody can type into.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setFocusPolicy(Qt::StrongFocus);
    addLabel(form, name, value);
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

// The word as four digits.
QString ConfigWindow::wordText(std::uint32_t address) const {
    return image::hex4(config_.wordValue(address));
}

void ConfigWindow::setReadBack(bool readBack) {
    readBack_ = readBack;
    refresh();
}

void ConfigWindow::refresh() {
    const std::uint32_t words[2] = {config_.wordValue(chip::kConfig1Address),
                                    config_.wordValue(chip::kConfig2Address)};
    setValue(config1_, wordText(chip::kConfig1Address));
    setValue(config2_, wordText(chip::kConfig2Address));
    std::size_t index = 0;
    for (const chip::ConfigField& field : chip::configFields()) {
        const std::uint32_t word = words[field.address == chip::kConfig1Address ? 0 : 1];
        QComboBox* box = fieldBoxes_[index++];
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(int(&chip::settingOf(field, word) - field.settings.data()));
    }
    for (int i = 0; i < chip::kIdLocationCount; ++i) {
        QLineEdit* line = idLines_[std::size_t(i)];
        const QSignalBlocker quiet(line);
        line->setText(wordText(chip::kIdLocationsAddress + std::uint32_t(i)));
        line->setCursorPosition(0);
    }

    deviceId_.form->setRowVisible(deviceId_.value, readBack_);
    setValue(deviceId_, ops::deviceIdText(config_.wordValue(chip::kDeviceIdAddress)));
}

} // namespace valdrix::app
