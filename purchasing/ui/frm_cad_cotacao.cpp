/*
 * Lets a buyer search, enter, change and delete supplier quotations. The header, the items and the
 * batch live in memory (cotacao_, itens_, lote_ with codLote_) and the widgets are redrawn from
 * them; the main dataset supplies the list and the insert or edit state. A new quotation takes its
 * items from a batch: look the batch up, confirm it to copy its items, then type prices in the
 * grid. Saving hands the in-memory copy to GravaCotacao and runs the search again. A redraw sets
 * preenchendo_, so that filling the grid is not taken for typing.
 */
#include "purchasing/ui/frm_cad_cotacao.h"

#include "framework/app/rights.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_cons_lote_cota.h"
#include "receipt/requisicao_textos.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// This is the list of fields shown in the search grid; the AfterOpen handler hides the others.
// FLAG_DESC is not a table column but the CASE expression built in selecionaCotacoes.
const QList<QPair<const char *, const char *>> kColunasGrade = {
    {"COD_DIV", "Filial"},
    {"COD_COTACAO", "Cotação"},
    {"FLAG_DESC", "Status"},
    {"COD_LOTE_COTA", "Lote Cotação"},
    {"COD_COMPRADOR", "Comprador"},
    {"COD_FORN", "Fornecedor"},
    {"DATA_VALIDADE", "Data Validade"},
    {"CPG", "Cond. Pagto."},
    {"DATA_PREV_ENTREGA", "Prev. Entrega"},
    {"VR_TOTAL_IMPOSTO", "Vr. Imposto"},
    {"VR_TOTAL_LIQ", "Vr. Total Líq."},
    {"VR_TOTAL_DIFER", "Vr. Diferença"},
    {"USUARIO_CADASTRO", "Usuário Cadastro"},
};

// The item grid's columns; the editable ones are typed by the buyer.
enum Coluna {
    // The order is shared with kTitulosItens and with the textos array in mostraItens. A new
    // column must be added at the same position in all three, before cColunas, which serves as
    // their size.
    cItem, cCodProd, cDescricao, cQtd, cUnid, cCodProdForn, cVrUnit, cQtdTolerancia, cVrTotal,
    cVrIpi, cOneraIpi, cVrIcms, cOneraIcms, cVrIcmsSt, cOneraSt, cVrPis, cOneraPis, cVrCofins,
    cOneraCofins, cVrFrete, cVrDesconto, cVrEmbalagem, cVrImposto, cDiferXQtd, cDiferTotal,
    cLiqXQtd, cLiqTotal, cCancelado, cMotivo, cColunas
};
const char *const kTitulosItens[cColunas] = {
    "Item", "Cód. Prod.", "Descrição", "Qtd.", "Unid.", "Cód. Prod. Forn.", "Vr. Unitário",
    "Qtd. Tolerância", "Vr. Total", "Vr. IPI", "Onera IPI", "Vr. ICMS", "Onera ICMS",
    "Vr. ICMS ST", "Onera ST", "Vr. PIS", "Onera PIS", "Vr. COFINS", "Onera COFINS", "Vr. Frete",
    "Vr. Desconto", "Vr. Embalagem", "Vr. Imposto", "Vr. Difer. x Qtd.", "Vr. Difer. Total",
    "Vr. Líq. x Qtd.", "Vr. Líq. Total", "Cancelado", "Motivo Cancelamento"};
// Columns left out are made read only by mostraItens. A column added here also needs a branch in
// celulaAlterada, otherwise the typed text is dropped at the next redraw.
constexpr Coluna kEditaveis[] = {cCodProdForn, cVrUnit,    cQtdTolerancia, cVrTotal,  cVrIpi,
                                 cOneraIpi,    cVrIcms,    cOneraIcms,     cVrIcmsSt, cOneraSt,
                                 cVrPis,       cOneraPis,  cVrCofins,      cOneraCofins,
                                 cVrFrete,     cVrDesconto, cVrEmbalagem,  cCancelado, cMotivo};

QString numero(double valor, int casas)
{
    return formatFloat(valor, casas);
}

