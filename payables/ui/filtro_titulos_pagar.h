#pragma once

// The filter panel the payables title reports share: branch, origin, supplier or expense
// account, cost centre, result account, document type and observation kind, with the header
// texts each report prints from it. Each lookup group's boxes edit one key (a scratch row never
// posted): choosing in the name box fills the code box and the reverse; the code box's text is
// what a report sends.

#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::payables {

class Tdm_pagar;

// The boxes of one lookup group over one list; the first box added is the code box, editable.
class TCaixasPesquisa : public QObject {
    Q_OBJECT
public:
    explicit TCaixasPesquisa(const QString &chave, QObject *parent = nullptr);
    void adiciona(QComboBox *caixa, const QString &campo);
    // The list's rows into every box (their texts of the box's field); the key emptied.
    void carrega(db::Dataset &lista);
    // The code box's trimmed text as a number, 0 when blank or not a number.
    int codigo() const;
    // The box's text (blank when no row is chosen).
    QString texto(int caixa) const;
    // Chooses the row of that key in every box; an unknown key empties them.
    void escolhe(const QVariant &chave);
    void limpa();

private:
    void sincroniza(int origem);
    QString chave_;
    std::vector<std::pair<QComboBox *, QString>> caixas_;
    bool sincronizando_ = false;
};

// The header texts of a report, as the filters stand.
struct CabecalhoFiltrosPagar {
    QString filial;
    QString origem;
    QString tipoDocumento;
    QString centroCusto;   // "Centro de Custo: 5 - OBRAS", empty when none is chosen
    QString contaResultado; // "9 - 3.1.01 - ENERGIA", empty when none is chosen
};

class TFiltroTitulosPagar : public QWidget {
    Q_OBJECT
public:
    // `comObservacao`: with the observation kind (the by-due-date report prints both).
    explicit TFiltroTitulosPagar(QWidget *parent = nullptr, bool comObservacao = true);

    // On show: branches with "000-TODAS" first, the lookup lists reopened and their boxes
    // emptied, origin applied, document type "Todos". `trocaNomeFornecedor`: the supplier box
    // shown follows the user's display type (0 trade name, 1 company name).
    void Preenche(Tdm_pagar &dm, bool trocaNomeFornecedor);
    void PreencheFiliais(Tdm_pagar &dm);
    void wwrdgOrigemClick();

    int CodigoFilial() const;
    int Origem() const; // 0 "Geral", 1 "Fornecedor", 2 "Despesa"
    // The supplier's code for "Fornecedor", the account's for "Despesa", else 0.
    int CodigoFiltro() const;
    int CentroCusto() const;
    int ContaResultado() const;
    int TipoDocumento() const;
    bool ObservacaoDaParcela() const; // "Parcela" chosen
    CabecalhoFiltrosPagar Cabecalho() const;

    QComboBox *cbbFil = nullptr;
    QGroupBox *wwrdgOrigem = nullptr;
    QRadioButton *rbGeral = nullptr;
    QRadioButton *rbFornecedor = nullptr;
    QRadioButton *rbDespesa = nullptr;
    QGroupBox *grbFornecedor = nullptr;
    QComboBox *dblckFornCod = nullptr;
    QComboBox *dblckFornNome = nullptr;
    QComboBox *dblckFornRazao = nullptr;
    QGroupBox *grbDespesa = nullptr;
    QComboBox *dblckDespesaCod = nullptr;
    QComboBox *dblckDespesaDesc = nullptr;
    QComboBox *dblckCentroCustoCod = nullptr;
    QComboBox *dblckCentroCustoDesc = nullptr;
    QComboBox *dblckContaResultadoRed = nullptr;
    QComboBox *dblckContaResultado = nullptr;
    QComboBox *dblckContaResultadoDesc = nullptr;
    QComboBox *cbDoc = nullptr;
    QGroupBox *wwrdgObs = nullptr;
    QRadioButton *rbObsTitulo = nullptr;
    QRadioButton *rbObsParcela = nullptr;

    TCaixasPesquisa *fornecedores = nullptr;
    TCaixasPesquisa *despesas = nullptr;
    TCaixasPesquisa *centrosCusto = nullptr;
    TCaixasPesquisa *contasResultado = nullptr;

private:
    bool trocaNome_ = false;
    int tipoExibicao_ = 0;
};

// The observation a title report prints for a row: the title's or the instalment's, trimmed.
QString ObservacaoDaLinha(const QVariant &titulo, const QVariant &parcela, bool daParcela);

} // namespace tarvo::payables
