#pragma once

// ":: Recebimento do Romaneio de Cobrança ::", where the collection clerk receives a collection
// route back from the collector: arrival, notes, money withdrawn for expenses, and item by item
// the visit's occurrence and what was received (through the event and batch receipt windows).
// Saving a route with items closes it as checked ("2"). One window at a time; the titles window
// also opens it, with its toolbar off, to show a title's route.

#include "framework/db/row_set.h"
#include "receivables/composicao_romaneio_cobranca.h"

#include <QWidget>

#include <optional>

class QAction;
class QButtonGroup;
class QComboBox;
class QMenu;
class QStatusBar;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolBar;

namespace tarvo::receivables {
class TdmRomaCob;
}

namespace tarvo::collection {

class TfrmRomaCobRec : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRomaCobRec(QWidget *parent = nullptr);
    explicit TfrmRomaCobRec(receivables::TdmRomaCob &dm, QWidget *parent = nullptr);
    ~TfrmRomaCobRec() override;

    static QString Caption(); // ":: Recebimento do Romaneio de Cobrança ::"
    static TfrmRomaCobRec *instancia();

    // Opens the company's route and its items.
    void InstSelectRecRoma(int romId);
    // The titles window: the route shown with the toolbar and item buttons off.
    Q_INVOKABLE void MostraRomaneio(int romId);
    void ConsultaItensRecRomaneio(int romId);

    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void PesquisarExecute();
    void actIncluirExecute();
    void actAlterarExecute();
    void actExcluirExecute();
    void btnRecLoteClick();
    bool ConsistirDadosRecRomaneio();
    // "Fic&ha Financeira": the sheet by payment form of a checked route.
    void btnImpClick();
    // The analytic sheet I or II of a checked route, in the order chosen.
    void ImprimeFichaFinanceiraAnalitica(int folha);

    const std::optional<receivables::CabecalhoRomaneioCobranca> &cabecalho() const { return cab_; }
    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool incluindoItem() const { return incluindoItem_; }
    bool alterandoItem() const { return alterandoItem_; }
    bool cabecalhoGravado() const { return cabecalhoGravado_; }

    QToolBar *tlbRec = nullptr;
    QAction *Novo = nullptr, *Alterar = nullptr, *Salvar = nullptr, *Cancelar = nullptr,
            *Pesquisar = nullptr, *actIncluir = nullptr, *actAlterar = nullptr,
            *actExcluir = nullptr;
    QTabWidget *pgcRec = nullptr;
    QLineEdit *dbeNumero = nullptr, *dbeData = nullptr, *dbeDatHorSai = nullptr,
              *dbeDatHorChg = nullptr, *dbeObsSai = nullptr, *dbeObsEnt = nullptr,
              *dbeVlrRetDesp = nullptr, *dbeObsRetDesp = nullptr, *dbeUsuario = nullptr,
              *dbeUsuaIncalt = nullptr, *dbeDtIncalt = nullptr;
    QComboBox *dblVendedor = nullptr;
    QTableWidget *dbgItens = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr,
                *btnRecLote = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr,
                *btnImp = nullptr, *btnFichaAnalitica = nullptr;
    QMenu *pmFichaAnalitica = nullptr;
    QAction *actFichaAnaliticaI = nullptr, *actFichaAnaliticaII = nullptr;
    // "Ordenação Ficha Financeira Analítica": 0 "Data Pagto", 1 "Titulo", 2 "Nome Fantasia".
    QButtonGroup *rdgOrdenacao = nullptr;
    QStatusBar *stbRec = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void monta();
    QWidget *montaPaginas();
    QWidget *montaItens();
    QWidget *montaFichas();
    bool fichaPermitida();
    void liga();
    void mostraCabecalho();
    void leCampos();
    void estadoEdicao(bool sim);
    void limpaModos();
    void descartaNovo();
    void mostraUltimo();
    void exigeDireitoGravacao();

    receivables::TdmRomaCob &dm_;
    std::optional<receivables::CabecalhoRomaneioCobranca> cab_;
    db::RowSet itens_;
    int anterior_ = 0;
    bool incluindo_ = false, alterando_ = false, incluindoItem_ = false, alterandoItem_ = false,
         cabecalhoGravado_ = false, mostrada_ = false, razaoSocial_ = false,
         somenteConsulta_ = false;
};

} // namespace tarvo::collection