// A typed amount in either notation ("1.234,50" or "1234.50"); nothing when it is not one.
std::optional<double> valorDigitado(QString texto)
{
    texto = texto.trimmed();
    // An emptied cell counts as zero rather than as an error.
    if (texto.isEmpty())
        return 0.0;
    // A comma marks the Brazilian notation: "1.234,50" loses its dots and becomes "1234.50".
    // Without a comma the dot is the decimal sign, so "1.234" is read as 1.234 and not as one
    // thousand two hundred and thirty-four.
    if (texto.contains(QLatin1Char(',')))
        texto = texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

QString simNao(bool sim)
{
    return sim ? S("Sim") : S("Não");
}

// A null value gives an invalid date, which prints as empty text.
QDate dataDe(const QVariant &valor)
{
    return valor.toDateTime().date();
}

// The saved items of a quotation, by ITEM.
QList<ItemCotacao> leItensCotacao(db::Database &db, int empresa, int cotacao)
{
    QList<ItemCotacao> itens;
    QSqlQuery q = db.exec(S("SELECT * FROM CC_COTACAO_ITEM WHERE COD_EMP = ? AND COD_COTACAO = ? "
                            "ORDER BY ITEM"),
                          {empresa, cotacao});
    const auto d = [&q](const char *coluna) { return q.value(S(coluna)).toDouble(); };
    // Flags are true for exactly "S"; null or any other text reads as false.
    const auto s = [&q](const char *coluna) { return q.value(S(coluna)).toString() == S("S"); };
    while (q.next()) {
        ItemCotacao i;
        i.item = q.value(S("ITEM")).toInt();
        i.codProd = q.value(S("COD_PROD")).toInt();
        i.codProdForn = q.value(S("COD_PROD_FORN")).toInt();
        i.unid = q.value(S("UNID")).toString().trimmed();
        i.qtd = d("QTD");
        i.vrUnit = d("VR_UNIT");
        i.qtdTolerancia = d("QTD_TOLERANCIA");
        i.vrTotal = d("VR_TOTAL");
        i.vrIpi = d("VR_IPI");
        i.vrIcms = d("VR_ICMS");
        i.vrIcmsSt = d("VR_ICMS_ST");
        i.vrPis = d("VR_PIS");
        i.vrCofins = d("VR_COFINS");
        i.oneraIpi = s("ONERA_IPI");
        i.oneraIcms = s("ONERA_ICMS");
        i.oneraSt = s("ONERA_ST");
        i.oneraPis = s("ONERA_PIS");
        i.oneraCofins = s("ONERA_COFINS");
        i.vrTotalImposto = d("VR_TOTAL_IMPOSTO");
        i.vrFrete = d("VR_FRETE");
        i.vrEmbalagem = d("VR_EMBALAGEM");
        i.vrDesconto = d("VR_DESCONTO");
        i.vrDiferXQtd = d("VR_DIFERXQTD");
        i.vrDiferTotal = d("VR_DIFER_TOTAL");
        i.vrLiqXQtd = d("VR_LIQXQTD");
        i.vrLiqTotal = d("VR_LIQ_TOTAL");
        i.cancelado = s("CANCELADO");
        i.motivoCanc = q.value(S("MOTIVO_CANC_ITEM")).toString();
        i.codUserCanc = q.value(S("COD_USER_CANC_ITEM")).toInt();
        i.usuarioCanc = q.value(S("USUARIO_CANC_ITEM")).toString();
        itens << i;
    }
    return itens;
}

// Where a typed amount goes in the item; nothing for the other columns.
double *campoValor(ItemCotacao &i, int coluna)
{
    switch (coluna) {
    case cVrUnit: return &i.vrUnit;
    case cQtdTolerancia: return &i.qtdTolerancia;
    case cVrTotal: return &i.vrTotal;
    case cVrIpi: return &i.vrIpi;
    case cVrIcms: return &i.vrIcms;
    case cVrIcmsSt: return &i.vrIcmsSt;
    case cVrPis: return &i.vrPis;
    case cVrCofins: return &i.vrCofins;
    case cVrFrete: return &i.vrFrete;
    case cVrDesconto: return &i.vrDesconto;
    case cVrEmbalagem: return &i.vrEmbalagem;
    // A null result tells celulaAlterada that the column holds no amount, and it goes on to try
    // campoOnera.
    default: return nullptr;
    }
}

bool *campoOnera(ItemCotacao &i, int coluna)
{
    switch (coluna) {
    case cOneraIpi: return &i.oneraIpi;
    case cOneraIcms: return &i.oneraIcms;
    case cOneraSt: return &i.oneraSt;
    case cOneraPis: return &i.oneraPis;
    case cOneraCofins: return &i.oneraCofins;
    default: return nullptr;
    }
}

// Tells RecalculaItemCotacao which figure was typed, so that it can work out the rest from it. The
// default stands for the tax amounts; the tolerance would land there too, but celulaAlterada
// leaves it out before calling.
CampoCotacao campoRecalculo(int coluna)
{
    switch (coluna) {
    case cVrUnit: return CampoCotacao::Unitario;
    case cVrTotal: return CampoCotacao::Total;
    case cVrFrete:
    case cVrDesconto:
    case cVrEmbalagem: return CampoCotacao::Despesa;
    default: return CampoCotacao::Imposto;
    }
}

UsuarioCotacao usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {user.userCode, user.name};
}

} // namespace

// The pages are built before the actions are rebound and the groups disabled, since those steps
// use the widgets. The buyer check closes the constructor because it may shut the whole window
// down.
TfrmCadCotacao::TfrmCadCotacao(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), dm_(db), adodtsCadCotacao_(db), cpg_(db)
{
    setObjectName(S("frmCadCotacao"));
    setWindowTitle(S(":: Cadastro de Cotação ::"));
    // The same routine, "Compras" 3, 3, is named in the rights checks of actSalvarExecute and
    // actExcluirExecute; the three places must agree.
    setRoutine(S("Compras"), 3, 3);
    setDataset(&adodtsCadCotacao_);
    ckbSYSBatchOpt->setChecked(true);
    ckbSYSAbreDataSetFormShow->setChecked(false);
    montaPesquisa();
    montaCabecalho();
    montaItens();
    // The five actions now run the methods of this class, which decide whether the base version
    // runs at all: save and delete do not call it, since they write through functions of their
    // own.
    rebindAction(actNovo, &TfrmCadCotacao::actNovoExecute);
    rebindAction(actAlterar, &TfrmCadCotacao::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCadCotacao::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCadCotacao::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCadCotacao::actExcluirExecute);
    // Each search closes and opens the query again, so visibility and titles are set at each
    // opening. The comparison ignores case because field names may come back in a different case
    // from the one in the table above.
    adodtsCadCotacao_.AfterOpen = [](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : kColunasGrade)
                if (field.FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(S(titulo));
                    field.SetVisible(true);
                }
        }
    };
    // During an insert or edit a scroll must not reload the record, or the values being typed
    // would be replaced by the stored ones.
    adodtsCadCotacao_.AfterScroll = [this](db::Dataset &) {
        if (!editando())
            carregaCotacaoAtual();
    };
    habilitaGrupos(false);
    const UsuarioCotacao usuario = usuarioAtual();
    dm_.VerificaComprador(db::currentCompany(), usuario.codUser);
    // Without a buyer record the toolbar and both pages are switched off. With one, its code
    // becomes the fixed filter of selecionaCotacoes, so the list holds the quotations of that
    // buyer alone.
    if (dm_.adodtsVerifComprador.IsEmpty()) {
        MensagemSistema(S("Seu usuário não possui privilégios de comprador!\rOperações do "
                          "formulário serão desabilitadas."),
                        S("E"));
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        tlbPrincipal->setEnabled(false);
        pgcPrincipal->setEnabled(false);
    } else {
        comprador_ = dm_.adodtsVerifComprador.FieldByName(S("COD_COMPRADOR")).AsInteger();
    }
}

// The handlers capture this window and the dataset is a member that goes before the base window,
// so both links are cut while everything still exists.
TfrmCadCotacao::~TfrmCadCotacao()
{
    adodtsCadCotacao_.AfterOpen = nullptr;
    adodtsCadCotacao_.AfterScroll = nullptr;
    setDataset(nullptr);
}

