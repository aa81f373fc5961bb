#pragma once

// ":: Pesquisa Itinerário ::": the modal itinerary search of the delivery-load composition. The
// list follows the text typed in "Itinerário" (contained in the description with "Por
// semelhança", else ending it); Enter or a double-click chooses the current row, Esc chooses
// nothing. The caller reads ItnCodPesq (0: none) and ItnDesPesq afterwards.

#include "framework/db/row_set.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmPesqItinerario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqItinerario(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPesqItinerario() override;

    int ItnCodPesq = 0;
    QString ItnDesPesq;

    // Lists the itineraries for the box's text as it now stands, ordered by code.
    void Pesquisa();
    // Orders the list by a column (0 code, 1 description) and makes its title red.
    void OrdenaPor(int coluna);
    // Enter or a double-click: the current row is chosen and the window closes.
    void Escolhe();
    // Esc: nothing chosen, the window closes.
    void Cancela();

    QLineEdit *edtItn;
    QCheckBox *ckbSemelhanca;
    QTableWidget *dbgItinerario;
    QPushButton *btnFechar;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void mostra();

    db::Database &db_;
    db::RowSet itinerarios_;
    int ordem_ = 0;
};

} // namespace tarvo::sales
