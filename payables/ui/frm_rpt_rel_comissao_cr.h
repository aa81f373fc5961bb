#pragma once

// ":: Comissões CR (Liquidação) ::": sellers' commissions on the receivable instalments settled
// in a period, printed analytic, synthetic or for the supervisor. Standalone, "Quitar Relatório
// (Emissão Recibo)" marks the seller's listed open commissions paid and prints the receipts.
// Inside the commission payment assistant the window works for one payee, takes the
// deductions and hands back the amount to pay and the listing; the mark is then the
// assistant's, in its payment step.

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "payables/ui/relatorio_comissao_cr.h"
#include "receivables/comissao_liquidacao.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class TfrmrptRelComissaoCR : public TfrmTempNewForm {
    Q_OBJECT
public:
    enum class Modo { Avulso, Assistente };
    enum class Beneficiario { Vendedor, Supervisor };

    // What the window tells the assistant it is embedded in.
    struct LigacaoAssistente {
        // "Quitar" checked or unchecked, with the payee's code.
        std::function<void(bool quitar, int beneficiario)> quitarMudou;
        // The preview was closed; "Quitar" as it stands.
        std::function<void(bool quitar)> previewFechado;
        // The deductions reach the commission: back to the deductions page.
        std::function<void()> voltaDeducoes;
        // The amount to pay, once the report is settled.
        std::function<void(double valor)> valorComissao;
    };

    explicit TfrmrptRelComissaoCR(db::Database &db, Modo modo = Modo::Avulso,
                                  QWidget *parent = nullptr);
    static QString Caption(); // ":: Comissões CR (Liquidação) ::"

    // Assistant mode: the payee, set before the window is shown.
    int CodVendedor = 0;
    int CodSupervisor = 0;
    Beneficiario pagando = Beneficiario::Vendedor;
    LigacaoAssistente ligacao;
    void DefineDeducoes(const db::RowSet &deducoes);
    // Inside the assistant: only the payee's combo and label stay; no "Tipo", close or help.
    void MostraSoBeneficiario();
    Modo modo() const { return modo_; }
    // The listing the settled report printed (assistant mode: the assistant marks it).
    const db::RowSet &comissoesListadas() const { return comissoes_; }

    void FormShow();
    void cbbVendedorChange();
    void cbbSupervisorChange();
    void wwrdgTipoConsClick();
    void wwrdgTipoChange();
    void cbBaixaClick();
    // False when it stopped before printing.
    bool actImprimirExecute();

    QAction *actImprimir = nullptr;
    QComboBox *cbbSupervisor = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QGroupBox *wwrdgTipoCons = nullptr;
    QRadioButton *rbEmAberto = nullptr;
    QRadioButton *rbQuitados = nullptr;
    QGroupBox *wwrdgOrdenacao = nullptr;
    QRadioButton *rbPorEmissao = nullptr;
    QRadioButton *rbPorLiquidacao = nullptr;
    QGroupBox *wwrdgTipo = nullptr;
    QRadioButton *rbAnalitico = nullptr;
    QRadioButton *rbSintetico = nullptr;
    QCheckBox *cbBaixa = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaFiltros();
    void preencheCombosAssistente();
    int codigoDoCombo(const QComboBox *combo) const;
    bool pagandoVendedor() const;
    bool pagandoSupervisor() const;
    double deducoesLiquidas() const;
    bool calculaValorAssistente(ImpressaoComissaoCR &p, double &valor);
    bool quitaRelatorio(ImpressaoComissaoCR &p, int vendedor);
    ImpressaoComissaoCR cabecalhoImpressao() const;
    ReciboComissao reciboPara(double valor, const QString &assinatura) const;
    void imprime(const ImpressaoComissaoCR &p, int supervisor);

    db::Database &db_;
    Modo modo_;
    bool mostrada_ = false;
    db::RowSet comissoes_;
    db::RowSet deducoes_;
    double baseSupervisor_ = 0;
};

} // namespace tarvo::payables