void TfrmCadCotacao::montaPesquisa()
{
    rdbOpc1->setText(S("Cotação"));
    rdbOpc2->setText(S("Lote Cotação"));
    rdbOpc3->setText(S("Filial"));
    // The fourth option is added to the row the base window made for its three, right after the
    // third, and shares their parent, which is what makes radio buttons exclude one another.
    auto *linha = static_cast<QBoxLayout *>(rdbOpc3->parentWidget()->layout());
    rdbOpc4 = new QRadioButton(S("Status"), rdbOpc3->parentWidget());
    rdbOpc4->setObjectName(S("rdbOpc4"));
    linha->insertWidget(linha->indexOf(rdbOpc3) + 1, rdbOpc4);
    rdbOpc1->setChecked(true);
    cbbFilialPesquisa = new QComboBox(rdbOpc3->parentWidget());
    cbbFilialPesquisa->setObjectName(S("cbbFilial"));
    cbbStatus = new QComboBox(rdbOpc3->parentWidget());
    cbbStatus->setObjectName(S("cbbStatus"));
    // Items go in flag order and btnPesquisarClick sends the position in the box as FLAG. That
    // works as long as CotacaoValida is 0 and the flags run without gaps.
    for (int flag = CotacaoValida; flag <= CotacaoCancelada; ++flag)
        cbbStatus->addItem(DescricaoFlagCotacao(flag));
    btnPesquisar = new QPushButton(S("Pesquisar"), rdbOpc3->parentWidget());
    btnPesquisar->setObjectName(S("btnPesquisar"));
    int i = linha->indexOf(edtTxtPesquisa) + 1;
    for (QWidget *w : {static_cast<QWidget *>(cbbFilialPesquisa), static_cast<QWidget *>(cbbStatus),
                       static_cast<QWidget *>(btnPesquisar)}) {
        linha->insertWidget(i++, w);
        w->setVisible(false);
    }
    // A change of option emits toggled twice, once for the button released and once for the one
    // pressed. The handler reads the current state instead of the signal's argument, so the last
    // call leaves the right controls visible. The search button appears for branch and status,
    // which have no text to type.
    const auto mostraFiltros = [this] {
        const bool filial = rdbOpc3->isChecked(), status = rdbOpc4->isChecked();
        edtTxtPesquisa->setVisible(!filial && !status);
        cbbFilialPesquisa->setVisible(filial);
        cbbStatus->setVisible(status);
        btnPesquisar->setVisible(filial || status);
    };
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4})
        connect(opcao, &QRadioButton::toggled, this, mostraFiltros);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
}

void TfrmCadCotacao::montaCabecalho()
{
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    // Puts the label in the given column and the field in the next one, so each field takes two
    // grid columns. Fields are read only unless told otherwise; the batch and supplier codes are
    // the two that can be typed.
    const auto campo = [](QWidget *pai, QGridLayout *grade, const char *nome, const char *rotulo,
                          int linha, int coluna, bool leitura = true) {
        auto *edit = new QLineEdit(pai);
        edit->setObjectName(QLatin1String(nome));
        edit->setReadOnly(leitura);
        grade->addWidget(new QLabel(S(rotulo), pai), linha, coluna);
        grade->addWidget(edit, linha, coluna + 1);
        return edit;
    };
    const auto botao = [](QWidget *pai, const char *nome, const char *texto) {
        auto *b = new QPushButton(S(texto), pai);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    auto *topo = new QWidget(tbsDetalhe);
    auto *gTopo = new QGridLayout(topo);
    gTopo->setContentsMargins(0, 0, 0, 0);
    edtCodigo = campo(topo, gTopo, "edtCodigo", "Cotação", 0, 0);
    edtStatus = campo(topo, gTopo, "edtStatus", "Status", 0, 2);
    edtData = campo(topo, gTopo, "edtData", "Data", 0, 4);
    edtUsuario = campo(topo, gTopo, "edtUsuario", "Usuário", 0, 6);
    pagina->addWidget(topo);

    auto *linhaGrupos = new QHBoxLayout;
    grbLote = new QGroupBox(S("Lote de Cotação"), tbsDetalhe);
    grbLote->setObjectName(S("grbLote"));
    auto *gLote = new QGridLayout(grbLote);
    edtLote = campo(grbLote, gLote, "edtLote", "Lote Cotação", 0, 0, false);
    btnPesquisaLote = botao(grbLote, "btnPesquisaLote", "...");
    btnPesquisaLote->setMaximumWidth(30);
    gLote->addWidget(btnPesquisaLote, 0, 2);
    edtFilial = campo(grbLote, gLote, "edtFilial", "Filial", 1, 0);
    edtLoteInfo = campo(grbLote, gLote, "edtLoteInfo", "Status", 2, 0);
    edtLoteData = campo(grbLote, gLote, "edtLoteData", "Data", 4, 0);
    edtLoteUsuario = campo(grbLote, gLote, "edtLoteUsuario", "Usuário", 5, 0);
    edtComprador = campo(grbLote, gLote, "edtComprador", "Comprador", 6, 0);
    edtPrioridade = campo(grbLote, gLote, "edtPrioridade", "Prioridade", 7, 0);
    for (QLineEdit *e : {edtLote, edtFilial, edtLoteData, edtPrioridade})
        e->setMaximumWidth(90);
    btnConfirmaLote = botao(grbLote, "btnConfirmaLote", "Confirma");
    btnConfirmaLote->setToolTip(S("Confirma Lote"));
    btnExcluiLote = botao(grbLote, "btnExcluiLote", "Exclui");
    gLote->addWidget(btnConfirmaLote, 3, 0);
    gLote->addWidget(btnExcluiLote, 3, 1);
    linhaGrupos->addWidget(grbLote);

    grbFornecedor = new QGroupBox(S("Fornecedor"), tbsDetalhe);
    grbFornecedor->setObjectName(S("grbFornecedor"));
    auto *gForn = new QGridLayout(grbFornecedor);
    edtCodForn = campo(grbFornecedor, gForn, "edtCodForn", "Fornecedor", 0, 0, false);
    btnPesquisaForn = botao(grbFornecedor, "btnPesquisaForn", "...");
    btnPesquisaForn->setMaximumWidth(30);
    gForn->addWidget(btnPesquisaForn, 0, 2);
    edtNomeForn = campo(grbFornecedor, gForn, "edtNomeForn", "Nome", 1, 0);
    dblckCPG = new QComboBox(grbFornecedor);
    dblckCPG->setObjectName(S("dblckCPG"));
    gForn->addWidget(new QLabel(S("Cond. Pagto."), grbFornecedor), 2, 0);
    gForn->addWidget(dblckCPG, 2, 1);
    edtContato = campo(grbFornecedor, gForn, "edtContato", "Contato", 3, 0);
    edtEmail = campo(grbFornecedor, gForn, "edtEmail", "E-mail", 4, 0);
    edtFones = campo(grbFornecedor, gForn, "edtFones", "Telefones", 5, 0);
    linhaGrupos->addWidget(grbFornecedor);

    grbTotais = new QGroupBox(S("Totais"), tbsDetalhe);
    grbTotais->setObjectName(S("grbTotais"));
    auto *gTot = new QGridLayout(grbTotais);
    edtTotal = campo(grbTotais, gTot, "edtTotal", "Vr. Total", 0, 0);
    edtImposto = campo(grbTotais, gTot, "edtImposto", "Vr. Imposto", 1, 0);
    edtTotalLiq = campo(grbTotais, gTot, "edtTotalLiq", "Vr. Total Líq.", 2, 0);
    edtDiferenca = campo(grbTotais, gTot, "edtDiferenca", "Vr. Diferença", 3, 0);
    const auto data = [this](const char *nome) {
        auto *d = new QDateEdit(grbTotais);
        d->setObjectName(QLatin1String(nome));
        d->setDisplayFormat(S("dd/MM/yy"));
        d->setCalendarPopup(true);
        return d;
    };
    edtValidade = data("edtValidade");
    edtPrevEntrega = data("edtPrevEntrega");
    gTot->addWidget(new QLabel(S("Data Validade - Cotação"), grbTotais), 0, 2);
    gTot->addWidget(edtValidade, 0, 3);
    gTot->addWidget(new QLabel(S("Previsão de Entrega"), grbTotais), 1, 2);
    gTot->addWidget(edtPrevEntrega, 1, 3);
    cbbFrete = new QComboBox(grbTotais);
    cbbFrete->setObjectName(S("cbbFrete"));
    // The code is kept as the item's data because it is not the position: "9-Sem Frete" stands
    // fourth, at index 3. Reading and selecting must go through currentData and findData.
    for (const auto &[texto, valor] : QList<QPair<const char *, int>>{
             {"0-Fornecedor", 0}, {"1-Cliente", 1}, {"2-Terceiros", 2}, {"9-Sem Frete", 9}})
        cbbFrete->addItem(S(texto), valor);
    gTot->addWidget(new QLabel(S("Modalidade de Frete"), grbTotais), 2, 2);
    gTot->addWidget(cbbFrete, 2, 3);
    btnTotais = botao(grbTotais, "btnTotais", "Totais");
    gTot->addWidget(btnTotais, 3, 3);
    linhaGrupos->addWidget(grbTotais);
    pagina->addLayout(linhaGrupos);

    // The two code fields are looked up when the focus leaves them; see eventFilter.
    edtLote->installEventFilter(this);
    edtCodForn->installEventFilter(this);
    connect(btnConfirmaLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmaLoteClick(); }); });
    connect(btnExcluiLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExcluiLoteClick(); }); });
    connect(btnTotais, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actCalcTotaisExecute(); }); });
    connect(btnPesquisaLote, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!editando())
                return;
            // Emptying the field first is what makes PreencheLoteCotacao open the search window
            // instead of reading the code already typed. The supplier button below uses the same
            // trick.
            edtLote->clear();
            PreencheLoteCotacao(true);
        });
    });
    connect(btnPesquisaForn, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!editando())
                return;
            edtCodForn->clear();
            PreencheFornecedor();
        });
    });
}

