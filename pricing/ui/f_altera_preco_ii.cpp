/*
 * Runs a window that reprices purchased items waiting to be priced: it shows the current item's
 * product and live price lists, and lets the user change cost, margin and price against a staged
 * copy of those lists. Starting a pricing reserves the product, asks its questions, stages the
 * lists and raises editando_. From then on every edit flows through custo_, lucro_ and venda_ into
 * the staging object, until saving or cancelling releases the reservation and points the grids
 * back at the live data. The flag comSimilares_ turns the same window into a variant that also
 * offers similar products. Finalising runs only outside an edit.
 */
#include "pricing/ui/f_altera_preco_ii.h"

#include "catalogue/ui/frm_calculadora_impostos.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/price_formation.h"
#include "pricing/ui/f_altera_preco_ii_shared.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace tarvo::pricing {

// Shared by all windows of this class and empty until something assigns it; btnFormacaoVendaClick
// checks for that before calling. The arguments are product, ICMS, whether ST is "Por Fora", cost,
// ST value and parent widget.
std::function<void(int, double, bool, double, double, QWidget *)> TF_alteraprecoII::abreSimulador;

namespace {

// "%15.2n": two decimals with thousands, right-aligned in 15 characters.
QString formato15_2n(double valor)
{
    return formatFloat(kMoeda, valor).rightJustified(15);
}

// Field names are compared without regard to case, so "vr_venda" and "VR_VENDA" reach the same
// rule in listaAlterada and faixaAlterada.
bool mesmoCampo(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TF_alteraprecoII::TF_alteraprecoII(QWidget *parent)
    : TF_alteraprecoII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TF_alteraprecoII::TF_alteraprecoII(db::Database &db, QWidget *parent)
    : TF_alteraprecoII(db, false, parent)
{
}

// Both shorter constructors end here. The datasets and the staging object all work on the caller's
// connection, and the destructor still uses it to release the reservation, so it must outlive the
// window.
TF_alteraprecoII::TF_alteraprecoII(db::Database &db, bool comSimilares, QWidget *parent)
    : QWidget(parent), db_(db), comSimilares_(comSimilares),
      itens_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client)),
      produto_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client)),
      vivas_(std::make_unique<db::Dataset>(db)), vivasFaixas_(std::make_unique<db::Dataset>(db)),
      estagio_(std::make_unique<EstagioListasPreco>(db)),
      similares_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client))
{
    // Only the plain variant registers itself here; the one with similar products does not.
    if (!comSimilares_)
        ui::registraInstanciaUnica(QStringLiteral("TF_alteraprecoII"), this);
    // Closing destroys the window, so closeEvent is followed by the destructor and both may call
    // Libera.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(comSimilares_ ? QStringLiteral("frmAlteracaoPrecosIII")
                                : QStringLiteral("F_alteraprecoII"));
    setWindowTitle(comSimilares_ ? QStringLiteral(":: Alteração de Preços III ::")
                                 : QStringLiteral(":: Precificação ::"));
    itens_->setName(QStringLiteral("tb_geral"));
    produto_->setName(QStringLiteral("tbProd"));
    vivas_->setName(QStringLiteral("adodtsLstPrcAtualizacao"));
    vivasFaixas_->setName(QStringLiteral("adodtsLstPrcAtualizacaoPromCrit"));
    // Held in a member so that SpeedButton1Click depends on a callable and not on the calculator
    // window itself.
    abreCalculadora = [this](int produto) {
        catalogue::TfrmCalculadoraImpostos::Abre(produto, this);
    };
    // FormCreate already touches buttons, fields and grid models, so it has to come after monta().
    monta();
    FormCreate();
}

TF_alteraprecoII::~TF_alteraprecoII()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    ui::retiraInstanciaUnica(QStringLiteral("TF_alteraprecoII"), this);
    // The models follow the datasets: let them go first.
    for (QTableView *g : {DBGrid1, wwdbgrdListas, wwdbgrdPromCrit, DBGridSimilares})
        if (g)
            g->setModel(nullptr);
    // Each model goes before the source it reads from. The datasets held by unique_ptr outlast
    // both, because members are destroyed only after this body has run.
    delete similaresModelo_;
    delete similaresFonte_;
    delete itensModelo_;
    delete listasModelo_;
    delete faixasModelo_;
    delete itensFonte_;
    delete listasFonte_;
    delete faixasFonte_;
    itensModelo_ = listasModelo_ = faixasModelo_ = nullptr;
    itensFonte_ = listasFonte_ = faixasFonte_ = nullptr;
    try {
        // Covers a window destroyed in the middle of a pricing without passing through closeEvent.
        // An exception must not leave a destructor, hence the catch around it.
        estagio_->Libera();
    } catch (const std::exception &) {
        // the lock goes with the session anyway
    }
}

int TF_alteraprecoII::empresa() const
{
    return db::currentCompany();
}

QString TF_alteraprecoII::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// Returns 0 when there is no current item, and also when PRODUTO is blank or not a number, since
// toInt gives 0 then. Callers treat 0 as "no product".
int TF_alteraprecoII::produtoItem() const
{
    if (!itens_->Active() || itens_->IsEmpty())
        return 0;
    return itens_->FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
}

bool TF_alteraprecoII::stPorFora() const
{
    return rdgTipoSTItens->checkedId() == 1;
}

// An empty field counts as zero. Other text goes through TextoParaValor, and saiuDoCampo is
// prepared for a ConversionError coming from here.
double TF_alteraprecoII::valorCampo(const QLineEdit *campo) const
{
    const QString texto = campo->text().trimmed();
    if (texto.isEmpty())
        return 0;
    return TextoParaValor(texto);
}

// --- Creating and showing -------------------------------------------------------------------

void TF_alteraprecoII::FormCreate()
{
    param_ = LeParametrosPrecificacao(db_);
    estagio_->Fecha();
    rdgTipoSTItens->button(0)->setChecked(true);
    preencheST();
    abreItens();
    CarregaProdutoEntrada();
    lblMargem->setText(LegendaMargem(param_.tipoCalcVrVenda));
    lblCusto->setText(param_.custoMedio ? QStringLiteral("Custo Médio")
                                        : QStringLiteral("Custo Anterior"));
    navegando();
}

