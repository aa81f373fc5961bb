#pragma once

// ":: Títulos e Parcelas a Receber ::": receivable titles keyed by hand with their instalments
// and commission, and their deletion with a written justification. The caller gives the mode
// (the menu's routine, or the reconciliation with its presets); rights apply in both.

#include "framework/ui/frm_temp_new_form.h"
#include "receivables/titulo_manual.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ModoTitulo {
    enum class Origem { Rotina, Conciliacao };
    Origem origem = Origem::Rotina;
    // Reconciliation presets of a new title.
    int codDiv = 1;
    QString tipo;
    QString serie;
    double valor = 0;
    QDate data;
    QVariant codPagto;
    QString obs;
};

class TfrmTitulo : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmTitulo(QWidget *parent = nullptr);
    TfrmTitulo(db::Database &db, ModoTitulo modo, QWidget *parent = nullptr);
    ~TfrmTitulo() override;

    static QString Caption(); // ":: Títulos e Parcelas a Receber ::"

    void actPesquisarExecute();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void dblCondPagtoExit(); // a new title's instalments from its term
    void btnRecalcularClick();
    void btnNovaParcelaClick();
    void btnAlterarParcelaClick();
    void btnSalvarParcelaClick();
    void btnCancelarParcelaClick();
    void btnExcluirParcelaClick();
    void btnComissaoClick();
    void btnSalvarComissaoClick();
    void btnCancelarComissaoClick();
    void dbeTipoExit();
    bool editando() const { return editando_; }
    QString status() const;
    const QList<ParcelaTitulo> &parcelas() const { return parcelas_; }
    // Asks the deletion's justification; empty when none was saved. Tests replace it.
    static std::function<std::optional<QString>(QWidget *)> &pedeJustificativa();
    // Opens the customer lookup (modal in the reconciliation) and hands each chosen code to
    // `escolhido`. Tests replace it.
    using ConsultaCliente = std::function<void(QWidget *, db::Database &, bool modal,
                                               std::function<void(int)> escolhido)>;
    static ConsultaCliente &consultaCliente();
    void dbeClienteExit();
    // The title saved last (its number given at the save).
    std::optional<ChaveTituloReceber> gravado;

    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsPesquisa = nullptr;
    QWidget *tbsDetalhe = nullptr;
    QRadioButton *rdbTitulo = nullptr;
    QRadioButton *rdbCliente = nullptr;
    QRadioButton *rdbPeriodo = nullptr;
    QLineEdit *edtDtInicial = nullptr;
    QLineEdit *edtDtFinal = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QCheckBox *ckbTodosRegistros = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QLineEdit *dbeTitulo = nullptr;
    QComboBox *dbcTipo = nullptr;
    QLineEdit *dbeSerie = nullptr;
    QLineEdit *dbeCliente = nullptr;
    QLabel *lblNomeCliente = nullptr;
    QComboBox *dblFilial = nullptr;
    QLineEdit *dbeData = nullptr;
    QLineEdit *dbeValor = nullptr;
    QComboBox *dblCondPagto = nullptr;
    QLineEdit *dbeObs = nullptr;
    QRadioButton *rdbEfetivo = nullptr;
    QRadioButton *rdbPrevisao = nullptr;
    QComboBox *dblVendedor = nullptr;
    QLineEdit *dbeComissao = nullptr;
    QTableWidget *grdParcelas = nullptr;
    QPushButton *btnNovaParcela = nullptr;
    QPushButton *btnAlterarParcela = nullptr;
    QPushButton *btnExcluirParcela = nullptr;
    QPushButton *btnRecalcular = nullptr;
    QGroupBox *pnlParcela = nullptr;
    QLineEdit *dbeVrPar = nullptr;
    QLineEdit *dbeDtVecto = nullptr;
    QLineEdit *dbeMsgBoleto = nullptr;
    QPushButton *btnSalvarParcela = nullptr;
    QPushButton *btnCancelarParcela = nullptr;
    QPushButton *btnComissao = nullptr;
    QGroupBox *pnlComissao = nullptr;
    QLineEdit *dbeVrComissaoParcela = nullptr;
    QLineEdit *dbeDtBxComissao = nullptr;
    QComboBox *dblUsuarioBxComissao = nullptr;
    QPushButton *btnSalvarComissao = nullptr;
    QPushButton *btnCancelarComissao = nullptr;

protected:
    // Entering the customer edit clears a shown "0".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaPesquisa();
    void mostraLista(const QList<QVariantList> &linhas); // the search's rows, in their order
    // The period's dates, or the first refusal shown (empty optional).
    std::optional<std::pair<QDate, QDate>> periodo();
    QWidget *montaDetalhe();
    QWidget *montaParcelas(QWidget *parent);
    QGroupBox *montaComissao(QWidget *parent);
    void botoesParcela(bool ligados);
    void liga();
    void preencheListas();
    void mostraParcelas();
    void mostraTitulo(int row);
    void habilita(bool edicao);
    TituloReceber tituloDaTela() const;
    std::optional<ChaveTituloReceber> chaveAtual() const;
    void geraParcelas();

    db::Database &db_;
    ModoTitulo modo_;
    bool editando_ = false;
    bool novo_ = false;
    bool parcelasAMao_ = false; // an instalment keyed by hand stops regeneration
    int parcelaEmEdicao_ = -1;  // -1 none, size() a new one
    QList<ParcelaTitulo> parcelas_;
    QList<ChaveTituloReceber> lista_;
};

} // namespace tarvo::receivables