// Must run after montaCabecalho, which creates the page layout that the grid is added to.
void TfrmCadCotacao::montaItens()
{
    dbgItens = new QTableWidget(0, cColunas, tbsDetalhe);
    dbgItens->setObjectName(S("dbgItens"));
    QStringList titulos;
    for (const char *t : kTitulosItens)
        titulos << S(t);
    dbgItens->setHorizontalHeaderLabels(titulos);
    dbgItens->verticalHeader()->setVisible(false);
    static_cast<QVBoxLayout *>(tbsDetalhe->layout())->addWidget(dbgItens, 1);
    // cellChanged is also emitted when the code itself fills a cell. Without the preenchendo_ test
    // mostraItens would call celulaAlterada, which calls mostraItens again.
    connect(dbgItens, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        if (!preenchendo_)
            ui::guarded([this, linha, coluna] { celulaAlterada(linha, coluna); });
    });
}

bool TfrmCadCotacao::editando() const
{
    const db::DatasetState estado = adodtsCadCotacao_.State();
    return estado == db::DatasetState::Insert || estado == db::DatasetState::Edit;
}

// The batch can be searched and confirmed while there are no items, and removed once there are
// some, so it can't be exchanged under items already copied from it. The result depends on itens_,
// so call this after changing the items.
void TfrmCadCotacao::habilitaGrupos(bool edita)
{
    grbLote->setEnabled(edita);
    grbFornecedor->setEnabled(edita);
    grbTotais->setEnabled(edita);
    const bool semItens = itens_.isEmpty();
    edtLote->setEnabled(edita && semItens);
    btnPesquisaLote->setEnabled(edita && semItens);
    btnConfirmaLote->setEnabled(edita && semItens);
    btnExcluiLote->setEnabled(edita && !semItens);
    dbgItens->setEditTriggers(edita ? QAbstractItemView::AllEditTriggers
                                    : QAbstractItemView::NoEditTriggers);
}

void TfrmCadCotacao::FormShow()
{
    if (!comprador())
        return;
    cbbFilialPesquisa->clear();
    db::Dataset filiais(db_);
    dm_.AbreFiliaisUsuario(0, filiais);
    for (filiais.First(); !filiais.Eof(); filiais.Next())
        cbbFilialPesquisa->addItem(filiais.FieldByName(S("FILIAL")).AsString(),
                                   filiais.FieldByName(S("COD_DIV")).AsInteger());
    // Payment terms must be in the box before selecionaCotacoes below, which loads the first
    // record and selects its term by code.
    cpg_.Close();
    cpg_.setSql(S("SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY DESCRICAO, "
                  "COD_PAGTO"));
    cpg_.setParams({db::currentCompany()});
    cpg_.Open();
    dblckCPG->clear();
    for (cpg_.First(); !cpg_.Eof(); cpg_.Next())
        dblckCPG->addItem(cpg_.FieldByName(S("DESCRICAO")).AsString(),
                          cpg_.FieldByName(S("COD_PAGTO")).AsInteger());
    dblckCPG->setCurrentIndex(-1);
    selecionaCotacoes(QString(), {});
    ui::TfrmTempManut::FormShow();
    actExcluir->setEnabled(false);
}

