#pragma once

// ":: Composição Romaneio de Cobrança ::", where the collection clerk composes a collection route:
// the header (seller, departure, note) and the title instalments the collector is to visit,
// added and changed through the items dialog, and the sheet the collector signs when he leaves.
// One window at a time; a new route whose header was written by its first item and is then
// cancelled or left goes away with its items.

#include "framework/db/row_set.h"
#include "receivables/composicao_romaneio_cobranca.h"

#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class TfrmRomaCobCompo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRomaCobCompo(QWidget *parent = nullptr);
    explicit TfrmRomaCobCompo(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRomaCobCompo() override;

    static QString Caption(); // ":: Composição Romaneio de Cobrança ::"
    // The open window; nullptr when none.
    static TfrmRomaCobCompo *instancia();

    // Opens the company's route and its items; nothing shown when the company has no such route.
    void InstSelectCompo(int romId);
    void ConsultaItensComposicao(int romId);

    void NovoExecute();
    void AlterarExecute();
    void SalvarExecute();
    void CancelarExecute();
    void ExcluirExecute();
    void PesquisarExecute();
    void actIncluirExecute();
    void actAlterarExecute();
    void actExcluirExecute();
    void actImprimirExecute();
    void btnCobClick();
    void btnConfirmaCobClick();
    bool ConsistirDadosComposicao();
    void VerificaDadosComposicao();

    // The route shown (none: an empty window) and the modes.
    const std::optional<receivables::CabecalhoRomaneioCobranca> &cabecalho() const { return cab_; }
    bool incluindo() const { return incluindo_; }
    bool alterando() const { return alterando_; }
    bool cabecalhoGravado() const { return cabecalhoGravado_; }
    bool alterandoItem() const { return alterandoItem_; }
    const db::RowSet &itens() const { return itens_; }

    QToolBar *tlbCompo = nullptr;
    QAction *Novo = nullptr, *Alterar = nullptr, *Salvar = nullptr, *Cancelar = nullptr,
            *Excluir = nullptr, *Pesquisar = nullptr, *actIncluir = nullptr,
            *actAlterar = nullptr, *actExcluir = nullptr, *actImprimir = nullptr;
    QTabWidget *pgcCompo = nullptr;
    QLineEdit *dbeNumero = nullptr, *dbeData = nullptr, *dbeDatHorSai = nullptr,
              *dbeObsSai = nullptr, *dbeUsuario = nullptr, *dbeUsuaIncalt = nullptr,
              *dbeDtIncalt = nullptr, *edtCodRomCob = nullptr;
    QComboBox *dblVendedor = nullptr;
    QTableWidget *dbgItens = nullptr;
    QPushButton *btnIncluir = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr,
                *btnImprimir = nullptr, *btnCob = nullptr, *btnConfirmaCob = nullptr,
                *btnCancelaCob = nullptr, *btnAjuda = nullptr, *btnFechar = nullptr;
    QGroupBox *pnlCob = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    QWidget *montaCabecalho();
    QWidget *montaItens();
    void liga();
    void mostraCabecalho();
    void leCampos();
    void edicao(bool sim);
    void limpaModos();
    void descartaNovo();
    void mostraUltimo();
    int linhaAtual() const;

    db::Database &db_;
    std::optional<receivables::CabecalhoRomaneioCobranca> cab_;
    db::RowSet itens_;
    int anterior_ = 0;
    bool incluindo_ = false, alterando_ = false, cabecalhoGravado_ = false,
         salvandoImpressao_ = false, alterandoItem_ = false, mostrada_ = false,
         razaoSocial_ = false;
};

} // namespace tarvo::collection
