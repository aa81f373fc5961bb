#pragma once

// Shelf labels: the printer that turns product codes into labels through the branch's stored
// shelf-label layout, the choice lists of the shelf-label window, and the two controllers that
// feed the printer (the conference app's pending reads, the price-change batches). Controllers
// hold no widgets: the window hands them its choices, drives their timer and shows their rows.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// The branches of company COD_EMP user COD_USER may work in (COD_EMP, COD_DIV, by COD_DIV):
// every branch, or with the user's branch visibility on (HABVISFIL 'S') those of
// TUSUARIOS_VISFILIAL.
db::RowSet FN_ERP_FILIAIS_USUARIO(db::Database &db, int COD_EMP, int COD_USER);

// The price-change label items of a branch and origin: the pending ones (TIPO "I",
// "Impressão") and the printed ones (TIPO "R", "Reimpressão"), with COD_EMP, COD_DIV, COD_LOTE,
// DATA_CADASTRO (the day of DATA_HORA_CADASTRO), DATA_HORA_CADASTRO, COD_USER_CADASTRO,
// NOME_USER_CADASTRO, COD_ORIGEM, DESCR_ORIGEM, ITEM, COD_PROD, DESCR_PROD, EAN,
// COD_LISTA_PRECO, DESCR_LISTA_PRECO, VALOR, TIPO, DESCR_TIPO; by COD_LOTE and ITEM.
db::RowSet FN_ERP_IMPRESSAO_ETIQUETAS(db::Database &db, int COD_EMP, int COD_DIV,
                                      const QString &ORIGEM);

struct FilialEtiqueta {
    int codigo = -1;
    QString razaoSocial;
    QString integracao;
    // "7 - LOJA CENTRO", with " (INT7)" when the integration code is not blank.
    QString caption() const;
};
struct LayoutGondola {
    int codigo = 0;
    QString nome;
};
struct ListaPrecoEtiqueta {
    QString codigo;
    QString descricao;
    bool ativa = false;
};

QList<FilialEtiqueta> FiliaisEtiquetas(db::Database &db, int empresa, int usuario);
// The branch's shelf-label layouts (type 3), by code.
QList<LayoutGondola> LayoutsGondola(db::Database &db, int empresa, int filial);
// The price lists of the branch's cash registers, by code.
QList<ListaPrecoEtiqueta> ListasPrecoCaixas(db::Database &db, int empresa, int filial);
// The user's label printer (TUSUARIOS.PATHPRINTER_ETIQ_CODEBAR_UA, trimmed; empty when none).
QString ImpressoraEtiquetasGondola(db::Database &db, int empresa, int usuario);

// The product filter text a slice of codes stands for, "AND PROD.COD_PROD IN (1,2)"; only its
// length is used: the codes themselves are bound.
QString FiltroEtiquetasGondola(const QList<int> &codigos);
constexpr int LimiteFiltroEtiquetas = 300;
// The codes in order, cut so that each slice's filter text fits `limite`.
QList<QList<int>> FatiasEtiquetasGondola(const QList<int> &codigos,
                                         int limite = LimiteFiltroEtiquetas);

// One print job: the laid-out labels, the printer (empty: the default one) and the job name.
using SaidaEtiquetasGondola = std::function<void(
    const report::Document &etiquetas, const QString &impressora, const QString &trabalho)>;

// Prints one shelf label per product of `codigos` with the branch's layout `layout` (by name)
// and the list's prices, one job "Etiquetas de Gôndola" per slice. Throws Error beginning
// "Houve um erro ao imprimir as etiquetas." when the layout cannot be loaded.
void ImprimeEtiquetasGondola(db::Database &db, int empresa, int filial, const QString &layout,
                             const QString &lista, const QList<int> &codigos,
                             const QString &impressora, const SaidaEtiquetasGondola &saida);