void TF_alteraprecoII::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa(), user.userCode), false, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);

    // The label list: blank (the product's price), then the lists active and in force today.
    const QDate hoje = db::DataServidor(db_).date();
    // Clearing and adding the blank entry first keeps index 0 meaning "no list", which
    // bbFinalizarClick then passes on as an empty list code.
    cbbListaPreco->clear();
    cbbListaPreco->addItem(QString());
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT COD_LSTPRC FROM VD_LISTAPRECO WHERE COD_EMP = ? AND ATIVO = 'S'"
                       " AND DT_VIGENCIA_INICIO < ? AND DT_VIGENCIA_FINAL >= ?"
                       " ORDER BY COD_LSTPRC"),
        {empresa(), QDateTime(hoje.addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(0, 0))});
    while (q.next())
        cbbListaPreco->addItem(q.value(0).toString().trimmed());
    cbbListaPreco->setCurrentIndex(0);
    btnCalculoCustoMedio->setVisible(param_.custoMedio);
}

// Qt sends a show event each time the window reappears, but the combos must be filled once only,
// or the user's choices would be reset. The flag is raised before FormShow runs, so a failure
// there is not retried on the next show.
void TF_alteraprecoII::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TF_alteraprecoII::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] {
        estagio_->Libera();
        itens_->Close();
    });
    QWidget::closeEvent(event);
}

// Reloads the waiting items and moves to the first one. It does not refresh the product panel, so
// callers follow it with CarregaProdutoEntrada.
void TF_alteraprecoII::abreItens()
{
    carregando_ = true;
    try {
        SelecaoItensPrecificacao selecao;
        // The variant with similar products also asks for items priced before; perguntaAlteracao
        // has a separate question for those.
        selecao.incluiPrecificados = comSimilares_;
        AbreItensPrecificacao(db_, *itens_, empresa(), param_, spnCasasDecimais->value(), selecao);
    } catch (...) {
        // Lowered before rethrowing, so a failed open does not leave the window marked as loading.
        carregando_ = false;
        throw;
    }
    carregando_ = false;
    if (itens_->Active() && !itens_->IsEmpty()) {
        itens_->First();
        DBGrid1->setCurrentIndex(itensModelo_->index(0, 0));
    }
}

// --- The product of the current item ----------------------------------------------------------

void TF_alteraprecoII::CarregaProdutoEntrada()
{
    if (!itens_->Active() || itens_->IsEmpty()) {
        limpaProduto();
        return;
    }
    AbreProdutoPrecificacao(db_, *produto_, empresa(), produtoItem(),
                            itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger(), param_);
    mostraProduto();
    BuscaLista();
}

void TF_alteraprecoII::limpaProduto()
{
    produto_->Close();
    // The three working values are zeroed along with the fields so that nothing of the previous
    // product survives in them.
    custo_ = lucro_ = venda_ = 0;
    for (QLineEdit *e : {edtCodProd, edtDescProd, DBEdit1, DBEdit3, DBEdit4, edtEstqAnterior,
                         edtQtCompra, edtDtUltCompra, edtEstqAtual})
        e->clear();
    vivas_->Close();
    vivasFaixas_->Close();
}

