#pragma once

// ":: Análise de Rastreabilidade ::": the filters of a product's traceability (period, product,
// label, batch, record, order, customer, supplier, branch, sales order, supplier batch), the
// tracing run and its grouped print.

#include "framework/ui/frm_temp_rel.h"
#include "production/rastreabilidade.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPAnaliseRastreabilidade : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPAnaliseRastreabilidade(QWidget *parent = nullptr);

    static QString Caption(); // ":: Análise de Rastreabilidade ::"

    // A filter with a code: the code, its search and clear buttons, the description shown.
    struct FiltroCodigo {
        QLineEdit *codigo = nullptr;
        QToolButton *busca = nullptr;
        QLineEdit *descricao = nullptr;
        QToolButton *limpa = nullptr;
        // The code's description; nothing (and the message) when not found.
        std::function<std::optional<QString>(int codigo)> procura;
        QString naoEncontrado;
        // The search window's choice (code, description); nothing when closed without one.
        std::function<std::optional<std::pair<int, QString>>()> pesquisa;
    };

    bool actImprimirExecute() override;
    // The procedure's values from the filters; the message when the order number is no number.
    std::optional<PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args> Argumentos(QString &erro) const;
    // The print's filter lines.
    QList<std::pair<QString, QString>> LinhasFiltro() const;
    void Procura(FiltroCodigo &f);
    void Pesquisa(FiltroCodigo &f);

    QCheckBox *ckbAtivaFiltroData = nullptr;
    QRadioButton *rdbDataEntrega = nullptr;
    QRadioButton *rdbDataValidade = nullptr;
    QRadioButton *rdbDataLote = nullptr;
    QDateEdit *dtpDataIni = nullptr;
    QDateEdit *dtpDataFim = nullptr;
    QRadioButton *rdbProdAcabado = nullptr;
    QRadioButton *rdbProdInsumo = nullptr;
    QLineEdit *edtEtiqueta = nullptr;
    QRadioButton *rdbEtiqAcabado = nullptr;
    QRadioButton *rdbEtiqInsumo = nullptr;
    QLineEdit *edtLote = nullptr;
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtPedido = nullptr;
    QLineEdit *edtLoteForn = nullptr;
    FiltroCodigo produto, apontamento, ordem, cliente, fornecedor;

private:
    QGroupBox *grupoCodigo(const QString &titulo, const QString &nome, FiltroCodigo &f);
    void montaTela();
    void ligaBuscas();
    db::Database &db_;
};

} // namespace tarvo::production
