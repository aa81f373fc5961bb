/*
 * Edits the fiscal detail of the movement item that is current in the stock module, with its ICMS,
 * IPI, PIS, COFINS and FCP figures and the observation row beside it. The constructor builds the
 * groups, fills the lists, binds the controls to tbmvitem and tbOBSFiscal and installs the event
 * filter, in that order, since each step needs the widgets or lists of the one before. Leaving a
 * control then runs its exit handler through eventFilter. Rules applied through aplicaRegra read
 * the item into a struct, change it, write it back and reload the controls. Closing first settles
 * the links, then posts the observation.
 */
#include "stock/ui/frm_lanc_fisc_itens.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/entrada/detalhe_fiscal_item.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

// Built once, on the first call, and shared by reference afterwards. Each entry must begin with
// its code and a "-", because preencheLista takes the item data from that part.
const QStringList &listaOrigem()
{
    static const QStringList l{
        QStringLiteral("0-Nacional"),
        QStringLiteral("1-Estrangeira - Importação Direta"),
        QStringLiteral("2-Estrangeira - Adquirida no Mercado Interno"),
        QStringLiteral("3-Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%"),
        QStringLiteral("4-Nacional, cuja produção tenha sido feita em conformidade com os "
                       "processos produtivos básicos de que tratam o Decreto-Lei nº 288/67, e as "
                       "Leis nºs 8.248/91, 8.387/91, 10.176/01 e 11.484/07"),
        QStringLiteral("5-Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou "
                       "igual a 40%"),
        QStringLiteral("6-Estrangeira - Importação direta, sem similar nacional, constante em "
                       "lista da CAMEX"),
        QStringLiteral("7-Estrangeira - Adquirida no mercado interno, sem similar nacional, "
                       "constante em lista da CAMEX"),
        QStringLiteral("8-Nacional, ou bem com Conteúdo de Importação superior a 70%")};
    return l;
}

// The object name is the control's own member name, given as Latin-1, so it has to stay plain
// ASCII or Latin-1 text.
QLineEdit *edit(QWidget *parent, const char *name, int width = 80)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

QComboBox *combo(QWidget *parent, const char *name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Keeps the size hint from following the longest entry; some origin texts run to well over a
    // hundred characters.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setFixedWidth(width);
    return c;
}

