#pragma once

// ":: ZodeZev - Consulta de Etiquetas ::": per product the labels in the chosen situations, as
// storage units with their unit labels below them when the company works by storage unit, or as
// plain labels; the orders that took them. It only reads.

#include "barcode/recebimento/consulta_etiquetas.h"
#include "framework/db/row_set.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}
namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::barcode {

class TfrmCodeBarConsultaEtiquetas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarConsultaEtiquetas(QWidget *parent = nullptr);
    TfrmCodeBarConsultaEtiquetas(db::Database &db, QWidget *parent);
    ~TfrmCodeBarConsultaEtiquetas() override;
    static QString Caption();

    // The lookups (tests give theirs): a product code; a supplier's code and trade name.
    std::function<std::optional<int>()> escolheProduto;
    std::function<bool(int &codigo, QString &fantasia)> escolheFornecedor;

    void Pesquisa();
    void PoeProduto(int codProd);
    FiltroConsultaEtiquetas filtro() const;
    const ModoConsultaEtiquetas &modo() const { return modo_; }

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnLimpaProd = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QPushButton *btnPesqForn = nullptr;
    QPushButton *btnLimpaForn = nullptr;
    QLineEdit *edtLoteForn = nullptr;
    QCheckBox *chkFabricacao = nullptr;
    QDateEdit *dtFabIni = nullptr;
    QDateEdit *dtFabFim = nullptr;
    QCheckBox *chkValidade = nullptr;
    QDateEdit *dtValIni = nullptr;
    QDateEdit *dtValFim = nullptr;
    QWidget *pnlEndereco = nullptr;
    QComboBox *cbxEndereco = nullptr;
    QPushButton *btnLimpaEndereco = nullptr;
    QListWidget *lstSituacoes = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QTableWidget *grdEtiquetas = nullptr;
    ui::ExpandableRows *detalhe = nullptr;

private:
    QWidget *montaFiltros();
    void produtoMudou();
    QWidget *gradeUFs(const QString &ua, QWidget *pai);

    db::Database &db_;
    ModoConsultaEtiquetas modo_;
    FiltroConsultaEtiquetas usado_;
    db::RowSet produtos_;
    db::RowSet uas_;
    db::RowSet ufs_;
    db::RowSet linhas_; // the labels grid's rows: the product's units or labels
};

} // namespace tarvo::barcode
