#pragma once

// ":: Inclusão de Títulos a Pagar ::", the entry of one payable title with its instalments,
// accounting data, apportionment and attached boleto, over the payables data module's
// TB_TITULOS (in insert or edit, prepared by the title maintenance window) and TB_PARCELAS.
// Nothing reaches the database before "Salvar", which writes title and instalments in one
// transaction. Closing by any means cancels what was not saved.

#include "payables/parcelas_titulo_pagar.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvo::payables {

class Tdm_pagar;

// A cash movement or bank line being turned into a payable (the cash-and-bank windows): the
// title takes its branch, date, number and amount; the holder's posting parameters give the
// title's type and payment term.
struct LancamentoCaixaTitulo {
    int sequencia = 0; // the movement's SEQ, or the number the reconciled line holds
    int filial = 0;
    QDate data;
    double valor = 0; // taken without its sign
    int portador = 0;
};

struct ModoTituloPagar {
    int empresa = 0;
    int usuario = 0;
    QString nomeUsuario;
    bool despesa = false; // expense account, else supplier
    bool novo = true;
    std::optional<LancamentoCaixaTitulo> caixa;
};

class TF_cadtitulos : public QWidget {
    Q_OBJECT
public:
    TF_cadtitulos(Tdm_pagar &dm, const ModoTituloPagar &modo, QWidget *parent = nullptr);
    ~TF_cadtitulos() override;
    static QString Caption(); // ":: Inclusão de Títulos a Pagar ::"

    void btnIncluirParcelaClick();
    void btnAlterarParcelaClick();
    void btnExcluirParcelaClick();
    void btnRecalcularClick();
    void btnSalvarParcelaClick();
    void btnCancelarParcelaClick();
    void cbLinhaDigClick();
    void btnConfirmaBoletoClick();
    // Checks and writes; true when saved (the window then closes).
    bool actSalvarExecute();

    // Opens the instalment dialog modally (tests replace it).
    std::function<void(const TituloEmEntrada &)> abreDialogoParcelas;
    // Whether the save wrote the title.
    bool Gravado = false;

    QComboBox *dblcboxFil = nullptr;
    QLineEdit *Eforn = nullptr;
    QLabel *lblforn = nullptr;
    QLineEdit *dbDoc = nullptr;
    QLineEdit *dbEspecie = nullptr;
    QLineEdit *dbSerie = nullptr;
    QLineEdit *db_titulo = nullptr;
    QComboBox *wwdbcbbTipo = nullptr;
    QComboBox *wwdbcbbTipoInc = nullptr;
    QLineEdit *db_dtemissao = nullptr;
    QLineEdit *db_vrtotal = nullptr;
    QComboBox *wwdbcbbTipoOp = nullptr;
    QComboBox *lk_condicao = nullptr;
    QComboBox *dblckHistPadrao = nullptr;
    QLineEdit *DBMemo1 = nullptr;
    QComboBox *dblckCodCusto = nullptr;
    QComboBox *dblckDescCusto = nullptr;
    QComboBox *cbContaConta = nullptr;
    QComboBox *cbContaDescricao = nullptr;
    QComboBox *cbContaReduzido = nullptr;
    QComboBox *cbTipoRateio = nullptr;
    QLineEdit *edtCodCliRateio = nullptr;
    QComboBox *cbRede = nullptr;
    QComboBox *cbVendedor = nullptr;
    QCheckBox *cbLinhaDig = nullptr;
    QGroupBox *pnlBoleto = nullptr;
    QLineEdit *edtCodBarras = nullptr;
    QPushButton *btnConfirmaBoleto = nullptr;
    QTabWidget *pgcTitulo = nullptr;
    QWidget *tbsParcelas = nullptr;
    QWidget *tbsContabil = nullptr;
    QWidget *tbsRateio = nullptr;
    QTableView *grdParcelas = nullptr;
    QPushButton *btnIncluirParcela = nullptr;
    QPushButton *btnAlterarParcela = nullptr;
    QPushButton *btnExcluirParcela = nullptr;
    QPushButton *btnRecalcular = nullptr;
    QGroupBox *pnlParcela = nullptr;
    QLineEdit *edtValorParcela = nullptr;
    QLineEdit *edtVenctoParcela = nullptr;
    QLineEdit *edtObsParcela = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actAjuda = nullptr;

Q_SIGNALS:
    void fechada();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The code lookups' search by typed digits.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaCabecalho();
    QWidget *montaParcelas();
    QWidget *montaContabil();
    QWidget *montaRateio();
    QWidget *montaAuditoria();
    void carregaListas();
    void carregaCampos();
    void gravaCampos();
    void ajustaRateio();
    void historicoEscolhido();
    void contaEscolhida(QComboBox *origem);
    void custoEscolhido(QComboBox *origem);
    void focaCampo(int campo);
    bool algumaParcelaPaga();
    bool parcelaAtualPaga();
    TituloEmEntrada tituloEmEntrada();
    void abrePainelParcela(bool nova);
    void renumeraParcelas();

    Tdm_pagar &dm_;
    ModoTituloPagar modo_;
    QList<QPair<QString, QLineEdit *>> auditoria_;
    bool mostrado_ = false;
    bool carregando_ = false;
    bool fechando_ = false;
    int historicoLembrado_ = -1;
    // The digits typed into a code lookup, shared by the three kinds.
    QString digitos_;
    void buscaDigitada(QComboBox *lookup, int key);
};

} // namespace tarvo::payables
