#pragma once

// The product search of the cost windows (":: Custo - Pesquisa Produto ::"): the products of
// the per-product costs of two months the caller gives; the caller reads the chosen row.

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmCustoPesqProd : public QDialog {
    Q_OBJECT
public:
    // `mesAno` and `mesAnoComparacao`: the main and the comparison month, "MM/YYYY".
    TfrmCustoPesqProd(db::Database &db, const QString &mesAno, const QString &mesAnoComparacao,
                      QWidget *parent = nullptr);

    void Pesquisa();
    std::optional<int> escolhido() const;

    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbDescricao = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *grdPesquisa = nullptr;

private:
    void ajustaFiltros();

    db::Database &db_;
    QString mesAno_, mesAnoComparacao_;
};

} // namespace tarvo::reports
