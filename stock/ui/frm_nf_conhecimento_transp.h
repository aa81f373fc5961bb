#pragma once

// ":: Conhecimento de Transporte ::": the carriers' freight bills (stock menu row "Conhecimento
// de Transporte"), listed by document, date or carrier, with the entries they cover. Its checks
// and writes are receipt/entrada/conhecimento_transporte.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "receipt/entrada/conhecimento_transporte.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo::stock {

class TPainelLinhaBoleto;

class TfrmNFConhecimentoTransp : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmNFConhecimentoTransp(db::Database &db, QWidget *parent = nullptr);
    ~TfrmNFConhecimentoTransp() override;
    static QString Caption(); // ":: Conhecimento de Transporte ::"

    void FormShow() override;
    void PesquisaConhecimentos(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The carrier of the detail page: an empty code opens the supplier lookup while inserting
    // or altering; a code not registered is refused with the focus kept on it.
    void ValidaFornecedor();
    // The carrier of the "Fornecedor" search: the same check, then the search.
    void ValidaFornecedorPesquisa();
    // The search panel of the chosen option: the text, the two dates or the carrier.
    void AjustaPainelPesquisa();
    // Field exits while inserting or altering: an empty value becomes "0,00"; the document
    // value also sets the ICMS base.
    void SaiCampoValor(QLineEdit *campo);
    // Leaving "Alíq. PIS" / "Alíq. COFINS": false when the rate does not suit the situation.
    bool CalculaPIS();
    bool CalculaCOFINS();
    // Leaving the CFOP: false (and the message) for an outgoing one.
    bool SaiCfop();
    // "Boleto Anexo" clicked: the panel of the line shown or hidden.
    void chkBoletoClick();
    // "Adiciona lançamento" with the chosen entry (the search's choice).
    void AdicionaLancamento(int lanc, const QDate &data, int filial, int doc);
    void btnExcluiVinculoClick();
    // The referenced CT-e chosen in the entry search (its carrier and date checked).
    void EscolheCteReferencia(int lanc, int fornecedor, const QDate &data);
    bool editando() const { return modo_ != 0; }

    // The supplier lookup: the code chosen, nothing when none was. Tests replace it; the
    // default shows TF_consForn over the company's suppliers.
    std::function<std::optional<int>()> consultaFornecedor;

    QComboBox *cbFilial = nullptr, *cbModelo = nullptr, *cbTipoCte = nullptr, *cbCfop = nullptr,
              *cbCpg = nullptr, *cbTipoFrete = nullptr, *cbNatFrete = nullptr, *cbCstPis = nullptr,
              *cbCst = nullptr;
    QLineEdit *edtCodForn = nullptr, *edtNomeForn = nullptr, *edtDoc = nullptr, *edtSerie = nullptr,
              *edtEspecie = nullptr, *edtChave = nullptr, *edtCteRef = nullptr, *edtValor = nullptr,
              *edtDesconto = nullptr, *edtBaseIcms = nullptr, *edtAliqIcms = nullptr,
              *edtRedBase = nullptr, *edtVrIcms = nullptr, *edtAliqPis = nullptr,
              *edtAliqCofins = nullptr, *edtObs = nullptr;
    QDateEdit *dtData = nullptr, *dtEmissao = nullptr;
    QCheckBox *chkBoleto = nullptr;
    TPainelLinhaBoleto *pnlBoleto = nullptr;
    QListWidget *grdVinculos = nullptr;
    QPushButton *btnAdicionaVinculo = nullptr, *btnExcluiVinculo = nullptr, *btnCteRef = nullptr,
                *btnConsForn = nullptr;
    QLabel *lblQtdDocumentos = nullptr;
    // The search panel's own controls.
    QDateEdit *dtPesqInicio = nullptr, *dtPesqFim = nullptr;
    QLabel *lblPesqAte = nullptr;
    QPushButton *btnPesqData = nullptr, *btnPesqForn = nullptr;
    QLineEdit *edtPesqForn = nullptr, *edtPesqNomeForn = nullptr;

    db::Dataset adoqryConhecimentos;

protected:
    void Pesquisar() override { PesquisaConhecimentos(false); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPainelPesquisa();
    void montaDetalhe();
    void montaImpostos(QGridLayout *grade);
    void ligaSaidas();
    std::optional<int> escolheFornecedor();
    void carregaListas();
    void mostra(const receipt::ConhecimentoTransporte &c);
    receipt::ConhecimentoTransporte lido() const;
    void mostraVinculos();
    void voltaLista(int lanc);

    int modo_ = 0; // 0 browsing, 1 inserting, 2 altering
    int lanc_ = 0;
    std::vector<receipt::VinculoConhecimento> vinculos_;
};

} // namespace tarvo::stock