// One pending read of the conference app: its key and read time.
struct LeituraEtiquetaApp {
    QVariant COD_EMP;
    QVariant COD_DIV;
    QVariant COD_USER;
    QVariant COD_PROD;
    QVariant DT_LEITURA;
};
// Claims the reads about to print, in one transaction: each is deleted from the pending table
// and, only when that delete removed it, written to the printed table; another workstation's
// claim of the same read leaves it out. The indexes of the reads claimed.
QList<int> ReservaEtiquetasApp(db::Database &db, const QList<LeituraEtiquetaApp> &leituras);
// Gives claimed reads back to the pending table after a failed print.
void DevolveEtiquetasApp(db::Database &db, const QList<LeituraEtiquetaApp> &leituras);
// Deletes the reads from the pending table, all or none.
void RemoveEtiquetasApp(db::Database &db, const QList<LeituraEtiquetaApp> &leituras);

// A price-change batch's print: type 1 moves the items from pending to printed (an item only
// when its delete removed it); both types write the log row. One transaction.
struct ImpressaoLoteEtiquetas {
    int empresa = 0;
    int filial = 0;
    QString lote;
    QDate data;
    int tipo = 0;
    int de = -1;
    int ate = -1;
    int usuario = 0;
    QList<QVariantList> itens; // rows of FN_ERP_IMPRESSAO_ETIQUETAS
    QStringList colunas;
};
void GravaImpressaoLote(db::Database &db, const ImpressaoLoteEtiquetas &impressao);

// The rows a print cycle took: their values and codes, and where the cursor stood.
struct MarcasEtiquetas {
    QList<QVariantList> linhas;
    QList<int> codigos;
    QVariantList chavePosicao;
    int posicao = -1;
};

// What both controllers share: the choices, the grid's rows with their marks and one print
// cycle. Rows carry the query's columns; marks live beside them.
class ControladorEtiquetas {
public:
    ControladorEtiquetas(db::Database &db, int empresa, int usuario, QStringList chaves,
                         QString colunaCodigo, SaidaEtiquetasGondola saida);
    virtual ~ControladorEtiquetas() = default;
    ControladorEtiquetas(const ControladorEtiquetas &) = delete;
    ControladorEtiquetas &operator=(const ControladorEtiquetas &) = delete;

    // Reload a choice list; the items for its combo (a single placeholder when empty), the
    // first entry selected.
    QStringList FillDivisions(int usuario);
    QStringList FillLayouts(int filial);
    QStringList FillPriceLists(int filial);

    // The rows replaced by `linhas`, keeping the marks and the cursor of rows still there.
    void SetDatasetRecords(const db::RowSet &linhas);
    const db::RowSet &linhas() const { return linhas_; }
    bool marcada(int linha) const { return marcas_.value(linha); }
    void marca(int linha, bool marcada);
    void marcaTodas(bool marcada);
    int posicao() const { return posicao_; }
    void posiciona(int linha) { posicao_ = linha; }

    // One print cycle of the marked rows (every row with `todas`).
    void DoPrint(bool todas, bool valida);

    std::function<void()> OnAfterLoad;
    std::function<void()> OnAfterPrint;

    int filialSelecionada() const { return filial_; }
    const QString &layoutSelecionado() const { return layout_; }
    const QString &listaSelecionada() const { return lista_; }
    const QString &impressora() const { return impressora_; }
    const QList<FilialEtiqueta> &filiais() const { return filiais_; }
    const QList<LayoutGondola> &layouts() const { return layouts_; }
    const QList<ListaPrecoEtiqueta> &listas() const { return listas_; }

protected:
    virtual bool ValidateParameters() = 0;
    virtual void LoadDataset() = 0;
    virtual bool BeforeDoPrint() = 0;
    // The rows about to print; a controller that moves rows claims them here.
    virtual MarcasEtiquetas Reserva(MarcasEtiquetas marcas) { return marcas; }
    virtual void AfterDoPrint(bool sucesso, const MarcasEtiquetas &impressas) = 0;
    // Which rows a snapshot keeps (filter 0: every row).
    virtual bool MantemLinha(const QVariantList &, int) const { return true; }

    MarcasEtiquetas Save(bool todas, int filtro) const;
    void Restore(const MarcasEtiquetas &marcas);
    QVariant valor(const QVariantList &linha, const QString &coluna) const;

