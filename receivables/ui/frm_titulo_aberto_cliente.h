#pragma once

// ":: Titulos em aberto do Cliente ::": the open instalments of one customer, to choose the ones
// the settlement window takes ("&Adicionar"); "&Somar" shows what the chosen ones add up to.
// Opened with a "Tag" property 1 to 4, it hands one title to its parent window instead, through
// the parent's invokable RecebeTituloAberto(int codFil, QString tipo, int titulo, int parcela,
// QString serie).

#include "receivables/baixa_titulo_receber.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TF_bxcrp;

class TfrmTitulo_Aberto_Cliente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTitulo_Aberto_Cliente(QWidget *parent = nullptr);
    // `janela`: the settlement window that takes the chosen instalments; none, a plain lookup.
    TfrmTitulo_Aberto_Cliente(db::Database &db, TF_bxcrp *janela, QWidget *parent = nullptr);

    static QString Caption(); // ":: Titulos em aberto do Cliente ::"

    void btnPesquisarClick();
    void btnSomarClick();
    void btnAdicionarClick();
    // The instalments whose box is ticked.
    QList<ParcelaAberta> Escolhidas() const;

    QLineEdit *edtCliente = nullptr, *edtNome = nullptr, *edtTotal = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnSomar = nullptr, *btnAdicionar = nullptr,
                *btnFechar = nullptr;
    QTableWidget *dbgTitulos = nullptr;
    QLabel *lblMsgRomaneio = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    // The "Tag" property its caller set: 0 the settlement window, 1 to 4 a window that takes one
    // title (its number, instalment, series, branch and type).
    int tag() const;
    bool entregaTitulo(const QList<ParcelaAberta> &escolhidas);

    db::Database *db_;
    TF_bxcrp *janela_;
    // cds_Tit_Abe_Cli: what the grid shows, emptied when the window closes.
    QList<ParcelaAberta> cds_Tit_Abe_Cli;
};

} // namespace tarvo::receivables
