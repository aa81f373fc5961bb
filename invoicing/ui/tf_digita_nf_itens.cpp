// The item block of the manual invoice window: opening, filling, checking, confirming and
// deleting a line, and the save's stock check against the linked orders.

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/negative_stock_release.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_linha.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/tax_transparency.h"
#include "invoicing/ui/tf_fatura.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Builds the item block of the invoice window and takes a line from product code to confirmed
// entry. DBEdit37Enter appends a draft line and keeps its number in linhaAberta_; DBEdit38Enter
// fills it and reads its stock; DBEdit39Exit checks the quantity against that stock; BitBtn5Click
// validates the line, computes its taxes and closes it. The draft sits in nota_.itens from the
// start, so giving it up means erasing it through abandonaLinha. Grid and fields are redrawn from
// nota_ by mostraItens and mostraLinhaAberta, with descriptions coming from the produtos_ cache.
QLineEdit *campo(const QString &nome, bool somenteLeitura, int largura)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    e->setMaximumWidth(largura);
    if (somenteLeitura)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString numero(const QVariant &v, const QString &formato)
{
    return v.isNull() ? QString() : formatFloat(formato, v.toDouble());
}

void mostraRecusaItem(const RecusaNf &r)
{
    MensagemSistema(r.mensagem, QString(r.tipo));
}

// The grid's columns: title, NF_LANC_ITEM column ("" the product's description) and format.
struct ColunaItem {
    const char16_t *titulo;
    const char16_t *coluna;
    const char16_t *formato;
};
// Order matters here: criaItens and dbcfoChange address columns 1 and 2, the two descriptions, by
// index, and show one of them at a time. An empty format makes mostraItens print the value as
// plain text; any other format goes through numero and aligns the cell to the right.
constexpr ColunaItem kColunasItens[] = {
    {u"Item", u"ITEM", u""},
    {u"Descrição", u"", u""},
    {u"Descrição", u"DESC_PROD_CRED_ICMS", u""},
    {u"Qtd", u"QTD", u"0.000"},
    {u"Vlr.Unit", u"VR_UNIT", u"0.0000"},
    {u"Vlr. Desc.", u"VR_DESCONTO", u"0.00"},
    {u"Vlr.Total", u"VR_TOTAL", u"0.00"},
    {u"Vlr. ICMS", u"VR_LV_ICMS", u"0.00"},
    {u"IPI", u"VR_IPI", u"0.00"},
    {u"CFOP", u"CFOP_NFS", u""},
    {u"Unid. Tributável", u"UNID_TRIB", u""},
    {u"Qtd. Tributável", u"QTD_TRIB", u"0.000"},
    {u"Vlr. Unit. de Tributação", u"VLR_UNIT_TRIB", u"0.0000000000"},
};

} // namespace

