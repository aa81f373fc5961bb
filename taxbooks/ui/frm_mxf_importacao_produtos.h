/*
 * Declares a widget built as two parallel halves, PIS/COFINS and ICMS, each with its own branch
 * combo, grid, select-all box and print, update and discard buttons. Each half has its own list,
 * pis_ or icms_, while relacao_, the database reference and the two state flags are shared between
 * them. The click handlers and the mark setters are public, so they can be called without a real
 * mouse event. Rows and columns are passed as plain integers.
 */
#pragma once

// ":: Mix Fiscal - Importação das Correções ::": a branch's pending PIS/COFINS and ICMS
// corrections, marked per product and applied or discarded as runs (taxbooks/
// mix_fiscal_piscofins.h and mix_fiscal_icms.h hold the rules).

#include "taxbooks/mix_fiscal_icms.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmMXFVincTextoFiscal;

class TfrmMXFImportacaoProdutos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMXFImportacaoProdutos(QWidget *parent = nullptr);
    explicit TfrmMXFImportacaoProdutos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmMXFImportacaoProdutos() override;
    static QString Caption();

    // Tests answer the link dialog here instead of its modal loop.
    using DialogHook = std::function<void(TfrmMXFVincTextoFiscal &dialog)>;
    // Static, so it is set without an instance and is not tied to one window.
    static void setDialogHook(DialogHook hook);

    void FormShow();
    void AtualizaTela();
    bool CarregaRelacaoMXF();
    void CarregaListaPISCOFINS();
    void CarregaListaICMS();
    void chkSelecionarTodosPISCOFINSClick(bool marcado);
    void chkSelecionarTodosICMSClick(bool marcado);
    void btnAtualizarPISCOFINSClick();
    void btnApagaPISCOFINSClick();
    void btnImprimirPISCOFINSClick();
    void btnAtualizarICMSClick();
    void btnApagaICMSClick();
    void btnImprimirICMSClick();
    void btnVincTextoFiscalClick();

    // Hands out the list itself, not a copy: a caller can change rows in place, and nothing in
    // this accessor redraws the grid afterwards. The same goes for listaICMS.
    QList<CorrecaoPISCOFINS> &listaPISCOFINS() { return pis_; }
    QList<CorrecaoICMS> &listaICMS() { return icms_; }
    // False from construction until relacao_ is given a value.
    bool temRelacao() const { return relacao_.has_value(); }
    // Sets a mark or a text code as a click or a drop-down would.
    void marcaPISCOFINS(int linha, int coluna, bool marcado);
    void marcaICMS(int linha, int coluna, bool marcado);
    void vinculaTexto(int linha, int cenario, int codTexto); // cenario: 0..3 regular, 4..6 SN

    QTabWidget *pgcPrincipal = nullptr;
    QComboBox *dblckFilialPISCOFINS = nullptr;
    QComboBox *dblckFilialICMS = nullptr;
    QTableWidget *wwdbgdPISCOFINS = nullptr;
    QTableWidget *wwdbgdICMS = nullptr;
    QCheckBox *chkSelecionarTodosPISCOFINS = nullptr;
    QCheckBox *chkSelecionarTodosICMS = nullptr;
    QPushButton *btnImprimirPISCOFINS = nullptr;
    QPushButton *btnAtualizarPISCOFINS = nullptr;
    QPushButton *btnApagaPISCOFINS = nullptr;
    QPushButton *btnImprimirICMS = nullptr;
    QPushButton *btnAtualizarICMS = nullptr;
    QPushButton *btnApagaICMS = nullptr;
    QPushButton *btnVincTextoFiscal = nullptr;
    QPlainTextEdit *mmoLegendaICMS = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *criaPaginaPISCOFINS();
    QWidget *criaPaginaICMS();
    QComboBox *criaComboFilial(QWidget *parent, const QString &nome);
    void FiltraFiliais(bool limita);
    void escolheFilial(QComboBox *origem);
    void preencheGradePIS();
    void preencheGradeICMS();
    void mostraMarcasPIS(int linha);
    void mostraLinhaICMS(int linha);
    ContextoRunMXF contexto() const;
    QString apelido() const;
    QString nomeUsuario() const;
    bool pergunta(const QString &texto, QTableWidget *grade);
    void mostraResultado(const ResultadoRunMXF &r, bool icms, bool atualizacao);

    // Held by reference, so the database must outlive this widget.
    db::Database &db_;
    bool porFilial_ = false;
    // Starts empty, and reading the value while it is empty is undefined or throws, depending on
    // the accessor; test temRelacao first.
    std::optional<RelacaoMXF> relacao_;
    QList<CorrecaoPISCOFINS> pis_;
    QList<CorrecaoICMS> icms_;
    QHash<int, QString> cstDosTextos_;
    QList<std::pair<int, QString>> textos_;
    QList<GrupoCSTMXF> grupos_;
    bool preenchendo_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