// filtro is appended to the SQL as it stands, so it must begin with " AND " and use question marks
// for its values. Those values are bound after company and buyer, in the order of valores.
void TfrmCadCotacao::selecionaCotacoes(const QString &filtro, const QVariantList &valores)
{
    // The descriptions are written into the SQL between single quotes, so none of them may contain
    // one. The CASE lets the grid and edtStatus show the status in words straight from the query.
    QString status = S("CASE FLAG");
    for (int flag = CotacaoValida; flag <= CotacaoCancelada; ++flag)
        status += S(" WHEN %1 THEN '%2'").arg(flag).arg(DescricaoFlagCotacao(flag));
    adodtsCadCotacao_.Close();
    adodtsCadCotacao_.setSql(S("SELECT C.*, ") + status +
                             S(" END AS FLAG_DESC FROM CC_COTACAO C WHERE C.COD_EMP = ? AND "
                               "C.COD_COMPRADOR = ?") +
                             filtro + S(" ORDER BY C.COD_COTACAO"));
    adodtsCadCotacao_.setParams(QVariantList{db::currentCompany(), comprador_} + valores);
    adodtsCadCotacao_.Open();
    // Loading explicitly also clears the form when the search finds nothing.
    carregaCotacaoAtual();
}

// Serves the two searches by code; branch and status go through btnPesquisarClick. The code is
// cast to text so that LIKE can match a fragment: a typed "12" can then find 12, 120 and 312,
// while the exact search finds 12 alone.
void TfrmCadCotacao::Pesquisar()
{
    if (!comprador() || (!rdbOpc1->isChecked() && !rdbOpc2->isChecked()))
        return;
    const QString coluna = rdbOpc1->isChecked() ? S("CAST(C.COD_COTACAO AS VARCHAR(20))")
                                                : S("CAST(C.COD_LOTE_COTA AS VARCHAR(20))");
    const QString texto = edtTxtPesquisa->text();
    if (ckbPorSemelhanca->isChecked())
        selecionaCotacoes(S(" AND ") + coluna + db::likeOperator(), {db::likeContains(texto)});
    else
        selecionaCotacoes(S(" AND ") + coluna + S(" = ?"), {texto});
}

void TfrmCadCotacao::btnPesquisarClick()
{
    if (rdbOpc4->isChecked()) {
        selecionaCotacoes(S(" AND C.FLAG = ?"), {cbbStatus->currentIndex()});
        return;
    }
    // The branch is the code before the first "-" of the item.
    const int filial = cbbFilialPesquisa->currentText().section(QLatin1Char('-'), 0, 0).toInt();
    selecionaCotacoes(S(" AND C.COD_DIV = ?"), {filial});
}

// Everything held in memory is reset first, so a closed or empty list, or a dataset not in browse
// state, leaves a blank form. The record is then copied to cotacao_, the batch and items are read
// from the database, and the widgets are drawn from those copies.
void TfrmCadCotacao::carregaCotacaoAtual()
{
    db::Dataset &c = adodtsCadCotacao_;
    cotacao_ = Cotacao{};
    itens_.clear();
    lote_.reset();
    codLote_ = 0;
    if (c.Active() && !c.IsEmpty() && c.State() == db::DatasetState::Browse) {
        const auto i = [&c](const char *coluna) { return c.FieldByName(S(coluna)).AsInteger(); };
        const auto d = [&c](const char *coluna) { return c.FieldByName(S(coluna)).AsFloat(); };
        cotacao_.empresa = i("COD_EMP");
        cotacao_.filial = i("COD_DIV");
        cotacao_.cotacao = i("COD_COTACAO");
        cotacao_.lote = i("COD_LOTE_COTA");
        cotacao_.comprador = i("COD_COMPRADOR");
        cotacao_.fornecedor = i("COD_FORN");
        cotacao_.cpg = i("CPG");
        cotacao_.data = dataDe(c.FieldByName(S("DATA")).Value());
        cotacao_.validade = dataDe(c.FieldByName(S("DATA_VALIDADE")).Value());
        cotacao_.previsaoEntrega = dataDe(c.FieldByName(S("DATA_PREV_ENTREGA")).Value());
        cotacao_.fretePorConta = i("FRETE_POR_CONTA");
        cotacao_.vrTotal = d("VR_TOTAL");
        cotacao_.vrTotalImposto = d("VR_TOTAL_IMPOSTO");
        cotacao_.vrTotalLiq = d("VR_TOTAL_LIQ");
        cotacao_.vrTotalDifer = d("VR_TOTAL_DIFER");
        codLote_ = cotacao_.lote;
        // An existing quotation shows its batch whatever the batch's status.
        lote_ = LeLoteParaCotacao(db_, cotacao_.empresa, cotacao_.lote, comprador_,
                                  usuarioAtual().codUser, false);
        itens_ = leItensCotacao(db_, cotacao_.empresa, cotacao_.cotacao);
    }
    preenchendo_ = true;
    const bool tem = cotacao_.cotacao > 0;
    edtCodigo->setText(tem ? QString::number(cotacao_.cotacao) : QString());
    edtStatus->setText(tem ? c.FieldByName(S("FLAG_DESC")).AsString() : QString());
    edtData->setText(cotacao_.data.toString(S("dd/MM/yy")));
    edtUsuario->setText(tem ? c.FieldByName(S("USUARIO_CADASTRO")).AsString() : QString());
    edtLote->setText(tem ? QString::number(cotacao_.lote) : QString());
    edtCodForn->setText(tem ? QString::number(cotacao_.fornecedor) : QString());
    mostraFornecedor(tem ? cotacao_.fornecedor : 0);
    // A payment term that is no longer listed gives -1 and leaves the box blank, whereas an
    // unknown freight code on the line for cbbFrete falls back to the first item.
    dblckCPG->setCurrentIndex(dblckCPG->findData(cotacao_.cpg));
    edtValidade->setDate(cotacao_.validade);
    edtPrevEntrega->setDate(cotacao_.previsaoEntrega);
    cbbFrete->setCurrentIndex(std::max(0, cbbFrete->findData(cotacao_.fretePorConta)));
    preenchendo_ = false;
    // The batch comes before the items because mostraLote loads the product descriptions that
    // mostraItens looks up.
    mostraLote();
    mostraItens();
    mostraTotais();
}

