#pragma once

// ":: Conhecimento de Transporte ::": the carriers' freight bills (stock menu row "Conhecimento
// de Transporte"), listed by document, date or carrier, with the entries they cover. Its checks
// and writes are receipt/entrada/conhecimento_transporte.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "receipt/entrada/conhecimento_transporte.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo::stock {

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
    void ValidaFornecedor();
    // "Adiciona lançamento" with the chosen entry (the search's choice).
    void AdicionaLancamento(int lanc, const QDate &data, int filial, int doc);
    void btnExcluiVinculoClick();
    // The referenced CT-e chosen in the entry search (its carrier and date checked).
    void EscolheCteReferencia(int lanc, int fornecedor, const QDate &data);
    bool editando() const { return modo_ != 0; }

    QComboBox *cbFilial = nullptr, *cbModelo = nullptr, *cbTipoCte = nullptr,
              *cbCfop = nullptr, *cbCpg = nullptr, *cbTipoFrete = nullptr,
              *cbNatFrete = nullptr, *cbCstPis = nullptr;
    QLineEdit *edtCodForn = nullptr, *edtNomeForn = nullptr, *edtDoc = nullptr,
              *edtSerie = nullptr, *edtEspecie = nullptr, *edtChave = nullptr,
              *edtCteRef = nullptr, *edtValor = nullptr, *edtDesconto = nullptr,
              *edtCst = nullptr, *edtAliqIcms = nullptr, *edtRedBase = nullptr,
              *edtVrIcms = nullptr, *edtAliqPis = nullptr, *edtAliqCofins = nullptr,
              *edtLinhaDigitavel = nullptr, *edtObs = nullptr;
    QDateEdit *dtData = nullptr, *dtEmissao = nullptr;
    QCheckBox *chkBoleto = nullptr;
    QListWidget *grdVinculos = nullptr;
    QPushButton *btnAdicionaVinculo = nullptr, *btnExcluiVinculo = nullptr, *btnCteRef = nullptr;
    QLabel *lblQtdDocumentos = nullptr;

    db::Dataset adoqryConhecimentos;

protected:
    void Pesquisar() override { PesquisaConhecimentos(false); }

private:
    void montaDetalhe();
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
