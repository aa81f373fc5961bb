#pragma once

// ":: Títulos em Aberto do Fornecedor ::": the open instalments of one supplier or expense
// account of the current company, marked "S" in "Baixar" (a double-click or Space toggles the
// mark), summed by "&Somar" and carried by "&Adicionar" into the settlement in progress, which
// they replace. Closed without adding, the settlement in progress is cancelled.

#include "payables/baixa_sessao_pagar.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::payables {

class TfrmTituloAbertoFornecedor : public QDialog {
    Q_OBJECT
public:
    // `despesa`: the creditor is an expense account ("Despesa"), else a supplier.
    TfrmTituloAbertoFornecedor(SessaoBaixaPagar &sessao, bool despesa, QWidget *parent = nullptr);
    ~TfrmTituloAbertoFornecedor() override;
    static QString Caption(); // ":: Títulos em Aberto do Fornecedor ::"

    // The creditor's search; by default the supplier-or-expense search, shown modally.
    struct Credor {
        int codigo = 0;
        QString nome;
    };
    std::function<std::optional<Credor>()> pesquisaCredor;

    void btnPesquisaClick();
    // Lists the creditor's open instalments, none marked.
    void CarregaCredor(int codigo, const QString &nome);
    void btnProcuraClick();
    void MarcaLinha(int linha, bool baixar);
    void btnSomarClick();
    void btnAdicionarClick();
    bool adicionou() const { return adicionou_; }

    QLabel *lblCredor = nullptr, *lblTotal = nullptr;
    QLineEdit *edtCredor = nullptr, *edtTitulo = nullptr;
    QTableView *grdTitulos = nullptr;
    QPushButton *btnPesquisa = nullptr, *btnProcura = nullptr, *btnSomar = nullptr,
                *btnAdicionar = nullptr, *btnFechar = nullptr;

protected:
    void done(int r) override;

private:
    SessaoBaixaPagar &sessao_;
    bool despesa_ = false;
    bool adicionou_ = false;
    int credor_ = 0;
    QList<ParcelaLocalizadaCP> parcelas_;
};

} // namespace tarvo::payables
