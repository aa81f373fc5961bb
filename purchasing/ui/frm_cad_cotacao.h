#pragma once

// The supplier quotation window (":: Cadastro de Cotação ::") on the maintenance template: the
// current buyer's quotations with their search, and the detail page where one supplier's
// answer to a quotation batch is typed. The quoted items are kept in the window until Salvar,
// which writes header, items, requisition lines and batch in one transaction through
// purchasing/cotacao.h; Alterar and Excluir only while the quotation is still valid.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "purchasing/cotacao.h"
#include "receipt/tdm_compras2.h"

#include <QHash>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::purchasing {

class TfrmCadCotacao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCadCotacao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadCotacao() override;

    db::Dataset &cotacoes() { return adodtsCadCotacao_; }
    const QList<ItemCotacao> &itens() const { return itens_; }
    bool comprador() const { return comprador_ > 0; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actCalcTotaisExecute();
    void btnConfirmaLoteClick();
    void btnExcluiLoteClick();
    void btnPesquisarClick();
    // Leaving the supplier code or the batch code (typed, so batches at status 0 or 1 only).
    void PreencheFornecedor();
    void PreencheLoteCotacao(bool somenteAbertos);

    QRadioButton *rdbOpc4 = nullptr; // "Status" (rdbOpc3 is "Filial")
    QComboBox *cbbFilialPesquisa = nullptr;
    QComboBox *cbbStatus = nullptr;
    QPushButton *btnPesquisar = nullptr;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtStatus = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QGroupBox *grbLote = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesquisaLote = nullptr;
    QLineEdit *edtLoteInfo = nullptr;
    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtLoteData = nullptr;
    QLineEdit *edtLoteUsuario = nullptr;
    QLineEdit *edtComprador = nullptr;
    QLineEdit *edtPrioridade = nullptr;
    QPushButton *btnConfirmaLote = nullptr;
    QPushButton *btnExcluiLote = nullptr;
    QGroupBox *grbFornecedor = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QPushButton *btnPesquisaForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    QComboBox *dblckCPG = nullptr;
    QLineEdit *edtContato = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtFones = nullptr;
    QGroupBox *grbTotais = nullptr;
    QDateEdit *edtValidade = nullptr;
    QDateEdit *edtPrevEntrega = nullptr;
    QComboBox *cbbFrete = nullptr;
    QPushButton *btnTotais = nullptr;
    QLineEdit *edtTotal = nullptr;
    QLineEdit *edtImposto = nullptr;
    QLineEdit *edtTotalLiq = nullptr;
    QLineEdit *edtDiferenca = nullptr;
    QTableWidget *dbgItens = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraFornecedor(int codigo);
    void montaPesquisa();
    void montaCabecalho();
    void montaItens();
    bool editando() const;
    void habilitaGrupos(bool edita);
    void selecionaCotacoes(const QString &filtro, const QVariantList &valores);
    void carregaCotacaoAtual();
    void mostraLote();
    void mostraItens();
    void mostraTotais();
    void celulaAlterada(int linha, int coluna);
    void oneraEscolhido(int linha, int coluna, bool sim);
    Cotacao cotacaoDigitada() const;

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset adodtsCadCotacao_;
    db::Dataset cpg_;
    int comprador_ = 0;
    std::optional<LoteParaCotacao> lote_;
    int codLote_ = 0;
    Cotacao cotacao_;
    QList<ItemCotacao> itens_;
    QHash<int, QString> descricoes_;
    bool preenchendo_ = false;
};

} // namespace tarvo::purchasing
