#pragma once

// ":: Movimentação Est. Físico (Últ.Fechamento) ::": the physical stock movements of one
// product in one branch since its last stock closing ("Saldo Atual") or in a period, movement
// by movement (analytic) or per day and direction (synthetic), printed to the preview
// (stock/movements_since_closing.h).

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "framework/ui/frm_temp_rel.h"

#include <QDate>
#include <QDateTime>

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct MovtoEstoqFisLabels {
    bool fiscal = false; // the fiscal twin: the fiscal quantities and the fiscal closing
    QString filial;      // branch text
    QString produto;     // display code, two blanks, description
    bool analitico = true;
    bool saldoAtual = true; // false: the period view, which computes no balance
    QDate de, ate;
    QDateTime emissao;
};

// The view text of the header ("Saldo Atual", "Pelo Período …", "Por Período - …").
QString VisaoMovtoEstoqFis(const MovtoEstoqFisLabels &labels);

// The report laid out over the rows of the analytic or synthetic routine. With "Saldo Atual"
// each line carries the running balance and the summary "Saldo Atual Estoque:" the total.
report::Document ImprimeMovtoEstoqFisUltFechto(const db::RowSet &rows,
                                               const MovtoEstoqFisLabels &labels);

class TfrmMovtoEstoqFisUltFechto : public TfrmTempRel {
    Q_OBJECT
public:
    // `fiscal`: the fiscal twin (TfrmMovtoEstoqFiscUltFechto), over the fiscal routines.
    explicit TfrmMovtoEstoqFisUltFechto(db::Database &db, QWidget *parent = nullptr,
                                        bool fiscal = false);
    ~TfrmMovtoEstoqFisUltFechto() override;

    static QString Caption();       // ":: Movimentação Est. Físico (Últ.Fechamento) ::"
    static QString CaptionFiscal(); // ":: Movimentação Est. Fiscal (Últ.Fechamento) ::"
    // The open window (one at a time); nullptr when none is open.
    static TfrmMovtoEstoqFisUltFechto *instance();

    // Opens the product lookup without waiting; unset: the lookup registered as "TF_tabProd",
    // whose choice (signal ProdutoSelecionado) comes back through produtoEscolhidoNaPesquisa.
    std::function<void()> abrePesquisaProduto;

    void FormShow();
    // Leaving the product code: its description, or "Produto não cadastrado". True when found.
    bool edtCodProdExit();
    void btnPesqProdClick();
    void AtualizaPeriodo();
    bool actImprimirExecute() override;

public Q_SLOTS:
    // The lookup confirmed a product (internal code).
    void produtoEscolhidoNaPesquisa(int codProd);

public:
    QComboBox *cmbFilial = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QRadioButton *rdbAnalitico = nullptr;
    QRadioButton *rdbSintetico = nullptr;
    QRadioButton *rdbSaldoAtual = nullptr;
    QRadioButton *rdbMovPeriodo = nullptr;
    QGroupBox *gbPeriodo = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void imprime();
    QString nomeClasse() const;

    db::Database &db_;
    bool fiscal_ = false;
};

} // namespace tarvo::stock
