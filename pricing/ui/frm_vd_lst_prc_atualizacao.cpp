/*
 * Finds products by filters and edits them in three linked grids: the product's own prices, its
 * rows in the price lists, and the quantity ranges of one list row. The rows live in datasets of
 * the sales module; BuscaProduto, BuscaLista and AbreFaixas open them in that order, and closing
 * goes the other way. One class serves two windows: segunda_ picks the other set of datasets, the
 * other list type and a calculation by percentage. Between showing and closing, the module holds
 * callbacks into the window, set and cleared by ligaGanchos. A product edit is posted at once,
 * while list and range edits stay pending until posted.
 */
#include "pricing/ui/frm_vd_lst_prc_atualizacao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/frm_vd_lst_prc_atualizacao_shared.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace tarvo::pricing {

using namespace lst_prc_atualizacao;

namespace {

// A typed value: a number, or null for an empty text.
QVariant numeroDigitado(const QVariant &v)
{
    // Only text that is empty after trimming becomes null, so "  " clears a field while "0" stores
    // a real zero.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(TextoParaValor(t));
    }
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

} // namespace

// --- Creation ---------------------------------------------------------------------------------

TfrmVDLstPrcAtualizacao::TfrmVDLstPrcAtualizacao(sales::Tdm_venda *venda, QWidget *parent)
    : TfrmVDLstPrcAtualizacao(venda, false, parent)
{
}

