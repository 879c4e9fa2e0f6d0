#include "app/window/mainwindow.h"

// Voir > Aller à l'adresse…: the word's view shown, its cell selected.

#include "app/dialogs/messages.h"
#include "app/views/gotoaddress.h"

#include <QTableView>

#include <array>

namespace valdrix::app {

using session::Command;

void MainWindow::setAddressAsker(AddressAsker asker) {
    askAddress_ = std::move(asker);
}

void MainWindow::onGoToAddress() {
    runCommand(Command::GoToAddress, [this] {
        if (!session_.hasImage())
            return tell(session::ChipSession::noFile());
        const AddressAsker& ask = askAddress_ ? askAddress_ : AddressAsker(askWordAddress);
        const std::optional<QString> typed = ask(this);
        if (!typed)
            return;
        const std::optional<WordCell> cell = cellOfWordAddress(*typed);
        if (!cell)
            return showMessage(MessageKind::Warning, notAWordAddressText(*typed));
        const std::array<void (MainWindow::*)(), 3> viewOfArea{
            &MainWindow::onProgramView, &MainWindow::onConfigView, &MainWindow::onDataView};
        (this->*viewOfArea[std::size_t(cell->area)])();
        QTableView* table = std::array{programMemoryTable, configTable, dataTable}[cell->area];
        const QModelIndex index = table->model()->index(cell->row, cell->column);
        table->setCurrentIndex(index);
        table->scrollTo(index);
        table->setFocus();
    });
}

} // namespace valdrix::app
