#pragma once

// ":: Composição ::", where the dispatch staff compose a delivery load: the header (vehicle,
// driver, assistant, checker, itinerary, departure), the documents in delivery sequence (added
// through ":: Itens ::"), the MDF-e data, the save, alteration, cancel and delete. One window
// at a time. What is written lives in composicao_romaneio.h; the window keeps the header and
// the MDF-e rows until the save.

#include "logistics/composicao_romaneio.h"
#include "logistics/documentos_composicao.h"
#include "logistics/mdfe_romaneio.h"

#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmComposicao : public QWidget {
    Q_OBJECT
public:
    explicit TfrmComposicao(QWidget *parent = nullptr);
    explicit TfrmComposicao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmComposicao() override;

    static QString Caption(); // ":: Composição ::"
    static TfrmComposicao *instancia();

    void MaxCodComposicao();
    void InstSelectCompo(int romId);
    void ConsultaItinerario();
    bool ConsistirDadosComposicao();
    void VerificaDadosComposicao();
    void ConsultaItensComposicao();

    void NovoExecute();
    void AlterarExecute();
    // True when the load was stored.
    bool SalvarExecute();
    void CancelarExecute();
    void ExcluirExecute();
    void PesquisarExecute();
    void actIncluirExecute();
    void actAlterarExecute();
    void actExcluirExecute();
    void btnCimaUmClick();
    void btnBaixoUmClick();
    void actImprimirExecute();
    void actImpTelaExecute();
    // False when nothing was printed (the failure already shown).
    bool ImpRomaneio();
    void ImpCanhotos();
    // The sheets of the load's invoices, one preview each.
    void ImpRegistroEntrega();
    // The load's boletos window, modal.
    void AbreBoletosRomaneio();
    // Set by "&Tela" for the printout that follows; a completed print clears it.
    bool imprimeTela() const { return imprimeTela_; }
    void btnCopiaClick(bool carga);
    void btnConfirmarCopiaClick();
    void edtItnCodExit();
    void btnPesqItinerarioClick();
    void veiculoEscolhido();

    // MDF-e data.
    void cxbtnAddPercursoClick();
    void cxbtnDelPercursoClick();
    void cxbtnAddCvAcessoClick();
    void cxbtnDelCvAcessoClick();
    void HabilitaValePedagio();

    const std::optional<Romaneio> &cabecalho() const { return cab_; }
    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    const QList<DocumentoComposicao> &itens() const { return itens_; }
    const QList<CteRomaneio> &ctes() const { return ctes_; }
    const QList<UfPercurso> &percurso() const { return percurso_; }

    QToolBar *tlbCompo = nullptr;
    QAction *Novo = nullptr, *Alterar = nullptr, *Salvar = nullptr, *Cancelar = nullptr,
            *Excluir = nullptr, *Pesquisar = nullptr, *actIncluir = nullptr, *actAlterar = nullptr,
            *actExcluir = nullptr, *actImprimir = nullptr, *actTela = nullptr;
    QTabWidget *pgcCompo = nullptr, *pgcMDFe = nullptr, *pgcCTe = nullptr;
    QLineEdit *dbeRomId = nullptr, *dbeData = nullptr, *dbePlaca = nullptr,
              *dbeConferente = nullptr, *edtItnCod = nullptr, *dbeDatHorSai = nullptr,
              *dbeKMIni = nullptr, *dbeQtdEnt = nullptr, *dbeQtdEngSai = nullptr,
              *dbePesLiq = nullptr, *dbePesBru = nullptr, *dbeObsSai = nullptr,
              *dbeUsuario = nullptr, *dbeUsuaIncalt = nullptr, *dbeDtIncalt = nullptr,
              *edtCodCopia = nullptr;
    QLabel *lblItnDes = nullptr;
    QComboBox *dblFilialMDFe = nullptr, *dblVeiculo = nullptr, *dblMotorista = nullptr,
              *dblAjudante = nullptr;
    QTableWidget *dbgItens = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr,
                *btnPesqItinerario = nullptr, *btnCimaUm = nullptr, *btnBaixoUm = nullptr,
                *btnCob = nullptr, *btnCarga = nullptr, *btnConfirmarCopia = nullptr,
                *btnCancelarCopia = nullptr, *btnImprimir = nullptr, *btnTela = nullptr,
                *btnAjuda = nullptr, *btnFechar = nullptr;
    QGroupBox *pnlCopia = nullptr;
    // Panel 0 shows "Aguarde a impressão" while a print is made.
    QStatusBar *StatusBar1 = nullptr;

    // Page "Dados MDF-e".
    QLineEdit *edtUF = nullptr, *edtChaveCTe = nullptr, *edtSegCodBarras = nullptr,
              *dbeCnpjForn = nullptr, *dbeCnpjPagador = nullptr, *dbeNumCompra = nullptr,
              *dbeVrValePed = nullptr, *dbeCiot = nullptr, *dbeCnpjCpfCiot = nullptr,
              *dbeDocRespSeg = nullptr, *dbeNomeSeg = nullptr, *dbeCnpjSeg = nullptr,
              *dbeApoliceSeg = nullptr, *dbeAverbacaoSeg = nullptr, *dbeVrTotalCarga = nullptr,
              *dbePesBruTotal = nullptr, *dbeProdDesc = nullptr, *dbeProdEan = nullptr,
              *dbeProdNcm = nullptr;
    QCheckBox *chkValePedagio = nullptr;
    QPlainTextEdit *mmoInfAdicionais = nullptr, *mmoInfComplementares = nullptr;
    QComboBox *cbbTipoTransp = nullptr, *cbbCidadeCTe = nullptr, *cbbRespSeg = nullptr,
              *cbbTipoCarga = nullptr;
    QTableWidget *grdPercurso = nullptr, *grdCTe = nullptr;
    QPushButton *cxbtnAddPercurso = nullptr, *cxbtnDelPercurso = nullptr,
                *cxbtnAddCvAcesso = nullptr, *cxbtnDelCvAcesso = nullptr;
    // Page "Status MDF-e": read-only, filled by the MDF-e services.
    QList<QLineEdit *> camposStatus;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void monta();
    QWidget *montaCadastro();
    QWidget *montaEntrega();
    QWidget *montaAuditoria();
    QWidget *montaMDFe();
    QWidget *montaPercurso();
    QWidget *montaValePedagio();
    QWidget *montaCTe();
    QWidget *montaProduto();
    QWidget *montaStatus();
    void liga();
    void ligaCampos();
    void mostraCabecalho();
    void leCampos();
    void mostraMDFe();
    void estadoBotoes();
    void edicao(bool sim);
    void limpaModos();
    void desfazInclusoes();
    void mostraRecusa(const Recusa &r);
    void mostraRecusaMDFe(const RecusaMDFe &r);
    void mostraPlaca();
    int linhaAtual() const;
    void carregaListas();

    db::Database &db_;
    std::optional<Romaneio> cab_;
    QList<DocumentoComposicao> itens_;
    QList<CteRomaneio> ctes_;
    QList<UfPercurso> percurso_;
    QList<QPair<QString, QWidget *>> campos_;
    bool incluindo_ = false, alterando_ = false, cabecalhoGravado_ = false,
         salvandoImpressao_ = false, mostrada_ = false, razaoSocial_ = false, copiaCarga_ = false,
         mostrandoCabecalho_ = false, imprimeTela_ = false;
    int ultimaSeqGravada_ = 0;
};

} // namespace tarvo::logistics