// With no module given, the window creates its own on the main connection and owns it through
// proprio_; otherwise venda_ stays the caller's. db_ is read from venda_, and venda_ from
// proprio_, so the class must keep declaring them in the order proprio_, venda_, db_: C++
// initialises members by declaration order, not by the order written here.
TfrmVDLstPrcAtualizacao::TfrmVDLstPrcAtualizacao(sales::Tdm_venda *venda, bool segunda,
                                                 QWidget *parent)
    : TfrmTempNewForm(parent), proprio_(venda ? nullptr
                                              : std::make_unique<sales::Tdm_venda>(
                                                    db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get()), db_(venda_->Connection()), segunda_(segunda)
{
    setObjectName(segunda ? QStringLiteral("frmVDLstPrcAtualizacaoII")
                          : QStringLiteral("frmVDLstPrcAtualizacao"));
    setWindowTitle(segunda ? S(" :: Atualização II ::") : S(" :: Atualização ::"));
    // The first window open keeps the registration; a further one leaves it alone. Window II is
    // skipped here because its own constructor registers it under its own name.
    if (!segunda &&
        !ui::instanciaUnica<TfrmVDLstPrcAtualizacao>(QStringLiteral("TfrmVDLstPrcAtualizacao")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacao"), this);
    // Default product lookup, held in a replaceable function. It uses the program's stock module
    // when there is one, or a temporary one on this connection. proprio is declared before the
    // dialog so that it outlives it: the chosen code is read from tbProd after exec() returns. A
    // result of 0 means nothing was chosen.
    pesquisaProduto = [this]() -> int {
        std::unique_ptr<stock::Tdm_est> proprio;
        stock::Tdm_est *est = stock::programStockModule();
        if (!est) {
            proprio = std::make_unique<stock::Tdm_est>(db_);
            est = proprio.get();
        }
        // The lookup mode is shared by the callers of this dialog, so it is cleared before the
        // dialog is built and no earlier setting carries over.
        stock::ModoConsultaProduto.clear();
        stock::TF_consProd lookup(est, this);
        lookup.OcultaBotoesControle = true;
        lookup.setWindowFlag(Qt::Window);
        lookup.move(10, 0);
        lookup.exec();
        return lookup.ProdutoEscolhido()
                   ? est->tbProd.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                   : 0;
    };
    // The widgets must exist before FormCreate, which fills the combos, clears the edits and
    // titles the grids.
    monta();
    FormCreate();
    stbPainel1->setMinimumWidth(220);
}

// The teardown order matters, because the module may belong to the caller and live longer than the
// window: first the callbacks go, then the views let go of their models, then the models of their
// datasets, and last the datasets are closed.
TfrmVDLstPrcAtualizacao::~TfrmVDLstPrcAtualizacao()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacao"), this);
    // The callbacks capture this, so none may remain in the module once the window is gone.
    ligaGanchos(false);
    for (QTableView *g : {grdProdutos, grdListas, grdFaixas})
        g->setModel(nullptr);
    // Each model is cut from its dataset before it is deleted, so that closing the datasets below
    // no longer reaches a model.
    for (ModeloAtualizacao *m : {modeloProdutos_, modeloListas_, modeloFaixas_}) {
        m->setDataset(nullptr);
        delete m;
    }
    // An exception leaving a destructor would end the program, so a failure to close is swallowed
    // here.
    try {
        fechaDados();
    } catch (const std::exception &) {
        // the rows not posted go with the window
    }
}

// The base constructor does the work with segunda set to true; what is left is the registration
// under this window's own name.
TfrmVDLstPrcAtualizacaoII::TfrmVDLstPrcAtualizacaoII(sales::Tdm_venda *venda, QWidget *parent)
    : TfrmVDLstPrcAtualizacao(venda, true, parent)
{
    if (!ui::instanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII"), this);
}

TfrmVDLstPrcAtualizacaoII::~TfrmVDLstPrcAtualizacaoII()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII"), this);
}

// Like listas() and faixas(), picks the dataset by window. Going through these three accessors is
// what keeps the two windows from overwriting each other's rows when they share one module.
db::Dataset &TfrmVDLstPrcAtualizacao::produtos() const
{
    return segunda_ ? venda_->adodtsLstPrcAtualizacaoProd2 : venda_->adodtsLstPrcAtualizacaoProd;
}

db::Dataset &TfrmVDLstPrcAtualizacao::listas() const
{
    return segunda_ ? venda_->adodtsLstPrcAtualizacao2 : venda_->adodtsLstPrcAtualizacao;
}

db::Dataset &TfrmVDLstPrcAtualizacao::faixas() const
{
    return segunda_ ? venda_->adodtsLstPrcAtualizacaoPromCrit2
                    : venda_->adodtsLstPrcAtualizacaoPromCrit;
}

int TfrmVDLstPrcAtualizacao::empresa() const
{
    return db::currentCompany();
}

bool TfrmVDLstPrcAtualizacao::editando(const db::Dataset &d) const
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

// The branch number is the text before the first hyphen of the combo: "3 - Centro" gives 3. The
// result is 0 when costs are not kept by branch or the combo is empty, so callers test porFilial_
// before using it in a query.
int TfrmVDLstPrcAtualizacao::filial() const
{
    if (!porFilial_)
        return 0;
    return cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

// Window II always works by percentage; the first window follows the calculation type that
// FormCreate read from the database.
ModoLista TfrmVDLstPrcAtualizacao::modo() const
{
    return segunda_ ? ModoLista::Percentual : modoLista(tipoCalculo_);
}

// A snapshot of the current product's values for the calculation helpers. With no row it returns
// the struct's defaults, so callers need no test of their own.
ProdutoAtualizacao TfrmVDLstPrcAtualizacao::produtoAtual() const
{
    ProdutoAtualizacao p;
    const db::Dataset &d = produtos();
    if (!d.Active() || d.IsEmpty())
        return p;
    p.vrCompra = d.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    p.vrVenda = d.FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
    // The ST cost is optional: a result without that column leaves the default instead of raising
    // an error.
    if (const db::Field *st = d.FindField(QStringLiteral("VR_ST_CUSTO")))
        p.vrStCusto = st->AsFloat();
    return p;
}

// The program's own Error carries its message as ready text; other exceptions only have what(),
// which is read as UTF-8 so that accents survive.
void TfrmVDLstPrcAtualizacao::mostraErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Error *>(&e))
        MensagemSistema(erro->message(), QStringLiteral("E"));
    else
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
}

// --- Opening and closing ------------------------------------------------------------------------

void TfrmVDLstPrcAtualizacao::FormCreate()
{
    // The datasets are the module's and may still be open from an earlier use; this closes them
    // and sets the product tag back to 0.
    fechaDados();
    // Decides for the whole life of the window whether prices come from the branch table. Window
    // II never works by branch, whatever the parameter says.
    porFilial_ = !segunda_ && db_.scalar(QStringLiteral("SELECT HAB_CUSTOPORFILIAL FROM"
                                                        " CE_PARAMETRO"))
                                      .toString()
                                      .trimmed() == QLatin1String("S");
    tipoCalculo_ = stock::tipoCalculoVrVenda(db_);
    // The two parameters default in opposite ways: costs by branch need an explicit "S", while
    // display codes are alphanumeric unless the value is "N", so an empty or null parameter means
    // alphanumeric.
    alfanumerico_ =
        db_.scalar(QStringLiteral("SELECT EXIBE_COD_PROD_ALFANUMERICO FROM CE_PARAMETRO"))
            .toString()
            .trimmed() != QLatin1String("N");
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, empresa(), user.userCode);
    lblFilial->setVisible(porFilial_);
    cbbFilial->setVisible(porFilial_);
    if (porFilial_)
        PreencheComboFiliais(db_, scope, false, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    // Row 0 is inserted blank with null data after the combo is filled. BuscaProduto reads null
    // data as "no filter", and Ctrl+Delete in eventFilter returns to that row, so it has to stay
    // first.
    const auto lookup = [this, &scope](QComboBox *c, auto preenche) {
        preenche(db_, scope, false, c);
        c->insertItem(0, QString(), QVariant());
        c->setCurrentIndex(0);
    };
    lookup(cbbClasse, &PreencheComboClasses);
    lookup(cbbMercadoria, &PreencheComboGrupos);
    lookup(cbbFabricante, &PreencheComboFabricantes);
    edtProduto->clear();
    edtDescProduto->clear();
    // The grids are titled before a product is looked up: the modules' fields exist already.
    rotulaProdutos();
    rotulaListas();
    rotulaFaixas();
}

void TfrmVDLstPrcAtualizacao::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Qt sends a show event each time the window reappears; the flag keeps FormShow to the first
    // one, so the user's choices are not reset.
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmVDLstPrcAtualizacao::FormShow()
{
    ligaGanchos(true);
    CarregaListasAtualizacao();
    // The switch is the user's to see only when he controls the recalculation.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const bool controla =
        db_.scalar(QStringLiteral("SELECT HAB_CONTROLE_RECALCULO_LSTPRC FROM TUSUARIOS WHERE"
                                  " COD_EMPRESA = ? AND COD_USER = ?"),
                   {empresa(), user.userCode})
            .toString()
            .trimmed() == QLatin1String("S");
    // The box is checked even when it is hidden. A user without the control therefore always edits
    // with recalculation on, since editaProduto reads the box and not its visibility.
    ckbRecalcula->setChecked(true);
    ckbRecalcula->setVisible(!segunda_ && controla);
    // True when the company has a head office marked as a franchise; aplicaFranquia then lets the
    // product itself decide whether its prices may be edited.
    franquia_ = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = ? AND"
                                          " MATRIZ = 'S' AND FRANQUIA = 'S'"),
                           {empresa()})
                    .toInt() > 0;
}

