#pragma once

// ":: Baixa de Títulos CP ::": settles payable instalments by hand over the settlement session
// (payables/baixa_sessao_pagar.h). The clerk gathers instalments of supplier or expense titles,
// adds payment lines (form, value, date, cheque), the difference is spread as interest or
// discount, the cash link names holder, account and history (with the holder's password), and
// "&Salvar" writes it in one transaction. A settled instalment typed into an empty window shows
// its batch; from there the sheet is printed and, with the right, the settlement reversed.

#include "payables/baixa_pagar.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {
class TfrmConsChq;
}

namespace tarvo::payables {

class SessaoBaixaPagar;
struct ParcelaLocalizadaCP;
class Tdm_pagar;

// What the cash entries ask of the settlement window: show the settlement behind a cash entry
// read-only, or settle one instalment from a cash entry.
struct ChamadaCaixaPagar {
    enum class Modo {
        Consulta,            // read-only display of the entry's integration batch
        NovoLancamento,      // Tag 2: the settlement writes its own cash movement (mode "1")
        LancamentoExistente, // Tag 1: the cash entry exists already (mode "2")
    };
    Modo modo = Modo::Consulta;
    int loteIntegracao = 0; // Consulta: LOTE_INTEGRACAO of the entry
    // The instalment settled (instalment 1 of the title) and its payment.
    bool despesa = false; // an expense account's title
    int titulo = 0;
    QString tipo;
    double valorPago = 0;
    int codFpg = 0;
    QDate dtPagto;
    // Tag 2: the one holder and account offered, and the history.
    int portador = 0;
    QString conta;
    QString historico;
    int SeqLanctoBaixa = 0; // Tag 1: SEQ of the CX_MOVIMENTO row the settlement belongs to
};

struct ResultadoCaixaPagar {
    bool gravada = false;
    // The holder's password is asked: the window stays with only the password to give; the
    // caller shows it modally, and Enter in the password saves and closes it.
    bool pedeSenha = false;
    ResultadoBaixaPagar baixa; // the saved batch
};

class TfrmBxTituloPg : public QWidget {
    Q_OBJECT
public:
    // Over the program's connection and payables module.
    explicit TfrmBxTituloPg(QWidget *parent = nullptr);
    TfrmBxTituloPg(db::Database &db, Tdm_pagar &dm, QWidget *parent = nullptr);
    ~TfrmBxTituloPg() override;
    static QString Caption(); // ":: Baixa de Títulos CP ::"

    SessaoBaixaPagar &sessao() { return *sessao_; }
    // The cash entries' door: the read-only display or the driven save (see ChamadaCaixaPagar).
    ResultadoCaixaPagar AtendeLancamentoCaixa(const ChamadaCaixaPagar &chamada);
    // 1: the batch belongs to the cash entry SeqLanctoBaixa; 2: a cash entries' call writing its
    // own movement; 0: the window's own integration fields.
    int Tag = 0;
    int SeqLanctoBaixa = 0;
    // Inside the payments assistant: the instalment grid shows its first five columns, the
    // instalment number fifth as "Parc".
    void MostraGradeResumida();
    // Buttons and totals brought up to the session (after a caller filled it).
    void atualiza();

    // Typing in the instalment grid: "Desconto", "Juros", "Vlr. Saldo" (values as typed),
    // "Vecto. Saldo" (dd/mm/aaaa) and "Tipo Liq." (its pick list) of row `linha`, posted with
    // the work table's rules; a settled view takes nothing.
    void DBGrid1Digitado(int linha, const QString &campo, const QString &texto);
    bool gradeEditavel() const;

    void btnAdi_TituloClick();
    void btnExcluirTituloClick();
    void btnAdicionarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnCancelarBaixaClick();
    void btnImpClick();
    void btnIntegracaoCPClick();
    // "Abertos Fornecedor" / "Abertos Despesa": the settlement reset, then the creditor's open
    // titles (TfrmTituloAbertoFornecedor) shown modally.
    void btnTitAbertoClick();
    // The cheque search and the cheque register, opened by class (placeholders until the cash
    // area builds them).
    void btnConsChqClick();
    void btnCadChqClick();
    // Leaving the CMC7 field: the line checked, then the registered cheque's id, value and date
    // taken; an unregistered line offers the cheque search (Yes) or the cheque register (No).
    void dbeCmc7Exit();

    // Placed inside the payments assistant: a save leaves the window showing the saved batch
    // (printable, nothing more to save) and no reversal is offered.
    bool embutida = false;

    // The instalment chosen when a number is held by several creditors (index into the list,
    // -1 none); by default TfrmSelTitPG, shown modally.
    std::function<int(const QList<ParcelaLocalizadaCP> &)> escolheParcela;
    // Shows the cheque choice (modal); tests drive it instead.
    std::function<void(treasury::TfrmConsChq &)> mostraEscolhaCheques;

    // The reason of a reversal; by default TfrmMotCancBxCP, shown modally.
    std::function<QString()> perguntaJustificativa;

    QRadioButton *rbFornecedor = nullptr, *rbDespesa = nullptr;
    QLineEdit *Etitulo = nullptr, *edtParcela = nullptr;
    QComboBox *Etipo = nullptr;
    QLineEdit *edtVencto = nullptr, *edtValor = nullptr, *edtCredor = nullptr;
    QTableView *DBGrid1 = nullptr, *dbgFormaPagto = nullptr;
    QComboBox *dblcboxFormaPagto = nullptr;
    QLineEdit *dbeValorRec = nullptr, *dbeDataPagto = nullptr, *edtCheque = nullptr,
              *dbeCmc7 = nullptr;
    QLabel *lblTotais = nullptr;
    QGroupBox *pnlIntegracaoCB = nullptr, *pnlSenha = nullptr;
    QComboBox *cbbPortador = nullptr, *cbbPortadorCP = nullptr, *cbbConta = nullptr;
    QLineEdit *edtHistorico = nullptr, *edtSenha = nullptr;
    QPushButton *btnAdi_Titulo = nullptr, *btnExcluirTitulo = nullptr, *btnAdicionar = nullptr,
                *btnExcluir = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnCancelarBaixa = nullptr, *btnImp = nullptr, *btnFechar = nullptr,
                *btnIntegracaoCP = nullptr, *btnTitAberto = nullptr, *btnConsChq = nullptr,
                *btnCadChq = nullptr, *btnAjuda = nullptr;

protected:
    // F1: the window's help, as "Ajuda".
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaChave(QWidget *parent);
    void preparaDigitacaoGrade();
    void montaPagamentos(QWidget *parent);
    void montaCaixa(QWidget *parent);
    void montaBotoes(QWidget *parent);
    void preencheListas();
    void exibeBaixa(int lote);
    void mostraBaixa(int lote);
    void apresentaConsulta(int lote);
    ResultadoCaixaPagar geraBaixaCaixa(const ChamadaCaixaPagar &c);
    void reduzLista(QComboBox *lista, const QString &texto, const QVariant &codigo);
    ResultadoCaixaPagar resultadoCaixa_;
    bool consulta_ = false; // the read-only display of a cash entry's batch

    db::Database &db_;
    Tdm_pagar &dm_;
    std::unique_ptr<SessaoBaixaPagar> sessao_;
    int user_ = 0;
    QList<std::pair<int, QString>> portadores_; // the user's holders: code, list text
};

} // namespace tarvo::payables