// Creates the widgets the other methods of the block read and write, so it has to run before them.
// dbeEstoq is placed here but not created here, so it must already exist.
QWidget *TF_digita_nf::criaItens()
{
    auto *caixa = new QGroupBox(u"Itens"_s);
    caixa->setObjectName(u"Itens"_s);
    auto *g = new QGridLayout(caixa);
    g->setContentsMargins(4, 2, 4, 2);
    DBEdit37 = campo(u"DBEdit37"_s, false, 130);
    DBEdit37->installEventFilter(this);
    DBEdit38 = campo(u"DBEdit38"_s, true, 16777215);
    DBEdit39 = campo(u"DBEdit39"_s, false, 90);
    DBEdit40 = campo(u"DBEdit40"_s, false, 110);
    DBEdit12 = campo(u"DBEdit12"_s, false, 90);
    dbicms = campo(u"dbicms"_s, true, 60);
    dbeSitTribut = campo(u"dbeSitTribut"_s, true, 50);
    dbePerIpi = campo(u"dbePerIpi"_s, true, 60);
    dbeCSTIPI = campo(u"dbeCSTIPI"_s, true, 40);
    dbeCSTPIS = campo(u"dbeCSTPIS"_s, true, 40);
    dbeCSTCOFINS = campo(u"dbeCSTCOFINS"_s, true, 40);
    BitBtn5 = new QPushButton(u"&Confirmar"_s);
    BitBtn5->setObjectName(u"BitBtn5"_s);
    bb_inclui = new QPushButton(u"&Incluir Item"_s);
    bb_inclui->setObjectName(u"bb_inclui"_s);
    bb_exclui = new QPushButton(u"&Excluir Item"_s);
    bb_exclui->setObjectName(u"bb_exclui"_s);
    BitBtn3 = new QPushButton(u"&Vincular Pedido de Venda"_s);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    const auto grupo = [this](const QString &texto, const char *nome, void (TF_digita_nf::*f)()) {
        auto *b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        b->setVisible(false);
        connect(b, &QPushButton::clicked, this, f);
        return b;
    };
    cxbtnDI = grupo(u"&Declaração de Importação"_s, "cxbtnDI", &TF_digita_nf::cxbtnDIClick);
    cxbtnExportacao =
        grupo(u"Exportação"_s, "cxbtnExportacao", &TF_digita_nf::cxbtnExportacaoClick);
    cxbtnGrupoExportacao = grupo(u"Grupo de Exportação"_s, "cxbtnGrupoExportacao",
                                 &TF_digita_nf::cxbtnGrupoExportacaoClick);
    cxbtnLoteMed =
        grupo(u"&Lote de Medicamentos"_s, "cxbtnLoteMed", &TF_digita_nf::cxbtnLoteMedClick);
    dbeDescProdCredICMS = campo(u"dbeDescProdCredICMS"_s, false, 16777215);
    dbeDescProdCredICMS->setMaxLength(120);
    dbeVrTotalProd = campo(u"dbeVrTotalProd"_s, false, 110);
    dbeVrICMSItem = campo(u"dbeVrICMSItem"_s, false, 110);
    for (QLineEdit *e : {dbeDescProdCredICMS, dbeVrTotalProd, dbeVrICMSItem})
        e->setVisible(false);
    // Three rows: the product, the quantity and values with the stock, the taxes and buttons.
    const QList<QList<QPair<QString, QWidget *>>> linhas{
        {{u"Produto"_s, DBEdit37}, {u"Descrição"_s, DBEdit38}},
        {{u"Quantidade"_s, DBEdit39},
         {u"Valor Unitário"_s, DBEdit40},
         {u"Vlr. Desconto (Total)"_s, DBEdit12},
         {u"Estoque"_s, dbeEstoq}},
        {{u"% ICMS"_s, dbicms},
         {u"CST ICMS"_s, dbeSitTribut},
         {u"% IPI"_s, dbePerIpi},
         {u"CST IPI"_s, dbeCSTIPI},
         {u"CST PIS"_s, dbeCSTPIS},
         {u"CST COFINS"_s, dbeCSTCOFINS}}};
    auto *campos = new QVBoxLayout;
    for (const QList<QPair<QString, QWidget *>> &linha : linhas) {
        auto *h = new QHBoxLayout;
        for (const QPair<QString, QWidget *> &par : linha) {
            auto *rotulo = new QLabel(par.first);
            h->addWidget(rotulo);
            h->addWidget(par.second, par.second == DBEdit38 ? 1 : 0);
            // The credit shape's edits take the places of the description and the unit value.
            if (par.second == DBEdit38) {
                h->addWidget(dbeDescProdCredICMS, 1);
                // The description gives the groups' buttons their room.
                for (QPushButton *b :
                     {cxbtnDI, cxbtnExportacao, cxbtnGrupoExportacao, cxbtnLoteMed})
                    h->addWidget(b);
            } else if (par.second == DBEdit40) {
                lblValorUnit = rotulo;
                h->addWidget(dbeVrTotalProd);
                h->addWidget(dbeVrICMSItem);
            }
        }
        // The first row is filled by the description; the longer rows need a stretch to keep their
        // fields to the left. The tax row, known by its first field dbicms, also takes the line's
        // buttons.
        if (linha.size() > 2) {
            h->addStretch(1);
            if (linha.first().second == dbicms)
                for (QPushButton *b : {BitBtn5, bb_inclui, bb_exclui, BitBtn3})
                    h->addWidget(b);
        }
        campos->addLayout(h);
    }
    g->addLayout(campos, 0, 0);
    const int c = 1;

    dbgItens = new QTableWidget(0, int(std::size(kColunasItens)));
    dbgItens->setObjectName(u"DBGrid1"_s);
    QStringList titulos;
    for (const ColunaItem &col : kColunasItens)
        titulos << QString::fromUtf16(col.titulo);
    dbgItens->setHorizontalHeaderLabels(titulos);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setColumnWidth(0, 40);
    dbgItens->setColumnWidth(1, 364);
    dbgItens->setColumnHidden(2, true);
    dbgItens->verticalHeader()->setVisible(false);
    connect(dbgItens, &QTableWidget::currentCellChanged, this,
            [this](int linha) { linhaAtualMudou(linha); });
    lborc = new QTreeWidget;
    lborc->setObjectName(u"lborc"_s);
    lborc->setHeaderLabels({u"Pedidos"_s});
    lborc->setMaximumWidth(140);
    auto *grade = new QHBoxLayout;
    grade->addWidget(dbgItens, 1);
    grade->addWidget(lborc);
    g->addLayout(grade, 1, 0, 1, c);
    g->addWidget(criaPainelPedido(), 2, 0, 1, c);
    g->setRowStretch(1, 1);

    connect(bb_inclui, &QPushButton::clicked, this, [this] { bb_incluiClick(); });
    connect(bb_exclui, &QPushButton::clicked, this, [this] { bb_excluiClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // editingFinished comes on Enter as well as on leaving the field. Without an open line there
    // is nothing to fill, an empty code goes to the product search, and a typed one fills the line
    // directly.
    connect(DBEdit37, &QLineEdit::editingFinished, this, [this] {
        if (linhaAberta_ <= 0)
            return;
        if (DBEdit37->text().trimmed().isEmpty())
            DBEdit37Exit();
        else
            DBEdit38Enter();
    });
    connect(DBEdit39, &QLineEdit::editingFinished, this, [this] { DBEdit39Exit(); });
    // An empty field is stored as 0, while text that does not parse stores nothing and leaves the
    // earlier value in the line.
    for (QLineEdit *e : {DBEdit40, DBEdit12})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            ItemRascunhoNf *l = linhaAberta();
            const std::optional<double> v = l ? valorDoCampo(e) : std::nullopt;
            if (v)
                l->campos.set(e == DBEdit40 ? u"VR_UNIT"_s : u"VR_DESCONTO"_s, *v);
        });
    return caixa;
}