// Sets or clears the module's callbacks into this window. Each window has its own slots, and
// window II returns before reaching the first window's, so opening or closing one does not
// disconnect the other.
void TfrmVDLstPrcAtualizacao::ligaGanchos(bool liga)
{
    sales::Tdm_venda &v = *venda_;
    if (segunda_) {
        v.LstPrcAtualizacaoIIBuscaLista =
            liga ? std::function<void()>([this] { BuscaLista(); }) : std::function<void()>();
        v.LstPrcAtualizacaoIIUnidade = liga ? std::function<QString()>([this] { return unidade_; })
                                            : std::function<QString()>();
        return;
    }
    if (!liga) {
        v.LstPrcAtualizacaoBuscaLista = nullptr;
        v.LstPrcAtualizacaoActLocalizar = nullptr;
        v.LstPrcAtualizacaoColunaProdutos = nullptr;
        v.LstPrcAtualizacaoFilial = nullptr;
        v.LstPrcAtualizacaoUnidade = nullptr;
        return;
    }
    v.LstPrcAtualizacaoBuscaLista = [this] { BuscaLista(); };
    v.LstPrcAtualizacaoActLocalizar = [this] { actLocalizarExecute(); };
    v.LstPrcAtualizacaoColunaProdutos = [this] { return colunaProdutos_; };
    v.LstPrcAtualizacaoFilial = [this] { return cbbFilial->currentText(); };
    v.LstPrcAtualizacaoUnidade = [this] { return unidade_; };
}

void TfrmVDLstPrcAtualizacao::closeEvent(QCloseEvent *event)
{
    ligaGanchos(false);
    try {
        fechaDados();
    } catch (const std::exception &) {
        // rows left in edit are dropped with the window
    }
    TfrmTempNewForm::closeEvent(event);
}

// Closes from the innermost level outwards: ranges, list rows, products. A row in edit or insert
// is cancelled and not posted, so unsaved typing is lost here. It can run again on closed
// datasets, as happens when the destructor follows closeEvent.
void TfrmVDLstPrcAtualizacao::fechaDados()
{
    for (db::Dataset *d : {&faixas(), &listas(), &produtos()}) {
        if (editando(*d))
            d->Cancel();
        d->Close();
    }
    // The product dataset is shared with the other pricing windows: recalculation back on.
    produtos().SetTag(0);
}

void TfrmVDLstPrcAtualizacao::CarregaListasAtualizacao()
{
    // The module's lookup for the other readers; the search combo reads the window's own type
    // itself, since the lookup follows whichever update window is open.
    venda_->AbreListasPreco();
    // The choice is remembered by its list code, not by its position, because rows can move or
    // vanish on reload. If the code is no longer there, findData gives -1 and the blank row is
    // selected.
    const QVariant escolhida = cbbLista->currentData();
    cbbLista->clear();
    cbbLista->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE"
                                          " COD_EMP = ? AND TIPO_ALTERACAO = ? ORDER BY"
                                          " COD_LSTPRC"),
                           {empresa(), segunda_ ? 1 : 0});
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        // The trimmed code is also stored as the item's data: code "12" with description "Atacado"
        // shows "12 - Atacado" and filters by "12".
        cbbLista->addItem(codigo + QStringLiteral(" - ") + q.value(1).toString().trimmed(), codigo);
    }
    const int i = cbbLista->findData(escolhida);
    cbbLista->setCurrentIndex(i < 0 ? 0 : i);
}