// Needs lote_ and codLote_ set together beforehand: the first decides what is shown, the second is
// the key of the queries. It also refills descricoes_, the product names used by the item grid;
// without a batch that map stays empty and the items show no description.
void TfrmCadCotacao::mostraLote()
{
    edtFilial->setText(lote_ ? QString::number(lote_->filial) : QString());
    // Status 0 is waiting for quotation and 1 is quoted; any other value reads as supplier chosen.
    edtLoteInfo->setText(!lote_                 ? QString()
                         : lote_->status == 0 ? S("AGUARDANDO COTAÇÃO")
                         : lote_->status == 1 ? S("LOTE COTADO")
                                              : S("FORNECEDOR ESCOLHIDO"));
    descricoes_.clear();
    for (QLineEdit *e : {edtLoteData, edtLoteUsuario, edtComprador, edtPrioridade})
        e->clear();
    if (!lote_)
        return;
    // The outer join keeps the batch's date, user and priority on screen even if its buyer has no
    // record.
    QSqlQuery l = db_.exec(S("SELECT L.DATA, L.USUARIO_CADASTRO, L.PRIORIDADE, C.NOME FROM "
                             "CC_LOTE_COTA L LEFT JOIN CC_COMPRADOR C ON C.COD_EMP = L.COD_EMP "
                             "AND C.COD_COMPRADOR = L.COD_COMPRADOR WHERE L.COD_EMP = ? AND "
                             "L.COD_LOTE_COTA = ?"),
                           {db::currentCompany(), codLote_});
    if (l.next()) {
        edtLoteData->setText(l.value(0).toDateTime().date().toString(S("dd/MM/yy")));
        edtLoteUsuario->setText(l.value(1).toString());
        edtPrioridade->setText(receipt::TextoPrioridade(l.value(2).toString()));
        edtComprador->setText(l.value(3).toString());
    }
    // One query brings the names of all products of the batch, which spares a query for each row
    // of the grid.
    QSqlQuery q = db_.exec(S("SELECT P.COD_PROD, P.DESCRICAO FROM CE_PRODUTOS P WHERE P.COD_EMP "
                             "= ? AND P.COD_PROD IN (SELECT COD_PROD FROM CC_LOTE_COTA_ITEM "
                             "WHERE COD_EMP = ? AND COD_LOTE_COTA = ?)"),
                           {db::currentCompany(), db::currentCompany(), codLote_});
    while (q.next())
        descricoes_.insert(q.value(0).toInt(), q.value(1).toString());
}

// Rebuilds the whole grid from itens_, so it serves both to show new values and to undo a refused
// one. Anything typed but not yet stored in itens_ is lost here.
void TfrmCadCotacao::mostraItens()
{
    preenchendo_ = true;
    dbgItens->setRowCount(int(itens_.size()));
    for (int r = 0; r < itens_.size(); ++r) {
        const ItemCotacao &i = itens_.at(r);
        // The texts stand in the order of the Coluna enum. Quantities show 3 decimals, taxes and
        // charges 2, and unit, total and net values 10, so that a small unit price is not rounded
        // away on screen.
        const QString textos[cColunas] = {
            QString::number(i.item), QString::number(i.codProd), descricoes_.value(i.codProd),
            numero(i.qtd, 3), i.unid, QString::number(i.codProdForn), numero(i.vrUnit, 10),
            numero(i.qtdTolerancia, 3), numero(i.vrTotal, 10), numero(i.vrIpi, 2),
            simNao(i.oneraIpi), numero(i.vrIcms, 2), simNao(i.oneraIcms), numero(i.vrIcmsSt, 2),
            simNao(i.oneraSt), numero(i.vrPis, 2), simNao(i.oneraPis), numero(i.vrCofins, 2),
            simNao(i.oneraCofins), numero(i.vrFrete, 2), numero(i.vrDesconto, 2),
            numero(i.vrEmbalagem, 2), numero(i.vrTotalImposto, 2), numero(i.vrDiferXQtd, 2),
            numero(i.vrDiferTotal, 2), numero(i.vrLiqXQtd, 10), numero(i.vrLiqTotal, 10),
            simNao(i.cancelado), i.motivoCanc};
        for (int col = 0; col < cColunas; ++col) {
            auto *celula = new QTableWidgetItem(textos[col]);
            if (std::find(std::begin(kEditaveis), std::end(kEditaveis), col) ==
                std::end(kEditaveis))
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
            // Items the supplier does not quote are drawn in red.
            celula->setForeground(i.cancelado ? QColor(Qt::red) : QColor(Qt::black));
            dbgItens->setItem(r, col, celula);
        }
    }
    preenchendo_ = false;
}

void TfrmCadCotacao::mostraTotais()
{
    edtTotal->setText(numero(cotacao_.vrTotal, 10));
    edtImposto->setText(numero(cotacao_.vrTotalImposto, 2));
    edtTotalLiq->setText(numero(cotacao_.vrTotalLiq, 2));
    edtDiferenca->setText(numero(cotacao_.vrTotalDifer, 2));
}

// Applies a typed cell to a copy of the item, recalculates it and stores it back if the limits
// accept it. On a refusal itens_ has not been touched, so redrawing from it restores the previous
// text.
void TfrmCadCotacao::celulaAlterada(int linha, int coluna)
{
    if (!editando() || linha < 0 || linha >= itens_.size())
        return;
    ItemCotacao item = itens_.at(linha);
    const QString texto = dbgItens->item(linha, coluna)->text();
    if (double *valor = campoValor(item, coluna)) {
        const std::optional<double> digitado = valorDigitado(texto);
        if (!digitado) {
            MensagemSistema(S("Valor inválido!"), S("I"));
            mostraItens();
            return;
        }
        *valor = *digitado;
        // The tolerance is a quantity that changes no amount, so it does not trigger a
        // recalculation.
        if (coluna != cQtdTolerancia)
            RecalculaItemCotacao(item, campoRecalculo(coluna));
    } else if (bool *onera = campoOnera(item, coluna)) {
        *onera = texto.trimmed().startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
        // Whether a tax is charged on top affects the item's sums, so a changed flag is
        // recalculated just like a changed tax amount. "s", "S" and "Sim" mean yes; any other
        // text, an empty cell included, means no.
        RecalculaItemCotacao(item, CampoCotacao::Imposto);
    } else if (coluna == cCancelado) {
        item.cancelado = texto.trimmed().startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
        // Cancelling records who did it. Taking the cancellation back clears user and reason
        // together, so that an active item carries no trace of them.
        const UsuarioCotacao usuario = usuarioAtual();
        item.codUserCanc = item.cancelado ? usuario.codUser : 0;
        item.usuarioCanc = item.cancelado ? usuario.nome : QString();
        if (!item.cancelado)
            item.motivoCanc.clear();
    } else if (coluna == cMotivo) {
        // The reason is cut to its first 60 characters without a message; the redraw below shows
        // what was kept.
        item.motivoCanc = texto.left(60);
    } else if (coluna == cCodProdForn) {
        // Text that is not a whole number becomes 0.
        item.codProdForn = texto.trimmed().toInt();
    }
    // The digit limits refuse the change at once; the reason of a cancelled item is checked
    // at the save, once the clerk has had the chance to type it.
    ItemCotacao limites = item;
    limites.cancelado = false;
    if (const QString erro = ValidaItemCotacao(limites); !erro.isEmpty()) {
        MensagemSistema(erro, S("I"));
        mostraItens();
        return;
    }
    itens_[linha] = item;
    // Redrawing shows the figures that the recalculation changed in the other columns of the row.
    mostraItens();
}

