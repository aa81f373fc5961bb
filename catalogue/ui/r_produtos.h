#pragma once

// The products report window ("Relatório Produtos I" of the stock menu; class name
// "TR_produtos"): branch, grouping, quantity unit, situation and order, then the report of
// consultaRelProdutos previewed (A4 landscape), plain or grouped by maker or class.

#include "catalogue/products_report.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

struct RelProdutosLabels {
    QString filial;     // the branch combo's text
    QString quantidade; // the quantity choice's caption
    QDateTime emissao;
};

QString RelProdutosTitulo(); // "Relatório de Produtos I"

report::Document ImprimeRelProdutos(const db::RowSet &rows, AgrupamentoRelProdutos agrupamento,
                                    const RelProdutosLabels &labels);

class TR_produtos : public QWidget {
    Q_OBJECT
public:
    explicit TR_produtos(QWidget *parent = nullptr);
    TR_produtos(db::Database &db, QWidget *parent = nullptr);
    ~TR_produtos() override;

    static QString Caption(); // ":: Relatório de Produtos I ::"

    FiltroRelProdutos filtro() const;

public Q_SLOTS:
    void FormShow();
    void rbprodutoClick();
    void rbfabricClick();
    void rbclasseClick();
    void BitBtn1Click(); // "&Imprimir"
    void btnAjudaClick();

public:
    QComboBox *cbbFilial = nullptr;
    QRadioButton *rbproduto = nullptr;
    QRadioButton *rbfabric = nullptr;
    QRadioButton *rbclasse = nullptr;
    QComboBox *lcbfabric = nullptr;      // first item empty: every maker
    QComboBox *lcbclasse = nullptr;      // first item empty: every class
    QButtonGroup *wwrdgQtd = nullptr;    // 0 "Unid. Padrão", 1 "Fator Conv.", 2 "P.E"
    QButtonGroup *wwrgpTabela = nullptr; // 0 "Ativo", 1 "Inativo", 2 "Ambos"
    QButtonGroup *wwrgpOrdem = nullptr;  // 0 "Descrição", 1 "Código"
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaLista(QComboBox *combo, const QString &sql);

    db::Database &db_;
};

} // namespace tarvo::catalogue