QLabel *rotulo(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

QGroupBox *grupo(QWidget *parent, const char *name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// Installs the layout on the group, so it can be called once per group and only on one that has no
// layout yet.
QFormLayout *formulario(QGroupBox *g)
{
    auto *f = new QFormLayout(g);
    f->setContentsMargins(6, 4, 6, 4);
    f->setVerticalSpacing(3);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

// A fixed list whose entries keep the code before the first "-".
void preencheLista(QComboBox *c, const QStringList &entradas)
{
    // The whole entry is shown but only its code is stored: "3-Nacional, mercadoria..." gets the
    // data "3".
    for (const QString &e : entradas)
        c->addItem(e, receipt::CodigoDaEntrada(e));
}

} // namespace

QString TfrmLancFiscItens::Caption()
{
    return QStringLiteral(":: Detalhamento Fiscal do Item ::");
}

void TfrmLancFiscItens::LeParametrosNota(db::Database &db, int empresa,
                                          ContextoDetalheFiscal &c)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT HAB_DIG_ICMS_ST_ENTRADA, HAB_CREDITO_ICMS_SN "
                                         "FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                          {empresa});
    // A company without a parameter row leaves both context values as the caller set them, so
    // defaults belong in c before the call.
    if (q.next()) {
        c.habDigIcmsStEntrada = q.value(0).toString().trimmed();
        c.habCreditoIcmsSN = q.value(1).toString().trimmed();
    }
}

// When the context brings no purchases list, compras_ is initialised from semVinculos_, so the
// other methods can use it without a null test. The Tdm_est is used for the form's whole life and
// must outlive it.
TfrmLancFiscItens::TfrmLancFiscItens(Tdm_est &est, const ContextoDetalheFiscal &contexto,
                                     QWidget *parent)
    : TfrmTempNewForm(parent), est_(est), contexto_(contexto),
      compras_(contexto.compras ? *contexto.compras : semVinculos_)
{
    setObjectName(QStringLiteral("frmLancFiscItens"));
    setWindowTitle(Caption());
    // The toolbar's one button checks and closes; Ctrl+S and Esc close at once, keeping what
    // was keyed.
    actFechar->setText(QStringLiteral("Salvar"));
    actFechar->setToolTip(QStringLiteral("Salvar"));
    // An empty sequence removes whatever key the action had, so the keyboard does not reach the
    // checking button by a shortcut.
    actFechar->setShortcut(QKeySequence());
    // close() still passes through closeEvent, so this route too can be refused there.
    connect(actSalvar, &QAction::triggered, this, [this] { close(); });

    auto *corpo = new QGridLayout(body());
    corpo->setContentsMargins(6, 6, 6, 0);
    corpo->setHorizontalSpacing(6);
    corpo->setVerticalSpacing(4);
    // Four columns: the header spans them all in row 0, and the groups start in row 1 and span two
    // rows. Row 2 takes the spare height, which keeps the groups at the top.
    corpo->addWidget(montaCabecalho(), 0, 0, 1, 4);
    corpo->addWidget(montaICMS(), 1, 0, 2, 1, Qt::AlignTop);
    auto *coluna1 = new QVBoxLayout;
    coluna1->addWidget(montaIPI());
    coluna1->addWidget(montaFCP());
    coluna1->addStretch(1);
    corpo->addLayout(coluna1, 1, 1, 2, 1);
    auto *coluna2 = new QVBoxLayout;
    // The member pointers go in by reference and are null until this call sets them; ligaCampos
    // relies on all of them being set.
    coluna2->addWidget(montaContribuicao(QStringLiteral("PIS"), dbeAliqPIS, wwdbcbbSitTribPIS,
                                         dbeBCPIS, dbeVrPIS, "PIS"));
    coluna2->addWidget(montaContribuicao(QStringLiteral("COFINS"), dbeAliqCOFINS,
                                         wwdbcbbSitTribCOFINS, dbeBCCOFINS, dbeVrCOFINS,
                                         "COFINS"));
    coluna2->addWidget(montaOriginais());
    coluna2->addStretch(1);
    corpo->addLayout(coluna2, 1, 2, 2, 1);
    auto *coluna3 = new QVBoxLayout;
    coluna3->addWidget(montaObsEAjustes());
    coluna3->addWidget(montaCompras(), 1);
    cxbtnLogEDI = new QPushButton(QStringLiteral("Log EDI - XML"), body());
    cxbtnLogEDI->setObjectName(QStringLiteral("cxbtnLogEDI"));
    coluna3->addWidget(cxbtnLogEDI, 0, Qt::AlignRight);
    corpo->addLayout(coluna3, 1, 3, 2, 1);
    corpo->setRowStretch(2, 1);

    // The lists must be filled before ligaCampos, whose load() has to find the item's codes among
    // the entries. The event filter comes last because it is installed only on controls that
    // already exist.
    carregaListas();
    ligaCampos();
    instalaTeclas();
    resize(1000, 560);
}

TfrmLancFiscItens::~TfrmLancFiscItens() = default;

QWidget *TfrmLancFiscItens::montaCabecalho()
{
    auto *g = grupo(body(), "grpItem", QString());
    auto *l = new QGridLayout(g);
    l->setContentsMargins(6, 4, 6, 4);
    l->setVerticalSpacing(1);
    // The table holds the addresses of the member pointers, since the edits are created only in
    // the loop below. The order of the entries is the order on screen.
    const struct {
        const char *titulo;
        QLineEdit **campo;
        const char *nome;
        int largura;
    } campos[] = {{"Código", &dbeProduto, "dbeProduto", 70},
                  {"Descrição", &dbeDescricao, "dbeDescricao", 190},
                  {"Quantidade", &dbeQtd, "dbeQtd", 80},
                  {"Valor Unitário", &dbeVrUnit, "dbeVrUnit", 90},
                  {"Vr. Frete", &dbeVrFrete, "dbeVrFrete", 80},
                  {"Vr.Seguro", &dbeVrSeguro, "dbeVrSeguro", 80},
                  {"Vr. Desp. Ac.", &dbeVrDespAcess, "dbeVrDespAcess", 80},
                  {"Vr. Desconto", &dbeVrDesconto, "dbeVrDesconto", 80},
                  {"Vr. Total", &dbeVrTotal, "dbeVrTotal", 90}};
    int coluna = 0;
    for (const auto &c : campos) {
        l->addWidget(rotulo(g, QString::fromUtf8(c.titulo)), 0, coluna);
        *c.campo = edit(g, c.nome, c.largura);
        l->addWidget(*c.campo, 1, coluna++);
    }
    // After nine entries coluna is 9, an empty column that takes the spare width so the edits stay
    // packed to the left.
    l->setColumnStretch(coluna, 1);
    return g;
}

// Short figures get a label beside them, while the wide lists take a full row with the caption
// above. All the controls are later bound to item fields in ligaCampos.
QGroupBox *TfrmLancFiscItens::montaICMS()
{
    auto *g = grupo(body(), "grpICMS", QStringLiteral("ICMS"));
    QFormLayout *f = formulario(g);
    dbeAliqIcms = edit(g, "dbeAliqIcms");
    dbeRedBaseIcms = edit(g, "dbeRedBaseIcms");
    dblckCFOPItem = combo(g, "dblckCFOPItem", 80);
    dbeSTPercMVA = edit(g, "dbeSTPercMVA");
    dbeSTAliqInterna = edit(g, "dbeSTAliqInterna");
    dbeSTRedBC = edit(g, "dbeSTRedBC");
    dbeBCIcmsST = edit(g, "dbeBCIcmsST");
    dbeVrIcmsST = edit(g, "dbeVrIcmsST");
    wwdbcbbOrigMerc = combo(g, "wwdbcbbOrigMerc", 135);
    dblckCSTST = combo(g, "dblckCSTST", 135);
    dblckCSTEnfDecla = combo(g, "dblckCSTEnfDecla", 135);
    f->addRow(QStringLiteral("Alíquota"), dbeAliqIcms);
    f->addRow(QStringLiteral("Redução BC"), dbeRedBaseIcms);
    f->addRow(QStringLiteral("CFOP (Item)"), dblckCFOPItem);
    f->addRow(QStringLiteral("% MVA/IVA-ST"), dbeSTPercMVA);
    f->addRow(QStringLiteral("% ICMS ST"), dbeSTAliqInterna);
    f->addRow(QStringLiteral("% Red.BC ST"), dbeSTRedBC);
    lblBCIcmsST = rotulo(g, QStringLiteral("BC ICMS ST"));
    lblVrIcmsST = rotulo(g, QStringLiteral("Vr. ICMS ST"));
    f->addRow(lblBCIcmsST, dbeBCIcmsST);
    f->addRow(lblVrIcmsST, dbeVrIcmsST);
    f->addRow(rotulo(g, QStringLiteral("Origem da Mercadoria")));
    f->addRow(wwdbcbbOrigMerc);
    f->addRow(rotulo(g, QStringLiteral("Situação Tributária")));
    f->addRow(dblckCSTST);
    f->addRow(rotulo(g, QStringLiteral("Sob o enfoque do declarante")));
    f->addRow(dblckCSTEnfDecla);
    return g;
}

QGroupBox *TfrmLancFiscItens::montaIPI()
{
    auto *g = grupo(body(), "grpIPI", QStringLiteral("IPI"));
    QFormLayout *f = formulario(g);
    lblAliqIPI = rotulo(g, QStringLiteral("Alíquota"));
    dbeAliqIPI = edit(g, "dbeAliqIPI");
    dbeVlrPautaIPI = edit(g, "dbeVlrPautaIPI");
    // The percentage and the VLR_PAUTA_IPI amount sit in one row under one label, and leaving
    // either one runs the same handler, dbeAliqIPIExit.
    auto *aliquotas = new QHBoxLayout;
    aliquotas->setContentsMargins(0, 0, 0, 0);
    aliquotas->addWidget(dbeAliqIPI);
    aliquotas->addWidget(dbeVlrPautaIPI);
    aliquotas->addStretch(1);
    f->addRow(lblAliqIPI, aliquotas);
    wwdbcbbSitTribIPI = combo(g, "wwdbcbbSitTribIPI", 135);
    wwdbcbbSitTribIPIEnfDecla = combo(g, "wwdbcbbSitTribIPIEnfDecla", 135);
    f->addRow(QStringLiteral("Situação Tributária"), wwdbcbbSitTribIPI);
    f->addRow(rotulo(g, QStringLiteral("Sob o enfoque do declarante")));
    f->addRow(wwdbcbbSitTribIPIEnfDecla);
    lblBCIPI = rotulo(g, QStringLiteral("Base de Cálculo"));
    dbeBCIPI = edit(g, "dbeBCIPI");
    dbeQtdTrib = edit(g, "dbeQtdTrib");
    // The same pairing for the base: the BC_IPI value and the QTD_TRIB quantity share a row and a
    // label.
    auto *bases = new QHBoxLayout;
    bases->setContentsMargins(0, 0, 0, 0);
    bases->addWidget(dbeBCIPI);
    bases->addWidget(dbeQtdTrib);
    bases->addStretch(1);
    f->addRow(lblBCIPI, bases);
    dbeVlrIPI = edit(g, "dbeVlrIPI");
    dbeCodEnqIPI = edit(g, "dbeCodEnqIPI", 50);
    f->addRow(QStringLiteral("Valor Total"), dbeVlrIPI);
    f->addRow(QStringLiteral("Cód. Enq."), dbeCodEnqIPI);
    return g;
}

// Builds the PIS and the COFINS group alike and hands the four new controls back through the
// reference parameters. The group owns the controls, so the caller must not delete them.
QGroupBox *TfrmLancFiscItens::montaContribuicao(const QString &titulo, QLineEdit *&aliq,
                                                QComboBox *&cst, QLineEdit *&base,
                                                QLineEdit *&valor, const char *sufixo)
{
    const QString s = QString::fromLatin1(sufixo);
    auto *g = new QGroupBox(titulo, body());
    g->setObjectName(QStringLiteral("grp") + s);
    QFormLayout *f = formulario(g);
    // Created nameless because the name is put together at run time: the suffix "PIS" gives
    // dbeAliqPIS, wwdbcbbSitTribPIS, dbeBCPIS and dbeVrPIS, matching the members.
    aliq = edit(g, "");
    aliq->setObjectName(QStringLiteral("dbeAliq") + s);
    cst = combo(g, "", 135);
    cst->setObjectName(QStringLiteral("wwdbcbbSitTrib") + s);
    base = edit(g, "");
    base->setObjectName(QStringLiteral("dbeBC") + s);
    valor = edit(g, "");
    valor->setObjectName(QStringLiteral("dbeVr") + s);
    f->addRow(QStringLiteral("Alíquota"), aliq);
    f->addRow(QStringLiteral("Situação Tributária"), cst);
    f->addRow(QStringLiteral("Base de Cálculo"), base);
    f->addRow(QStringLiteral("Valor Total"), valor);
    return g;
}

QGroupBox *TfrmLancFiscItens::montaFCP()
{
    auto *g = grupo(body(), "grpFCP", QStringLiteral("FCP"));
    QFormLayout *f = formulario(g);
    dbeVlr_BCFCP = edit(g, "dbeVlr_BCFCP");
    dbePerc_FCP = edit(g, "dbePerc_FCP");
    dbeVlr_FCP = edit(g, "dbeVlr_FCP");
    dbeVlr_BCFCPST = edit(g, "dbeVlr_BCFCPST");
    dbePerc_FCPST = edit(g, "dbePerc_FCPST");
    dbeVlr_FCPST = edit(g, "dbeVlr_FCPST");
    f->addRow(QStringLiteral("Vlr. BC do FCP "), dbeVlr_BCFCP);
    f->addRow(QStringLiteral("% do FCP"), dbePerc_FCP);
    f->addRow(QStringLiteral("Vlr. do FCP"), dbeVlr_FCP);
    f->addRow(QStringLiteral("Vlr. BC do FCP retido por ST"), dbeVlr_BCFCPST);
    f->addRow(QStringLiteral("% do FCP retido por ST"), dbePerc_FCPST);
    f->addRow(QStringLiteral("Vlr. do FCP retido por ST"), dbeVlr_FCPST);
    return g;
}

// These controls show the item as the supplier's document stated it. Quantity, unit value and unit
// can be locked in ligaCampos; the ICMS value is not part of that switch.
QGroupBox *TfrmLancFiscItens::montaOriginais()
{
    auto *g = grupo(body(), "grpCamposOriginais", QStringLiteral("Campos Originais da Nota"));
    QFormLayout *f = formulario(g);
    dbeQtdOrig = edit(g, "dbeQtdOrig");
    dbeVrUnitOrig = edit(g, "dbeVrUnitOrig");
    dblckUnidOrig = combo(g, "dblckUnidOrig", 80);
    dbeVrIcmsOriginal = edit(g, "dbeVrIcmsOriginal");
    dbeVrIcmsOriginal->setToolTip(
        QStringLiteral("Valor do ICMS da Nota Fiscal que está sendo dado entrada, necessário "
                       "para o cálculo do Valor do ICMS próprio do Substituto, na emissão de NFe "
                       "na CST 60 e CSOSN 500 (tag vICMSSubstituto do XML)"));
    f->addRow(QStringLiteral("Quantidade"), dbeQtdOrig);
    f->addRow(QStringLiteral("Valor Unitário"), dbeVrUnitOrig);
    f->addRow(QStringLiteral("Unidade"), dblckUnidOrig);
    f->addRow(QStringLiteral("Valor do ICMS"), dbeVrIcmsOriginal);
    return g;
}

// All six edits belong to the observation dataset, not to the item, and are bound through
// binderObs_.
QGroupBox *TfrmLancFiscItens::montaObsEAjustes()
{
    grpObsFiscais = grupo(body(), "grpObsFiscais", QStringLiteral("OBS Fiscais (C195)"));
    QFormLayout *f = formulario(grpObsFiscais);
    dbeBC_ST = edit(grpObsFiscais, "dbeBC_ST");
    dbeVL_ST = edit(grpObsFiscais, "dbeVL_ST");
    dbeVL_IPI = edit(grpObsFiscais, "dbeVL_IPI");
    f->addRow(QStringLiteral("BC_ST"), dbeBC_ST);
    f->addRow(QStringLiteral("VL_ST"), dbeVL_ST);
    f->addRow(QStringLiteral("VL_IPI"), dbeVL_IPI);

    grpAjustesFiscais =
        grupo(body(), "grpAjustesFiscais", QStringLiteral("Ajustes Fiscais (C197)"));
    QFormLayout *a = formulario(grpAjustesFiscais);
    dbeVL_BC_ICMS = edit(grpAjustesFiscais, "dbeVL_BC_ICMS");
    dbeALIQ_ICMS = edit(grpAjustesFiscais, "dbeALIQ_ICMS");
    dbeVL_ICMS = edit(grpAjustesFiscais, "dbeVL_ICMS");
    a->addRow(QStringLiteral("VL_BC_ICMS"), dbeVL_BC_ICMS);
    a->addRow(QStringLiteral("ALIQ_ICMS"), dbeALIQ_ICMS);
    a->addRow(QStringLiteral("VL_ICMS"), dbeVL_ICMS);

    // The two groups share the column; each shows only when it has something to say.
    auto *g = new QGroupBox(body());
    g->setObjectName(QStringLiteral("pnlObsAjustes"));
    g->setFlat(true);
    auto *v = new QVBoxLayout(g);
    v->setContentsMargins(0, 0, 0, 0);
    // Adding the groups to this layout moves them from body() to the panel. instalaTeclas still
    // finds their edits, as its search is recursive.
    v->addWidget(grpObsFiscais);
    v->addWidget(grpAjustesFiscais);
    return g;
}

void TfrmLancFiscItens::carregaListas()
{
    db::Database &db = est_.Connection();
    const int empresa = db::currentCompany();
    // The item CFOP list: the current company's operations.
    dblckCFOPItem->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT COD_FISCAL FROM TCFO WHERE COD_EMP = ? "
                                         "ORDER BY COD_FISCAL"),
                          {empresa});
    while (q.next()) {
        const QString c = q.value(0).toString().trimmed();
        // Text and data are both the trimmed code, so padding in the column cannot keep a stored
        // code from matching.
        dblckCFOPItem->addItem(c, c);
    }
    // The item's own CST and the declarant's view of it choose from the same list, but each is
    // bound to its own field.
    for (QComboBox *c : {dblckCSTST, dblckCSTEnfDecla}) {
        c->addItem(QString(), QVariant());
        for (const receipt::CSTIcmsEntrada &e : receipt::ListaCSTIcms(db))
            c->addItem(e.DESC1, e.COD_CST.trimmed());
    }
    dblckUnidOrig->addItem(QString(), QVariant());
    for (const QString &u : receipt::ListaUnidades(db, empresa))
        dblckUnidOrig->addItem(u, u);
    // Unlike the lists above, these fixed ones get no blank entry.
    preencheLista(wwdbcbbSitTribIPI, receipt::ListaCSTIPI());
    preencheLista(wwdbcbbSitTribIPIEnfDecla, receipt::ListaCSTIPI());
    preencheLista(wwdbcbbSitTribPIS, receipt::ListaCSTPisCofins());
    preencheLista(wwdbcbbSitTribCOFINS, receipt::ListaCSTPisCofins());
    preencheLista(wwdbcbbOrigMerc, listaOrigem());
}

