#pragma once

// ":: Lançamentos ::": one holder's entries after its last closing with their running balance,
// its bank statement lines, and the page that keys, changes and deletes an entry (with its
// mirror in a counterpart holder when double entry is on).

#include "framework/ui/frm_temp_new_form.h"
#include "treasury/lancamento_caixa.h"
#include "treasury/reconciliation/baixa_banco.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QSet>

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::report {
struct Document;
}

namespace tarvo::treasury {

// The boleto detail of an integrated entry: the entry's header and one line per instalment paid.
struct CabecalhoDetalheLancamento {
    int seq = 0;
    QDate data;
    QString portador;
    QString conta;
    QString historico;
    QDateTime emissao;
};
report::Document RelatorioDetalheLancamento(const db::RowSet &linhas,
                                            const CabecalhoDetalheLancamento &c);

class TfrmCXLancamentos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCXLancamentos(QWidget *parent = nullptr);
    explicit TfrmCXLancamentos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXLancamentos() override;

    static QString Caption(); // ":: Lançamentos ::"

    // The title windows lie above this library: the receivables and payables windows give the
    // new title of an entry or statement line being reconciled, shown modally over `parent`;
    // nothing when the user closed it without saving.
    using CriaTitulo = std::function<std::optional<TituloConciliacao>(
        QWidget *parent, const NovoTituloConciliacao &novo)>;
    struct Ganchos {
        CriaTitulo criaTituloReceber;
        CriaTitulo criaTituloPagar;
    };
    static void setCriaTituloReceber(CriaTitulo cria);
    static void setCriaTituloPagar(CriaTitulo cria);
    // "Detalhar Lancto" of a receivables settlement (TIPO_INTEGRACAO 1): its read-only view of
    // the entry's batch, given by the receivables windows, which this library does not reach.
    using DetalheBaixaReceber = std::function<void(QWidget *parent, int loteIntegracao)>;
    static void setDetalheBaixaReceber(DetalheBaixaReceber detalhe);
    // The same for a payables settlement (TIPO_INTEGRACAO 0), given by the payables windows.
    static void setDetalheBaixaPagar(DetalheBaixaReceber detalhe);

    void dblckFilialExit();
    void dblckPortadorExit();
    void actPesquisarExecute();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void sbtOkClick();
    void dbcContaExit();
    void exportaGrid(int kind);
    // A title click: "#" ticks (or unticks) every row in the simple layout; another column
    // orders the list by it (again: descending), and a running balance no longer read in order
    // paints "Saldo" silver.
    void wwdbgrdPrincipalTitleButtonClick(int coluna);
    void mniRetornarOrdenamento1Click(); // the order the list was loaded in
    void dblckContaLimpa();              // Ctrl+Delete: no event filter
    bool saldoForaDeOrdem() const { return saldoForaDeOrdem_; }
    // "Detalhar Lancto": the boleto detail of an integrated entry (TIPO_INTEGRACAO 4).
    void sbtConsLanctoClick();
    bool editando() const { return editando_.has_value(); }
    bool partidaDobrada() const { return partidaDobrada_; }
    QString status() const;
    int linhaAtual() const;

    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsPesquisa = nullptr;
    QWidget *tbsDetalhe = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckPortador = nullptr;
    QComboBox *dblckConta = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    PainelSenhaCaixa senha;
    QLabel *lblDtUltFec = nullptr;
    QLabel *lblVrIni = nullptr;
    QLabel *lblVrFim = nullptr;
    QLabel *lblSaldoExt = nullptr;
    QLabel *lblPendConc = nullptr;
    QLabel *lblLancs = nullptr;
    QLabel *lblLancDeb = nullptr;
    QLabel *lblLancCred = nullptr;
    QLabel *lblTransacoes = nullptr;
    QLabel *lblTranDeb = nullptr;
    QLabel *lblTranCred = nullptr;
    QPushButton *btnOFX = nullptr;
    QPushButton *btnConciliacao = nullptr;
    QPushButton *sbtConsLancto = nullptr;
    QGroupBox *grpLancamentos = nullptr;
    QGroupBox *grpExtrato = nullptr;
    QTableWidget *wwdbgrdPrincipal = nullptr;
    QTableWidget *wwdbgrdConciliacao = nullptr;
    QMenu *ppmGrid = nullptr;

    QComboBox *dblckFilial2 = nullptr;
    QComboBox *dblckPortador2 = nullptr;
    QComboBox *dbcConta = nullptr;
    QRadioButton *dbrDebito = nullptr;
    QRadioButton *dbrCredito = nullptr;
    QLineEdit *dbeData = nullptr;
    QLineEdit *dbeValor = nullptr;
    QLineEdit *dbeExtrato = nullptr;
    QLineEdit *dbeHistorico = nullptr;
    QGroupBox *grpContraPartida = nullptr;
    QComboBox *dblckPortador3 = nullptr;
    QComboBox *dbcContaCP = nullptr;
    QLineEdit *edtHistoricoPortContra = nullptr;
    QLineEdit *dbeUsCad = nullptr;
    QLineEdit *dbeUsAlt = nullptr;
    // "Conciliação": who reconciled the entry and when, shown for a reconciled entry only.
    QGroupBox *grpConciliacao = nullptr;
    QLineEdit *dbeUsConc = nullptr;
    QLineEdit *dbeDtHrConc = nullptr;

