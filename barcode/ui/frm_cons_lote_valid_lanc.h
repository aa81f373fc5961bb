#pragma once

// ":: Consulta Lote de Validade ::": the validity lots entry movements made, searched by movement,
// document, dates, partner and product, for the label issue to take a lot's dates and supplier
// lot.

#include "barcode/consulta_lote_validade.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::barcode {

class TfrmConsLoteValidLanc : public QDialog {
    Q_OBJECT
public:
    TfrmConsLoteValidLanc(db::Database &db, int produto, QWidget *parent = nullptr);
    static QString Caption(); // ":: Consulta Lote de Validade ::"

    void Pesquisar();

    // The lot the dialog closed on.
    struct Escolha {
        int codProd = 0;
        QDate fabricacao;
        QDate validade;
        QString loteFornecedor;
    };
    std::optional<Escolha> escolhido() const { return escolha_; }

    QLineEdit *edtLanc = nullptr;
    QLineEdit *edtDoc = nullptr;
    QCheckBox *chkFabricacao = nullptr;
    QDateEdit *dtFabIni = nullptr;
    QDateEdit *dtFabFim = nullptr;
    QCheckBox *chkValidade = nullptr;
    QDateEdit *dtValIni = nullptr;
    QDateEdit *dtValFim = nullptr;
    QCheckBox *chkCadastro = nullptr;
    QDateEdit *dtCadIni = nullptr;
    QDateEdit *dtCadFim = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtProduto = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdLotes = nullptr;

    void done(int r) override;

private:
    db::Database &db_;
    db::RowSet lotes_;
    std::optional<Escolha> escolha_;
};

} // namespace tarvo::barcode