// Codes of the lists this window may work with: those of its own type and, when costs are by
// branch, those whose default branch is the one selected.
QStringList TfrmVDLstPrcAtualizacao::listasDisponiveis() const
{
    QString sql = QStringLiteral("SELECT COD_LSTPRC FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                 " TIPO_ALTERACAO = ?");
    QVariantList valores{empresa(), segunda_ ? 1 : 0};
    if (porFilial_) {
        sql += QStringLiteral(" AND COD_FIL_PDR = ?");
        valores << filial();
    }
    sql += QStringLiteral(" ORDER BY COD_LSTPRC");
    QStringList out;
    QSqlQuery q = db_.exec(sql, valores);
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

// --- Search -----------------------------------------------------------------------------------

void TfrmVDLstPrcAtualizacao::edtProdutoExit()
{
    const QString texto = edtProduto->text().trimmed();
    if (texto.isEmpty()) {
        edtDescProduto->clear();
        return;
    }
    // The typed text is compared with the display code, which may differ from the internal
    // COD_PROD.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                          " AND FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) = ?"),
                           {empresa(), texto});
    if (q.next()) {
        edtDescProduto->setText(q.value(0).toString());
        return;
    }
    // An unknown code is removed before the message, so it cannot stay behind as a filter for the
    // next search.
    edtProduto->clear();
    edtDescProduto->clear();
    MensagemSistema(S("Produto não encontrado!"), QStringLiteral("I"));
}

void TfrmVDLstPrcAtualizacao::btnPesquisaProdutoClick()
{
    edtDescProduto->setFocus();
    const int codigo = pesquisaProduto ? pesquisaProduto() : 0;
    // A cancelled lookup leaves the code and description as they were.
    if (codigo <= 0)
        return;
    // The lookup returns the internal code, but the field holds the display code, which is what
    // edtProdutoExit compares with.
    edtProduto->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa(), codigo));
    edtDescProduto->setText(app::DescricaoProduto(db_, empresa(), codigo).value_or(QString()));
    cbbClasse->setFocus();
}

void TfrmVDLstPrcAtualizacao::actLocalizarExecute()
{
    BuscaProduto();
}

// Builds one query from the filled filters, opens the products and then loads the lists of the
// current one. Each "?" added to the SQL needs its value appended to valores at the same point,
// since they are matched by position.
void TfrmVDLstPrcAtualizacao::BuscaProduto()
{
    // The dependent rows go first, so the range and list grids never show rows of a product that
    // is no longer there.
    faixas().Close();
    grdFaixas->parentWidget()->hide();
    listas().Close();
    produtos().Close();
    const int emp = empresa();
    const int fil = filial();
    QString sql;
    QVariantList valores;
    // By branch, the prices and margin come from the branch row. The inner join leaves out
    // products without a row for this branch, while a missing stock row still counts as stock 0.
    if (porFilial_) {
        sql = QStringLiteral(
            "SELECT P.COD_EMP, P.COD_PROD, P.DESCRICAO, P.UNID, P.INC_ICM, P.CLASSE, P.GRUPO,"
            " P.FABRICANTE, P.FRANQUIA_ALTERA_PRECO, P.VR_ST_CUSTO, F.VR_COMPRA, F.VR_VENDA,"
            " F.LUCRO, COALESCE(E.ESTOQUE, 0) AS ESTOQUE,"
            " FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS COD_PROD_EXIB FROM CE_PRODUTOS P"
            " JOIN CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP AND F.COD_PROD = P.COD_PROD AND"
            " F.COD_FIL = ? LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP AND"
            " E.COD_FIL = F.COD_FIL AND E.COD_PROD = P.COD_PROD WHERE P.COD_EMP = ?");
        // The branch comes before the company because its placeholder stands in the JOIN, ahead of
        // the WHERE.
        valores << fil << emp;
    } else {
        sql = QStringLiteral("SELECT P.*, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS"
                             " COD_PROD_EXIB FROM CE_PRODUTOS P WHERE P.COD_EMP = ?");
        valores << emp;
    }
    const QString produto = edtProduto->text().trimmed();
    // A typed "0" counts as no product filter, just like an empty field.
    if (!produto.isEmpty() && produto != QLatin1String("0")) {
        if (alfanumerico_) {
            // The code the product field accepted: its own alphanumeric code, or the internal
            // one when it has none (written as the display-code index is).
            sql += QStringLiteral(" AND COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''),"
                                  " CAST(P.COD_PROD AS TEXT)) = ?");
            valores << produto;
        } else {
            sql += QStringLiteral(" AND P.COD_PROD = ?");
            valores << produto.toInt();
        }
    }
    const QList<QPair<QComboBox *, const char *>> filtros{{cbbClasse, " AND P.CLASSE = ?"},
                                                          {cbbFabricante, " AND P.FABRICANTE = ?"},
                                                          {cbbMercadoria, " AND P.GRUPO = ?"}};
    // The SQL pieces are fixed text and the choices are bound as parameters; a combo on its blank
    // row adds nothing.
    for (const auto &[c, trecho] : filtros)
        if (!c->currentData().isNull()) {
            sql += QString::fromLatin1(trecho);
            valores << c->currentData();
        }
    const QVariant lista = cbbLista->currentData();
    // With a list chosen, the product must have an item in it. With none chosen and costs by
    // branch, the condition asks only whether the company has a list for that branch and does not
    // look at the product, so a branch without lists gives an empty result.
    if (!lista.isNull()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM VD_LISTAPRECO_ITEM I WHERE"
                              " I.COD_EMP = P.COD_EMP AND I.COD_PROD = P.COD_PROD AND"
                              " I.COD_LSTPRC = ?)");
        valores << lista;
    } else if (porFilial_) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM VD_LISTAPRECO L WHERE"
                              " L.COD_EMP = P.COD_EMP AND L.COD_FIL_PDR = ?)");
        valores << fil;
    }
    sql += QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(db_.engine());
    db::Dataset &p = produtos();
    p.setSql(sql);
    p.setParams(valores);
    // Updates of the grid are held back until the new columns have their titles. The catch
    // switches them on again before passing the error on; otherwise the grid would stay frozen
    // after a failed search.
    p.DisableControls();
    try {
        p.Open();
    } catch (...) {
        p.EnableControls();
        throw;
    }
    rotulaProdutos();
    p.EnableControls();
    if (segunda_)
        leNegrito();
    if (porFilial_)
        CarregaListasAtualizacao();
    BuscaLista();
}

