#pragma once

// ":: Recebimento ::", where the clerk receives a delivery load back: arrival, odometer, crates,
// notes and money withdrawn for expenses, each document's occurrence (one by one through the
// event window or all at once), documents added or removed on the way, the batch receipt of the
// money, and the save that closes the load ("2" or "3") with its trackings. Also the financial
// sheets and the receipt map. One window at a time; other windows open it by class name.

#include "logistics/composicao_romaneio.h"
#include "logistics/recebimento_romaneio.h"
#include "logistics/ui/fichas_financeiras_romaneio.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRecRomaneio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRecRomaneio(QWidget *parent = nullptr);
    explicit TfrmRecRomaneio(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRecRomaneio() override;

    static QString Caption(); // ":: Recebimento ::"
    static TfrmRecRomaneio *instancia();

    // The current company's load by number; another company's is not shown.
    Q_INVOKABLE void InstSelectRecRoma(const QString &numero);
    // The load shown with the toolbar off (the customer titles' "Rom.Carga").
    Q_INVOKABLE void MostraRomaneio(int romId);
    Q_INVOKABLE void ConsultaItensRecRomaneio(const QString &numero);
    void ConsultaItinerario();
    void FormShow();

    void AlterarExecute();
    // True when the receipt was written.
    bool SalvarExecute();
    void CancelarExecute();
    void PesquisarExecute();
    void actIncluirExecute();
    void actAlterarExecute();
    void actExcluirExecute();
    void actOcorenciasExecute();
    void btnCimaUmClick();
    void btnBaixoUmClick();
    void btnRecLoteClick();
    void btnFichaClick();
    // Sheet I or II.
    void ImprimeFichaAnalitica(int folha);
    void btnMapaClick();

    int romId() const { return cab_ ? cab_->romId() : 0; }
    const std::optional<Romaneio> &cabecalho() const { return cab_; }
    const QList<DocumentoRecebimento> &itens() const { return itens_; }
    bool alterando() const { return alterando_; }
    int fronteira() const { return fronteira_; }

    // Builds the trackings of a save (the sales routines unless a test replaces them); runs
    // before the save's transaction.
    std::function<std::unique_ptr<RastreiosRecebimento>(int company, int romId)> CriaRastreios;

    QToolBar *tlbRec = nullptr;
    QAction *Alterar = nullptr, *Salvar = nullptr, *Cancelar = nullptr, *Pesquisar = nullptr,
            *actIncluir = nullptr, *actAlterar = nullptr, *actExcluir = nullptr,
            *actOcorencias = nullptr;
    QTabWidget *pgcRec = nullptr;
    // The vehicle and driver lookups (the company's, an empty entry first; the item data is
    // COD_VEI / COD_MOT), chosen while altering; the plate follows the vehicle.
    QComboBox *dbeVeiculo = nullptr, *dbeMotorista = nullptr;
    QLineEdit *dbeNum = nullptr, *dbeData = nullptr, *dbePlaca = nullptr, *dbeAjudante = nullptr,
              *dbeConferente = nullptr, *dbeDatHorSai = nullptr, *dbeKMIni = nullptr,
              *dbeItnCod = nullptr, *edtItnDes = nullptr, *dbeDatHorChg = nullptr,
              *dbeKMFim = nullptr, *dbeFilialMDFe = nullptr;
    QLineEdit *dbeQtdEngSai = nullptr, *dbePesBru = nullptr, *dbePesLiq = nullptr,
              *dbeQtdEnt = nullptr, *dbeObsSai = nullptr, *dbeObsEnt = nullptr,
              *dbeQtdEngChg = nullptr, *dbeVlrRetDsp = nullptr, *dbeObsRetDsp = nullptr,
              *dbeUsuaIncalt = nullptr, *dbeUsuario = nullptr, *dbeDtIncalt = nullptr;
    QCheckBox *chkValePedagio = nullptr;
    QLineEdit *dbeNumCompra = nullptr, *dbeCnpjForn = nullptr, *dbeCnpjPagador = nullptr;
    QPlainTextEdit *mmoInfAdicionais = nullptr, *mmoInfComplementares = nullptr;
    QList<QLineEdit *> camposStatus; // page "Status MDFe", read-only
    QTableWidget *dbgItens = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr,
                *btnRecLote = nullptr, *btnOcorrencias = nullptr, *btnCimaUm = nullptr,
                *btnBaixoUm = nullptr, *btnFicha = nullptr, *btnFichaAnalitica = nullptr,
                *btnMapa = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr;
    QMenu *pmFichaAnalitica = nullptr;
    QAction *actFichaAnaliticaI = nullptr, *actFichaAnaliticaII = nullptr;
    QStatusBar *stbRec = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void monta();
    QWidget *montaCadastro();
    QWidget *montaEntrega();
    QWidget *montaDespesas();
    QWidget *montaAuditoria();
    QWidget *montaMDFe();
    QWidget *montaStatus();
    QWidget *montaRodape();
    void liga();
    void mostraCabecalho();
    void mostraItens();
    void botoesNavegacao();
    void botoesEdicao();
    void botoesBaixado();
    void preencheVeiculosMotoristas();
    void zeraContadores();
    bool ConsistirDadosRecebimento(ChegadaRomaneio &chegada);
    void calculaPesos();
    void moveDocumento(QChar direcao);
    QString situacaoAtual() const;
    bool fichaPermitida();
    RotulosFichaRomaneio rotulos() const;

    db::Database &db_;
    std::optional<Romaneio> cab_;
    ChegadaRomaneio chegada_;
    QList<DocumentoRecebimento> itens_;
    bool alterando_ = false, mostrada_ = false, razaoSocial_ = false, somenteConsulta_ = false;
    int proximaSeq_ = 0, fronteira_ = 0, seqItens_ = 0;
};

} // namespace tarvo::logistics