// The item block's shape: a fixed-asset credit line of the treatment's CFOP keys a description
// and its total (type "0") or its ICMS (type "1") in place of the product's description and
// unit value; any other line is a plain one.
void TF_digita_nf::dbcfoChange()
{
    const TratamentoNota t =
        LeTratamentoNota(db_, empresa_, nota_.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    const QString cfop = nota_.cabecalho.value(u"CFOP"_s).toString().trimmed();
    // All three must hold: the treatment allows asset credit, a CFOP is set, and it is the
    // treatment's own. Without the middle test an empty CFOP would match an empty codFiscal.
    const bool credito = t.habCredAtivoImob == u"S"_s && !cfop.isEmpty() && cfop == t.codFiscal;
    const QString tipo = t.tipoCredAtivoImob;
    // A credit line of some other type leaves the block in the shape it already had.
    if (credito && tipo != u"0"_s && tipo != u"1"_s)
        return;
    // BitBtn5Click skips hidden fields, so what is shown here also decides which columns a
    // confirmed line receives. With type "1" the ICMS field and grid column 2 appear, while the
    // product description, unit value, total and column 1 are hidden.
    DBEdit38->setVisible(!credito);
    dbeDescProdCredICMS->setVisible(credito);
    DBEdit40->setVisible(!credito);
    dbeVrTotalProd->setVisible(credito && tipo == u"0"_s);
    dbeVrICMSItem->setVisible(credito && tipo == u"1"_s);
    lblValorUnit->setText(!credito         ? u"Valor Unitário"_s
                          : tipo == u"0"_s ? u"Valor Total Produto"_s
                                           : u"Valor do ICMS"_s);
    dbgItens->setColumnHidden(1, credito);
    dbgItens->setColumnHidden(2, !credito);
    dbgItens->setColumnWidth(credito ? 2 : 1, 364);
}

// Gives nullopt for text that cannot be read as a number, after showing the message and returning
// the focus to the field. Callers must test the optional itself, since an empty field is a valid
// 0.
std::optional<double> TF_digita_nf::valorDoCampo(QLineEdit *e)
{
    const QString texto = e->text().trimmed();
    if (texto.isEmpty())
        return 0.0;
    try {
        return TextoParaValor(texto);
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), u"E"_s);
        e->setFocus();
        return std::nullopt;
    }
}