// Collects the products that have quantity ranges in a type 1 list in force now. The date is the
// server's, so a wrong workstation clock has no effect, and both ends of the period count as
// inside it.
void TfrmVDLstPrcAtualizacao::leNegrito()
{
    negrito_.clear();
    const QDateTime hoje = db::DataServidor(db_);
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT DISTINCT Q.COD_PROD FROM VD_LISTAPRECO_ITEMQTD Q JOIN VD_LISTAPRECO"
                       " L ON L.COD_EMP = Q.COD_EMP AND L.COD_LSTPRC = Q.COD_LSTPRC WHERE"
                       " Q.COD_EMP = ? AND L.TIPO_ALTERACAO = 1 AND L.DT_VIGENCIA_INICIO <= ? AND"
                       " L.DT_VIGENCIA_FINAL >= ?"),
        {empresa(), hoje, hoje});
    while (q.next())
        negrito_.insert(q.value(0).toInt());
}

// Reloads the list rows of the current product. editaProduto also calls it after a post, so the
// rows shown follow whatever the posting changed in the lists.
void TfrmVDLstPrcAtualizacao::BuscaLista()
{
    db::Dataset &l = listas();
    faixas().Close();
    grdFaixas->parentWidget()->hide();
    // A list row still in edit is dropped, not saved, before the query changes.
    if (editando(l))
        l.Cancel();
    l.Close();
    const db::Dataset &p = produtos();
    if (!p.Active() || p.IsEmpty()) {
        // Called even without a product, so that a lock left by the previous one is lifted.
        aplicaFranquia();
        return;
    }
    // Kept in a member because the module asks for the unit through its callback.
    unidade_ = p.FieldByName(QStringLiteral("UNID")).AsString().trimmed();
    // The list's type and commission type are joined into each row, which lets recusaComissao
    // decide without another query.
    QString sql = QStringLiteral("SELECT I.*, L.TIPO_ALTERACAO, L.TIPO_COMISSAO FROM"
                                 " VD_LISTAPRECO_ITEM I JOIN VD_LISTAPRECO L ON L.COD_EMP ="
                                 " I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC WHERE I.COD_EMP = ?"
                                 " AND I.COD_PROD = ? AND L.TIPO_ALTERACAO = ?");
    QVariantList valores{empresa(), p.FieldByName(QStringLiteral("COD_PROD")).Value(),
                         segunda_ ? 1 : 0};
    if (porFilial_) {
        sql += QStringLiteral(" AND L.COD_FIL_PDR = ?");
        valores << filial();
    }
    if (ckbSomenteLista->isChecked()) {
        // With no list chosen nothing matches.
        sql += QStringLiteral(" AND I.COD_LSTPRC = ?");
        valores << (cbbLista->currentData().isNull() ? QString()
                                                     : cbbLista->currentData().toString());
    }
    sql += QStringLiteral(" ORDER BY I.COD_LSTPRC");
    l.setSql(sql);
    l.setParams(valores);
    l.Open();
    rotulaListas();
    aplicaFranquia();
}