void TfrmLancFiscItens::ligaCampos()
{
    // The form is the binder's parent and frees it. Everything bound below goes to the item's
    // current row.
    binderItem_ = new ui::DatasetEditorBinder(est_.tbmvitem, this);
    ui::DatasetEditorBinder &b = *binderItem_;
    b.bindDisplay(dbeProduto, QStringLiteral("PRODUTO"));
    b.bindDisplay(dbeDescricao, QStringLiteral("DESCRICAO"));
    const struct {
        QLineEdit *edit;
        const char *campo;
        int casas;
        bool bloqueado;
    } numeros[] = {
        {dbeQtd, "QTD", 3, true},
        {dbeVrUnit, "VRUNIT", 5, true},
        {dbeVrFrete, "VR_FRETE", 2, true},
        {dbeVrSeguro, "VR_SEGURO", 2, true},
        {dbeVrDespAcess, "VR_DESPACESS", 2, true},
        {dbeVrDesconto, "VR_DESCONTO", 2, true},
        {dbeVrTotal, "VR_TOTAL", 2, true},
        {dbeAliqIcms, "ICMS", 2, false},
        {dbeRedBaseIcms, "RED_BASE_ICMS", 2, false},
        {dbeSTPercMVA, "ST_PERC_MVA", 2, false},
        {dbeSTAliqInterna, "ST_ALIQ_ICMS_INTERNA", 2, false},
        {dbeSTRedBC, "ST_RED_BC_OPER_PROP", 2, false},
        {dbeBCIcmsST, "BC_ICMS_ST", 2, false},
        {dbeVrIcmsST, "VR_ICMS_ST", 2, false},
        {dbeAliqIPI, "PERC_IPI", 2, false},
        {dbeVlrPautaIPI, "VLR_PAUTA_IPI", 4, false},
        {dbeBCIPI, "BC_IPI", 2, false},
        {dbeQtdTrib, "QTD_TRIB", 3, true},
        {dbeVlrIPI, "VLR_IPI", 2, false},
        {dbeAliqPIS, "ALIQ_PIS", 2, false},
        {dbeBCPIS, "BC_PIS", 2, true},
        {dbeVrPIS, "VR_PIS", 2, true},
        {dbeAliqCOFINS, "ALIQ_COFINS", 2, false},
        {dbeBCCOFINS, "BC_COFINS", 2, true},
        {dbeVrCOFINS, "VR_COFINS", 2, true},
        {dbeVlr_BCFCP, "VLR_BC_FCP", 2, false},
        {dbePerc_FCP, "PERC_FCP", 2, true},
        {dbeVlr_FCP, "VLR_FCP", 2, false},
        {dbeVlr_BCFCPST, "VLR_BC_FCP_ST", 2, false},
        {dbePerc_FCPST, "PERC_FCP_ST", 2, true},
        {dbeVlr_FCPST, "VLR_FCP_ST", 2, false},
        {dbeQtdOrig, "QTD_ORIG", 3, false},
        {dbeVrUnitOrig, "VRUNIT_ORIG", 5, false},
        {dbeVrIcmsOriginal, "VR_ICMS_ORIGINAL", 2, false},
    };
    // casas is the number of decimals, for instance 5 for VRUNIT and 3 for QTD. Fields marked
    // bloqueado are locked against keying, but code can still set them through defineItem.
    for (const auto &n : numeros) {
        const QString campo = QString::fromLatin1(n.campo);
        b.bindNumber(n.edit, campo, n.casas);
        if (n.bloqueado)
            b.setLocked(campo, true);
    }
    b.bindDisplay(dbeCodEnqIPI, QStringLiteral("COD_ENQUAD_IPI"));
    b.bindCombo(dblckCFOPItem, QStringLiteral("CFOP_NFE"));
    b.bindCombo(wwdbcbbOrigMerc, QStringLiteral("ORIG_MERC"));
    b.bindCombo(dblckCSTST, QStringLiteral("CST"));
    b.bindCombo(dblckCSTEnfDecla, QStringLiteral("CST_ICMS_ENFDECLARANTE"));
    b.bindCombo(wwdbcbbSitTribIPI, QStringLiteral("CST_IPI"));
    b.bindCombo(wwdbcbbSitTribIPIEnfDecla, QStringLiteral("CST_IPI_ENFDECLARANTE"));
    b.bindCombo(wwdbcbbSitTribPIS, QStringLiteral("CST_PIS"));
    b.bindCombo(wwdbcbbSitTribCOFINS, QStringLiteral("CST_COFINS"));
    b.bindCombo(dblckUnidOrig, QStringLiteral("UNID_ORIG"));
    // The supplier's original figures are keyed only where the stock parameters ask for them.
    const bool originais = contexto_.habCamposOrigNf.trimmed() == QLatin1String("S");
    // Runs after the binding loop and sets the lock in both directions, so the parameter alone
    // decides for these three fields. Any value other than "S", blank included, locks them.
    for (const char *campo : {"QTD_ORIG", "VRUNIT_ORIG", "UNID_ORIG"})
        b.setLocked(QString::fromLatin1(campo), !originais);

    binderObs_ = new ui::DatasetEditorBinder(est_.tbOBSFiscal, this);
    // Each tuple deduces to the same type, edit pointer, C string and bool, which the braced list
    // needs. The C195 figures are locked, the C197 ones can be keyed.
    for (const auto &[e, campo, bloqueado] :
         {std::tuple{dbeBC_ST, "BC_ST", true}, std::tuple{dbeVL_ST, "VL_ST", true},
          std::tuple{dbeVL_IPI, "VL_IPI", true}, std::tuple{dbeVL_BC_ICMS, "VL_BC_ICMS", false},
          std::tuple{dbeALIQ_ICMS, "ALIQ_ICMS", false},
          std::tuple{dbeVL_ICMS, "VL_ICMS", false}}) {
        binderObs_->bindNumber(e, QString::fromLatin1(campo), 2);
        if (bloqueado)
            binderObs_->setLocked(QString::fromLatin1(campo), true);
    }
    // activated is emitted only when the user picks an entry, so filling the list or loading the
    // item does not run the change handler.
    connect(wwdbcbbSitTribIPI, &QComboBox::activated, this, [this] { wwdbcbbSitTribIPIChange(); });
    connect(cxbtnLogEDI, &QPushButton::clicked, this, [this] { cxbtnLogEDIClick(); });
    // Loaded once every field is bound and locked, so the first display covers all the controls.
    binderItem_->load();
    binderObs_->load();
}