// Searches by item number on each call instead of keeping a pointer. The result points into
// nota_.itens, so it must not be held across calls that add or remove lines. It is null when no
// line is open or the number is no longer found.
ItemRascunhoNf *TF_digita_nf::linhaAberta()
{
    if (linhaAberta_ <= 0)
        return nullptr;
    const auto it =
        std::find_if(nota_.itens.begin(), nota_.itens.end(),
                     [this](const ItemRascunhoNf &i) { return i.item == linhaAberta_; });
    return it == nota_.itens.end() ? nullptr : &*it;
}

// Rebuilds the whole grid from nota_.itens in order, so a row index is also an index into that
// list; bb_excluiClick relies on this.
void TF_digita_nf::mostraItens()
{
    linhaEstoque_ = -1;
    dbgItens->setRowCount(int(nota_.itens.size()));
    int linha = 0;
    for (const ItemRascunhoNf &item : nota_.itens) {
        for (int c = 0; c < int(std::size(kColunasItens)); ++c) {
            const ColunaItem &col = kColunasItens[c];
            const QString coluna = QString::fromUtf16(col.coluna);
            const QString formato = QString::fromUtf16(col.formato);
            QString texto;
            if (coluna.isEmpty())
                texto =
                    produtos_.value(item.campos.value(u"PRODUTO"_s).toString().trimmed()).descricao;
            else if (coluna == u"ITEM"_s)
                texto = QString::number(item.item);
            else if (formato.isEmpty())
                texto = item.campos.value(coluna).toString().trimmed();
            else
                texto = numero(item.campos.value(coluna), formato);
            auto *cel = new QTableWidgetItem(texto);
            if (!formato.isEmpty())
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgItens->setItem(linha, c, cel);
        }
        ++linha;
    }
}

void TF_digita_nf::mostraLinhaAberta()
{
    const ItemRascunhoNf *l = linhaAberta();
    const RegistroNf vazio{u"NF_LANC_ITEM"_s};
    const RegistroNf &c = l ? l->campos : vazio;
    // The code goes first because the description below is looked up by this field's text.
    DBEdit37->setText(c.value(u"PRODUTO"_s).toString().trimmed());
    DBEdit38->setText(produtos_.value(DBEdit37->text()).descricao);
    DBEdit39->setText(numero(c.value(u"QTD"_s), u"0.000"_s));
    DBEdit40->setText(numero(c.value(u"VR_UNIT"_s), u"0.0000"_s));
    DBEdit12->setText(numero(c.value(u"VR_DESCONTO"_s), u"0.00"_s));
    dbeDescProdCredICMS->setText(c.value(u"DESC_PROD_CRED_ICMS"_s).toString().trimmed());
    dbeVrTotalProd->setText(numero(c.value(u"VR_TOTAL"_s), u"0.00"_s));
    dbeVrICMSItem->setText(numero(c.value(u"VR_LV_ICMS"_s), u"0.00"_s));
    dbicms->setText(numero(c.value(u"ICMS"_s), u"0.00"_s));
    dbeSitTribut->setText(c.value(u"SIT_TRIB"_s).toString().trimmed());
    dbePerIpi->setText(numero(c.value(u"PERC_IPI"_s), u"0.00"_s));
    dbeCSTIPI->setText(c.value(u"CST_IPI"_s).toString().trimmed());
    dbeCSTPIS->setText(c.value(u"CST_PIS"_s).toString().trimmed());
    dbeCSTCOFINS->setText(c.value(u"CST_COFINS"_s).toString().trimmed());
}

