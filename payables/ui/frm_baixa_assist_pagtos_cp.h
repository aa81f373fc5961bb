#pragma once

// ":: Assistente de Pagamentos ::": finds open payable instalments by many filters at once
// (baixa_assistente_pagar.h), lets the clerk pick any number in a grid with running totals, and
// settles the picked ones together, supplier and expense titles in one batch, in the settlement
// window placed inside its payment page. The assistant itself writes nothing.

#include "framework/ui/wizard.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class TfrmBxTituloPg;
class Tdm_pagar;

class TfrmAssistPagtosCP : public ui::Wizard {
    Q_OBJECT
public:
    explicit TfrmAssistPagtosCP(QWidget *parent = nullptr);
    TfrmAssistPagtosCP(db::Database &db, Tdm_pagar &dm, QWidget *parent = nullptr);
    ~TfrmAssistPagtosCP() override;
    static QString Caption(); // ":: Assistente de Pagamentos ::"

    enum Pagina { Inicio, Pesquisa, Pagamento, Fim };

    void InicializaFiltros();
    // A combo's clear button: only its first item (the all-item) stays checked.
    static void LimpaCheckCombo(TRyCheckCombo *combo);
    // "Ajuda" and F1: the help window of the assistant.
    void MostraAjuda();
    // Runs the search when the filters pass; false (its message shown) when they do not.
    bool actPesquisarExecute();
    void MarcaTodos(bool marcar);
    void MarcaLinha(int linha, bool marcar);
    void OrdenaPorColuna(int coluna);
    // The settlement window of the payment page while it is shown.
    TfrmBxTituloPg *baixa() const { return baixa_; }

    TRyCheckCombo *cxckhbxFilial = nullptr, *cxckhbxDespesa = nullptr,
                  *cxckhbxFornecedor = nullptr, *cxckhbxCondPagto = nullptr,
                  *cxckhbxTpDocto = nullptr, *cxckhbxSerie = nullptr;
    QCheckBox *chkValorParc = nullptr, *chkCodTitulos = nullptr, *chkEmissaoPeriodo = nullptr,
              *chkVenctParc = nullptr;
    QLineEdit *cxcedtVrParcIni = nullptr, *cxcedtVrParcFim = nullptr, *cxcedtCodTitIni = nullptr,
              *cxcedtCodTitFim = nullptr;
    QDateEdit *wwdtpDtEmiIni = nullptr, *wwdtpDtEmiFim = nullptr, *wwdtpDtVencIni = nullptr,
              *wwdtpDtVencFim = nullptr;
    QPushButton *btnPesquisar = nullptr, *cxbtnVoltar = nullptr, *cxbtnEncerrar = nullptr;
    QTableWidget *wwdbgrdPesqAssistPagto = nullptr;
    QLabel *lblTotGeral = nullptr, *lblTotSelec = nullptr, *lblCaptionSelectAll = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *paginaInicio();
    QWidget *paginaPesquisa();
    QWidget *paginaFim();
    void montaFiltros(QWidget *pagina, QGridLayout *g);
    void montaGrade(QWidget *pagina);
    void preencheGrade(const QList<QVariantMap> &linhas);
    void atualizaTotais();
    bool saiPesquisa();
    void entraPagamento();
    bool saiPagamento(Direction d);
    void fechaBaixa();

    db::Database &db_;
    Tdm_pagar &dm_;
    QWidget *paginaPagamento_ = nullptr;
    QPointer<TfrmBxTituloPg> baixa_;
    bool todosMarcados_ = false;
};

} // namespace tarvo::payables