// Covers the edits and combos that exist under body() at this moment; one created later needs its
// own installEventFilter call to get the Enter, Esc and exit handling.
void TfrmLancFiscItens::instalaTeclas()
{
    for (QLineEdit *e : body()->findChildren<QLineEdit *>())
        e->installEventFilter(this);
    for (QComboBox *c : body()->findChildren<QComboBox *>())
        c->installEventFilter(this);
}

bool TfrmLancFiscItens::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // TrataTecla: Enter moves on, Esc closes the window.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving the focus makes the control lose it for a Tab reason, so Enter also runs the
            // exit handler below. Returning true keeps the key from the control and from any
            // default button.
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Goes through closeEvent like the other routes, so the window can stay open.
            close();
            return true;
        }
    }
    if (event->type() != QEvent::FocusOut)
        return TfrmTempNewForm::eventFilter(watched, event);
    // A list's popup or a message box taking the focus is not leaving the control.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Without this test, a message shown by an exit handler would take the focus and set off the
    // exit handling again. The visibility test also drops the focus loss caused by hiding the
    // window.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isVisible())
        return TfrmTempNewForm::eventFilter(watched, event);
    // Pairs each control with the method to run when it is left. A filter runs ahead of the
    // control itself, so a handler comes before QLineEdit's own focus-out work, including its
    // editingFinished signal.
    const std::pair<QObject *, void (TfrmLancFiscItens::*)()> saidas[] = {
        {dbeAliqIPI, &TfrmLancFiscItens::dbeAliqIPIExit},
        {dbeVlrPautaIPI, &TfrmLancFiscItens::dbeAliqIPIExit},
        {dbeBCIPI, &TfrmLancFiscItens::dbeBCIPIExit},
        {dbeAliqPIS, &TfrmLancFiscItens::dbeAliqPISExit},
        {dbeBCPIS, &TfrmLancFiscItens::dbeBCPISExit},
        {dbeAliqCOFINS, &TfrmLancFiscItens::dbeAliqCOFINSExit},
        {dbeBCCOFINS, &TfrmLancFiscItens::dbeBCCOFINSExit},
        {dbeVlr_BCFCP, &TfrmLancFiscItens::dbeVlr_BCFCPExit},
        {dbeVlr_BCFCPST, &TfrmLancFiscItens::dbeVlr_BCFCPSTExit},
        {dbeAliqIcms, &TfrmLancFiscItens::dbeAliqIcmsExit},
        {dblckCSTST, &TfrmLancFiscItens::dblckCSTSTExit},
        {dblckCSTEnfDecla, &TfrmLancFiscItens::dblckCSTEnfDeclaExit},
    };
    for (const auto &[w, saida] : saidas)
        if (watched == w)
            (this->*saida)();
    // The four remaining status lists are told apart here; a control matches one branch at most.
    if (watched == wwdbcbbSitTribIPI)
        wwdbcbbSitTribIPIExit();
    else if (watched == wwdbcbbSitTribIPIEnfDecla)
        wwdbcbbSitTribIPIEnfDeclaExit();
    else if (watched == wwdbcbbSitTribPIS)
        wwdbcbbSitTribPISExit();
    else if (watched == wwdbcbbSitTribCOFINS)
        wwdbcbbSitTribCOFINSExit();
    // The event is passed on even after a handler has run, since the control needs its focus-out
    // to finish drawing and editing.
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmLancFiscItens::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // The toolbar's one button saves the detail rather than just closing.
    actFechar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // FormShow prepares the window once; a later show of the same window keeps its state.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TfrmLancFiscItens::closeEvent(QCloseEvent *event)
{
    // A false result from fechaVinculos keeps the window open and leaves the observation unposted.
    // Every close ends up here, whether it comes from the button, Ctrl+S or Esc.
    if (!fechaVinculos()) {
        event->ignore();
        return;
    }
    // The observation keyed stays in memory beside the item for the movement's save.
    db::Dataset &obs = est_.tbOBSFiscal;
    // abreObs and defineObs leave the row in Edit, so values keyed since the last post would
    // otherwise stay pending. Only the observation is posted here, not the item.
    if (obs.State() == db::DatasetState::Edit || obs.State() == db::DatasetState::Insert)
        obs.Post();
    TfrmTempNewForm::closeEvent(event);
}