void TF_digita_nf::bb_incluiClick()
{
    if (!editando())
        return;
    pedidoInclusao_ = true;
    DBEdit37->setFocus();
    // Calling DBEdit37Enter with a line open would abandon it and lose what was typed.
    if (linhaAberta_ <= 0)
        DBEdit37Enter();
}

// Needs the window to be in edit state or an include request to be pending. An unconfirmed line is
// dropped first, so at most one line is open at a time; if AbreLinhaNota then refuses, none is
// open.
void TF_digita_nf::DBEdit37Enter()
{
    if (!editando() && !pedidoInclusao_)
        return;
    if (linhaAberta_ > 0)
        abandonaLinha();
    if (const std::optional<RecusaNf> r = AbreLinhaNota(nota_)) {
        mostraRecusaItem(*r);
        return;
    }
    // The new line is the last of the list, and its item number, not its position, identifies it
    // from here on. The balance release of the previous line must not carry over to it.
    linhaAberta_ = nota_.itens.back().item;
    saldoLiberado_ = false;
    mostraLinhaAberta();
}

// No code typed: the product search chooses one, unless the clerk is leaving for the header.
void TF_digita_nf::DBEdit37Exit()
{
    if (linhaAberta_ <= 0 || !editando() || !edtNFComplementar->text().trimmed().isEmpty())
        return;
    // On leaving the field, Qt already reports the widget that receives the focus; on Enter it is
    // still DBEdit37, so the search goes on.
    const QWidget *foco = QApplication::focusWidget();
    if (foco == cbxFilial || foco == dbcfo || foco == DBEdit6 || foco == bb_inclui ||
        foco == BitBtn3)
        return;
    const bool tabProd =
        db_.scalar(u"SELECT BUSCA_PRODUTO FROM TPARAMETROS WHERE COD_EMP = ?"_s, {empresa_})
            .toString()
            .trimmed() == u"C"_s;
    // An unset pesquisaProduto counts as nothing chosen, the same as a result of 0, and the focus
    // returns to the code.
    const int escolhido = pesquisaProduto ? pesquisaProduto(tabProd, filialEscolhida()) : 0;
    if (escolhido <= 0) {
        DBEdit37->setFocus();
        return;
    }
    DBEdit37->setText(QString::number(escolhido));
    DBEdit38Enter();
}

void TF_digita_nf::abandonaLinha()
{
    if (linhaAberta_ <= 0)
        return;
    const int item = linhaAberta_;
    linhaAberta_ = 0;
    // The line was never counted against the form: it leaves without giving a line back.
    const auto it = std::find_if(nota_.itens.begin(), nota_.itens.end(),
                                 [item](const ItemRascunhoNf &i) { return i.item == item; });
    if (it != nota_.itens.end())
        nota_.itens.erase(it);
    // Import declarations and their additions are kept by item number outside the line, so they
    // have to be removed with it or they would remain in the note without a line.
    nota_.declaracoesImportacao.erase(item);
    nota_.adicoes.erase(item);
    mostraLinhaAberta();
}