// The lock is worked out afresh each time and applied to the three grids together. It needs both a
// franchise company and "N" on the product; a blank or absent flag leaves the grids editable.
void TfrmVDLstPrcAtualizacao::aplicaFranquia()
{
    bool travado = false;
    const db::Dataset &p = produtos();
    if (franquia_ && p.Active() && !p.IsEmpty())
        if (const db::Field *f = p.FindField(QStringLiteral("FRANQUIA_ALTERA_PRECO")))
            travado = f->AsString().trimmed() == QLatin1String("N");
    modeloProdutos_->setReadOnly(travado);
    modeloListas_->setReadOnly(travado);
    modeloFaixas_->setReadOnly(travado);
}

void TfrmVDLstPrcAtualizacao::AbreFaixas()
{
    db::Dataset &l = listas();
    // A row still being inserted has no saved key yet, so it can have no ranges to show.
    if (!l.Active() || l.IsEmpty() || l.State() == db::DatasetState::Insert)
        return;
    // Settles a pending edit of the list row before its code is read as the key of the ranges.
    l.CheckBrowseMode();
    const db::Dataset &p = produtos();
    unidade_ = p.FieldByName(QStringLiteral("UNID")).AsString().trimmed();
    db::Dataset &f = faixas();
    f.Close();
    f.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    f.ParamByName(QStringLiteral("COD_LSTPRC"))
        .SetValue(l.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed());
    f.ParamByName(QStringLiteral("COD_PROD"))
        .SetValue(p.FieldByName(QStringLiteral("COD_PROD")).Value());
    f.Open();
    rotulaFaixas();
    lblFaixas->setText(S("Prom. Critério Qtd. - Lista ") +
                       l.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed());
    // The panel is visible only while ranges are open; the methods that close them for another
    // product or list row hide it again.
    grdFaixas->parentWidget()->show();
}

// --- Rows -------------------------------------------------------------------------------------

QString TfrmVDLstPrcAtualizacao::recusaComissao(const QString &campo) const
{
    // Returns the reason a commission field may not be edited, or an empty text when it may. With
    // type 0 (fixed), COMISSAO_MAX is refused and PER_COMISSAO accepted; with type 1 (by value
    // range) it is the reverse. A null type refuses nothing.
    const db::Dataset &l = listas();
    if (!l.Active() || l.IsEmpty())
        return {};
    const db::Field *tipo = l.FindField(QStringLiteral("TIPO_COMISSAO"));
    if (!tipo || tipo->IsNull())
        return {};
    if (tipo->AsInteger() == 0 && (igual(campo, "COMISSAO_MIN") || igual(campo, "COMISSAO_MAX")))
        return S("Lista de Preço está configurada para COMISSÃO FIXA!\nImpossível alterar os "
                 "campos de COMISSÃO MÍNIMA e COMISSÃO MÁXIMA!");
    if (tipo->AsInteger() == 1 && igual(campo, "PER_COMISSAO"))
        return S("Lista de Preço está configurada para COMISSÃO POR FAIXA DE VALOR!\nImpossível "
                 "alterar o campo de COMISSÃO!");
    return {};
}

// Writes one typed value and posts the product at once. The result tells whether the value was
// accepted; false means it was refused or failed.
bool TfrmVDLstPrcAtualizacao::editaProduto(const QString &campo, const QVariant &valor)
{
    db::Dataset &p = produtos();
    if (!p.Active() || p.IsEmpty())
        return false;
    try {
        if (!editando(p))
            p.Edit();
        db::Field &f = p.FieldByName(campo);
        const QVariant v = f.IsNumeric() ? numeroDigitado(valor) : valor;
        // Retyping the same number cancels the edit, so the module's posting rules and the
        // recalculation do not run for nothing. The Modified test protects other changes already
        // pending in the row.
        if (f.IsNumeric() && !v.isNull() && v.toDouble() == f.AsFloat() && !p.Modified()) {
            p.Cancel();
            return true;
        }
        f.SetValue(v);
        // Has to be set before Post, because the module reads the edited column through its
        // callback.
        colunaProdutos_ = campo.toUpper();
        // Tag 99 tells the module not to recalculate the master values.
        if (!segunda_)
            p.SetTag(ckbRecalcula->isChecked() ? 0 : 99);
        p.Post();
    } catch (const db::AbortError &) {
        // Refused with its message (the change is undone), or written per branch: then the
        // module has searched again and the row is no longer in edit.
        if (!editando(p))
            return true;
        p.Cancel();
        return false;
    } catch (const std::exception &e) {
        // Unlike a refusal, other errors do not cancel the row here: if it is in edit it stays so,
        // and Esc in the grid undoes it.
        mostraErro(e);
        return false;
    }
    BuscaLista();
    return true;
}