    // Reconciliation in the statement layout: the ticks ("#") and their signed totals, and the
    // display of one batch's entries and lines until "Retornar".
    QGroupBox *grpTotSelec = nullptr;
    QLineEdit *cxcedtLanc = nullptr;
    QLineEdit *cxcedtTran = nullptr;
    QPushButton *btnReturn = nullptr;
    QLabel *lblFilter = nullptr;
    void wwdbgrdPrincipalDblClick();
    void wwdbgrdConciliacaoDblClick();
    void btnReturnClick();
    // After a statement import: each pending line paired with a pending entry of its amount,
    // direction and date, once asked, one batch per pair.
    void ConciliaAut();
    // "Conciliar": the ticked entries and lines of one direction and of equal totals, their
    // titles settled, in one batch; lines alone one by one; on a cash box the ticked entries.
    void btnConciliacaoClick();
    // After a new entry on a holder reconciled by statement: its title offered, then settled.
    void geraLancGeral(int seq);
    // True when every listed entry is reconciled and at least one statement line is not.
    bool LancTransacoes() const;
    const TotaisSelecionados &totaisSelecionados() const { return totais_; }
    // What the reconciliation reads and moves.
    const QList<LinhaSaldoCaixa> &lancamentos() const { return lista_.saldo.linhas; }
    const QList<LinhaExtratoCaixa> &transacoes() const { return extrato_; }
    bool lancamentoMarcado(int linha) const;
    bool transacaoMarcada(int linha) const;
    void marcaLancamento(int linha, bool marcado);
    void marcaTransacao(int linha, bool marcado);
    void posicionaLancamento(int seq);
    void posicionaTransacao(qint64 seqExt);
    int linhaTransacaoAtual() const;
    int filial() const;
    int portador() const;
    QString contaPesquisa() const;
    QString concPort() const;
    void escreveLabel();
    // On while statement lines are settled without entries of their own.
    bool somenteExtrato = false;

    // The detail page asked for while browsing: the list's current entry, or back to the list.
    void pgcPrincipalChange(int index);
    // "Arquivo OFX": the chosen statement file imported into the holder's lines as a job, then
    // the automatic pairing; the file chosen last is kept for the next import.
    void btnOFXClick();

private:
    void montaTela();
    QWidget *montaPesquisa();
    QWidget *montaDetalhe();
    void montaMenuGrade();
    void liga();
    bool senhaConfere();
    void carrega();
    void carregaExtrato();
    void mostraLinhas();
    QGroupBox *montaTotaisSelecionados(QWidget *parent);
    void ligaConciliacao();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void marcaPorTecla(QTableWidget *grade);
    void marcaAlterada(QTableWidget *grade, int linha);
    void mostraTotais();
    void zeraTotais();
    void aplicaFiltroLote();
    void mostraLote(qint64 idConc, bool doLancamento);
    void conciliaCaixa();
    bool confereSelecao(const QList<int> &lancs, const QList<int> &trans, QString &direcao);
    struct Geracao {
        std::optional<BaixaBanco> baixa;
        std::optional<LancamentoLiquidacao> lancamento;
    };
    Geracao geraLanc(int linhaLancamento, int linhaTransacao);
    PedidoConciliacaoBanco pedidoConciliacao(bool credito) const;
    bool gravaConciliacaoBanco(const PedidoConciliacaoBanco &p);
    void preencheEventos(QComboBox *combo, int codFil, bool vazio);
    void mostraDetalhe(const LinhaSaldoCaixa *l);
    void mostraConciliacao(const LinhaSaldoCaixa *l);
    void encerraEdicao(const QString &status);
    LancamentoManual lancamentoDaTela() const;

    db::Database &db_;
    LancamentosCaixa lista_;
    bool carregado_ = false;
    bool partidaDobrada_ = false;
    // The entry in edit: empty SEQ for a new one.
    std::optional<std::optional<int>> editando_;
    int portadorVerificado_ = 0;
    QList<LinhaSaldoCaixa> carregadas_; // in the order loaded
    int colunaOrdem_ = -1;
    bool descendente_ = false;
    bool saldoForaDeOrdem_ = false;
    bool marcadas_ = false;
    bool simples_ = false;
    QString arquivoOFX_;
    QList<LinhaExtratoCaixa> extrato_;
    QSet<int> marcadosLanc_; // the ticked entries (SEQ) as counted in the totals
    QSet<qint64> marcadasExt_; // the ticked lines (SEQ_EXT)
    TotaisSelecionados totais_;
    bool preenchendo_ = false;
    // The batch shown (0 none), from which list, and where "Retornar" goes back to.
    qint64 loteExibido_ = 0;
    bool loteDoLancamento_ = false;
    int seqRetorno_ = 0;
    QString idTransRetorno_;
    QString senhaPortador_; // as typed for the verified holder, for its settlements
    QList<int> lancamentosGravados_; // the entries the last settlements from the bank wrote
};

} // namespace tarvo::treasury