// Sends the toolbar button to tlbFecharClick instead of a plain close().
void TfrmLancFiscItens::actFecharExecute()
{
    tlbFecharClick();
}

// ---------------------------------------------------------------- the item's values

bool TfrmLancFiscItens::editandoItem() const
{
    const db::DatasetState s = est_.tbmvitem.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// Both conditions are needed: an item under edit outside a fiscal note gives false.
bool TfrmLancFiscItens::checaNota() const
{
    return contexto_.notaFiscal && editandoItem();
}

// A FATOR_QTD_TRIB above zero selects this mode: 12 gives true, 0 gives false. With no item to
// read, numeroItem returns 0 and the answer is false.
bool TfrmLancFiscItens::modoPauta() const
{
    return numeroItem("FATOR_QTD_TRIB") > 0;
}

QString TfrmLancFiscItens::textoItem(const char *campo) const
{
    const db::Dataset &d = est_.tbmvitem;
    // The state is tested along with IsEmpty so that the first item, still being inserted into an
    // empty dataset, can be read.
    if (!d.Active() || (d.IsEmpty() && !editandoItem()))
        return QString();
    return d.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
}

// The numeric twin of textoItem: 0 stands for both a stored zero and no item at all, so a caller
// that must tell them apart has to test the dataset.
double TfrmLancFiscItens::numeroItem(const char *campo) const
{
    const db::Dataset &d = est_.tbmvitem;
    if (!d.Active() || (d.IsEmpty() && !editandoItem()))
        return 0;
    return d.FieldByName(QString::fromLatin1(campo)).AsFloat();
}

// Writes straight to the field without opening an edit, so the item must already be in Insert or
// Edit.
void TfrmLancFiscItens::defineItem(const char *campo, const QVariant &valor)
{
    est_.tbmvitem.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
}

// Takes a plain function pointer, so a rule is a free function or a lambda without captures and
// works on the struct alone. Anything it needs from the form has to be in that struct.
void TfrmLancFiscItens::aplicaRegra(void (*regra)(receipt::ItemFiscalDetalhe &))
{
    if (!editandoItem())
        return;
    receipt::ItemFiscalDetalhe i =
        receipt::LeDetalheFiscal(est_.tbmvitem, contexto_.ipiNaBasePisCofins);
    regra(i);
    // The write must precede load(), which reads the dataset; the other way round, the controls
    // would keep the figures from before the rule.
    receipt::GravaDetalheFiscal(i, est_.tbmvitem);
    binderItem_->load();
}

// Returns true only with the observation row open for writing. An inactive dataset or an item not
// under edit gives false, and callers then have to skip their write.
bool TfrmLancFiscItens::abreObs()
{
    db::Dataset &obs = est_.tbOBSFiscal;
    if (!obs.Active() || !editandoItem())
        return false;
    // A row already open is left as it is, so values keyed but not posted survive the call.
    if (obs.State() == db::DatasetState::Edit || obs.State() == db::DatasetState::Insert)
        return true;
    if (obs.IsEmpty()) {
        // The item's observation row starts beside it with the item's keys.
        obs.Append();
        const db::Dataset &item = est_.tbmvitem;
        obs.FieldByName(QStringLiteral("COD_EMP")).SetValue(item.FieldByName(QStringLiteral("COD_EMP")).Value());
        obs.FieldByName(QStringLiteral("LANC")).SetValue(item.FieldByName(QStringLiteral("LANC")).Value());
        obs.FieldByName(QStringLiteral("ITEM")).SetValue(item.FieldByName(QStringLiteral("ITEM")).Value());
        // The item holds the product as text and this column takes a number: " 00123 " becomes
        // 123, and text that is not a number becomes 0.
        obs.FieldByName(QStringLiteral("COD_PROD"))
            .SetValue(item.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt());
        // Posting the new row first lets the call below treat it like an existing one; both cases
        // end in Edit.
        obs.Post();
    }
    obs.Edit();
    return true;
}

// Reads without creating the row, unlike defineObs, so a missing observation counts as 0.
double TfrmLancFiscItens::numeroObs(const char *campo) const
{
    const db::Dataset &obs = est_.tbOBSFiscal;
    if (!obs.Active() || (obs.IsEmpty() && obs.State() != db::DatasetState::Insert))
        return 0;
    return obs.FieldByName(QString::fromLatin1(campo)).AsFloat();
}

// Does nothing when abreObs refuses, so a caller gets no sign that the value was dropped.
void TfrmLancFiscItens::defineObs(const char *campo, double valor)
{
    if (!abreObs())
        return;
    db::Dataset &obs = est_.tbOBSFiscal;
    obs.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    // Post fixes the value in the dataset together with anything else pending in the row; Edit
    // then reopens it for further keying, and closeEvent does the last post.
    obs.Post();
    obs.Edit();
}

// The focus is set after the message call returns, so it is the last move and the user lands on
// the field in question. A null foco leaves the focus where it is.
void TfrmLancFiscItens::recusa(const QString &mensagem, QWidget *foco, const QString &tipo)
{
    MensagemSistema(mensagem, tipo);
    if (foco)
        foco->setFocus();
}

} // namespace tarvo::stock
