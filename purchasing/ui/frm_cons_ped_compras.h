#pragma once

// The purchase order picker TfrmConsPedCompras (":: Consulta Pedidos de Compras ::"): the
// caller gives the result list, says whether cancelled and finalised orders may be listed,
// shows the window modally and, after it closes, takes the order on which the list stands
// (the list is closed when no search ran).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::purchasing {

class TfrmConsPedCompras : public QDialog {
    Q_OBJECT
public:
    TfrmConsPedCompras(db::Database &db, db::Dataset &resultado, QWidget *parent = nullptr);

    static QString Caption(); // ":: Consulta Pedidos de Compras ::"

    // "N" leaves out the cancelled ('C') / finalised ('F', 'D') orders; anything else shows them.
    QString MostraCancelados;
    QString MostraFinalizados;

    void actPesquisarExecute() { PesquisaPedidos(); }
    void PesquisaPedidos();
    void dbGridMainDblClick();
    void dbGridMainTitleButtonClick(int column);

    QLineEdit *edtCodPed = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtComprador = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableView *dbGridMain = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ValidaDatas();

    db::Database &db_;
    db::Dataset &resultado_;
    db::DatasetModel *model_ = nullptr;
    bool pesquisou_ = false;
};

} // namespace tarvo::purchasing