// Writes one typed value and derives the fields that depend on it. The row is left in edit; Enter
// in the grid posts it through teclaGrade. The helpers work on the dataset, not through this
// method, so one typed value triggers just the derivation of its own branch.
bool TfrmVDLstPrcAtualizacao::editaLista(const QString &campo, const QVariant &valor)
{
    db::Dataset &l = listas();
    // An empty dataset is still accepted while a first row is being inserted.
    if (!l.Active() || (l.IsEmpty() && !editando(l)))
        return false;
    // Only rejects the value; the text of the refusal is not shown from here.
    if (!recusaComissao(campo).isEmpty())
        return false;
    const ProdutoAtualizacao p = produtoAtual();
    const ModoLista m = modo();
    try {
        if (!editando(l))
            l.Edit();
        // The typed margin is not stored as such: it is turned into a sale price, by percentage
        // whatever modo() says, and the minimum price follows from that. The early return keeps it
        // from the general field write below.
        if (igual(campo, "LUCRO")) {
            // A margin over the purchase price; window II takes an empty one as 0,01.
            QVariant x = numeroDigitado(valor);
            if (x.isNull()) {
                if (!segunda_)
                    return false;
                x = 0.01;
            }
            l.FieldByName(QStringLiteral("VR_VENDA"))
                .SetAsFloat(vendaLista(ModoLista::Percentual, p.vrCompra, x.toDouble(), true));
            if (!segunda_)
                CalcReaj(l, m, p);
            CalcVrMin(l, m);
            return true;
        }
        db::Field &f = l.FieldByName(campo);
        f.SetValue(f.IsNumeric() ? numeroDigitado(valor) : QVariant(valor.toString().trimmed()));
        // On a new row the code decides the rest: the list's types, which the query joins only for
        // saved rows, are copied in first, so that recusaComissao works before posting, and then
        // NovaLinhaLista fills the row.
        if (igual(campo, "COD_LSTPRC")) {
            if (l.State() != db::DatasetState::Insert)
                return true; // the module refuses the change at posting
            QSqlQuery q = db_.exec(QStringLiteral("SELECT TIPO_ALTERACAO, TIPO_COMISSAO FROM"
                                                  " VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                                  " COD_LSTPRC = ?"),
                                   {empresa(), f.AsString().trimmed()});
            if (q.next()) {
                l.FieldByName(QStringLiteral("TIPO_ALTERACAO")).SetValue(q.value(0));
                l.FieldByName(QStringLiteral("TIPO_COMISSAO")).SetValue(q.value(1));
            }
            NovaLinhaLista(l, m, p);
        } else if (igual(campo, "PERC_LUCRO")) {
            // In window II a typed PERC_LUCRO is stored without recalculating the price.
            if (!segunda_) {
                CalcVrVenda(l, m, p);
                CalcVrMin(l, m);
            }
        } else if (igual(campo, "VR_VENDA")) {
            if (!segunda_)
                CalcReaj(l, m, p);
            CalcVrMin(l, m);
        } else if (igual(campo, "DESCONTO_MAXIMO")) {
            CalcVrMin(l, m);
        } else if (igual(campo, "VLR_MIN")) {
            // The reverse of the branch above: a typed minimum gives the discount, where a typed
            // discount gives the minimum.
            CalcDesc(l, m);
        }
    } catch (const db::AbortError &) {
        return false;
    } catch (const std::exception &e) {
        mostraErro(e);
        return false;
    }
    return true;
}

// Same contract as editaLista, for a quantity range: the typed value and what derives from it are
// written, and the row stays in edit.
bool TfrmVDLstPrcAtualizacao::editaFaixa(const QString &campo, const QVariant &valor)
{
    db::Dataset &f = faixas();
    if (!f.Active() || (f.IsEmpty() && !editando(f)))
        return false;
    const ProdutoAtualizacao p = produtoAtual();
    // Ranges are readjusted over the standard price, or on window II over the full cost.
    const double base = segunda_ ? p.vrCompra + p.vrStCusto : p.vrVenda;
    const ModoLista m = modo();
    try {
        if (!editando(f))
            f.Edit();
        const QVariant v = numeroDigitado(valor);
        // A typed Vlr_Desc goes through its own helper instead of the plain write used for the
        // other columns; an empty one changes nothing.
        if (igual(campo, "Vlr_Desc")) {
            if (!v.isNull())
                FaixaMinimoDigitado(f, v.toDouble());
        } else {
            f.FieldByName(campo).SetValue(v);
            // Clearing the readjustment or the price stores the null but derives nothing from it.
            if (igual(campo, "PERC_REAJUSTE") && !v.isNull())
                FaixaReajusteDigitado(f, m, base);
            else if (igual(campo, "VLR_VENDA") && !v.isNull())
                FaixaVendaDigitada(f, m, base);
        }
        // Runs last, whichever field was typed, because it needs the values settled above.
        FaixaDescontoMinimo(f);
    } catch (const db::AbortError &) {
        return false;
    } catch (const std::exception &e) {
        mostraErro(e);
        return false;
    }
    return true;
}

void TfrmVDLstPrcAtualizacao::InsereLista()
{
    db::Dataset &l = listas();
    if (!l.Active() || modeloListas_->isReadOnly())
        return;
    // The row being left is settled first, since Append moves away from it.
    l.CheckBrowseMode();
    l.Append();
    grdListas->setFocus();
    // The cursor goes to the list code because typing it is what fills the rest of a new row in
    // editaLista. If the grid has no such column, the cursor stays where it is.
    const int coluna = modeloListas_->columnOf(QStringLiteral("COD_LSTPRC"));
    if (coluna >= 0)
        grdListas->setCurrentIndex(modeloListas_->index(modeloListas_->currentRow(), coluna));
}

void TfrmVDLstPrcAtualizacao::ExcluiLista()
{
    db::Dataset &l = listas();
    if (!l.Active() || modeloListas_->isReadOnly())
        return;
    // A row not yet saved is just cancelled: there is nothing to delete, so nothing to confirm.
    if (l.State() == db::DatasetState::Insert) {
        l.Cancel();
        return;
    }
    if (l.IsEmpty() || !ConfirmacaoSistema(S("Excluir o registro?"), QStringLiteral("N")))
        return;
    // Pending changes are dropped so that the deletion acts on the saved row.
    if (editando(l))
        l.Cancel();
    // The open ranges belong to the item about to go, so they are closed before it is deleted.
    faixas().Close();
    grdFaixas->parentWidget()->hide();
    // The item and its quantity ranges go together or not at all.
    try {
        ExcluiItemLista(l);
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        mostraErro(e);
    }
}

void TfrmVDLstPrcAtualizacao::InsereFaixa()
{
    db::Dataset &f = faixas();
    if (!f.Active() || modeloFaixas_->isReadOnly())
        return;
    f.CheckBrowseMode();
    f.Append();
    grdFaixas->setFocus();
}

// Follows the same steps as ExcluiLista, but a range has no dependent rows, so the dataset's own
// Delete is enough.
void TfrmVDLstPrcAtualizacao::ExcluiFaixa()
{
    db::Dataset &f = faixas();
    if (!f.Active() || modeloFaixas_->isReadOnly())
        return;
    if (f.State() == db::DatasetState::Insert) {
        f.Cancel();
        return;
    }
    if (f.IsEmpty() || !ConfirmacaoSistema(S("Excluir o registro?"), QStringLiteral("N")))
        return;
    if (editando(f))
        f.Cancel();
    try {
        f.Delete();
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        mostraErro(e);
    }
}

// --- Keys -------------------------------------------------------------------------------------

bool TfrmVDLstPrcAtualizacao::teclaGrade(QTableView *g, int tecla, Qt::KeyboardModifiers mod)
{
    db::Dataset &d = g == grdProdutos ? produtos() : g == grdListas ? listas() : faixas();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Esc is taken only while a row is being edited; otherwise it is passed on, so the window can
    // still react to it.
    if (tecla == Qt::Key_Escape && editando(d)) {
        d.Cancel();
        return true;
    }
    // Products are neither inserted nor deleted here, so this grid stops before those keys; Enter
    // moves on to the list rows.
    if (g == grdProdutos) {
        if (enter) {
            grdListas->setFocus();
            return true;
        }
        return false;
    }
    if (tecla == Qt::Key_Insert) {
        g == grdListas ? InsereLista() : InsereFaixa();
        return true;
    }
    // Deleting needs Ctrl+Delete; a plain Delete is not handled here.
    if (tecla == Qt::Key_Delete && (mod & Qt::ControlModifier)) {
        g == grdListas ? ExcluiLista() : ExcluiFaixa();
        return true;
    }
    // Enter posts the pending row. The key counts as handled even when the post is refused, and it
    // is passed on when nothing is in edit.
    if (enter && editando(d)) {
        try {
            d.Post();
        } catch (const db::AbortError &) {
        } catch (const std::exception &e) {
            mostraErro(e);
        }
        return true;
    }
    return false;
}

// True consumes the key and false lets the widget have it. Events other than key presses go to the
// base window.
bool TfrmVDLstPrcAtualizacao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TfrmTempNewForm::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == edtProduto) {
        if (k->key() == Qt::Key_Escape) {
            edtProduto->clear();
            edtDescProduto->clear();
            return true;
        }
        const QString t = k->text();
        // With numeric codes, printable characters other than digits are blocked. Keys such as
        // Backspace give no printable text and so still work.
        if (!alfanumerico_ && !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
        return false;
    }
    if (auto *c = qobject_cast<QComboBox *>(watched)) {
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            // Goes to row 0, which in the filter combos is the blank one and so removes the
            // filter.
            c->setCurrentIndex(0);
            return true;
        }
        return false;
    }
    if (auto *g = qobject_cast<QTableView *>(watched)) {
        // Starts as false, so a key whose handling fails before a result is returned is not
        // reported as consumed.
        bool consumida = false;
        ui::guarded([&] { consumida = teclaGrade(g, k->key(), k->modifiers()); });
        return consumida;
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

} // namespace tarvo::pricing