void TfrmCadCotacao::mostraFornecedor(int codigo)
{
    // Name, contact, e-mail and phones of the supplier, read only; 0 clears them.
    const std::optional<QStringList> contato =
        codigo > 0 ? LeContatoFornecedor(db_, db::currentCompany(), codigo) : std::nullopt;
    // The order must follow the list returned by LeContatoFornecedor, which needs at least four
    // entries: name, contact, e-mail and phones.
    QLineEdit *const campos[] = {edtNomeForn, edtContato, edtEmail, edtFones};
    for (int i = 0; i < 4; ++i)
        campos[i]->setText(contato ? contato->at(i) : QString());
}

// Turns the typed code, or a choice from the search window, into the quotation's supplier.
// cotacao_.fornecedor is set once the supplier has been found and is 0 after a failure or a
// cancelled choice, so the save works with a checked code and not with the text of the field.
void TfrmCadCotacao::PreencheFornecedor()
{
    if (!editando())
        return;
    const bool inserindo = adodtsCadCotacao_.State() == db::DatasetState::Insert;
    const QString texto = edtCodForn->text().trimmed();
    int codigo = texto.toInt();
    // An empty field or "0" opens the search window. Other text that is not a number also converts
    // to 0 but goes on to the lookup below, which decides what to answer.
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        const auto fornecedor = EscolheFornecedor(db_, this, true);
        if (!fornecedor) {
            cotacao_.fornecedor = 0;
            edtCodForn->clear();
            edtNomeForn->clear();
            return;
        }
        codigo = fornecedor->codigo;
        edtCodForn->setText(QString::number(codigo));
    }
    const FornecedorCotacao forn = LeFornecedorCotacao(db_, db::currentCompany(), codigo,
                                                       inserindo);
    if (!forn.achado) {
        MensagemSistema(forn.mensagem, S("I"));
        cotacao_.fornecedor = 0;
        cotacao_.cpg = 0;
        dblckCPG->setCurrentIndex(-1);
        edtNomeForn->clear();
        edtCodForn->setFocus();
        return;
    }
    cotacao_.fornecedor = codigo;
    mostraFornecedor(codigo);
    // A term registered for the supplier is proposed. If there is none, a new quotation starts
    // with the box blank, while one being changed keeps the term it had.
    if (forn.cpg > 0)
        dblckCPG->setCurrentIndex(dblckCPG->findData(forn.cpg));
    else if (inserindo)
        dblckCPG->setCurrentIndex(-1);
    // A supplier can be found and still carry a message; it is shown as a notice and the supplier
    // stays chosen.
    if (!forn.mensagem.isEmpty())
        MensagemSistema(forn.mensagem, S("I"));
    dblckCPG->setFocus();
}

// Finds the batch and shows its data; its items are not copied until btnConfirmaLoteClick. A
// blank, zero or non-numeric code opens the search window, whose answer is the current row left in
// dm_.adodtsConsLoteCota.
void TfrmCadCotacao::PreencheLoteCotacao(bool somenteAbertos)
{
    int codigo = edtLote->text().trimmed().toInt();
    if (codigo == 0) {
        TfrmConsLoteCota consulta(db_, dm_, this);
        consulta.ShowModal();
        db::Dataset &lotes = dm_.adodtsConsLoteCota;
        if (!lotes.Active() || lotes.IsEmpty()) {
            edtLote->clear();
            lote_.reset();
            codLote_ = 0;
            mostraLote();
            return;
        }
        codigo = lotes.FieldByName(S("COD_LOTE_COTA")).AsInteger();
        edtLote->setText(QString::number(codigo));
    }
    lote_ = LeLoteParaCotacao(db_, db::currentCompany(), codigo, comprador_,
                              usuarioAtual().codUser, somenteAbertos);
    // codLote_ is set if and only if the batch was found, so mostraLote and cotacaoDigitada do not
    // meet a code without its batch.
    codLote_ = lote_ ? codigo : 0;
    mostraLote();
    if (!lote_) {
        MensagemSistema(msgLoteNaoEncontrado(), S("I"));
        edtLote->setFocus();
    }
}