// Copies the product into custo_, lucro_ and venda_, the values all later calculations use, and
// then displays them. If the product was not found but an item exists, the product fields are
// blanked and the item's own stock, quantity and date are still shown.
void TF_alteraprecoII::mostraProduto()
{
    if (!produto_->Active() || produto_->IsEmpty()) {
        const bool semItem = !itens_->Active() || itens_->IsEmpty();
        custo_ = lucro_ = venda_ = 0;
        for (QLineEdit *e : {edtCodProd, edtDescProd, DBEdit1, DBEdit3, DBEdit4, edtEstqAtual})
            e->clear();
        // With no current item there is no row for mostraItem to read.
        if (semItem)
            return;
        mostraItem();
        return;
    }
    edtCodProd->setText(produto_->FieldByName(QStringLiteral("COD_PROD")).AsString());
    edtDescProd->setText(produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    custo_ = produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    lucro_ = produto_->FieldByName(QStringLiteral("LUCRO")).AsFloat();
    venda_ = produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
    edtEstqAtual->setText(
        formatFloat(kQtd, produto_->FieldByName(QStringLiteral("ESTOQUE")).AsFloat()));
    mostraValores();
    mostraItem();
}

void TF_alteraprecoII::mostraItem()
{
    edtEstqAnterior->setText(
        formatFloat(kQtd, ValorTexto(itens_->FieldByName(QStringLiteral("ATUAL")).Value())));
    edtQtCompra->setText(
        formatFloat(kQtd, ValorTexto(itens_->FieldByName(QStringLiteral("QTD")).Value())));
    edtDtUltCompra->setText(itens_->FieldByName(QStringLiteral("DT_COMPRA")).AsString());
}

// Writes the working values to the fields. The fields show rounded text while the members keep
// full precision: a margin of 33.333333 appears with five decimals but still calculates as
// 33.333333.
void TF_alteraprecoII::mostraValores()
{
    // At least two decimals are shown for the cost, and the further ones are optional digits. With
    // casasCusto at 4 the mask gains "##"; with 2, 1 or 0 it gains nothing, and std::max keeps the
    // repeat count from going negative.
    const int casas = std::max(2, param_.casasCusto);
    DBEdit1->setText(formatFloat(kMoeda + QString(casas - 2, u'#'), custo_));
    DBEdit3->setText(formatFloat(QStringLiteral("#,##0.00###"), lucro_));
    DBEdit4->setText(formatFloat(kMoeda, venda_));
    // saiuDoCampo parses a field only when it is marked as modified. Clearing the mark keeps the
    // rounded display text from being read back over the exact value.
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->setModified(false);
}

// Loads every live list that holds the product, then the quantity bands of the current list. With
// no product both datasets are closed, so the grids do not keep showing the previous product's
// rows.
void TF_alteraprecoII::BuscaLista()
{
    const int produto = produto_->Active() && !produto_->IsEmpty()
                            ? produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                            : 0;
    if (produto == 0) {
        vivas_->Close();
        vivasFaixas_->Close();
        return;
    }
    QString sql = QStringLiteral(
        "SELECT I.COD_EMP, I.COD_LSTPRC, I.COD_PROD, I.VR_VENDA, I.VR_CUSTO_ATUAL, I.PERC_LUCRO,"
        " I.ATIVO, I.OBS, I.DESTAQUE, I.DESCONTO_MAXIMO, I.PER_COMISSAO, I.VLR_MIN,"
        " I.COMISSAO_MIN, I.COMISSAO_MAX, L.TIPO_ALTERACAO, L.TIPO_COMISSAO"
        " FROM VD_LISTAPRECO_ITEM I INNER JOIN VD_LISTAPRECO L"
        " ON (L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC)"
        " WHERE I.COD_EMP = ? AND I.COD_PROD = ?");
    QVariantList valores{empresa(), produto};
    // When costs are kept per branch, only lists whose COD_FIL_PDR equals the item's COD_DIV are
    // shown. The value is appended after company and product because the parameters are bound by
    // position.
    if (param_.custoPorFilial) {
        sql += QStringLiteral(" AND L.COD_FIL_PDR = ?");
        valores << itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    }
    sql += QStringLiteral(" ORDER BY I.COD_LSTPRC");
    vivas_->Close();
    vivas_->setSql(sql);
    vivas_->setParams(valores);
    vivas_->Open();
    abreFaixasVivas();
}

// Reads the bands for the row vivas_ stands on at this moment, so it has to run again whenever
// that row changes. Without a list row the bands just stay closed.
void TF_alteraprecoII::abreFaixasVivas()
{
    vivasFaixas_->Close();
    if (!vivas_->Active() || vivas_->IsEmpty())
        return;
    vivasFaixas_->setSql(QStringLiteral(
        "SELECT SEQ, QTD_MIN, QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO"
        " FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"
        " ORDER BY QTD_MIN, SEQ"));
    vivasFaixas_->setParams({empresa(), vivas_->FieldByName(QStringLiteral("COD_LSTPRC")).Value(),
                             vivas_->FieldByName(QStringLiteral("COD_PROD")).Value()});
    vivasFaixas_->Open();
}

// --- States ---------------------------------------------------------------------------------

void TF_alteraprecoII::navegando()
{
    editando_ = false;
    {
        // The ST choice is reset without the group's own signals, so the reset is not taken for a
        // click by the user.
        const QSignalBlocker quieto(rdgTipoSTItens);
        rdgTipoSTItens->button(0)->setChecked(true);
    }
    preencheST();
    rdgTipoST->setEnabled(false);
    bbsalvar->setEnabled(false);
    bbCancelar->setEnabled(false);
    bbAlterar->setEnabled(true);
    bbFinalizar->setEnabled(true);
    DBGrid1->setEnabled(true);
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->setReadOnly(true);
    gradesVivas();
}

// Live rows are display only; changes are made on the staged copy that gradesEstagio connects.
void TF_alteraprecoII::gradesVivas()
{
    listasFonte_->setDataset(vivas_.get());
    faixasFonte_->setDataset(vivasFaixas_.get());
    listasModelo_->setSomenteLeitura(true);
    faixasModelo_->setSomenteLeitura(true);
}

// Counterpart of gradesVivas: the same two grids now show the staged rows and accept typing.
void TF_alteraprecoII::gradesEstagio()
{
    listasFonte_->setDataset(&estagio_->listas);
    faixasFonte_->setDataset(&estagio_->faixas);
    listasModelo_->setSomenteLeitura(false);
    faixasModelo_->setSomenteLeitura(false);
    // The view gets its own current index to match the dataset's row, so that keys pressed in the
    // grid act on the row the dataset stands on.
    if (estagio_->listas.Active() && !estagio_->listas.IsEmpty())
        wwdbgrdListas->setCurrentIndex(listasModelo_->index(listasFonte_->currentRow(), 0));
}

// Shows the two ST fields only for "Por Fora" and fills them only during an edit; in every other
// case they are emptied, and valorCampo then reads them as zero.
void TF_alteraprecoII::preencheST()
{
    const bool fora = stPorFora();
    for (QWidget *w : {static_cast<QWidget *>(lblCustoSST), static_cast<QWidget *>(edtCustoSST),
                       static_cast<QWidget *>(lblValorST), static_cast<QWidget *>(edtValorST)})
        w->setVisible(fora);
    if (!fora || !editando_) {
        edtCustoSST->clear();
        edtValorST->clear();
        return;
    }
    const double vrUnit = ValorTexto(itens_->FieldByName(QStringLiteral("VRUNIT")).Value());
    const double vrStTxt = ValorTexto(itens_->FieldByName(QStringLiteral("VR_ST_TXT")).Value());
    // The ST value is the difference between the unit value with ST and the one without. With
    // VR_ST_TXT at 12.50 and VRUNIT at 10.00 the fields show 2.50 of ST and a cost without ST of
    // 10.00.
    edtValorST->setText(formatFloat(QStringLiteral("0.00"), vrStTxt - vrUnit));
    edtCustoSST->setText(formatFloat(QStringLiteral("0.00"), vrUnit));
}

// --- Starting a pricing -----------------------------------------------------------------------

void TF_alteraprecoII::bbAlterarClick()
{
    if (editando_ || !itens_->Active() || itens_->IsEmpty())
        return;
    const int produto = produtoItem();
    ContextoEstagio ctx;
    ctx.empresa = empresa();
    ctx.filial = itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    ctx.tipoCalcVrVenda = param_.tipoCalcVrVenda;
    ctx.custoPorFilial = param_.custoPorFilial;
    ctx.usuario = usuario();
    // A product priced in another session is not touched.
    try {
        // Taken before any question is asked, so the answers concern a product that this session
        // already holds.
        estagio_->Reserva(ctx, produto);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        return;
    }
    bool segue = false;
    try {
        if (estagio_->TemAlteracaoPendente(ctx.empresa, produto)) {
            const QString texto =
                QStringLiteral("Já existe uma alteração pendente para o produto:\n") +
                QString::number(produto) + QStringLiteral(" - ") +
                itens_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
                QStringLiteral("\nDeseja criar uma nova alteração?");
            if (!ConfirmacaoSistema(texto, QStringLiteral("N"))) {
                MensagemSistema(
                    QStringLiteral("Para que as alterações pendentes sejam efetivadas,\n"
                                   "realize o processo de Imp.Alterações/Finalizar"),
                    QStringLiteral("I"));
                estagio_->Libera();
                return;
            }
        }
        iniciaAlteracaoCusto();
        // iniciaAlteracaoCusto reports nothing back; editando_ tells whether it reached the
        // editing state or stopped at a question or an error.
        segue = editando_;
    } catch (...) {
        // An exception may also come after editing has begun, for instance while the similar
        // products load. The reservation must stay then, because the open edit still relies on it
        // until it is saved or cancelled.
        if (!editando_)
            estagio_->Libera();
        throw;
    }
    if (!segue)
        estagio_->Libera();
}

// Asks whether to go ahead and answers with three values: Yes starts the pricing, No takes the
// item out of the waiting list, and Cancel changes nothing. The variant with similar products
// reaches the same three answers through two yes-or-no questions when the item already has a
// pricing date.
MessageButton TF_alteraprecoII::perguntaAlteracao()
{
    const QVariant precificado = itens_->FieldByName(QStringLiteral("DT_PRECIFICACAO")).Value();
    if (comSimilares_ && !precificado.isNull()) {
        // An item priced before and put back to wait: confirm, or take it out.
        const QString texto =
            QStringLiteral("O produto ") +
            produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
            QStringLiteral(",\nno lançamento ") +
            itens_->FieldByName(QStringLiteral("LANC")).AsString() +
            QStringLiteral(", já foi precificado anteriormente!\n(Por: ") +
            itens_->FieldByName(QStringLiteral("USUARIO_PRECIFICACAO")).AsString().trimmed() +
            QStringLiteral(" em ") +
            db::toDateTime(precificado).toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
            QStringLiteral(" )\nConfirma precificação?");
        if (ConfirmacaoSistema(texto, QStringLiteral("N")))
            return MessageButton::Yes;
        if (ConfirmacaoSistema(
                QStringLiteral("Deseja que este produto seja retirado da precificação?"),
                QStringLiteral("N")))
            return MessageButton::No;
        return MessageButton::Cancel;
    }
    MessageRequest pergunta;
    pergunta.caption = QStringLiteral("Confirmação do Sistema");
    pergunta.text = QStringLiteral("Alterar custo do produto?");
    pergunta.icon = MessageIcon::None;
    pergunta.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
    pergunta.defaultButton = MessageButton::Yes;
    return messagePresenter().present(pergunta);
}

// Turns the reserved item into an open edit: it asks, works out the new cost, stages the lists and
// only then switches the window over. Each early return leaves editando_ false, which is how
// bbAlterarClick knows that it must release the reservation.
void TF_alteraprecoII::iniciaAlteracaoCusto()
{
    if (produtoItem() == 0 || !produto_->Active() || produto_->IsEmpty())
        return;
    // Shows the price and cost as they stand before the change; custo_ and the product's VR_COMPRA
    // are overwritten further down.
    Edit1->setText(formato15_2n(produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat()));
    Edit2->setText(formato15_2n(produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat()));

    // Every question is answered before anything is written.
    const MessageButton resposta = perguntaAlteracao();
    // No does not mean "price with the old cost": it removes the item from the pricing queue and
    // reloads the list.
    if (resposta == MessageButton::No) {
        retiraItem();
        return;
    }
    if (resposta != MessageButton::Yes)
        return;

    const double custoAntigo = produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    double novo = NovoCustoItem(*itens_);
    // With average costing the new cost is blended with the stock held before. If no average comes
    // back, the item's own new cost is kept, and the user is told why only when one of the stock
    // figures is negative.
    if (param_.custoMedio) {
        const double atual = ValorTexto(itens_->FieldByName(QStringLiteral("ATUAL")).Value());
        const double estoque = produto_->FieldByName(QStringLiteral("ESTOQUE")).AsFloat();
        const double qtd = ValorTexto(itens_->FieldByName(QStringLiteral("QTD")).Value());
        const std::optional<double> medio =
            CalculaCustoMedio(custoAntigo, atual, novo, qtd, estoque);
        if (medio)
            novo = *medio;
        else if (atual < 0 || estoque < 0)
            MensagemSistema(MensagemCustoMedioNegativo(), QStringLiteral("I"));
    }

    // The leftovers of the product's earlier pricing go and its lists are staged in one step;
    // the rows' "% Lucro" is figured on the new cost as they are read.
    const QString unidade = produto_->FieldByName(QStringLiteral("UNID")).AsString();
    // Must come before Reestagia, which reads the rows using these values. The price is still the
    // product's current one, since only the cost has changed so far.
    estagio_->DefineValoresEditados(novo, venda_, unidade);
    bool emTodas = false;
    try {
        emTodas = estagio_->Reestagia(empresa(), produtoItem(), novo, db::DataServidor(db_).date());
    } catch (const std::exception &e) {
        // The half-prepared staging is closed on failure. The plain variant then rethrows to
        // bbAlterarClick, while the other shows its own message and returns; in both cases
        // editando_ is still false, so the reservation is released.
        estagio_->Fecha();
        if (!comSimilares_)
            throw;
        MensagemSistema(QStringLiteral("Ocorreram erros durante o processo de Alteração de "
                                       "Custo!\nMsg. Orig.: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }

    // From here on the window is in an edit. The flag has to be up before preencheST and the grid
    // rules run, because they do nothing useful without it.
    editando_ = true;
    bbAlterar->setEnabled(false);
    bbFinalizar->setEnabled(false);
    rdgTipoST->setEnabled(true);
    // The product row is put in edit state so that its fields accept the working values. It is
    // never posted in this code: saving passes the values through GravacaoPrecificacao, and
    // closing or cancelling drops the row's changes.
    produto_->Edit();
    custoAntigo_ = custoAntigo;
    custo_ = novo;
    produto_->FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(custo_);
    mostraValores();

    bbsalvar->setEnabled(true);
    bbCancelar->setEnabled(true);
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->setReadOnly(false);
    // Run again now that editando_ is true, so the ST fields can be filled from the item.
    preencheST();

    if (emTodas)
        MensagemSistema(
            QStringLiteral("O produto ") +
                produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
                QStringLiteral("\nserá inserido em todas as listas de preços ativas e\n"
                               "vigentes atualmente. Realize os ajustes desejados!"),
            QStringLiteral("I"));
    gradesEstagio();
    // The bands belong to the current staged list, so they are opened after the lists have been
    // staged and connected.
    estagio_->AbreFaixas();
    // Focus first: disabling the grid that holds it would pass it through the margin field.
    DBEdit1->setFocus();
    DBGrid1->setEnabled(false);
    if (comSimilares_)
        CarregaSimilares();
}

// Takes the current item out of the queue and reloads the window for the next one. All keys are
// read from itens_ before abreItens reopens it on another row.
void TF_alteraprecoII::retiraItem()
{
    Edit1->clear();
    Edit2->clear();
    RetiraItemPrecificacaoComEstagio(
        db_, param_, empresa(), itens_->FieldByName(QStringLiteral("LANC")).AsInteger(),
        itens_->FieldByName(QStringLiteral("ITEM")).AsInteger(), produtoItem(),
        itens_->FieldByName(QStringLiteral("DT_SAIDA")).AsDate());
    produto_->Close();
    abreItens();
    DBGrid1->setFocus();
    CarregaProdutoEntrada();
    bbAlterar->setEnabled(true);
    bbFinalizar->setEnabled(true);
}

// --- Similar products (price change III) ------------------------------------------------------

void TF_alteraprecoII::CarregaSimilares()
{
    const QList<ProdutoSimilar> lista =
        SimilaresPrecificacao(db_, param_, empresa(), produtoItem());
    db::Dataset &d = *similares_;
    d.DisableControls();
    d.EmptyDataSet();
    for (const ProdutoSimilar &p : lista) {
        d.Append();
        d.FieldByName(QStringLiteral("SELEC")).SetAsString(QStringLiteral("S"));
        d.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("0"));
        d.FieldByName(QStringLiteral("COD_EMP")).SetValue(p.empresa);
        d.FieldByName(QStringLiteral("COD_SIMIL")).SetValue(p.grupo);
        d.FieldByName(QStringLiteral("COD_PROD")).SetValue(p.produto);
        d.FieldByName(QStringLiteral("PROCODBAR")).SetAsString(p.codBarras);
        d.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(p.descricao);
        d.FieldByName(QStringLiteral("FLAG_C_ENTRADA")).SetAsString(SituacaoSimilar(p));
        d.Post();
    }
    d.First();
    d.EnableControls();
    // The rows start ticked, so the first "all" click has to untick them.
    marcaTodos_ = false;
    lblQtdSimilares->setText(QStringLiteral("Qtd. Prods. Similares: %1").arg(lista.size()));
    grpSimilares->setVisible(!lista.isEmpty());
}

// The plain variant leaves at once, as it has no similar products to empty or hide.
void TF_alteraprecoII::escondeSimilares()
{
    if (!comSimilares_)
        return;
    similares_->EmptyDataSet();
    grpSimilares->hide();
    lblQtdSimilares->setText(QStringLiteral("Qtd. Prods. Similares: 0"));
}

void TF_alteraprecoII::alternaSelecao()
{
    db::Dataset &d = *similares_;
    if (d.IsEmpty())
        return;
    const bool marcado = d.FieldByName(QStringLiteral("SELEC")).AsString() == u"S";
    d.Edit();
    d.FieldByName(QStringLiteral("SELEC"))
        .SetAsString(marcado ? QStringLiteral("N") : QStringLiteral("S"));
    d.Post();
}

// Gives every row the same tick and flips the direction for the next click. With three rows fresh
// from CarregaSimilares, the first click writes "N" to all three and the second writes "S" again.
void TF_alteraprecoII::marcaTodosSimilares()
{
    db::Dataset &d = *similares_;
    if (d.IsEmpty())
        return;
    const int atual = d.RecNo();
    const QString valor = marcaTodos_ ? QStringLiteral("S") : QStringLiteral("N");
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName(QStringLiteral("SELEC")).SetAsString(valor);
        d.Post();
    }
    // The loop ends past the last row, so the user's position is put back.
    d.SetRecNo(atual);
    marcaTodos_ = !marcaTodos_;
}

// The ticked similar products; for one with a saved pricing of its own, the user says whether
// the new one replaces it (asked before the save's transaction).
QList<SimilarGravacao> TF_alteraprecoII::similaresEscolhidos()
{
    QList<SimilarGravacao> escolhidos;
    if (!comSimilares_)
        return escolhidos;
    db::Dataset &d = *similares_;
    for (d.First(); !d.Eof(); d.Next()) {
        if (d.FieldByName(QStringLiteral("SELEC")).AsString() != u"S")
            continue;
        SimilarGravacao s;
        s.produto = d.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        if (estagio_->TemAlteracaoPendente(empresa(), s.produto)) {
            const QString texto =
                QStringLiteral("Já existe uma alteração pendente para o produto:\n") +
                QString::number(s.produto) + QStringLiteral(" - ") +
                d.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
                QStringLiteral("\nDeseja criar uma nova alteração?");
            if (!ConfirmacaoSistema(texto, QStringLiteral("N"))) {
                MensagemSistema(
                    QStringLiteral("Para que as alterações pendentes sejam efetivadas,\n"
                                   "realize o processo de Imp.Alterações/Finalizar"),
                    QStringLiteral("I"));
                // Declining does not drop the product: it is still appended below and takes part
                // in the save, only marked so that its lists are not copied.
                s.copiaListas = false;
            }
        }
        escolhidos.append(s);
    }
    return escolhidos;
}

// --- The product's values while editing -------------------------------------------------------

bool TF_alteraprecoII::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == DBEdit1 || watched == DBEdit3 || watched == DBEdit4)) {
        ui::guarded([this, watched] { saiuDoCampo(static_cast<QLineEdit *>(watched)); });
        // The field must still receive its own focus event, so it is passed on after the
        // calculation.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (watched == DBGrid1) {
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                ui::guarded([this] { bbAlterarClick(); });
                return true;
            }
            if (tecla->key() == Qt::Key_Escape) {
                close();
                return true;
            }
        } else if (watched == wwdbgrdListas || watched == wwdbgrdPromCrit) {
            // Filled in by reference inside the guarded call. If nothing there claims the key, it
            // stays false and the grid handles the key as usual.
            bool consumida = false;
            ui::guarded([&] {
                teclaGrade(static_cast<QTableView *>(watched), tecla->key(), consumida);
                if (consumida)
                    return;
                // Typing into a commission column the list's type forbids.
                if (watched == wwdbgrdListas && editando_ && !tecla->text().isEmpty() &&
                    tecla->text().at(0).isPrint()) {
                    const QModelIndex atual = wwdbgrdListas->currentIndex();
                    if (atual.isValid()) {
                        const QString motivo =
                            estagio_->RecusaTeclaComissao(listasModelo_->campo(atual.column()));
                        if (!motivo.isEmpty()) {
                            MensagemSistema(motivo, QStringLiteral("I"));
                            consumida = true;
                        }
                    }
                }
            });
            if (consumida)
                return true;
        } else if (DBGridSimilares && watched == DBGridSimilares &&
                   (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            // Enter toggles the tick only from the first column, but it is swallowed in every
            // column.
            if (DBGridSimilares->currentIndex().column() == 0)
                ui::guarded([this] { alternaSelecao(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gives the list and band grids their editing keys: Enter moves right, Insert adds a row and
// Ctrl+Delete removes one. It works on whichever dataset the grid's source currently points to,
// and outside an edit only Enter has an effect.
void TF_alteraprecoII::teclaGrade(QTableView *grade, int tecla, bool &consumida)
{
    auto *modelo = static_cast<ColunasGrade *>(grade->model());
    db::Dataset *d = modelo->origem()->dataset();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Enter moves to the next column.
        const QModelIndex atual = grade->currentIndex();
        // On the last column the key is not consumed and goes on to the grid.
        if (atual.isValid() && atual.column() + 1 < modelo->columnCount()) {
            grade->setCurrentIndex(modelo->index(atual.row(), atual.column() + 1));
            consumida = true;
        }
        return;
    }
    if (!editando_ || !d || !d->Active())
        return;
    if (tecla == Qt::Key_Insert) {
        consumida = true;
        // A band belongs to a list, so none can be added while there is no list row or while the
        // list row is itself still being inserted. The key counts as consumed all the same.
        if (grade == wwdbgrdPromCrit && (!estagio_->listas.Active() || estagio_->listas.IsEmpty() ||
                                         estagio_->listas.State() == db::DatasetState::Insert))
            return;
        // The row being typed is settled before a new one is appended.
        d->CheckBrowseMode();
        d->Append();
        return;
    }
    if (tecla == Qt::Key_Delete && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        consumida = true;
        if (d->IsEmpty())
            return;
        try {
            // A row still being inserted has not been stored yet, so it is abandoned instead of
            // deleted.
            if (d->State() == db::DatasetState::Insert)
                d->Cancel();
            else
                d->Delete();
        } catch (const db::AbortError &) {
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("I"));
        }
        // Removing a list moves the grid to another one, so the bands are reopened to match it.
        if (grade == wwdbgrdListas && estagio_->listas.State() == db::DatasetState::Browse)
            estagio_->AbreFaixas();
    }
}

// Takes the value typed, works out the ones that depend on it and carries the result into the
// staged lists. Leaving the margin recalculates the price, leaving the price recalculates the
// margin, and leaving the cost changes neither of them.
void TF_alteraprecoII::saiuDoCampo(QLineEdit *campo)
{
    if (!editando_)
        return;
    // Leaving towards "Fechar" recomputes nothing in the lists.
    const bool paraFechar = QApplication::focusWidget() == bbFechar;
    if (campo->isModified()) {
        try {
            const double valor = valorCampo(campo);
            if (campo == DBEdit1)
                custo_ = valor;
            else if (campo == DBEdit3)
                lucro_ = valor;
            else
                venda_ = valor;
        } catch (const ConversionError &) {
            // Text that is not a number is dropped and the last valid values are shown again;
            // nothing is recalculated.
            mostraValores();
            return;
        }
    }
    if (campo == DBEdit3)
        recalculaMargem();
    else if (campo == DBEdit4) {
        // Margin from cost and price; with "Por Fora" over the cost without ST and the price
        // without ST, the values shown staying the totals.
        const bool fora = stPorFora();
        // With "Por Fora", a price of 20.00, ST of 2.50 and a cost without ST of 10.00, the margin
        // is worked out from 17.50 over 10.00, while venda_ stays at 20.00.
        double preco = venda_;
        double base = custo_;
        if (fora) {
            preco = venda_ - valorCampo(edtValorST);
            base = valorCampo(edtCustoSST);
        }
        base = ArredondaValor(base, param_.casasCusto);
        // Only here is the rounded base the product's whole cost. With "Por Fora" it is the cost
        // without ST and must not replace the total held in custo_.
        if (!fora)
            custo_ = base;
        // When no percentage can be given, the previous margin stays.
        if (const std::optional<double> l =
                percentualLucroProduto(param_.tipoCalcVrVenda, preco, base))
            lucro_ = *l;
    }
    // Written after both calculations so that the product row carries the same three values as the
    // members.
    produto_->FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(custo_);
    produto_->FieldByName(QStringLiteral("LUCRO")).SetAsFloat(lucro_);
    produto_->FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(venda_);
    mostraValores();
    if (!paraFechar)
        recalculaListas();
}

void TF_alteraprecoII::DBEdit1Exit()
{
    saiuDoCampo(DBEdit1);
}

void TF_alteraprecoII::DBEdit3Exit()
{
    saiuDoCampo(DBEdit3);
}

void TF_alteraprecoII::DBEdit4Exit()
{
    saiuDoCampo(DBEdit4);
}

void TF_alteraprecoII::recalculaMargem()
{
    // The price from cost and margin; with "Por Fora" over the cost without ST, plus the ST.
    const bool fora = stPorFora();
    const double base = fora ? valorCampo(edtCustoSST) : custo_;
    // When no price can be given, venda_ keeps its value. With "Por Fora", a calculated price of
    // 15.00 plus ST of 2.50 gives 17.50, rounded to two decimals.
    if (const std::optional<double> v = precoVendaProduto(param_.tipoCalcVrVenda, base, lucro_)) {
        venda_ = fora ? ArredondaValor(*v + valorCampo(edtValorST), 2) : *v;
    }
    // The field accepts a value only while the product row is being edited, so a row in browse
    // state is left alone.
    if (produto_->Active() && produto_->State() != db::DatasetState::Browse)
        produto_->FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(venda_);
    mostraValores();
}

// Pushes the current cost and price into the staging object and refigures its lists. The new
// values have to be defined first, because RecalculaListas takes no arguments, and the bands are
// reopened at the end for the current list.
void TF_alteraprecoII::recalculaListas()
{
    const QString unidade = produto_->FieldByName(QStringLiteral("UNID")).AsString();
    estagio_->DefineValoresEditados(custo_, venda_, unidade);
    estagio_->listas.CheckBrowseMode();
    estagio_->faixas.CheckBrowseMode();
    estagio_->RecalculaListas();
    estagio_->AbreFaixas();
}

// Changing how ST is treated keeps the margin and works the price out anew. preencheST comes first
// because recalculaMargem reads the two fields it fills or empties.
void TF_alteraprecoII::rdgTipoSTClick()
{
    preencheST();
    if (!editando_)
        return;
    recalculaMargem();
    recalculaListas();
}

// --- The grids' field rules -------------------------------------------------------------------

void TF_alteraprecoII::listaAlterada(const QString &campo)
{
    if (!editando_)
        return;
    db::Dataset &l = estagio_->listas;
    // In browse state the row is already posted, so this method opens, changes and posts it by
    // itself. If the user is still typing in the row, it only fills in the partner field and
    // leaves posting or cancelling to the grid.
    const bool posta = l.State() == db::DatasetState::Browse;
    try {
        if (mesmoCampo(campo, "COD_LSTPRC")) {
            if (l.State() == db::DatasetState::Insert)
                estagio_->ListaEscolhida();
            return;
        }
        if (posta)
            l.Edit();
        if (mesmoCampo(campo, "DESCONTO_MAXIMO"))
            estagio_->CalculaValorMinimo();
        else if (mesmoCampo(campo, "VLR_MIN"))
            estagio_->CalculaDescontoMaximo();
        else if (mesmoCampo(campo, "PERC_LUCRO"))
            estagio_->CalculaPrecoPorReajuste();
        else if (mesmoCampo(campo, "VR_VENDA"))
            estagio_->CalculaReajustePorPreco();
        if (posta)
            l.Post();
    } catch (const db::AbortError &) {
        // Undoes only an edit that this method opened itself, so a row the user is typing is not
        // lost.
        if (posta)
            l.Cancel();
    } catch (const Error &e) {
        if (posta)
            l.Cancel();
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// Same pattern as listaAlterada for the quantity bands: adjustment, price and discount are three
// ways to enter one band, and the column just typed decides which calculation runs.
void TF_alteraprecoII::faixaAlterada(const QString &campo)
{
    if (!editando_)
        return;
    db::Dataset &f = estagio_->faixas;
    const bool posta = f.State() == db::DatasetState::Browse;
    try {
        if (posta)
            f.Edit();
        if (mesmoCampo(campo, "PERC_REAJUSTE"))
            estagio_->FaixaReajusteInformado();
        else if (mesmoCampo(campo, "VLR_VENDA"))
            estagio_->FaixaVendaInformada();
        else if (mesmoCampo(campo, "PERC_DESCONTO"))
            estagio_->FaixaDescontoInformado();
        if (posta)
            f.Post();
    } catch (const db::AbortError &) {
        if (posta)
            f.Cancel();
    } catch (const Error &e) {
        if (posta)
            f.Cancel();
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// --- Save, cancel, finalisation ---------------------------------------------------------------

void TF_alteraprecoII::bbsalvarClick()
{
    if (!editando_)
        return;
    // Rows being typed in the grids go first; a refused one keeps the window editing.
    try {
        // The list row is settled before its bands, since a band cannot stand without its list.
        estagio_->listas.CheckBrowseMode();
        if (estagio_->faixas.Active())
            estagio_->faixas.CheckBrowseMode();
    } catch (const db::AbortError &) {
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    if (VendaNaoSuperaCusto(venda_, custo_) &&
        !ConfirmacaoSistema(
            comSimilares_ ? QStringLiteral("Valor de venda PADRÃO inferior ao valor de compra do "
                                           "produto!\nDeseja continuar mesmo assim?")
                          : QStringLiteral("Valor de venda PADRÃO inferior ao valor de compra do "
                                           "produto! Deseja continuar mesmo assim ?"),
            QStringLiteral("N")))
        return;

    GravacaoPrecificacao g;
    g.empresa = empresa();
    g.lanc = itens_->FieldByName(QStringLiteral("LANC")).AsInteger();
    g.item = itens_->FieldByName(QStringLiteral("ITEM")).AsInteger();
    g.produto = produtoItem();
    g.filial = itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    g.dataMovimento = itens_->FieldByName(QStringLiteral("DT_SAIDA")).AsDate();
    g.custo = custo_;
    g.lucro = lucro_;
    g.venda = venda_;
    g.stPorFora = stPorFora();
    // Outside "Por Fora" the ST value is sent as zero and the field is not read.
    g.valorSt = g.stPorFora ? valorCampo(edtValorST) : 0;
    g.usuario = usuario();
    g.similares = similaresEscolhidos();
    try {
        GravaPrecificacao(db_, param_, g);
    } catch (const std::exception &e) {
        // Nothing was written: the pricing stays open to be corrected or cancelled.
        if (comSimilares_)
            MensagemSistema(QStringLiteral("Erro ao salvar alterações de Preços. Msg. Orig.: ") +
                                errorMessage(e),
                            QStringLiteral("I"));
        else
            mensagemSimples(errorMessage(e));
        return;
    }
    // Clean-up follows only a successful save: the staging is released and closed, navegando
    // reconnects the live grids, and the items are reloaded before CarregaProdutoEntrada, which
    // reads the new current item.
    escondeSimilares();
    estagio_->Libera();
    estagio_->Fecha();
    produto_->Close();
    Edit1->clear();
    Edit2->clear();
    navegando();
    abreItens();
    CarregaProdutoEntrada();
    DBGrid1->setFocus();
}

// Drops the edit without writing a price. The item list is not reloaded, so the same item stays
// current, and its product and lists are read again from the database.
void TF_alteraprecoII::bbCancelarClick()
{
    if (!editando_)
        return;
    // Unfinished rows are abandoned before the staging is closed, the bands ahead of the list they
    // belong to.
    for (db::Dataset *d : {&estagio_->faixas, &estagio_->listas}) {
        if (d->Active() && d->State() != db::DatasetState::Browse)
            d->Cancel();
    }
    estagio_->Libera();
    estagio_->Fecha();
    escondeSimilares();
    if (produto_->Active() && produto_->State() != db::DatasetState::Browse)
        produto_->Cancel();
    navegando();
    CarregaProdutoEntrada();
    Edit1->clear();
    Edit2->clear();
    DBGrid1->setFocus();
}

// Finalises the saved pricings and previews the labels and the report. It refuses to run during an
// edit, and afterwards reloads the items because the queue may have changed.
void TF_alteraprecoII::bbFinalizarClick()
{
    if (editando_)
        return;
    EscolhasImpressaoPrecificacao escolhas;
    escolhas.lista = cbbListaPreco->currentText().trimmed();
    // An empty combo has no current data, and toInt then gives 0.
    escolhas.filial = cbbFilial->currentData().toInt();
    escolhas.formatacao = rdgFormatacaoItens->checkedId();
    escolhas.tipoImpressao = rdgTipoImpressaoItens->checkedId();
    escolhas.similares = comSimilares_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResultadoFinalizacao r;
    try {
        r = FinalizaPrecificacao(db_, param_, empresa(), usuario(), escolhas);
    } catch (const Error &e) {
        // An exception is turned into an ordinary failed result, so both kinds of failure share
        // one message, shown after the wait cursor has been removed.
        r.concluida = false;
        r.mensagem = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (!r.concluida) {
        MensagemSistema(r.mensagem, QStringLiteral("E"));
        return;
    }
    previa(r.etiquetas);
    previa(r.relatorio);
    produto_->Close();
    abreItens();
    CarregaProdutoEntrada();
    DBGrid1->setFocus();
}

// Shows the documents first and the accompanying message after them. An empty message means there
// is nothing to tell, and the type "E" selects the error style over the plain box.
void TF_alteraprecoII::previa(const ImpressaoPrecificacao &impressao)
{
    for (const report::Document &doc : impressao.documentos)
        report::ShowPreview(doc, windowTitle(), this);
    if (impressao.mensagem.isEmpty())
        return;
    if (impressao.tipo == QLatin1String("E"))
        MensagemSistema(impressao.mensagem, QStringLiteral("E"));
    else
        mensagemSimples(impressao.mensagem);
}

void TF_alteraprecoII::mensagemSimples(const QString &texto)
{
    MessageRequest box;
    box.caption = QApplication::applicationName();
    box.text = texto;
    box.buttons = {MessageButton::Ok};
    messagePresenter().present(box);
}

// --- Auxiliary buttons ------------------------------------------------------------------------

void TF_alteraprecoII::btnFormacaoVendaClick()
{
    if (!editando_)
        return;
    // The simulator's opening records its usage row.
    if (!abreSimulador) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    const bool fora = stPorFora();
    abreSimulador(produtoItem(), ValorTexto(itens_->FieldByName(QStringLiteral("ICMS")).Value()),
                  fora, fora ? valorCampo(edtCustoSST) : custo_, fora ? valorCampo(edtValorST) : 0,
                  this);
}

// Available outside an edit as well. Without a loaded product the calculator is called with
// product 0.
void TF_alteraprecoII::SpeedButton1Click()
{
    const int produto = produto_->Active() && !produto_->IsEmpty()
                            ? produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                            : 0;
    if (abreCalculadora)
        abreCalculadora(produto);
}

void TF_alteraprecoII::btnCalculoCustoMedioClick()
{
    // By the formula in this text, 5 units at 10.00 followed by 10 units at 13.00 give (50 + 130)
    // / 15 = 12.00.
    MensagemSistema(QStringLiteral("Forma de cálculo da precificação por custo médio: \n"
                                   "(Custo Ant. * Estoque Ant. + Custo Atual * Qtd.Entrada) / "
                                   "Estoque Atual"),
                    QStringLiteral("I"));
}

} // namespace tarvo::pricing
