#pragma once

// " :: Produtos Não Positivados ::" and " :: Produtos Não Positivados P/ Cliente ::": the
// products that did not sell in a period, and per customer those it stopped buying.

#include "reports/ui/frm_relatorio_vendas.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::reports {

class TOpcoesRelatorio;

// The filters both windows share.
class TfrmProdNPositivBase : public TfrmRelatorioVendas {
    Q_OBJECT
public:
    TfrmProdNPositivBase(db::Database &db, const QString &objectName, const QString &caption,
                         const QString &unit, QWidget *parent);
    void FormShow() override;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbClasses = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbTipoMovto = nullptr;

protected:
    QFormLayout *filtros_ = nullptr;
    // The trimmed texts of branch, seller, class and manufacturer, the period and the movement
    // type, as the headers print them.
    QStringList linhasComuns(bool vendedor, bool classe) const;
};

class TfrmProdNPositiv : public TfrmProdNPositivBase {
    Q_OBJECT
public:
    explicit TfrmProdNPositiv(QWidget *parent = nullptr);
    explicit TfrmProdNPositiv(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    void FormShow() override;
    bool actImprimirExecute() override;

    TOpcoesRelatorio *wwrdgProdAtivos = nullptr;
    TOpcoesRelatorio *wwrdgEstoq = nullptr;
    TOpcoesRelatorio *wwrdgOrdemEstoq = nullptr;
    TOpcoesRelatorio *wwrdgTpDtVDA = nullptr;

private:
    bool imprime();
};

class TfrmProdNPositivPCliente : public TfrmProdNPositivBase {
    Q_OBJECT
public:
    explicit TfrmProdNPositivPCliente(QWidget *parent = nullptr);
    explicit TfrmProdNPositivPCliente(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();
    bool actImprimirExecute() override;
    // The display code typed: its description, class and manufacturer disabled on their first
    // item; false after "Produto não cadastrado". Empty: both enabled again.
    bool edtCodProdExit();
    // The product lookup, modal at the screen centre, given the chosen branch; false when the
    // lookup is not available.
    bool actPesquisarExecute();

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    QPushButton *btnPesquisar = nullptr;

private Q_SLOTS:
    void produtoNaPesquisa(int codProd);

private:
    bool imprime();
    void aplicaProduto(int interno, const QString &descricao);
    int produto_ = 0;
};

} // namespace tarvo::reports