void TfrmCadCotacao::btnConfirmaLoteClick()
{
    if (!editando()) {
        MensagemSistema(S("Operação permitida apenas em modo de inserção ou alteração"), S("I"));
        return;
    }
    if (!lote_) {
        MensagemSistema(S("Pesquise o lote de cotação!"), S("I"));
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        edtLote->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The items are copied, so prices typed in the grid do not alter the batch in lote_.
    itens_ = lote_->itens;
    mostraItens();
    QApplication::restoreOverrideCursor();
    // With items present this now locks the batch fields and frees the button that removes the
    // batch.
    habilitaGrupos(true);
}

void TfrmCadCotacao::btnExcluiLoteClick()
{
    if (!editando()) {
        MensagemSistema(S("Operação permitida apenas em modo de inserção ou alteração"), S("I"));
        return;
    }
    // Items and batch go together, because the items came from it. Emptying them before
    // habilitaGrupos is what unlocks the batch fields again.
    itens_.clear();
    lote_.reset();
    codLote_ = 0;
    edtLote->clear();
    mostraLote();
    mostraItens();
    habilitaGrupos(true);
    edtLote->setFocus();
}

// Starts from cotacao_, which keeps the code, date, supplier and last totals, and lays the
// widgets' values over it. Branch and buyer come from the batch when there is one; otherwise the
// branch stays as it was and the buyer is the current user's. A payment term not chosen becomes 0.
Cotacao TfrmCadCotacao::cotacaoDigitada() const
{
    Cotacao c = cotacao_;
    c.empresa = db::currentCompany();
    c.lote = codLote_;
    c.filial = lote_ ? lote_->filial : c.filial;
    c.comprador = lote_ ? lote_->comprador : comprador_;
    c.cpg = dblckCPG->currentIndex() < 0 ? 0 : dblckCPG->currentData().toInt();
    c.validade = edtValidade->date();
    c.previsaoEntrega = edtPrevEntrega->date();
    c.fretePorConta = cbbFrete->currentData().toInt();
    return c;
}

// The header is stored back in cotacao_ before the sums, so that the totals land in the same
// record as the typed dates and freight. Editing a cell does not refresh these totals; they change
// on screen when this runs or a record is loaded.
void TfrmCadCotacao::actCalcTotaisExecute()
{
    if (!editando())
        return;
    cotacao_ = cotacaoDigitada();
    CalculaTotaisCotacao(cotacao_, itens_);
    mostraTotais();
}

void TfrmCadCotacao::actNovoExecute()
{
    if (!comprador())
        return;
    adodtsCadCotacao_.Cancel();
    ui::TfrmTempManut::actNovoExecute();
    // The base method may not have entered insert state; the form is then left untouched instead
    // of being cleared over an existing record.
    if (adodtsCadCotacao_.State() != db::DatasetState::Insert)
        return;
    cotacao_ = Cotacao{};
    // The date comes from the database server, so a wrong clock on the workstation does not affect
    // it. Validity and delivery dates start from the same day.
    cotacao_.data = db_.serverDateTime().date();
    itens_.clear();
    lote_.reset();
    codLote_ = 0;
    preenchendo_ = true;
    for (QLineEdit *e : {edtCodigo, edtStatus, edtLote, edtCodForn, edtNomeForn, edtContato,
                         edtEmail, edtFones})
        e->clear();
    edtStatus->setText(DescricaoFlagCotacao(CotacaoValida));
    edtData->setText(cotacao_.data.toString(S("dd/MM/yy")));
    edtUsuario->setText(usuarioAtual().nome);
    dblckCPG->setCurrentIndex(-1);
    edtValidade->setDate(cotacao_.data);
    edtPrevEntrega->setDate(cotacao_.data);
    cbbFrete->setCurrentIndex(0);
    preenchendo_ = false;
    mostraLote();
    mostraItens();
    mostraTotais();
    habilitaGrupos(true);
    edtCodForn->setFocus();
}

void TfrmCadCotacao::actAlterarExecute()
{
    db::Dataset &c = adodtsCadCotacao_;
    if (!comprador() || !c.Active() || c.IsEmpty() || editando())
        return;
    if (c.FieldByName(S("FLAG")).AsInteger() != CotacaoValida) {
        MensagemSistema(
            S("Alteração só é permitida para cotação com status igual a \"Válida\""), S("I"));
        return;
    }
    // The reload has to come before the base method: carregaCotacaoAtual fills the form in browse
    // state alone and would blank it once editing has begun. It also brings the items as they are
    // stored at this moment.
    carregaCotacaoAtual();
    ui::TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    habilitaGrupos(true);
    // The batch stays as saved.
    grbLote->setEnabled(false);
}

void TfrmCadCotacao::actSalvarExecute()
{
    if (!editando())
        return;
    // Read before anything cancels the edit, because the state is gone by the time the right
    // status text is chosen below.
    const bool inserindo = adodtsCadCotacao_.State() == db::DatasetState::Insert;
    const UsuarioCotacao usuario = usuarioAtual();
    app::exigeDireito(db_, db::currentCompany(), usuario.codUser, S("Compras"), 3, 3,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    // Header and items are passed as copies, so a refused save leaves the typed data in place and
    // the dataset still in edit state, ready to be corrected.
    Cotacao c = cotacaoDigitada();
    QList<ItemCotacao> itens = itens_;
    if (const QString erro = GravaCotacao(db_, c, itens, usuario); !erro.isEmpty()) {
        MensagemSistema(erro, S("I"));
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        return;
    }
    // The data was written by GravaCotacao and not by the dataset, so the pending edit is
    // discarded. This must happen before the search below, whose load expects browse state.
    adodtsCadCotacao_.Cancel();
    adodtsCadCotacao_.CancelUpdates();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    setStatus(inserindo ? S("Gravado") : S("Alterado"));
    // The list is narrowed to the quotation just saved. For a new one the code comes from c, so
    // GravaCotacao has to fill it in.
    selecionaCotacoes(S(" AND C.COD_COTACAO = ?"), {c.cotacao});
    habilitaGrupos(false);
    actExcluir->setEnabled(false);
}

void TfrmCadCotacao::actCancelarExecute()
{
    if (!editando())
        return;
    adodtsCadCotacao_.Cancel();
    adodtsCadCotacao_.CancelUpdates();
    ui::TfrmTempManut::actCancelarExecute();
    // Typed prices live in itens_ and not in the dataset, so cancelling the dataset is not enough;
    // the stored record is loaded again to drop them.
    carregaCotacaoAtual();
    habilitaGrupos(false);
    actExcluir->setEnabled(false);
}

// Checks come from cheapest to final: state, status, the user's confirmation, the right, and last
// the refusal that ExcluiCotacao itself may return. The list is refreshed and the form reloaded
// only after the deletion went through.
void TfrmCadCotacao::actExcluirExecute()
{
    db::Dataset &c = adodtsCadCotacao_;
    if (!comprador() || !c.Active() || c.IsEmpty() || editando())
        return;
    if (c.FieldByName(S("FLAG")).AsInteger() != CotacaoValida) {
        MensagemSistema(S("Só é permitida exclusão para cotação com status \"Válida\"!"), S("I"));
        return;
    }
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (!ConfirmacaoSistema(S("Deseja realmente excluir este registro?"), S("S")))
        return;
    app::exigeDireito(db_, db::currentCompany(), usuarioAtual().codUser, S("Compras"), 3, 3,
                      app::Direito::Excluir);
    const QString recusa =
        ExcluiCotacao(db_, db::currentCompany(), c.FieldByName(S("COD_COTACAO")).AsInteger());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, S("I"));
        return;
    }
    c.Refresh();
    carregaCotacaoAtual();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
}

bool TfrmCadCotacao::eventFilter(QObject *watched, QEvent *event)
{
    // Toolbar buttons take no focus, so leaving a code field is the clerk moving on.
    if ((watched == edtLote || watched == edtCodForn) && event->type() == QEvent::FocusOut &&
        editando()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // Focus also leaves a field when a message box opens or the user switches to another
        // program. Those reasons are left out, so the lookup does not start again on top of its
        // own message.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
            motivo == Qt::MouseFocusReason) {
            // A disabled batch field means the items are already confirmed, or the batch is fixed
            // because a saved quotation is being changed, so no new lookup is made for it.
            if (watched == edtCodForn)
                ui::guarded([this] { PreencheFornecedor(); });
            else if (edtLote->isEnabled())
                ui::guarded([this] { PreencheLoteCotacao(true); });
        }
    }
    // The event is passed on in each case, so the field still handles its own loss of focus.
    return ui::TfrmTempManut::eventFilter(watched, event);
}

} // namespace tarvo::purchasing