// Stores the typed code, lets PreencheLinhaNota fill the line, then shows the result with the
// branch's stock and moves on to the quantity. On an error or a refusal the line stays open and
// the stock is not read.
void TF_digita_nf::DBEdit38Enter()
{
    ItemRascunhoNf *l = linhaAberta();
    if (!l || !editando())
        return;
    l->campos.set(u"PRODUTO"_s, DBEdit37->text().trimmed());
    ProdutoLinhaNota produto;
    std::optional<RecusaNf> r;
    try {
        r = PreencheLinhaNota(db_, nota_, linhaAberta_, produto);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // Cached before the refusal is looked at, so a product that was found keeps its description
    // for the grid and fields even if the line was refused.
    if (produto.codProd > 0)
        produtos_.insert(QString::number(produto.codProd), produto);
    if (r) {
        mostraRecusaItem(*r);
        // The refusal is told apart by its text. If the wording of that message changes, this
        // literal has to change with it, or the focus no longer returns to the code.
        if (r->mensagem == u"Produto não cadastrado"_s)
            DBEdit37->setFocus();
        return;
    }
    // The branch's fiscal stock of the line's product, read once here.
    estoqueLinha_ =
        LeEstoqueLinhaNota(db_, empresa_, filialEscolhida(), QString::number(produto.codProd));
    dbeEstoq->setText(formatFloat(u"0.000"_s, estoqueLinha_.estoqueFiscal));
    mostraLinhaAberta();
    DBEdit39->setFocus();
}

// Returns true when the quantity may stand. It is stored in the line, checked for sign and then,
// if the CFOP moves stock, checked against the stock read by DBEdit38Enter.
bool TF_digita_nf::DBEdit39Exit()
{
    ItemRascunhoNf *l = linhaAberta();
    if (!l || !editando())
        return false;
    const std::optional<double> lida = valorDoCampo(DBEdit39);
    if (!lida)
        return false;
    const double qtd = *lida;
    l->campos.set(u"QTD"_s, qtd);
    const TratamentoNota t =
        LeTratamentoNota(db_, empresa_, nota_.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    const bool credito = t.habCredAtivoImob == u"S"_s;
    if (credito ? qtd > 0 : qtd <= 0) {
        MensagemSistema(credito ? u"Quantidade não pode ser maior a zero!"_s
                                : u"Quantidade não pode ser menor ou igual a zero!"_s,
                        u"I"_s);
        DBEdit39->setFocus();
        return false;
    }
    if (!CFOPMovimentaEstoque(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString()))
        return true;
    saldoLiberado_ = SaldoItemLiberado(estoqueLinha_, qtd);
    if (saldoLiberado_)
        return true;
    // A negative balance needs both the clerk's yes and the release; a no skips the release call.
    // saldoLiberado_ stays false even when both are given, so BitBtn5Click can still ask for the
    // release again.
    if (!ConfirmacaoSistema(u"Saldo negativo, Deseja continuar ?"_s) ||
        !LiberaFaturamentoItemSaldoNegativo(db_, empresa_)) {
        DBEdit39->setFocus();
        return false;
    }
    return true;
}

// Confirms the open line. Each failed check returns early and leaves the line open, with
// linhaAberta_ and LinhasLivres unchanged, so the clerk can correct it and confirm again.
void TF_digita_nf::BitBtn5Click()
{
    ItemRascunhoNf *l = linhaAberta();
    if (!l)
        return;
    const QList<QPair<QLineEdit *, QString>> valores{{DBEdit40, u"VR_UNIT"_s},
                                                     {DBEdit12, u"VR_DESCONTO"_s},
                                                     {dbeVrTotalProd, u"VR_TOTAL"_s},
                                                     {dbeVrICMSItem, u"VR_LV_ICMS"_s}};
    for (const QPair<QLineEdit *, QString> &v : valores) {
        // isHidden reports whether the field itself was hidden, as dbcfoChange does, and not
        // whether it can be seen on screen at the moment.
        if (v.first->isHidden())
            continue;
        const std::optional<double> valor = valorDoCampo(v.first);
        if (!valor)
            return;
        l->campos.set(v.second, *valor);
    }
    if (!dbeDescProdCredICMS->isHidden())
        l->campos.set(u"DESC_PROD_CRED_ICMS"_s, dbeDescProdCredICMS->text().trimmed().toUpper());
    const QString cfop = nota_.cabecalho.value(u"CFOP"_s).toString().trimmed();
    const TratamentoNota t =
        LeTratamentoNota(db_, empresa_, nota_.cabecalho.value(u"COD_TRAT_FISC"_s).toInt());
    const bool habFatSldNeg =
        db_.scalar(u"SELECT HABFATITESLDNEG FROM NF_PARAMETROS WHERE COD_EMP = ?"_s, {empresa_})
            .toString()
            .trimmed() == u"S"_s;
    // The release is asked for when the CFOP moves stock, HABFATITESLDNEG is "S" and the balance
    // was not cleared by DBEdit39Exit. The flag is also false if the quantity check never ran for
    // this line.
    if (CFOPMovimentaEstoque(db_, empresa_, cfop) && habFatSldNeg && !saldoLiberado_ &&
        !LiberaFaturamentoItemSaldoNegativo(db_, empresa_))
        return;
    if (!ValidaLinhaTributariaItemNF(db_, empresa_, t.codFiscal,
                                     l->campos.value(u"PRODUTO"_s).toString(), dbuf->text()))
        return;
    FormaLinhaNota forma;
    forma.importacao = CfopImportacao(db_, empresa_, cfop);
    forma.creditoAtivo = t.habCredAtivoImob == u"S"_s;
    forma.tipoCredito = t.tipoCredAtivoImob;
    if (const std::optional<RecusaNf> r = ConfirmaLinhaNota(nota_, linhaAberta_, forma)) {
        mostraRecusaItem(*r);
        return;
    }
    // The line is looked up again because ConfirmaLinhaNota has worked on nota_ in between. The
    // taxes come after the confirmation, so they are computed on the accepted line.
    CalculaTributosLeiTransparencia(db_, nota_, linhaAberta()->campos, dbuf->text(),
                                    t.leiTransparencia);
    nota_.IncentivoItens = ExisteIncentivoFiscalNF(db_, nota_);
    // Closing the line before the redraw makes mostraLinhaAberta clear the fields for the next
    // one.
    linhaAberta_ = 0;
    pedidoInclusao_ = false;
    saldoLiberado_ = false;
    --nota_.LinhasLivres;
    totais();
    mostraItens();
    mostraLinhaAberta();
    dbgItens->setCurrentCell(dbgItens->rowCount() - 1, 0);
    DBEdit37->setFocus();
}

void TF_digita_nf::bb_excluiClick()
{
    const int linha = dbgItens->currentRow();
    if (!editando() || linha < 0 || linha >= int(nota_.itens.size()))
        return;
    if (ConfirmacaoSistema(u"Exclui item ?"_s)) {
        ExcluiLinhaNota(nota_, nota_.itens[size_t(linha)].item);
        totais();
        mostraItens();
        // Called by hand because the table signals only a change of current cell. Deleting row 1
        // of rows 0 to 2 leaves row 1 current, now holding the former last line, and no signal
        // comes for it.
        linhaAtualMudou(dbgItens->currentRow());
    }
    bb_inclui->setFocus();
}

// True means the save may go on: no negative balance was found for the linked orders, or the clerk
// accepted it and the release was granted.
bool TF_digita_nf::VerificaSaldoFiscalPedidos()
{
    if (!PedidosVinculadosComSaldoNegativo(db_, nota_, filialEscolhida(),
                                           lborc->topLevelItemCount()))
        return true;
    if (!ConfirmacaoSistema(u"O lançamento possui itens com saldo negativo, Deseja continuar ?"_s))
        return false;
    return LiberaFaturamentoItemSaldoNegativo(db_, empresa_);
}

// Opens the invoice window for a note that already has a codLanc, is marked RECEBER "S" and has a
// CFOP whose est is "S"; any other note is passed over silently.
void TF_digita_nf::abreFatura()
{
    if (nota_.codLanc <= 0)
        return;
    const bool saida =
        LeOperacaoCfop(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString()).est == u"S"_s;
    if (nota_.cabecalho.value(u"RECEBER"_s).toString().trimmed() != u"S"_s || !saida)
        return;
    const int parcelas =
        db_.scalar(u"SELECT COUNT(*) FROM NF_FATURA WHERE COD_EMP = ? AND COD_DIV = ?"
                   " AND COD_LANC = ?"_s,
                   {empresa_, nota_.codDiv, nota_.codLanc})
            .toInt();
    // Without an NF_FATURA row the window would have nothing to show, so the clerk gets a message
    // instead.
    if (parcelas == 0) {
        MensagemSistema(u"Não gerou fatura. Verique as cond. pagto"_s, u"I"_s);
        return;
    }
    TF_fatura fatura(db_, empresa_, nota_.codDiv, nota_.codLanc, this);
    fatura.exec();
}

} // namespace tarvo::invoicing
