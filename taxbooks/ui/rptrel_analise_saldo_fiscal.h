#pragma once

// ":: Análise do Saldo Fiscal ::": a branch's month of the average-cost closing per product
// (previous balance, entries, exits, balance), printed plain or grouped by class.

#include "framework/ui/frm_temp_rel.h"
#include "taxbooks/analise_saldo_fiscal.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TrptrelAnaliseSaldoFiscal : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelAnaliseSaldoFiscal(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelAnaliseSaldoFiscal() override;
    static QString Caption(); // ":: Análise do Saldo Fiscal ::"

    // The product lookup the search opens for a branch: the chosen code, 0 for none (default:
    // the modal product lookup).
    using ConsultaProduto = std::function<int(int filial)>;
    static void setConsultaProduto(ConsultaProduto consulta);

    void FormShow();
    void PesquisaProduto();
    void LimpaFabricante();
    void LimpaClasse();
    bool actImprimirExecute() override;
    // The routine's parameters as the filters stand.
    ParametrosAnaliseSaldoFiscal parametros() const;

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpMesAno = nullptr;
    QLineEdit *cxedtCodProd = nullptr;
    QLineEdit *cxedtDescProd = nullptr;
    QPushButton *btnPesquisaProd = nullptr;
    QPushButton *btnLimparProduto = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    QPushButton *btnLimparFabricante = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    QPushButton *btnLimparClasse = nullptr;
    QButtonGroup *wwrdgSituacao = nullptr;
    QButtonGroup *wwrdgOrdem = nullptr;
    QComboBox *cbbOrdem = nullptr;
    QButtonGroup *wwrdgAgruparClasse = nullptr;
    QButtonGroup *wrdgrpTipoValor = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaFiltros();
    CabecalhoAnaliseSaldoFiscal cabecalho() const;

    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