    db::Database &db_;
    int empresa_;
    int usuario_;
    QString impressora_;
    SaidaEtiquetasGondola saida_;
    QStringList chaves_;
    QString colunaCodigo_;
    QList<FilialEtiqueta> filiais_;
    QList<LayoutGondola> layouts_;
    QList<ListaPrecoEtiqueta> listas_;
    int filial_ = -1;
    QString layout_;
    QString lista_;
    db::RowSet linhas_;
    QList<bool> marcas_;
    int posicao_ = -1;

private:
    QVariantList chave(const QVariantList &linha) const;
};

// The conference app's pending reads of one app user: polled every second while monitoring,
// printed (all of them when printing automatically) and moved to the printed table.
class ControladorEtiquetasAppConferencia final : public ControladorEtiquetas {
public:
    ControladorEtiquetasAppConferencia(db::Database &db, int empresa, int usuario,
                                       SaidaEtiquetasGondola saida);

    // The app users who may request labels; the items for the user combo.
    QStringList FillUsers();
    // A combo's choice (by item index).
    void SelecionaUsuario(int indice);
    void SelecionaFilial(int indice);
    void SelecionaLista(int indice);
    void SelecionaLayout(int indice);
    void ImprimeAutomatico(bool automatico) { automatico_ = automatico; }

    // Start or stop; false when the choices do not allow it (the problems were shown).
    bool Toggle();
    // One poll: reload and, printing automatically, print every printable row.
    void Tick();
    // Deletes the marked rows from the pending table.
    void Remove();

    bool monitorando() const { return monitorando_; }
    bool automatico() const { return automatico_; }
    int usuarioMonitorado() const { return usuario_; }
    // Whether the polling timer should run; the window's timer follows it.
    bool timerAtivo() const { return timerAtivo_; }
    std::function<void(bool ativo)> OnTimer;
    std::function<void()> OnMonitorStateChanged;
    // "Iniciar\nMonitor" or "Parar\nMonitor".
    QString captionBotao() const;

protected:
    bool ValidateParameters() override;
    void LoadDataset() override;
    bool BeforeDoPrint() override;
    MarcasEtiquetas Reserva(MarcasEtiquetas marcas) override;
    void AfterDoPrint(bool sucesso, const MarcasEtiquetas &impressas) override;
    bool MantemLinha(const QVariantList &linha, int filtro) const override;

private:
    struct UsuarioApp {
        int codigo = 0;
        QString nome;
    };
    void ligaTimer(bool ativo);
    QList<LeituraEtiquetaApp> chavesApp(const MarcasEtiquetas &marcas) const;
    bool monitorando_ = false;
    bool automatico_ = false;
    bool timerAtivo_ = false;
    QList<UsuarioApp> usuarios_;
};

// The price-change batches of a branch: a batch chosen by date, its items printed and moved
// from pending to printed, every print and reprint logged.
class ControladorEtiquetasAlteracaoPreco final : public ControladorEtiquetas {
public:
    ControladorEtiquetasAlteracaoPreco(db::Database &db, int empresa, int usuario,
                                       SaidaEtiquetasGondola saida);

    void SelecionaFilial(int indice);
    // The items for the date combo and for the batch combo.
    QStringList FillDates();
    QStringList FillBatches();
    void SelecionaData(int indice);
    void SelecionaLote(int indice);
    void SelecionaLayout(int indice);
    // Combo item 0: print (1), 1: reprint (2), else undefined (0).
    void SelecionaTipo(int indice);
    void Faixa(const QString &de, const QString &ate);
    // Lists the batch's items; "Não foi possível localizar nenhum Lote …" when none.
    void Search();

    int tipo() const { return tipo_; }
    static QString TextoTipo(int tipo);
    const QString &loteSelecionado() const { return lote_; }
    QDate dataSelecionada() const { return data_; }

protected:
    bool ValidateParameters() override { return true; }
    void LoadDataset() override;
    bool BeforeDoPrint() override;
    void AfterDoPrint(bool sucesso, const MarcasEtiquetas &impressas) override;

private:
    QList<QDate> datas_;
    QStringList lotes_;
    QDate data_;
    QString lote_;
    int tipo_ = 1;
    QString de_;
    QString ate_;
};

} // namespace tarvo::retail
