#pragma once

// The collector's text file dialog: reads the file the handheld collector wrote and stores
// its readings in the inventory being entered or altered (stock/inventario_coletor.h). The
// repeat question is asked between readings, with no transaction open.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::inventory {

class TfrmPesqArqTxt : public QDialog {
    Q_OBJECT
public:
    TfrmPesqArqTxt(db::Database &db, int company, int invId, QWidget *parent = nullptr);

    int CodFilial = 0;
    bool carregado() const { return carregado_; }
    QLineEdit *edtArquivo = nullptr;

    void bntCarregarClick();

private:
    db::Database &db_;
    int company_;
    int invId_;
    bool carregado_ = false;
    QPushButton *bntCarregar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

} // namespace tarvo::inventory
