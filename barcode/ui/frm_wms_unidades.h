#pragma once

// The warehouse's storage-unit windows: ":: ZodeZev - Unificar UAs ::" merges a product's open
// units into a master unit in one transaction; ":: WMS - Endereçamento ::" puts a receiving
// lot's units away at registered addresses.

#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}
namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::barcode {

class TfrmWMSUnificarUAs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWMSUnificarUAs(QWidget *parent = nullptr);
    TfrmWMSUnificarUAs(db::Database &db, QWidget *parent);
    ~TfrmWMSUnificarUAs() override;
    static QString Caption();

    // The product search; the product list picks one (tests give theirs).
    std::function<std::optional<int>()> escolheProduto;
    void PesquisaProduto();
    void CarregaProduto(int codProd);
    void AdicionaUA();
    void RemoveUA();
    void DefineMestre();
    void Unifica();

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QRadioButton *rbOrdemQtd = nullptr;
    QRadioButton *rbOrdemValidade = nullptr;
    QTableWidget *grdDisponiveis = nullptr;
    QTableWidget *grdMestre = nullptr;
    QTableWidget *grdUnificar = nullptr;
    QPushButton *btnAdiciona = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnMestre = nullptr;
    QPushButton *btnUnificar = nullptr;
    ui::ExpandableRows *conteudo = nullptr;

private:
    void reinicia();
    void ordena();
    void mostra();

    db::Database &db_;
    int codProd_ = 0;
    db::RowSet disponiveis_;
    db::RowSet mestre_;
    db::RowSet unificar_;
};

class TfrmWMSEnderecamento : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWMSEnderecamento(QWidget *parent = nullptr);
    TfrmWMSEnderecamento(db::Database &db, QWidget *parent);
    ~TfrmWMSEnderecamento() override;
    static QString Caption();

    void PesquisaLote();
    void CarregaLote(const QString &lote, int filial);
    // "Endereço PARA" of a unit typed: refused at once when the company has no such address.
    void DigitaEndereco(int linha, const QString &endereco);
    void Enderecar();

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdUAs = nullptr;
    QPushButton *btnEnderecar = nullptr;

private:
    void carregaUAs();

    db::Database &db_;
    QString lote_;
    int filial_ = 0;
    db::RowSet itens_;
    db::RowSet uas_;
};

} // namespace tarvo::barcode
